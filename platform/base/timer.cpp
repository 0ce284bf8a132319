#include <qzplatform/timer.h>

#include <chrono>
#include <thread>

namespace nQZPlatform {
namespace {

constexpr u64 kStep[kTimerUnitCount - 1] = {1000, 1000, 1000, 1000, 60, 60};  // each unit in the one before it

constexpr u64 factor(u32 from, u32 to) {
  u64 result = 1;
  for (u32 unit = from < to ? from : to; unit < (from < to ? to : from); ++unit) result *= kStep[unit];
  return result;
}

}  // namespace

// clang-format off
const u64 tTimerUtility::conversionTable[kTimerUnitCount][kTimerUnitCount] = {
    {factor(0, 0), factor(0, 1), factor(0, 2), factor(0, 3), factor(0, 4), factor(0, 5), factor(0, 6)},
    {factor(1, 0), factor(1, 1), factor(1, 2), factor(1, 3), factor(1, 4), factor(1, 5), factor(1, 6)},
    {factor(2, 0), factor(2, 1), factor(2, 2), factor(2, 3), factor(2, 4), factor(2, 5), factor(2, 6)},
    {factor(3, 0), factor(3, 1), factor(3, 2), factor(3, 3), factor(3, 4), factor(3, 5), factor(3, 6)},
    {factor(4, 0), factor(4, 1), factor(4, 2), factor(4, 3), factor(4, 4), factor(4, 5), factor(4, 6)},
    {factor(5, 0), factor(5, 1), factor(5, 2), factor(5, 3), factor(5, 4), factor(5, 5), factor(5, 6)},
    {factor(6, 0), factor(6, 1), factor(6, 2), factor(6, 3), factor(6, 4), factor(6, 5), factor(6, 6)}};
// clang-format on

tTimerTimeUnit tTimerTimebaseEfficient::getResolutionTimeUnit(i32& status) const noexcept {
  return status < 0 ? tTimerTimeUnit{} : kTimerNanoseconds;
}

u64 tTimerTimebaseEfficient::getResolutionValue(i32& status) const noexcept { return status < 0 ? 0 : 1; }

u64 tTimerTimebaseEfficient::getCounterValue(i32& status) const noexcept {
  if (status < 0) return 0;
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<u64>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

void tThreadUtility::sleep(u32 milliseconds) noexcept {
  // sleep_for resumes after a signal until the whole time has passed.
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace nQZPlatform
