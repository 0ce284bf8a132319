#include "session/tBexDeviceTreeLockHelper.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "support/testing.h"

namespace nQZORVEX100 {
namespace {

using nQZPlatform::iDeviceTree;
using nQZWELM100::tStatus2;

// Tells the test when a removal has reached the observers, just before the guard's turn.
struct tRemovalHeard : nQZPlatform::iDeviceObserver {
  void deviceInserted(const nQZPlatform::tDeviceRef&) override {}
  void deviceRemoved(const nQZPlatform::tDeviceRef&) override {
    const std::scoped_lock hold(lock);
    heard = true;
    changed.notify_all();
  }
  std::mutex lock;
  std::condition_variable changed;
  bool heard = false;
};

TEST(DeviceTreeLock, HoldsARemovalUntilTheReaderIsDone) {
  iDeviceTree& tree = *iDeviceTree::getDeviceTree();
  tRemovalHeard heard;
  tBexDeviceTreeLockHelper guard;
  tree.addObserver(&heard);
  tree.addObserver(&guard);
  tStatus2 status;
  nQZPlatform::tDeviceRef node = tree.createDevice();
  tree.insertDevice(node, nullptr, status);
  ASSERT_EQ(status.code(), 0);

  std::atomic<bool> removed = false;
  std::unique_lock reading(guard.section());
  std::thread remover([&] {
    tree.removeDevice(node);
    removed = true;
  });
  {
    std::unique_lock hold(heard.lock);
    heard.changed.wait(hold, [&] { return heard.heard; });
  }
  EXPECT_FALSE(removed) << "the removal went on while the reader held the section";
  reading.unlock();
  remover.join();
  EXPECT_TRUE(removed);
  tree.removeObserver(&guard);
  tree.removeObserver(&heard);
}

}  // namespace
}  // namespace nQZORVEX100
