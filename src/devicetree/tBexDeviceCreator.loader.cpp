// Finding and removing the nodes of the process's device tree, and keeping step with the device loader through its two
// events.
#include <qzorvex/tBexDeviceCreator.h>
#include <qzplatform/sync.h>
#include <qzplatform/timebase.h>

#include "devicetree/deviceLoader.h"
#include "foundation/operation.h"

namespace nQZORVEX100 {
namespace {

using nQZPlatform::iDeviceTree;
using nQZPlatform::tGuidSelector;

constexpr tErrorUnit kUnit{"tBexDeviceCreator"};

// Reads the not-busy word of the loader: a failed check is raised with its code.
void checkNotBusy(nQZPlatform::tSyncObject& event, tStatus2& status) {
  i32 word = 0;
  event.checkState(0, 0, word);
  if (word != 0) kUnit.raise(status, word, 243);
}

// An event of the loader: `side` 1 for the alive event, 0 for not busy. The loader makes its events once it runs, so
// they are opened, never made, here: without a loader the open fails. It starts at the first use of the tree, which
// comes first for that reason.
nQZPlatform::tSyncObject* openLoaderEvent(const char* name, u32 side, tStatus2& status) {
  if (status.failed()) return nullptr;
  iDeviceTree::getDeviceTree();
  return nQZPlatform::syncOpen({.access = nQZPlatform::kSyncWait, .name = name, .side = side}, status);
}

}  // namespace

void requireDeviceLoader(tStatus2& status) {
  nQZPlatform::tSyncObject* alive = openLoaderEvent(kDeviceLoaderAliveEventName, 1, status);
  if (alive != nullptr) nQZPlatform::syncClose(alive, status);
}

tDeviceRef tBexDeviceCreator::getDeviceNodeByGuid(const _GUID& device, tStatus2& status) {
  _GUID platformID{};
  nQZGARN100::convertGUIDToKPGUID(device, platformID, status);
  tDeviceRef node;
  nQZGARN100::getBexDeviceFromGuid(platformID, tGuidSelector::kDevice, node, status);
  return node;
}

void tBexDeviceCreator::getDeviceGuidFromDeviceHandle(u32 handle, _GUID& device, tStatus2& status) {
  guarded(status, [&] {
    iDeviceTree* tree = iDeviceTree::getDeviceTree();
    if (tree == nullptr) return;
    const tDeviceRef node = tree->getDeviceByHandle(handle, status);
    if (node == nullptr || node->getCodeAttribute(kNodeSimulationCode) != kSimulatedCode) return;
    _GUID platformID{};
    nQZGARN100::getGuidFromBexDevice(node, tGuidSelector::kDevice, platformID, status);
    nQZGARN100::convertKPGUIDToGUID(platformID, device, status);
  });
}

void tBexDeviceCreator::removeDeviceNode(tDeviceRef node, tStatus2& status) {
  iDeviceTree* tree = iDeviceTree::getDeviceTree();
  if (node == nullptr || tree == nullptr) return;
  // The loader must not be half way through a simulated node when it goes.
  const bool simulated = node->getCodeAttribute(kNodeSimulationCode) == kSimulatedCode;
  if (simulated) waitForDeviceLoaderNotBusy(status);
  tree->removeDevice(node);
  tree->releaseDevice(node);
  if (simulated) pingDeviceLoaderAndWait(status);
}

void tBexDeviceCreator::removeDeviceNodeNoWait(tDeviceRef node, tStatus2& status) {
  iDeviceTree* tree = iDeviceTree::getDeviceTree();
  if (status.failed() || node == nullptr || tree == nullptr) return;
  tree->removeDevice(node);
  tree->releaseDevice(node);
}

void tBexDeviceCreator::waitForDeviceLoaderNotBusy(tStatus2& status) {
  nQZPlatform::tSyncObject* notBusy = openLoaderEvent(kDeviceLoaderNotBusyEventName, 0, status);
  if (notBusy == nullptr) return;
  checkNotBusy(*notBusy, status);
  nQZPlatform::syncClose(notBusy, status);
}

void tBexDeviceCreator::pingDeviceLoaderAndWait(tStatus2& status) {
  nQZPlatform::tSyncObject* notBusy = openLoaderEvent(kDeviceLoaderNotBusyEventName, 0, status);
  nQZPlatform::tSyncObject* alive = openLoaderEvent(kDeviceLoaderAliveEventName, 1, status);
  // What the waits find is never reported.
  tStatus2 local = status;
  i32 word = 0;
  if (alive != nullptr) {
    alive->acquire(0, word);
    nQZPlatform::syncClose(alive, local);
  }
  if (notBusy != nullptr) {
    nQZPlatform::tThreadUtility::sleep(100);
    notBusy->acquire(nQZPlatform::kSyncNoTimeout, word);
    nQZPlatform::syncClose(notBusy, local);
  }
}

}  // namespace nQZORVEX100
