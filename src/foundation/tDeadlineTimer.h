// Elapsed time since a start, and how long is left before a deadline. A timer belongs to the one thread that waits on
// it, and has no lock.
//
// Each operation takes an i32 status by pointer, which may be null. A status that holds an error on entry makes the
// operation do nothing and answer 0.
#pragma once

#include <qzplatform/timebase.h>

namespace nQZORVEX100 {

using nQZPlatform::iTimerTimebase;
using nQZPlatform::tTimerTimeUnit;

class tDeadlineTimer {
 public:
  explicit tDeadlineTimer(const iTimerTimebase& timebase = nQZPlatform::tTimerTimebaseEfficient::instance())
      : _timebase(&timebase) {}

  // Sets the deadline, as a number of milliseconds after the start. It cannot change once the timer runs. The deadline
  // is never early: it is rounded up by a step of the clock, and by one more when a step is longer than a millisecond
  // and the amount falls on a step.
  void setTimeout(u64 milliseconds, i32* status = nullptr);

  // kErrorWrongState when it runs already.
  void start(i32* status);

  u64 getCurrentTime(tTimerTimeUnit unit, i32* status) const;
  // A clock that went back since the start counts nothing, and gives kWarningClockWentBack over success.
  u64 getElapsedTime(tTimerTimeUnit unit, i32* status) const;
  // 0 once the deadline has passed.
  u64 getRemainingTime(tTimerTimeUnit unit, i32* status) const;

  // Whether the elapsed time has reached the deadline.
  bool hasPassed(i32* status) const;
  // Sleeps until the deadline has passed. kErrorNotInitialized when the timer was never started.
  void waitForDeadline(i32* status) const;

  bool isRunning() const { return _running != 0; }
  bool hasDeadline() const { return _deadlineValid != 0; }
  u64 deadline() const { return _deadline; }
  tTimerTimeUnit deadlineUnit() const { return _deadlineUnit; }

 private:
  u64 nowInTimebaseUnit(i32& status) const;

  const iTimerTimebase* _timebase;
  u64 _start = 0;        // in the timebase's unit
  u64 _accumulated = 0;  // elapsed before the start, in the timebase's unit
  u32 _running = 0;
  u64 _deadline = 0;
  tTimerTimeUnit _deadlineUnit = tTimerTimeUnit::kMilliseconds;
  u32 _deadlineValid = 0;
};

}  // namespace nQZORVEX100
