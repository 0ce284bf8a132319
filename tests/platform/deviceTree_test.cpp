/*
 * Exercises the device tree: inserting and removing nodes, telling observers, keeping attributes,
 * and finding nodes by handle, by attributes or by GUID. The tests share the one tree that
 * getDeviceTree() gives, so each removes the nodes it inserted, or a node above them, before it
 * ends. Observers are local objects and have to be taken off the tree before they go out of scope.
 */
#include <qzplatform/deviceTree.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "support/testing.h"

namespace nQZPlatform {
namespace {

using nQZWELM100::tStatus2;

iDeviceTree& tree() { return *iDeviceTree::getDeviceTree(); }

// Without a parent the node stands at the top of the tree. The caller has to remove it again,
// directly or together with a node above it.
tDeviceRef insertedNode(const tDeviceRef& parent = nullptr, u32 code0 = fourCC("daqx")) {
  tDeviceRef node = tree().createDevice();
  node->setCodeAttribute(0, code0, nullptr);
  tStatus2 status;
  tree().insertDevice(node, parent, status);
  EXPECT_EQ(status.code(), 0);
  return node;
}

// Keeps the nodes in the order in which it was told of them. The vectors have no lock, so it fits
// only tests that change the tree from one thread.
struct tRecorder : iDeviceObserver {
  void deviceInserted(const tDeviceRef& node) override { inserted.push_back(node); }
  void deviceRemoved(const tDeviceRef& node) override { removed.push_back(node); }
  std::vector<tDeviceRef> inserted;
  std::vector<tDeviceRef> removed;
};

TEST(DeviceTree, GivesEachInsertedNodeAHandleThatFindsIt) {
  const tDeviceRef first = insertedNode();
  const tDeviceRef second = insertedNode(first);
  // Once a node is inserted, its number attribute 0 holds the handle that the tree gave it.
  const u32 handle = first->getNumberAttribute(0);
  EXPECT_NE(handle, 0u);
  EXPECT_NE(second->getNumberAttribute(0), handle);

  tStatus2 status;
  EXPECT_EQ(tree().getDeviceByHandle(handle, status), first);
  EXPECT_EQ(tree().getParent(second), first);
  // An unknown handle gives null and is no error.
  EXPECT_EQ(tree().getDeviceByHandle(handle + 12345, status), nullptr);
  EXPECT_EQ(status.code(), 0);
  // Takes the second node along, since it hangs below the first.
  tree().removeDevice(first);
}

TEST(DeviceTree, RefusesToInsertTwiceOrUnderANodeOutsideIt) {
  const tDeviceRef inside = insertedNode();
  const tDeviceRef outside = tree().createDevice();
  // The first pair inserts a node that is already in the tree, the second names a parent that was
  // created but not inserted.
  for (const auto& [node, parent] : {std::pair{inside, tDeviceRef()}, std::pair{tree().createDevice(), outside}}) {
    tStatus2 status;
    tree().insertDevice(node, parent, status);
    EXPECT_EQ(status.code(), kErrorInvalidArgument);
  }
  tree().removeDevice(inside);
}

TEST(DeviceTree, RemovesWhatHangsBelowANodeAndTellsItsObservers) {
  tRecorder recorder;
  tree().addObserver(&recorder);
  const tDeviceRef top = insertedNode();
  const tDeviceRef middle = insertedNode(top);
  const tDeviceRef bottom = insertedNode(middle);
  const tDeviceRef beside = insertedNode();
  tree().removeDevice(top);
  // Comes before the removal of `beside`, which is therefore missing from the recorded removals.
  tree().removeObserver(&recorder);

  EXPECT_EQ(recorder.inserted, (std::vector{top, middle, bottom, beside}));
  // Removal goes from the bottom up, so an observer hears of a child before its parent.
  EXPECT_EQ(recorder.removed, (std::vector{bottom, middle, top}));
  tStatus2 status;
  EXPECT_EQ(tree().getDeviceByHandle(bottom->getNumberAttribute(0), status), nullptr);
  EXPECT_EQ(tree().getDeviceByHandle(beside->getNumberAttribute(0), status), beside);
  tree().removeDevice(beside);
}

// Told of a removal, it waits until its owner starts to remove it, and then takes a while to finish.
struct tLingeringObserver : iDeviceObserver {
  void deviceInserted(const tDeviceRef&) override {}
  void deviceRemoved(const tDeviceRef&) override {
    {
      // The lock is held only for the handshake with the owner. The lingering happens after it is
      // released, which is why `done` is atomic.
      std::unique_lock hold(lock);
      told = true;
      changed.notify_all();
      changed.wait(hold, [&] { return removing; });
    }
    // Widens the gap in which a removeObserver that does not wait would return before `done` is
    // set.
    for (int i = 0; i < 1000; ++i) std::this_thread::yield();
    done = true;
  }
  std::mutex lock;
  std::condition_variable changed;
  bool told = false;
  bool removing = false;
  std::atomic<bool> done = false;
};

// The remover thread enters deviceRemoved and sets `told`; the test then sets `removing` and calls
// removeObserver while that callback is still busy. The call may return only after the callback
// has finished, because the owner is free to destroy the observer from then on.
TEST(DeviceTree, RemovesAnObserverOnlyOnceNoThreadIsTellingItAnyMore) {
  tLingeringObserver observer;
  tree().addObserver(&observer);
  const tDeviceRef node = insertedNode();
  std::thread remover([&] { tree().removeDevice(node); });
  {
    // The block ends before removeObserver is called. The callback needs this mutex to leave its
    // wait, so holding it any longer would leave both threads waiting for each other.
    std::unique_lock hold(observer.lock);
    observer.changed.wait(hold, [&] { return observer.told; });
    observer.removing = true;
    observer.changed.notify_all();
  }
  tree().removeObserver(&observer);
  // Its owner may destroy it now.
  EXPECT_TRUE(observer.done) << "the observer was still being told of the removal";
  remover.join();
}

TEST(DeviceTree, KeepsAttributesOfEachKindApart) {
  const tDeviceRef node = tree().createDevice();
  // The same index 2 is used for six kinds of attribute, so a store shared between kinds would
  // overwrite one value with another.
  node->setCodeAttribute(2, fourCC(" sim"), nullptr);
  node->setNumberAttribute(2, 0x7101, nullptr);
  node->setStringAttribute(2, "QZ Ketra-16", nullptr);
  node->setPairListAttribute(2, {{0, 1}}, nullptr);
  node->setRangeListAttribute(2, {{0, 1, 0, 4096}}, nullptr);
  node->setRawAttribute(2, {0, 4, 1}, nullptr);
  // The first character lands in the highest byte: space, s, i and m are 20, 73, 69 and 6D.
  EXPECT_EQ(node->getCodeAttribute(2), 0x2073696Du);
  EXPECT_EQ(node->getNumberAttribute(2), 0x7101u);
  EXPECT_EQ(node->getStringAttribute(2), "QZ Ketra-16");
  EXPECT_EQ(node->getPairListAttribute(2), (std::vector<tPairEntry>{{0, 1}}));
  EXPECT_EQ(node->getRangeListAttribute(2), (std::vector<tRangeEntry>{{0, 1, 0, 4096}}));
  EXPECT_EQ(node->getRawAttribute(2), (std::vector<u8>{0, 4, 1}));
  EXPECT_EQ(node->getCodeAttribute(3), 0u) << "never written";

  tStatus2 failed;
  failed.setCode(-1);
  node->setNumberAttribute(2, 1, &failed);
  EXPECT_EQ(node->getNumberAttribute(2), 0x7101u) << "a setter wrote although its status held an error";
}

TEST(DeviceTree, MatchesCandidatesByTheirCodesAndNumbers) {
  const tDeviceRef bridge = insertedNode();
  bridge->setCodeAttribute(6, fourCC("  os"), nullptr);
  bridge->setNumberAttribute(5, 0x7FFF1000, nullptr);
  const tDeviceRef other = insertedNode();
  // Has the same codes as `bridge` and differs only in number 5, so matching by codes alone would
  // find both.
  other->setCodeAttribute(6, fourCC("  os"), nullptr);
  other->setNumberAttribute(5, 0x7FFF3000, nullptr);

  // Serves only as a pattern and is not inserted. Its code 0 is the one that insertedNode gives by
  // default.
  const tDeviceRef candidate = tree().createDevice();
  candidate->setCodeAttribute(0, fourCC("daqx"), nullptr);
  candidate->setCodeAttribute(6, fourCC("  os"), nullptr);
  candidate->setNumberAttribute(5, 0x7FFF1000, nullptr);
  tStatus2 status;
  EXPECT_EQ(tree().findMatchingDevices(iDeviceTree::kMatchCodesAndNumbers, candidate, nullptr, status),
            std::vector{bridge});
  EXPECT_TRUE(tree().findMatchingDevices(iDeviceTree::kMatchCodesAndNumbers, candidate, other, status).empty());
  tree().findMatchingDevices(1, candidate, nullptr, status);
  EXPECT_EQ(status.code(), kErrorInvalidArgument);
  tree().removeDevice(bridge);
  tree().removeDevice(other);
}

TEST(DeviceTree, FindsANodeByTheGuidThatItKeeps) {
  const _GUID device = generateGUID();
  const tDeviceRef node = insertedNode();
  tStatus2 status;
  nQZGARN100::setGuidForDevice(node, tGuidSelector::kDevice, device, 0, status);

  tDeviceRef found;
  nQZGARN100::getBexDeviceFromGuid(device, tGuidSelector::kDevice, found, status);
  EXPECT_EQ(found, node);
  // `found` still holds the node from the first lookup, so a miss has to overwrite it with null.
  nQZGARN100::getBexDeviceFromGuid(device, tGuidSelector::kConfiguration, found, status);
  EXPECT_EQ(found, nullptr) << "the selectors were mixed up";

  tree().removeDevice(node);
  nQZGARN100::getBexDeviceFromGuid(device, tGuidSelector::kDevice, found, status);
  EXPECT_EQ(found, nullptr) << "a removed node was still found";
  EXPECT_EQ(status.code(), 0);
}

TEST(DeviceTree, NotesTheSerialsOfADeviceOnItsNode) {
  const _GUID device = generateGUID();
  const tDeviceRef node = insertedNode();
  tStatus2 status;
  nQZGARN100::setGuidForDevice(node, tGuidSelector::kDevice, device, 0, status);
  // Reaches the node through the GUID set just before: the first serial goes to number attribute
  // 3, the second to 12.
  nQZGARN100::setSerialsForDeviceWithGUID(device, 0x1234, 0x5678, status);
  EXPECT_EQ(node->getNumberAttribute(3), 0x1234U);
  EXPECT_EQ(node->getNumberAttribute(12), 0x5678U);
  nQZGARN100::setSerialsForDeviceWithGUID(generateGUID(), 1, 2, status);
  EXPECT_EQ(status.code(), 0) << "a device without a node is nothing to do";
  tree().removeDevice(node);
}

}  // namespace
}  // namespace nQZPlatform
