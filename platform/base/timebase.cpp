#include <qzplatform/timebase.h>

#include <chrono>
#include <ratio>
#include <thread>
#include <type_traits>

namespace nQZPlatform {
namespace {

constexpr u64 kStep[kTimerTimeUnits - 1] = {1000, 1000, 1000, 1000, 60, 60};  // each unit in the one below it

constexpr u64 factor(u32 from, u32 to) {
  u64 result = 1;
  for (u32 unit = from < to ? from : to; unit < (from < to ? to : from); ++unit) result *= kStep[unit];
  return result;
}

}  // namespace

const u64 tTimerUtility::conversionTable[kTimerTimeUnits][kTimerTimeUnits] = {
    {factor(0, 0), factor(0, 1), factor(0, 2), factor(0, 3), factor(0, 4), factor(0, 5), factor(0, 6)},
    {factor(1, 0), factor(1, 1), factor(1, 2), factor(1, 3), factor(1, 4), factor(1, 5), factor(1, 6)},
    {factor(2, 0), factor(2, 1), factor(2, 2), factor(2, 3), factor(2, 4), factor(2, 5), factor(2, 6)},
    {factor(3, 0), factor(3, 1), factor(3, 2), factor(3, 3), factor(3, 4), factor(3, 5), factor(3, 6)},
    {factor(4, 0), factor(4, 1), factor(4, 2), factor(4, 3), factor(4, 4), factor(4, 5), factor(4, 6)},
    {factor(5, 0), factor(5, 1), factor(5, 2), factor(5, 3), factor(5, 4), factor(5, 5), factor(5, 6)},
    {factor(6, 0), factor(6, 1), factor(6, 2), factor(6, 3), factor(6, 4), factor(6, 5), factor(6, 6)}};

u64 tTimerUtility::convert(u64 value, tTimerTimeUnit from, tTimerTimeUnit to) noexcept {
  const auto f = static_cast<u32>(from);
  const auto t = static_cast<u32>(to);
  if (f >= kTimerTimeUnits || t >= kTimerTimeUnits) return 0;
  const u64 by = conversionTable[f][t];
  if (f < t) return value / by;
  u64 product = 0;
  return __builtin_mul_overflow(value, by, &product) ? ~u64{0} : product;
}

const tTimerTimebaseEfficient& tTimerTimebaseEfficient::instance() noexcept {
  static const tTimerTimebaseEfficient timebase;
  return timebase;
}

tTimerTimeUnit tTimerTimebaseEfficient::getResolutionTimeUnit(i32* /*status*/) const {
  return tTimerTimeUnit::kNanoseconds;
}

u64 tTimerTimebaseEfficient::getResolutionValue(i32* /*status*/) const { return 1; }

u64 tTimerTimebaseEfficient::getCounterValue(i32* /*status*/) const {
  using tClock = std::chrono::steady_clock;
  static_assert(std::is_same_v<tClock::period, std::nano>);
  return static_cast<u64>(tClock::now().time_since_epoch().count());
}

void tThreadUtility::sleep(u32 milliseconds) noexcept {
  // sleep_for resumes after a signal until the whole time has passed.
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace nQZPlatform
