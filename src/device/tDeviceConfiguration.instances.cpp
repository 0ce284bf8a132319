// Product instances: made for every piece of hardware that the configuration holds, and taken out again with every
// link that other areas keep to them.
#include <qzorvex/tDeviceConfiguration.h>
#include <qzorvex/tStatDevCapHierarchyTable.h>

#include <algorithm>
#include <array>

#include "device/deviceAttributes.h"
#include "kvor/kvorSlots.h"
#include "session/tTrelConfigurationImpl.h"
#include "store/storeHelpers.h"
#include "zeb/zebSlots.h"

namespace nQZORVEX100 {

namespace {

constexpr tErrorUnit kUnit{"tDeviceConfiguration"};

// What sits inside another piece of hardware is no top-level object.
constexpr std::array kInnerFamilies = {kVELDModuleCLSID, kZEBModuleCLSID, kVELDChassisCLSID, kZEBCarrierCLSID,
                                       kKVORModuleCLSID};

// The VELD chassis, the ZEB carrier and the TEDS carrier: their drivers make and keep their nodes, so an instance that
// still has one is in the driver's hands and is not destroyed.
constexpr std::array<u32, 4> kDriverHeldProducts = {0x7801, 0x7802, 0x7901, 0x7A01};

// The class attribute, or `fallback` when no class in the chain has it. Other failures go to the status.
u32 optionalClassBool(const _GUID& classID, tAttributeID attribute, u32 fallback, tStatus2& status) {
  const tStatDevCapHierarchyTable* const table = getStatDevCapHierarchyTableInstance(status);
  if (table == nullptr) return fallback;
  tStatus2 lookup;
  u32 value = fallback;
  table->getClassBoolAttribute(classID, attribute, value, lookup);
  if (lookup.code() == kErrorClassAttributeMissing) return fallback;
  status.merge(lookup);
  return lookup.ok() ? value : fallback;
}

// Whether the driver still holds the device in the device tree, so that it must stay as it is.
bool isHeldByItsDriver(tDeviceConfiguration& devices, const IksvObjectEZPtr& device, const _GUID& id) {
  tStatus2 local;
  u32 number = 0;
  devices.getProductNumber(id, number, local);
  const _GUID classID = device.classGUID(local);
  const bool startsAsPhantom = optionalClassBool(classID, kStartsAsPhantomClassAttribute, 0, local) != 0;
  if (!startsAsPhantom && std::ranges::find(kDriverHeldProducts, number) == kDriverHeldProducts.end()) return false;
  return devices.getBEXDeviceFromDeviceGuid(id, local) != nullptr;
}

// The device's sensor records, which its channels name. A destroy that has failed already keeps them, so that the
// device that it leaves keeps its sensors too. What fails here does not reach the caller: the records are the device's
// children and go with it in any case.
void deleteSensorRecords(tTrelConfigurationImpl& session, const _GUID& device, const tStatus2& status) {
  if (status.failed()) return;
  tStatus2 own;
  tName identifier;
  session.devices.getDeviceIdentifier(device, identifier, own);
  std::vector<_GUID> records;
  session.teds.getTEDSSensorInfoObjectsForDeviceID(device, records, own);
  const IksvStorageEZPtr current = session.currentStorage();
  for (const _GUID& record : records) current.destroy(record, own);
}

}  // namespace

void tDeviceConfiguration::createInstanceOfProduct(const _GUID& classID, _GUID& instance, tStatus2& status) {
  guarded(status, [&] {
    instance = kNullGUID;
    const IksvObjectEZPtr created = _session->currentStorage().create(classID, status);
    instance = created.guid(status);
    created.set(kInstanceInUseAttribute, 1, status);
    created.set(kTopLevelAttribute, 1, status);
    for (const _GUID& family : kInnerFamilies) {
      if (isType(classID, family, status) != 0) created.set(kTopLevelAttribute, 0, status);
    }
    if (!status.ok()) return;
    if (optionalClassBool(classID, kStartsAsPhantomClassAttribute, 0, status) != 0) {
      setPhantomDeviceState(instance, 1, status);
      setTemporaryPhantomDeviceState(instance, 1, status);
    }
  });
}

void tDeviceConfiguration::destroyProductInstance(const _GUID& device, tStatus2& status) {
  destroyProductInstance(device, 1, status);
}

void tDeviceConfiguration::destroyProductInstance(const _GUID& device, u32 wait, tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr object = _session->currentStorage().open(device, status);
    if (!status.ok() || isHeldByItsDriver(*this, object, device)) return;
    object.set(kInstanceInUseAttribute, 0, status);
    object.set(kPresentAttribute, 0, status);
    object.set(kDisplayNameAttribute, u"", status);
    clearLinksOfOtherAreas(device, status);
    deleteSensorRecords(*_session, device, status);

    // The library made the nodes of phantoms and networked devices, so it removes them, unless the class says that
    // its driver keeps them.
    u32 phantom = 0;
    getPhantomDeviceState(device, phantom, status);
    u32 networked = 0;
    isNetworkDevice(device, networked, status);
    u32 keepsNode = 0;
    const tStatDevCapHierarchyTable* const table = getStatDevCapHierarchyTableInstance(status);
    if (table != nullptr) {
      table->getClassBoolAttribute(object.classGUID(status), kKeepsDeviceTreeNodeClassAttribute, keepsNode, status);
    }
    if (!status.ok()) return;
    if ((phantom != 0 || networked != 0) && keepsNode == 0) removeDeviceTreeNode(device, wait, status);
    deleteDeviceObjects(device, status);
  });
}

void tDeviceConfiguration::clearLinksOfOtherAreas(const _GUID& device, tStatus2& status) {
  guarded(status, [&] {
    // A bus lets the device go through its own member, so that the cable's list stays as that area keeps it.
    for (const _GUID& bus : busesHoldingDevice(device, status)) removeDeviceFromLYNTBus(bus, device, status);
    // A chassis keeps the device as communicator, cabled device, digitizer or the object of a slot; each slot keeps
    // its place with a placeholder. (Sensor records are children of the device and go with it.)
    _session->veld.releaseDevice(device, status);

    // A connector block that the device digitizes gets a placeholder for none, and one that holds it as a module an
    // empty slot, so that the later slots keep their places; so does a compact chassis that holds it as a module.
    const IksvStorageEZPtr current = _session->currentStorage();
    tZEBConfiguration& zeb = _session->zeb;
    std::vector<_GUID> blocks;
    zeb.getSavedZEBConnectorBlocks(blocks, status);
    for (const _GUID& block : blocks) {
      _GUID digitizer = kNullGUID;
      zeb.getZEBConnectorBlockDigitizer(block, digitizer, status);
      if (digitizer != device || !status.ok()) continue;
      const IksvObjectEZPtr none = current.create(kEmptySlotCLSID, status);
      zeb.setZEBConnectorBlockDigitizer(block, none.guid(status), status);
    }
    nZEB::emptySlotOfModule(*_session, device, status);
    nKVOR::emptySlotOfModule(*_session, device, status);
  });
}

void tDeviceConfiguration::deleteDeviceObjects(const _GUID& device, tStatus2& status) {
  guarded(status, [&] {
    std::vector<_GUID> accessories;
    std::vector<_GUID> configurations;
    getConnectedAccessoriesForDevice(device, accessories, configurations, status);
    if (!status.ok()) return;
    const IksvStorageEZPtr current = _session->currentStorage();
    // An accessory configuration owns its device, so deleting the configurations takes the device with them.
    std::vector<IksvObjectEZPtr> roots;
    if (configurations.empty()) {
      roots.push_back(current.open(device, status));
    } else {
      for (const _GUID& configuration : configurations) roots.push_back(current.open(configuration, status));
    }
    if (!status.ok()) return;
    // The store's own result, as it gave it.
    for (const IksvObjectEZPtr& root : roots) {
      status.setCode(deleteObjectTree(current, root));
      if (!status.ok()) return;
    }
  });
}

void tDeviceConfiguration::populateDeviceBackPointers(const _GUID& device, tStatus2& status) {
  (void)device;
  if (status.ok()) kUnit.raise(status, kErrorFeatureDisabled, 188);
}

}  // namespace nQZORVEX100
