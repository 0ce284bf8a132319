// How the loader puts nodes into the tree: those of the simulated devices that it made, when the process first uses
// the tree and when another process saves one, and those of a chassis or carrier whose block was posted. A saved device
// that nodes were waiting for is marked loaded for them instead.
#include "tDeviceLoader.h"

#include <qzorvex/tKVORConfiguration.h>
#include <qzorvex/tStatDevCapHierarchyTable.h>
#include <qzorvex/tTEDSConfiguration.h>
#include <qzorvex/tVELDConfiguration.h>
#include <qzplatform/traceLine.h>

#include <string>

namespace nQZORVEX100 {
namespace {

using nQZPlatform::iDeviceTree;
using nQZPlatform::tGuidSelector;
using nQZPlatform::traceLine;

}  // namespace

void tDeviceLoader::handleSaved(const _GUID& device, tStatus2& status) {
  std::vector<tDeviceRef> nodes;
  {
    const std::scoped_lock hold(_lock);
    for (const auto& [node, waitedFor] : _waiting) {
      if (waitedFor == device) nodes.push_back(node);
    }
    std::erase_if(_waiting, [&](const auto& waiting) { return waiting.second == device; });
  }
  for (const tDeviceRef& node : nodes) markLoaded(node, device, status);
  if (!nodes.empty()) return;
  // Another process may have made a simulated device, whose node this process lacks.
  const IksvObjectEZPtr saved = _storage.tryOpen(device, status);
  if (saved && saved.get(kMadeByLoaderAttribute, status) == 1) {
    const tRestoring restoring(_restoringThread);
    restoreNode(saved, status);
  }
}

// A block that a session posted once its changes were saved. The nodes of a VELD chassis or of a carrier are made
// here, in this process.
void tDeviceLoader::handlePostedBlock(const std::vector<u8>& block) {
  tStatus2 status;
  i32 code = 0;
  const nQZQOB100::tClass* const blockClass = nQZQOB100::tClass::forName(kPLOVParamBlockClassName, code);
  status.setCode(code);
  iPLOVParamBlock* const parameters = blockClass != nullptr ? createPLOVParamBlock(*blockClass, status) : nullptr;
  u32 command = 0;
  _GUID configuration{};
  if (parameters != nullptr) {
    parameters->deserialize(block.data(), static_cast<u32>(block.size()), status);
    command = parameters->getField();
    parameters->readGUID(configuration, status);
  }
  destroyPLOVParamBlock(parameters, status);
  if (!status.ok()) return traceFailure("a posted block could not be read", status);
  switch (command) {
    case kPLOVCommandVELDChassis:
      _session->getVELDConfiguration().createVELDBexObjects(configuration, 1, status);
      if (!status.ok()) traceFailure("the nodes of a posted chassis were not made", status);
      break;
    case kPLOVCommandCarrier:
      _session->getTEDSConfiguration().createTEDSCarrierBexObjects(configuration, 1, status);
      if (!status.ok()) traceFailure("the nodes of a posted carrier were not made", status);
      break;
    default:
      traceLine(kLoaderComponent, "a posted block of command " + std::to_string(command) + " was not handled");
  }
}

// The node of a compact chassis that the loader made, or of a module below its chassis's node, which is put back first
// since it was made first. Gives the node, or null.
tDeviceRef tDeviceLoader::restoreCompactChassisOrModule(const IksvObjectEZPtr& device, const _GUID& classID,
                                                        tStatus2& status) {
  tKVORConfiguration& kvor = _session->getKVORConfiguration();
  const IksvObjectEZPtr classObject = _storage.openClass(classID, status);
  u32 handle = 0;
  if (isType(classID, kKVORChassisCLSID, status) != 0) {
    tBexDeviceCreator::createKVORChassisNode(classObject, 1, handle, status);
  } else {
    _GUID chassis{};
    kvor.getKVORChassisGUIDFromKVORModule(device.guid(status), chassis, status);
    const tDeviceRef chassisNode = tBexDeviceCreator::getDeviceNodeByGuid(chassis, status);
    if (chassisNode == nullptr) return nullptr;
    tBexDeviceCreator::createKVORModuleNode(classObject, device.get(kLoaderSlotAttribute, status),
                                            chassisNode->getNumberAttribute(kNodeHandleNumber), handle, status);
  }
  if (!status.ok() || handle == 0) return nullptr;
  return iDeviceTree::getDeviceTree()->getDeviceByHandle(handle, status);
}

void tDeviceLoader::restoreNodes(tStatus2& status) {
  const tRestoring restoring(_restoringThread);
  for (const IksvObjectEZPtr& device : _storage.runObjectQuery(kDeviceCLSID, {{kMadeByLoaderAttribute, 1}}, status)) {
    restoreNode(device, status);
  }
}

void tDeviceLoader::restoreNode(const IksvObjectEZPtr& device, tStatus2& status) {
  const _GUID id = device.guid(status);
  if (!status.ok() || tBexDeviceCreator::getDeviceNodeByGuid(id, status) != nullptr) return;
  const _GUID classID = device.classGUID(status);
  if (isCompactChassisOrModule(classID, status)) {
    const tDeviceRef node = restoreCompactChassisOrModule(device, classID, status);
    if (node != nullptr) nQZGARN100::setGuidForDevice(node, tGuidSelector::kDevice, id, 0, status);
    return;
  }
  const IksvObjectEZPtr classObject = _storage.openClass(classID, status);
  tBexDeviceCreator::createSimulatedDeviceNode(classObject, id, device.get(kLoaderChassisAttribute, status),
                                               device.get(kLoaderSlotAttribute, status), status);
}

}  // namespace nQZORVEX100
