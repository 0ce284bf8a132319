#include "foundation/tDeadlineTimer.h"

#include <qzplatform/codes.h>

#include "support/testing.h"

namespace nQZORVEX100 {
namespace {

using enum nQZPlatform::tTimerTimeUnit;

// A clock that the test moves by hand.
class tManualTimebase final : public iTimerTimebase {
 public:
  tManualTimebase(tTimerTimeUnit unit, u64 step) : _unit(unit), _step(step) {}

  tTimerTimeUnit getResolutionTimeUnit(i32*) const override { return _unit; }
  u64 getResolutionValue(i32*) const override { return _step; }
  u64 getCounterValue(i32*) const override { return counter; }

  u64 counter = 1000;

 private:
  tTimerTimeUnit _unit;
  u64 _step;
};

TEST(DeadlineTimer, RoundsTheDeadlineUpSoThatItNeverPassesEarly) {
  const struct {
    tTimerTimeUnit unit;
    u64 step;
    u64 milliseconds;
    u64 deadline;
  } cases[] = {
      {kMilliseconds, 1, 250, 251},      // one step more
      {kMicroseconds, 10, 250, 250010},  // a finer unit needs no second step
      {kSeconds, 1, 5000, 7},            // on a step boundary of a coarser unit: two steps more
      {kSeconds, 2, 3000, 5},            // 3 s is not a whole number of 2 s steps
      {kSeconds, 1, 250, 2},             // 0 s falls on a step
      {kNanoseconds, 1, 0, 1},
      {kMilliseconds, ~u64{0}, 5, 5},  // the sum wraps around
  };
  for (const auto& c : cases) {
    const tManualTimebase timebase(c.unit, c.step);
    tDeadlineTimer timer(timebase);
    i32 status = 0;
    timer.setTimeout(c.milliseconds, &status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(timer.hasDeadline());
    EXPECT_EQ(timer.deadline(), c.deadline) << c.milliseconds << " ms, step " << c.step;
    EXPECT_EQ(timer.deadlineUnit(), c.unit);
  }
}

TEST(DeadlineTimer, MeasuresFromTheStartAndCountsDownToTheDeadline) {
  tManualTimebase timebase(kMicroseconds, 10);
  tDeadlineTimer timer(timebase);
  timer.setTimeout(2);  // 2000 µs and a step: 2010 µs
  timer.start(nullptr);
  EXPECT_TRUE(timer.isRunning());

  timebase.counter += 150;  // 1500 µs
  i32 status = 0;
  EXPECT_EQ(timer.getElapsedTime(kMicroseconds, &status), 1500u);
  EXPECT_EQ(timer.getElapsedTime(kMilliseconds, &status), 1u);
  EXPECT_EQ(timer.getRemainingTime(kMicroseconds, &status), 510u);
  EXPECT_EQ(timer.getRemainingTime(kNanoseconds, &status), 510000u);
  EXPECT_EQ(timer.getCurrentTime(kMicroseconds, &status), 11500u);
  EXPECT_FALSE(timer.hasPassed(&status));

  timebase.counter += 51;
  EXPECT_TRUE(timer.hasPassed(&status));
  EXPECT_EQ(timer.getRemainingTime(kMicroseconds, &status), 0u);
  timebase.counter += 1'000'000;
  EXPECT_EQ(timer.getRemainingTime(kMicroseconds, &status), 0u);  // never wraps around
  EXPECT_EQ(status, 0);
}

TEST(DeadlineTimer, StartsOnlyOnce) {
  tManualTimebase timebase(kMilliseconds, 1);
  tDeadlineTimer timer(timebase);
  timer.start(nullptr);
  timebase.counter += 7;

  for (const i32 incoming : {0, 5}) {
    i32 status = incoming;
    timer.start(&status);
    EXPECT_EQ(status, kErrorWrongState);
  }
  EXPECT_EQ(timer.getElapsedTime(kMilliseconds, nullptr), 7u);  // the start stayed
  i32 status = 0;
  timer.setTimeout(100, &status);  // the deadline cannot change on a running timer
  EXPECT_FALSE(timer.hasDeadline());
}

TEST(DeadlineTimer, DoesNothingOverAnIncomingError) {
  tManualTimebase timebase(kMilliseconds, 1);
  tDeadlineTimer timer(timebase);
  i32 status = -1;
  timer.setTimeout(100, &status);
  timer.start(&status);
  EXPECT_FALSE(timer.hasDeadline());
  EXPECT_FALSE(timer.isRunning());

  timer.start(nullptr);
  timebase.counter += 3;
  EXPECT_EQ(timer.getElapsedTime(kMilliseconds, &status), 0u);
  EXPECT_EQ(timer.getCurrentTime(kMilliseconds, &status), 0u);
  EXPECT_EQ(status, -1);
}

TEST(DeadlineTimer, KeepsTheElapsedTimeWhenTheClockGoesBack) {
  tManualTimebase timebase(kMilliseconds, 1);
  tDeadlineTimer timer(timebase);
  timer.start(nullptr);
  timebase.counter -= 10;

  i32 status = 0;
  EXPECT_EQ(timer.getElapsedTime(kMilliseconds, &status), 0u);
  EXPECT_EQ(status, kWarningClockWentBack);

  status = 7;  // another warning stays
  EXPECT_EQ(timer.getElapsedTime(kMilliseconds, &status), 0u);
  EXPECT_EQ(status, 7);
}

TEST(DeadlineTimer, WaitsOnTheSystemClock) {
  tDeadlineTimer timer;
  i32 status = 0;
  timer.waitForDeadline(&status);
  EXPECT_EQ(status, kErrorNotInitialized);

  status = 0;
  timer.setTimeout(20, &status);
  timer.start(&status);
  timer.waitForDeadline(&status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(timer.hasPassed(&status));
  EXPECT_GE(timer.getElapsedTime(kMicroseconds, &status), 20'000u);
}

}  // namespace
}  // namespace nQZORVEX100
