/*
 * Measures elapsed time as the difference between two readings of a timebase and compares it with
 * a stored deadline. setTimeout has to come before start, because a running timer ignores it
 * without an error. Start and deadline are kept in the timebase's own unit, and times are
 * converted to the unit that a caller asks for.
 */
#include "foundation/tDeadlineTimer.h"

#include <qzplatform/codes.h>
#include <qzplatform/tStatus2.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

namespace nQZORVEX100 {
namespace {

using nQZPlatform::tTimerUtility;

// A null status stands for one of the call's own.
class tStatusArgument {
 public:
  // The pointer may lead into the object itself, so a copy would still refer to the first object's
  // _local.
  explicit tStatusArgument(i32* status) : _status(status != nullptr ? status : &_local) {}
  i32& operator*() const { return *_status; }

 private:
  i32 _local = 0;
  i32* _status;
};

}  // namespace

// One counter step lasts `resolution` units, so the product is the time. A product beyond 64 bits
// becomes the largest u64, as a wrapped one would look like a time long past.
u64 tDeadlineTimer::nowInTimebaseUnit(i32& status) const {
  const u64 resolution = _timebase->getResolutionValue(&status);
  const u64 counter = _timebase->getCounterValue(&status);
  u64 now = 0;
  return __builtin_mul_overflow(resolution, counter, &now) ? ~u64{0} : now;
}

void tDeadlineTimer::setTimeout(u64 milliseconds, i32* statusPointer) {
  const tStatusArgument status(statusPointer);
  if (*status < 0 || isRunning()) return;
  const tTimerTimeUnit unit = _timebase->getResolutionTimeUnit(&*status);
  const u64 step = _timebase->getResolutionValue(&*status);
  if (*status < 0) return;

  // With a clock unit of milliseconds and a step of 10, a timeout of 25 gives a deadline of 35.
  const u64 amount = tTimerUtility::convert(milliseconds, tTimerTimeUnit::kMilliseconds, unit);
  // One step more, so that a counter read just before it advances cannot make the deadline pass early; and where a
  // step spans several milliseconds, an amount that falls on a step boundary needs a second one.
  u64 deadline = amount + step;
  if (unit > tTimerTimeUnit::kMilliseconds && step != 0 && amount % step == 0) deadline += step;
  // A sum that wrapped around is smaller than the amount; the plain amount is then used, not a
  // deadline that passes at once.
  if (deadline < amount) deadline = amount;

  _deadline = deadline;
  _deadlineUnit = unit;
  _deadlineValid = 1;
}

void tDeadlineTimer::start(i32* statusPointer) {
  const tStatusArgument status(statusPointer);
  if (*status < 0) return;
  if (isRunning()) return nQZWELM100::mergeCode(*status, kErrorWrongState);
  const u64 now = nowInTimebaseUnit(*status);
  // The fields change only after a good reading, so a failed start leaves the timer stopped and it
  // can be tried again. Nothing sets _running back to 0, so a timer starts successfully once.
  if (*status < 0) return;
  _start = now;
  _running = 1;
}

u64 tDeadlineTimer::getCurrentTime(tTimerTimeUnit unit, i32* statusPointer) const {
  const tStatusArgument status(statusPointer);
  if (*status < 0) return 0;
  const tTimerTimeUnit own = _timebase->getResolutionTimeUnit(&*status);
  const u64 now = nowInTimebaseUnit(*status);
  return *status < 0 ? 0 : tTimerUtility::convert(now, own, unit);
}

u64 tDeadlineTimer::getElapsedTime(tTimerTimeUnit unit, i32* statusPointer) const {
  const tStatusArgument status(statusPointer);
  if (*status < 0) return 0;
  const tTimerTimeUnit own = _timebase->getResolutionTimeUnit(&*status);
  u64 elapsed = _accumulated;
  if (isRunning()) {
    const u64 now = nowInTimebaseUnit(*status);
    if (now > _start) {
      elapsed += now - _start;
    } else if (now < _start) {
      nQZWELM100::mergeCode(*status, kWarningClockWentBack);
    }
  }
  return *status < 0 ? 0 : tTimerUtility::convert(elapsed, own, unit);
}

u64 tDeadlineTimer::getRemainingTime(tTimerTimeUnit unit, i32* statusPointer) const {
  const tStatusArgument status(statusPointer);
  const u64 elapsed = getElapsedTime(unit, &*status);
  const u64 deadline = tTimerUtility::convert(_deadline, _deadlineUnit, unit);
  return *status < 0 || elapsed >= deadline ? 0 : deadline - elapsed;
}

// With no timeout set the deadline is 0 and counts as passed at once. An error gives false, so
// false alone does not mean that time is left.
bool tDeadlineTimer::hasPassed(i32* statusPointer) const {
  const tStatusArgument status(statusPointer);
  const u64 elapsed = getElapsedTime(_deadlineUnit, &*status);
  return *status >= 0 && elapsed >= _deadline;
}

void tDeadlineTimer::waitForDeadline(i32* statusPointer) const {
  const tStatusArgument status(statusPointer);
  if (*status < 0) return;
  if (!isRunning()) return nQZWELM100::mergeCode(*status, kErrorNotInitialized);
  // The status is tested each round because hasPassed stays false on an error, and the loop would
  // not end.
  while (*status >= 0 && !hasPassed(&*status)) {
    const u64 left = getRemainingTime(tTimerTimeUnit::kNanoseconds, &*status);
    // The lower bound keeps a remainder that converts to 0 from asking for no sleep at all; the
    // upper one keeps the count within a signed 64-bit number. The loop then asks the timebase
    // again, since the sleep may follow another clock.
    std::this_thread::sleep_for(std::chrono::nanoseconds(std::clamp<u64>(left, 1, INT64_MAX)));
  }
}

}  // namespace nQZORVEX100
