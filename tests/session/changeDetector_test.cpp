/*
 * Drives a change detector through its observer callbacks and checks how many commits it counts.
 * The first two tests give it no counter and read its own value; the later ones hand it a
 * tSharedChangeCounter, to which detectors in several threads or in another process add, and read
 * the counter instead. A change counts once until onCommitEnd closes the group, so the tests
 * depend on the order of these calls. The last test makes the shared block unobtainable and counts
 * without it.
 */
#include "session/tKSVChangeDetector.h"

#include <qzplatform/home.h>

#include <thread>
#include <vector>

#include "support/process.h"
#include "support/testing.h"

namespace nQZORVEX100 {
namespace {

// The detector's reference that the test holds.
struct tDetector {
  // Takes the reference that the destructor gives back, so the detector lives as long as its
  // holder.
  explicit tDetector(tSharedChangeCounter* counter) : detector(new tKSVChangeDetector(nullptr, counter)) {
    detector->AddRef();
  }
  ~tDetector() { detector->Release(); }
  tKSVChangeDetector* detector;
};

TEST(ChangeDetector, CountsACommitOnceHoweverManyObjectsItTouches) {
  tDetector held(nullptr);
  tKSVChangeDetector& detector = *held.detector;
  const _GUID object = guid("00000000-0000-0000-0000-000000000001");

  detector.onCommitBegin();
  detector.onObjectCreated(object);
  detector.onObjectChanged(object);
  detector.onObjectDeleted(object);
  // The count is already 1 before the commit ends: a change raises it, and the end merely lets the
  // next change count again.
  EXPECT_EQ(detector.value(), 1U);
  detector.onCommitEnd();
  EXPECT_EQ(detector.value(), 1U);

  detector.onRevert();
  detector.onStorageClosed();
  EXPECT_EQ(detector.value(), 1U) << "neither a revert nor a close is a change";

  // There is no onCommitBegin here, yet the value goes from 1 to 2, so the previous onCommitEnd is
  // enough to open a new group.
  detector.onObjectChanged(object);
  detector.onCommitEnd();
  EXPECT_EQ(detector.value(), 2U);
}

TEST(ChangeDetector, AnswersOnlyAsAnObserver) {
  tDetector held(nullptr);
  void* found = nullptr;
  EXPECT_EQ(held.detector->QueryInterface(IksvStorageObserver::kIID, &found), S_OK);
  EXPECT_EQ(found, static_cast<IksvStorageObserver*>(held.detector));
  // A successful query hands out a reference of its own, which has to go before the holder's.
  static_cast<IUnknown*>(found)->Release();
  EXPECT_EQ(held.detector->QueryInterface(IUnknown::kIID, &found), S_OK);
  static_cast<IUnknown*>(found)->Release();

  // `found` still holds the pointer of the query above, so the null check after this proves that a
  // refused query clears it.
  EXPECT_EQ(held.detector->QueryInterface(IksvObject::kIID, &found), E_NOINTERFACE);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(held.detector->QueryInterface(IksvObject::kIID, nullptr), E_POINTER);
}

TEST(ChangeDetector, CountsFromTheStoreThreadsWithoutLosingAChange) {
  tSharedChangeCounter counter("QZORVEX_ChangeDetectorTest");
  const u32 before = counter.value();
  constexpr int kThreads = 4;
  constexpr int kCommits = 1000;
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&] {
      // Each thread a detector of its own, as each storage has.
      tDetector held(&counter);
      // A change and its end make one commit, so four threads of 1000 rounds add 4000. Without the
      // end, the later changes of a thread would fold into its first.
      for (int commit = 0; commit < kCommits; ++commit) {
        held.detector->onObjectChanged(kNullGUID);
        held.detector->onCommitEnd();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  // The difference is unsigned, so it stays right even if the counter wraps past its top.
  EXPECT_EQ(counter.value() - before, u32{kThreads * kCommits});
}

// Runs in a process of its own, started by the test below, and reports the value it sees after one
// change.
QZ_PROCESS(CountsIntoTheSharedCounter) {
  tDetector held(&sharedChangeCounter());
  held.detector->onObjectCreated(kNullGUID);
  nQZTest::tellParent(std::to_string(sharedChangeCounter().value()));
}

TEST(SharedChangeCounter, IsOneForAllProcessesOfTheHome) {
  // Without sharing, the child would count for itself and the comparisons below would mean
  // nothing.
  ASSERT_TRUE(sharedChangeCounter().shared());
  const u32 before = sharedChangeCounter().value();
  nQZTest::tProcess child(CountsIntoTheSharedCounter.command());
  // Waiting for the child's line ensures that its change is counted before this process reads the
  // counter again.
  const std::optional<std::string> seen = child.readLine();
  ASSERT_TRUE(seen);
  EXPECT_EQ(*seen, std::to_string(before + 1));
  EXPECT_TRUE(child.succeeds());
  EXPECT_EQ(sharedChangeCounter().value(), before + 1);
}

TEST(SharedChangeCounter, CountsWithinTheProcessWhenTheSharedBlockCannotBeHad) {
  // A folder where the block's file would be.
  std::filesystem::create_directories(nQZPlatform::homeDirectory() / "Unmappable.shm");
  testing::internal::CaptureStderr();
  tSharedChangeCounter counter("Unmappable");
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(counter.shared());
  EXPECT_THAT(trace,
              testing::HasSubstr("qzorvexu: tSharedChangeCounter:104: Thwarted! Error opening shared memory file!"));

  tDetector held(&counter);
  held.detector->onObjectCreated(kNullGUID);
  // An unshared counter starts at 0, so no earlier value has to be subtracted.
  EXPECT_EQ(counter.value(), 1U);
}

}  // namespace
}  // namespace nQZORVEX100
