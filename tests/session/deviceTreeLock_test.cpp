#include "session/tBexDeviceTreeLockHelper.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "support/testing.h"

namespace nQZORVEX100 {
namespace {

// The guard is told of a removal as the tree tells its observers, on the removing thread. The tree itself stays out of
// this program, since its first use would start the device loader.
TEST(DeviceTreeLock, HoldsARemovalUntilTheReaderIsDone) {
  tBexDeviceTreeLockHelper guard;
  std::mutex lock;
  std::condition_variable changed;
  bool removing = false;
  std::atomic<bool> removed = false;

  std::unique_lock reading(guard.section());
  std::thread remover([&] {
    {
      const std::scoped_lock hold(lock);
      removing = true;
    }
    changed.notify_all();
    guard.deviceRemoved(nullptr);
    removed = true;
  });
  {
    std::unique_lock hold(lock);
    changed.wait(hold, [&] { return removing; });
  }
  EXPECT_FALSE(removed) << "the removal went on while the reader held the section";
  reading.unlock();
  remover.join();
  EXPECT_TRUE(removed);
}

}  // namespace
}  // namespace nQZORVEX100
