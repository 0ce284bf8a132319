// Compact chassis: making and removing them and their modules, their slots, their models, and the device-tree nodes of
// simulated ones.
#include <qzorvex/tBexDeviceCreator.h>
#include <qzorvex/tDeviceConfiguration.h>
#include <qzorvex/tKVORConfiguration.h>
#include <qzorvex/tStatDevCapHierarchyTable.h>
#include <qzorvex/tTrelConfiguration.h>

#include "kvor/kvorSlots.h"
#include "network/qztusko/nParseUtilities.h"
#include "session/modelClasses.h"
#include "session/tTrelConfigurationImpl.h"
#include "store/attributes.h"
#include "store/classes.h"
#include "store/tSlotList.h"

namespace nQZORVEX100 {

namespace {

constexpr tErrorUnit kUnit{"tKVORConfiguration"};

// Of the chassis's product instance: its number of slots, and one object per slot; the children list holds the same.
constexpr tAttribute<u32> kSlotCountAttribute{0x58C00046};
constexpr tListAttribute kSlotsAttribute{0xEEC00047};
// A module records its slot in the same attribute, or kUnknownSlot.
constexpr tAttribute<u32> kModuleSlotAttribute{0x58C00046};
constexpr u32 kUnknownSlot = 255;

// Of a device's linked-ports capability: for each of its ports, "<device identifier>/port<N>", the port that it is
// linked to, or "None".
constexpr _GUID kLinkedPortsCapabilityCLSID = guid("C07ACCB2-5760-3BA3-E1CA-EFD7CF76D134");
constexpr tAttribute<tTextList> kLinkedPortsAttribute{0xE2C08014};
constexpr char16_t kNoLink[] = u"None";

// Class attributes of chassis and module classes.
// Above 0 for a class whose ports may be linked to those of other devices.
constexpr tClassAttribute<u32> kLinksPortsClassAttribute{12295};

constexpr char16_t kChassisNamePrefix[] = u"kVOR";

bool isPhantom(const IksvObjectEZPtr& chassis, tStatus2& status) {
  return chassis.get(kPhantomAttribute, status) != 0 && status.ok();
}

// The compact chassis that the caller names for removal. One that cannot be opened, or an object that is no compact
// chassis, raises kErrorNotFound in place of whatever the status held, so that no other device is deleted for it.
IksvObjectEZPtr openChassisToRemove(const IksvStorageEZPtr& storage, const _GUID& chassis, tStatus2& status) {
  IksvObjectEZPtr object = openObjectOfClass(storage, chassis, kKVORChassisCLSID);
  if (!object) kUnit.replace(status, kErrorNotFound, 106);
  return object;
}

void removeNode(const _GUID& device, u32 waitForLoader, tStatus2& status) {
  const tDeviceRef node = tBexDeviceCreator::getDeviceNodeByGuid(device, status);
  if (node == nullptr) return;
  if (waitForLoader == 0) return tBexDeviceCreator::removeDeviceNodeNoWait(node, status);
  if (status.ok()) tBexDeviceCreator::removeDeviceNode(node, status);
}

// Another device's port that a port of the torn-down device was linked to goes back to no link.
void unlinkPort(tTrelConfigurationImpl& session, const std::u16string& link, tStatus2& status) {
  std::u16string identifier;
  std::u16string port;
  u32 number = 0;
  nParseUtilities::parsePortResourceName(link, identifier, port, number, status);
  if (!status.ok()) return;
  // A device that is gone has no port left to unlink; its link must not keep this device from being taken out.
  _GUID otherID = kNullGUID;
  tStatus2 finding;
  session.devices.getDeviceGuidByDeviceIdentifier(tName(identifier), otherID, finding);
  if (!finding.ok()) return;
  IksvObjectEZPtr other = session.currentStorage().open(otherID, status);
  IksvObjectEZPtr capability;
  if (!status.ok() ||
      tTrelConfiguration::getCapabilityByCLSID(other, kLinkedPortsCapabilityCLSID, capability, status) == 0) {
    return;
  }
  tTextList links = capability.get(kLinkedPortsAttribute, status);
  if (!status.ok() || number >= links.size()) return;
  links[number] = kNoLink;
  capability.set(kLinkedPortsAttribute, links, status);
}

// Clears the links of the device's ports on the devices at their other ends.
void unlinkPorts(tTrelConfigurationImpl& session, IksvObjectEZPtr& device, const tStatDevCapHierarchyTable& table,
                 tStatus2& status) {
  tStatus2 asking;
  u32 linksPorts = 0;
  table.getClassU32Attribute(device.classGUID(status), kLinksPortsClassAttribute, linksPorts, asking);
  IksvObjectEZPtr capability;
  if (linksPorts == 0 ||
      tTrelConfiguration::getCapabilityByCLSID(device, kLinkedPortsCapabilityCLSID, capability, status) == 0) {
    return;
  }
  for (const std::u16string& link : capability.get(kLinkedPortsAttribute, status)) {
    if (!status.ok()) return;
    if (tName(link) != tName(kNoLink)) unlinkPort(session, link, status);
  }
}

// Takes a slot's former occupant out of the configuration: the links of its ports, its accessories, and then the
// object with all it owns, its sensor records among them. How the delete went is not reported: the slot no longer
// names the object, so nothing refers to what may be left.
void tearDownChassisDevice(tTrelConfigurationImpl& session, IksvObjectEZPtr device, tStatus2& status) {
  guarded(status, [&] {
    const tStatDevCapHierarchyTable* const table = getStatDevCapHierarchyTableInstance(status);
    if (table == nullptr || !device) return;
    unlinkPorts(session, device, *table, status);
    if (!tSlotList::isPlaceholder(device, status)) {
      const _GUID id = device.guid(status);
      std::vector<_GUID> accessories;
      std::vector<_GUID> configurations;
      session.devices.getConnectedAccessoriesForDevice(id, accessories, configurations, status);
      for (const _GUID& accessory : accessories) session.devices.disconnectAccessoryFromDevice(id, accessory, status);
    }
    if (status.ok()) deleteObjectTree(session.currentStorage(), device);
  });
}

// The chassis of the module: the single object of its parent list.
IksvObjectEZPtr chassisOf(const IksvObjectEZPtr& module, tStatus2& status) {
  tObjectList parents;
  tStatus2 reading;
  getObjectListAttribute(module, kParentsAttribute, parents, reading);
  if (!reading.ok() || parents.size() != 1) {
    kUnit.raise(status, kErrorInconsistent, 519);
    return {};
  }
  return parents.front();
}

}  // namespace

void tKVORConfiguration::createKVORChassis(const _GUID& chassisClass, u32 offline, _GUID& chassis, tStatus2& status) {
  kUnit.guarded(status, 72, [&] {
    const IksvStorageEZPtr storage = _session->currentStorage();
    _GUID made = kNullGUID;
    _session->devices.createInstanceOfProduct(chassisClass, made, status);
    const IksvObjectEZPtr object = storage.open(made, status);
    if (offline != 0) markAsPhantom(object, status);
    const u32 count = object.get(kSlotCountAttribute, status);
    tObjectList slots;
    for (u32 slot = 0; slot < count && status.ok(); ++slot) {
      slots.push_back(tSlotList::makeNumberedPlaceholder(storage, object, slot, offline != 0, status));
    }
    setObjectListAttribute(object, kSlotsAttribute, slots, status);
    setObjectListAttribute(object, kChildrenAttribute, slots, status);
    object.copyGUIDTo(chassis, status);
  });
}

void tKVORConfiguration::removeKVORChassis(const _GUID& chassis, tStatus2& status) {
  removeKVORChassis(chassis, 1, status);
}

void tKVORConfiguration::removeKVORChassis(const _GUID& chassis, u32 waitForLoader, tStatus2& status) {
  if (status.failed()) return;
  const IksvStorageEZPtr storage = _session->currentStorage();
  const IksvObjectEZPtr object = openChassisToRemove(storage, chassis, status);
  guarded(status, [&] {
    if (isPhantom(object, status)) removeNode(chassis, waitForLoader, status);
    const tSlotList slots = tSlotList::read(object, kSlotsAttribute, status);
    for (const IksvObjectEZPtr& slot : slots.objects()) tearDownChassisDevice(*_session, slot, status);
    if (status.ok()) deleteObjectTree(storage, object);
  });
}

void tKVORConfiguration::getSavedKVORChassis(std::vector<_GUID>& chassis, tStatus2& status) {
  kUnit.guarded(status, 292, [&] {
    std::vector<_GUID> found;
    runQuery(_session->currentStorage(), kKVORChassisCLSID, {}, found, status);
    chassis.insert(chassis.end(), found.begin(), found.end());
  });
}

void tKVORConfiguration::getNextAvailableKVORChassisName(tName& name, tStatus2& status) {
  _session->getNextAvailableName(kKVORChassisCLSID, kDeviceIdentifierAttribute, 0, kChassisNamePrefix, name, status);
}

u32 tKVORConfiguration::isOfflineKVORChassis(const _GUID& chassis, tStatus2& status) {
  return guardedOr(0U, status, [&]() -> u32 {
    const u32 phantom = _session->currentStorage().open(chassis, status).get(kPhantomAttribute, status);
    return status.ok() ? phantom : 0;
  });
}

void tKVORConfiguration::getInstalledKVORChassisCLSIDs(std::vector<_GUID>& classes, tStatus2& status) {
  static std::vector<_GUID> cache;
  kUnit.guarded(status, 323, [&] { appendModelClasses(kKVORChassisCLSID, cache, classes, status); });
}

void tKVORConfiguration::getInstalledKVORModuleCLSIDs(std::vector<_GUID>& classes, tStatus2& status) {
  static std::vector<_GUID> cache;
  kUnit.guarded(status, 379, [&] { appendModelClasses(kKVORModuleCLSID, cache, classes, status); });
}

void tKVORConfiguration::getKVORModuleCLSIDFromProductDisplayName(const tName& name, _GUID& classID, tStatus2& status) {
  guarded(status, [&] {
    const tStatDevCapHierarchyTable* const table = getStatDevCapHierarchyTableInstance(status);
    if (table == nullptr) return;
    std::vector<_GUID> found;
    u32 count = 0;
    table->getClassGUIDsForStringAttribute(kKVORModuleCLSID, kDisplayNameClassAttribute, name, found, count, status);
    if (status.ok() && !found.empty()) classID = found.back();
  });
}

void tKVORConfiguration::addKVORModule(const _GUID& chassis, const _GUID& moduleClass, u32 slot, _GUID& module,
                                       tStatus2& status) {
  kUnit.guarded(status, 177, [&] {
    const IksvStorageEZPtr storage = _session->currentStorage();
    const IksvObjectEZPtr object = storage.open(chassis, status);
    tSlotList slots = tSlotList::read(object, kSlotsAttribute, status);
    const IksvObjectEZPtr former = slots.at(slot, status, {kUnit, 160});
    if (!status.ok()) return;

    _GUID made = kNullGUID;
    _session->devices.createInstanceOfProduct(moduleClass, made, status);
    const IksvObjectEZPtr added = storage.open(made, status);
    added.set(kPresentAttribute, 1, status);
    added.set(kModuleSlotAttribute, slot, status);
    setObjectListAttribute(added, kParentsAttribute, {object}, status);
    if (isPhantom(object, status)) markAsPhantom(added, status);
    if (!status.ok()) return;
    slots.put(slot, added);
    slots.write(object, {kSlotsAttribute, kChildrenAttribute}, status);
    tearDownChassisDevice(*_session, former, status);
    added.copyGUIDTo(module, status);
  });
}

void tKVORConfiguration::removeKVORModule(const _GUID& chassis, u32 slot, tStatus2& status) {
  removeKVORModule(chassis, slot, 1, status);
}

void tKVORConfiguration::removeKVORModule(const _GUID& chassis, u32 slot, u32 waitForLoader, tStatus2& status) {
  kUnit.guarded(status, 242, [&] {
    const IksvStorageEZPtr storage = _session->currentStorage();
    const IksvObjectEZPtr object = storage.open(chassis, status);
    tSlotList slots = tSlotList::read(object, kSlotsAttribute, status);
    const IksvObjectEZPtr former = slots.at(slot, status, {kUnit, 226});
    if (!status.ok() || slots.isEmpty(slot, status)) return;

    const bool offline = isPhantom(object, status);
    const IksvObjectEZPtr placeholder = tSlotList::makeNumberedPlaceholder(storage, object, slot, offline, status);
    if (!status.ok()) return;
    slots.put(slot, placeholder);
    slots.write(object, {kChildrenAttribute, kSlotsAttribute}, status);
    if (offline) removeNode(former.guid(status), waitForLoader, status);
    tearDownChassisDevice(*_session, former, status);
  });
}

void tKVORConfiguration::getNumSlots(const _GUID& chassis, u32& count, tStatus2& status) {
  _session->currentStorage().open(chassis, status).read(kSlotCountAttribute, count, status);
}

void tKVORConfiguration::getKVORModuleGUID(const _GUID& chassis, u32 slot, _GUID& module, tStatus2& status) {
  guarded(status, [&] {
    const tSlotList slots = tSlotList::read(_session->currentStorage().open(chassis, status), kSlotsAttribute, status);
    slots.at(slot, status, {kUnit, 415}).copyGUIDTo(module, status);
  });
}

void tKVORConfiguration::getKVORModuleSlot(const _GUID& chassis, const _GUID& module, u32& slot, tStatus2& status) {
  guarded(status, [&] {
    const IksvStorageEZPtr storage = _session->currentStorage();
    const IksvObjectEZPtr object = storage.open(module, status);
    if (!tSlotList::isPlaceholder(object, status)) {
      const u32 recorded = object.get(kModuleSlotAttribute, status);
      if (!status.ok()) return;
      if (recorded != kUnknownSlot) {
        slot = recorded;
        return;
      }
    }
    const std::optional<u32> found =
        tSlotList::read(storage.open(chassis, status), kSlotsAttribute, status).find(module, status);
    if (!status.ok()) return;
    if (!found) return kUnit.raise(status, kErrorNotFound, 470);
    slot = *found;
  });
}

void tKVORConfiguration::getKVORChassisGUIDFromKVORModule(const _GUID& module, _GUID& chassis, tStatus2& status) {
  guarded(status, [&] {
    tStatus2 opening;
    const IksvObjectEZPtr object = _session->currentStorage().open(module, opening);
    if (!opening.ok()) return kUnit.raise(status, kErrorInconsistent, 519);
    chassisOf(object, status).copyGUIDTo(chassis, status);
  });
}

void tKVORConfiguration::createAndInsertKVORChassisBEXDevObject(const _GUID& chassisClass, u32 simulated, u32& handle,
                                                                tStatus2& status) {
  guarded(status, [&] {
    if (!_session->addressesThisComputer(status)) return kUnit.raise(status, kErrorNotApplicable);
    const IksvObjectEZPtr classObject = _session->currentStorage().openClass(chassisClass, status);
    tBexDeviceCreator::createKVORChassisNode(classObject, simulated, handle, status);
  });
}

void tKVORConfiguration::createAndInsertKVORModuleBEXDevObject(const _GUID& moduleClass, u32 slot, u32 chassisHandle,
                                                               u32& handle, tStatus2& status) {
  guarded(status, [&] {
    if (!_session->addressesThisComputer(status)) return kUnit.raise(status, kErrorNotApplicable);
    const IksvObjectEZPtr classObject = _session->currentStorage().openClass(moduleClass, status);
    tBexDeviceCreator::createKVORModuleNode(classObject, slot, chassisHandle, handle, status);
  });
}

void tKVORConfiguration::removeBEXDeviceObject(const _GUID& device, u32 unused, tStatus2& status) {
  (void)unused;
  guarded(status, [&] { removeNode(device, 1, status); });
}

void nKVOR::emptySlotOfModule(tTrelConfigurationImpl& session, const _GUID& module, tStatus2& status) {
  guarded(status, [&] {
    const IksvStorageEZPtr storage = session.currentStorage();
    const IksvObjectEZPtr object = storage.open(module, status);
    if (!status.ok() || !object.isA(kKVORModuleCLSID, status)) return;
    tObjectList parents;
    getObjectListAttribute(object, kParentsAttribute, parents, status);
    if (!status.ok() || parents.size() != 1 || !parents.front().isA(kKVORChassisCLSID, status)) return;
    const IksvObjectEZPtr chassis = parents.front();
    tSlotList slots = tSlotList::read(chassis, kSlotsAttribute, status);
    const std::optional<u32> slot = slots.find(module, status);
    if (!slot) return;
    slots.put(*slot, tSlotList::makeNumberedPlaceholder(storage, chassis, *slot, isPhantom(chassis, status), status));
    slots.write(chassis, {kChildrenAttribute, kSlotsAttribute}, status);
  });
}

}  // namespace nQZORVEX100
