#include "session/tBexDeviceTreeLockHelper.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "support/testing.h"

namespace nQZORVEX100 {
namespace {

using nQZPlatform::iDeviceTree;
using nQZWELM100::tStatus2;

TEST(DeviceTreeLock, HoldsARemovalUntilTheReaderIsDone) {
  iDeviceTree& tree = *iDeviceTree::getDeviceTree();
  tBexDeviceTreeLockHelper guard;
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
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(removed) << "the removal went on while the reader held the section";
  reading.unlock();
  remover.join();
  EXPECT_TRUE(removed);
  tree.removeObserver(&guard);
}

}  // namespace
}  // namespace nQZORVEX100
