/*
 * Checks named events, then the conversion and counting of time. The event tests open several
 * handles on one name, so that what is done through one handle shows through another and each
 * handle is held to the rights it asked for. Event calls report into a status word passed by
 * reference, which a test clears before it wants a fresh result. The timer tests stand apart and
 * need no event.
 */
#include <qzplatform/sync.h>
#include <qzplatform/timebase.h>

#include <atomic>
#include <thread>

#include "support/testing.h"

namespace nQZPlatform {
namespace {

using namespace nQZTest;
using namespace std::chrono_literals;

// A failed open is reported without ending the test. Without kSyncCreate among the rights, the
// event must exist already.
tSyncObject* openEvent(const char* name, u32 access = kSyncCreate | kSyncWait | kSyncSignal) {
  tStatus2 status;
  tSyncObject* handle = syncOpen({.access = access, .name = name}, status);
  EXPECT_EQ(status.code(), 0) << name;
  return handle;
}

TEST(NamedEvent, WakesItsWaitersWhenSetThroughAnyHandle) {
  tStatus2 status;
  tSyncObject* loader = openEvent("Device Loader Not Busy Event Name");
  tSyncObject* caller = openEvent("Device Loader Not Busy Event Name", kSyncWait);
  ASSERT_TRUE(loader && caller);
  EXPECT_TRUE(caller->isSet()) << "an event starts set";

  i32 word = 0;
  // Reset through one handle and waited for through the other: the time-out shows that both stand
  // for one event.
  loader->reset(word);
  caller->acquire(20, word);
  EXPECT_EQ(word, kErrorTimedOut);

  std::atomic<bool> woken = false;
  std::thread waiter([&] {
    // The thread needs a status word of its own, since the main thread writes to word while this
    // one waits.
    i32 own = 0;
    caller->checkState(0, 0, own);
    woken = own == 0;
  });
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(woken);
  // The time-out is still in word, and a call does not replace an earlier error, so the check
  // after the two acquires needs it cleared.
  word = 0;
  loader->set(word);
  waiter.join();
  EXPECT_TRUE(woken);

  // The second acquire may not wait at all, so it succeeds only if the first did not use up the
  // signal.
  caller->acquire(kSyncNoTimeout, word);
  caller->acquire(0, word);
  EXPECT_EQ(word, 0) << "acquiring leaves the event set";

  syncClose(loader, status);
  syncClose(caller, status);
  // Opened without kSyncCreate, so it cannot succeed by making a new event.
  tSyncObject* again = openEvent("Device Loader Not Busy Event Name", kSyncWait);
  EXPECT_TRUE(again->isSet()) << "the event outlives its handles";
  syncClose(again, status);
}

TEST(NamedEvent, RefusesWhatTheHandleMayNotDo) {
  // This handle comes first because the next one lacks kSyncCreate.
  tSyncObject* waitOnly = openEvent("rights", kSyncCreate | kSyncWait);
  tSyncObject* signalOnly = openEvent("rights", kSyncSignal);
  const struct {
    const char* what;
    std::function<void(i32&)> call;
    i32 code;
  } cases[] = {
      {"set without the right", [&](i32& word) { waitOnly->set(word); }, kErrorFeatureDisabled},
      {"reset without the right", [&](i32& word) { waitOnly->reset(word); }, kErrorFeatureDisabled},
      {"acquire without the right", [&](i32& word) { signalOnly->acquire(1, word); }, kErrorFeatureDisabled},
      {"check with arguments", [&](i32& word) { waitOnly->checkState(1, 0, word); }, kErrorInvalidArgument},
  };
  for (const auto& c : cases) {
    i32 word = 0;
    c.call(word);
    EXPECT_EQ(word, c.code) << c.what;
    // Any earlier error will do here; -7 differs from the codes expected above.
    word = -7;
    c.call(word);
    EXPECT_EQ(word, -7) << c.what << ": the first error stays";
  }
  // An event starts set, so this shows that the refused reset changed nothing.
  EXPECT_TRUE(waitOnly->isSet());
  tStatus2 status;
  syncClose(waitOnly, status);
  syncClose(signalOnly, status);
}

TEST(NamedEvent, OpensOnlyAnEventRecordWithAName) {
  const struct {
    tSyncParameters parameters;
    i32 code;
  } cases[] = {
      {{.version = 2, .name = "a"}, kErrorUnsupported},
      {{.kind = 2, .name = "a"}, kErrorUnsupported},
      {{.name = "a", .side = 2}, kErrorUnsupported},
      {{.name = nullptr}, kErrorNullArgument},
      {{.access = kSyncWait, .name = "never created"}, kErrorNotInitialized},
  };
  for (const auto& c : cases) {
    tStatus2 status;
    EXPECT_EQ(syncOpen(c.parameters, status), nullptr);
    EXPECT_EQ(status.code(), c.code);
  }
  tStatus2 failed;
  failed.setCode(-1);
  EXPECT_EQ(syncOpen({.name = "a"}, failed), nullptr);
}

TEST(Timer, ConvertsBetweenUnits) {
  using enum tTimerTimeUnit;
  // Fractions are cut off: 2999 ms gives 2 s. Overflow gives the largest value: 6000 hours are
  // 2.16e19 ps, more than the 1.84e19 that a u64 holds.
  const struct {
    tTimerTimeUnit from, to;
    u64 value, converted;
  } cases[] = {{kMilliseconds, kMilliseconds, 7, 7},
               {kMilliseconds, kSeconds, 2999, 2},
               {kSeconds, kMilliseconds, 3, 3000},
               {kNanoseconds, kMilliseconds, 5'000'000, 5},
               {kHours, kPicoseconds, 1, 3'600'000'000'000'000},
               {kHours, kPicoseconds, 6000, ~u64{0}}};
  for (const auto& c : cases) EXPECT_EQ(tTimerUtility::convert(c.value, c.from, c.to), c.converted) << c.value;
}

TEST(Timer, CountsTheTimeThatASleepTakes) {
  const auto& timebase = tTimerTimebaseEfficient::instance();
  ASSERT_EQ(timebase.getResolutionTimeUnit(nullptr), tTimerTimeUnit::kNanoseconds);
  const u64 step = timebase.getResolutionValue(nullptr);
  const u64 before = timebase.getCounterValue(nullptr);
  tThreadUtility::sleep(30);
  const u64 after = timebase.getCounterValue(nullptr);
  // Counts times nanoseconds per count, against 30 ms. There is no upper bound, since a sleep may
  // last longer than asked.
  EXPECT_GE((after - before) * step, 30'000'000U);
}

}  // namespace
}  // namespace nQZPlatform
