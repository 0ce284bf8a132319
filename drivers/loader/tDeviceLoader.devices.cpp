// How the loader makes the device of a new simulated node, and marks the device of a new node present and loaded.
#include "tDeviceLoader.h"

#include <qzorvex/nameUtilities.h>
#include <qzorvex/tKVORConfiguration.h>
#include <qzorvex/tStatDevCapHierarchyTable.h>
#include <qzplatform/deviceIdentifiers.h>
#include <qzplatform/traceLine.h>

#include <string>

namespace nQZORVEX100 {
namespace {

using nQZPlatform::guarded;
using nQZPlatform::iDeviceTree;
using nQZPlatform::tAttribute;
using nQZPlatform::tGuidSelector;
using nQZPlatform::traceLine;

constexpr tClassAttribute<u32> kProductNumberClassAttribute{8989};
constexpr tAttribute<u32> kDriverLoadedAttribute{0x58C00023};

constexpr char16_t kDevicePrefix[] = u"Dev";

std::u16string decimalText(u32 number) {
  const std::string digits = std::to_string(number);
  return {digits.begin(), digits.end()};
}

}  // namespace

bool isCompactChassisOrModule(const _GUID& classID, tStatus2& status) {
  return isType(classID, kKVORChassisCLSID, status) != 0 || isType(classID, kKVORModuleCLSID, status) != 0;
}

void tDeviceLoader::handleNode(const tDeviceRef& node, tStatus2& status) {
  // A node that went again meanwhile needs nothing.
  const u32 handle = node->getNumberAttribute(kNodeHandleNumber);
  if (iDeviceTree::getDeviceTree()->getDeviceByHandle(handle, status) != node) return;
  const _GUID device = node->getGuid(tGuidSelector::kDevice);
  if (device == kNullGUID) return makeSimulatedDevice(node, status);
  markLoaded(node, device, status);
}

// A compact chassis is made offline under the next free chassis name, a module in the slot of its node, in the chassis
// of the node above it, and named after that chassis and the slot counted from 1.
void tDeviceLoader::makeCompactChassisOrModule(const tDeviceRef& node, const _GUID& classID, tStatus2& status) {
  tKVORConfiguration& kvor = _session->getKVORConfiguration();
  _GUID device{};
  {
    const std::scoped_lock naming(*_naming);
    if (isType(classID, kKVORChassisCLSID, status) != 0) {
      tName name;
      kvor.getNextAvailableKVORChassisName(name, status);
      kvor.createKVORChassis(classID, 1, device, status);
      devices().setDeviceIdentifier(device, name, status);
    } else {
      const tDeviceRef parent = iDeviceTree::getDeviceTree()->getParent(node);
      const _GUID chassis = parent == nullptr ? kNullGUID : parent->getGuid(tGuidSelector::kDevice);
      if (chassis == kNullGUID) {
        traceLine(kLoaderComponent, "a compact-chassis module node sits below no chassis that the loader knows");
        return;
      }
      const u32 slot = node->getNumberAttribute(kNodeSlotNumber);
      tName chassisName;
      devices().getDeviceIdentifier(chassis, chassisName, status);
      kvor.addKVORModule(chassis, classID, slot, device, status);
      devices().setDeviceIdentifier(device, tName(chassisName.exact() + u"Mod" + decimalText(slot + 1)), status);
    }
    saveMadeDevice(node, device, status);
  }
  nQZGARN100::setGuidForDevice(node, tGuidSelector::kDevice, device, 0, status);
}

// Makes the device that the loader made for the node present, phantom and driver-loaded, marks it as the loader's with
// where its node sits, and saves. Under the naming lock.
void tDeviceLoader::saveMadeDevice(const tDeviceRef& node, const _GUID& device, tStatus2& status) {
  devices().setDevicePresentState(device, 1, status);
  devices().setPhantomDeviceState(device, 1, status);
  const IksvObjectEZPtr made = _storage.open(device, status);
  made.set(kDriverLoadedAttribute, 1, status);
  made.set(kMadeByLoaderAttribute, 1, status);
  made.set(kLoaderChassisAttribute, node->getNumberAttribute(kNodeChassisNumber), status);
  made.set(kLoaderSlotAttribute, node->getNumberAttribute(kNodeSlotNumber), status);
  saveOrRevert(status);
}

void tDeviceLoader::makeSimulatedDevice(const tDeviceRef& node, tStatus2& status) {
  const u32 productNumber = node->getNumberAttribute(kNodeProductNumber);
  const _GUID classID = classOfProduct(productNumber, status);
  if (!status.ok()) return;
  if (isCompactChassisOrModule(classID, status)) {
    return makeCompactChassisOrModule(node, classID, status);
  }
  _GUID device{};
  {
    const std::scoped_lock naming(*_naming);
    const tName name = nextDeviceName(status);
    devices().createInstanceOfProduct(classID, device, status);
    devices().setDeviceIdentifier(device, name, status);
    saveMadeDevice(node, device, status);
  }
  nQZGARN100::setGuidForDevice(node, tGuidSelector::kDevice, device, 0, status);
}

void tDeviceLoader::markLoaded(const tDeviceRef& node, const _GUID& device, tStatus2& status) {
  const std::scoped_lock naming(*_naming);
  const IksvObjectEZPtr named = _storage.tryOpen(device, status);
  if (!named) {
    const std::scoped_lock hold(_lock);
    _waiting.emplace_back(node, device);
    return;
  }
  devices().setDevicePresentState(device, 1, status);
  named.set(kDriverLoadedAttribute, 1, status);
  saveOrRevert(status);
}

_GUID tDeviceLoader::classOfProduct(u32 productNumber, tStatus2& status) const {
  std::vector<_GUID> classes;
  u32 count = 0;
  if (const tStatDevCapHierarchyTable* table = getStatDevCapHierarchyTableInstance(status)) {
    table->getClassGUIDsForU32Attribute(kDeviceCLSID, kProductNumberClassAttribute, productNumber, classes, count,
                                        status);
  }
  if (status.ok() && classes.size() != 1) status.setCode(kErrorNotFound);
  return status.ok() ? classes.front() : kNullGUID;
}

tName tDeviceLoader::nextDeviceName(tStatus2& status) const {
  std::vector<nQZSKEL120::tDeviceIdentifier> identifiers;
  nQZSKEL120::tDeviceIdentifierManager::getAllDeviceIdentifiers(_storage, identifiers, status);
  std::vector<tName> taken;
  tName name;
  guarded(status, [&] {
    for (const auto& identifier : identifiers) taken.emplace_back(identifier.getDeviceName());
    getNextAvailableName(taken, kDevicePrefix, 1, name, status);
  });
  return name;
}

void tDeviceLoader::saveOrRevert(tStatus2& status) {
  if (status.ok()) _session->saveConfiguration(status);
  if (status.ok()) return;
  tStatus2 dropped;
  _session->revertConfiguration(dropped);
}

}  // namespace nQZORVEX100
