// Chassis as a whole: making and removing them, their parameters, their product and communicator, and the routines
// that the slot, wiring and validation members share.
#include <qzorvex/tBexDeviceCreator.h>
#include <qzorvex/tTEDSConfiguration.h>
#include <qzplatform/deviceTree.h>

#include <string>

#include "session/topLevelConfiguration.h"
#include "veld/veldAttributes.h"

namespace nQZORVEX100 {

using namespace nVELD;

namespace nVELD {

IksvObjectEZPtr openChassis(const tTrelConfigurationImpl& session, const _GUID& configuration, u32 line,
                            tStatus2& status) {
  if (!status.ok()) return {};
  IksvObjectEZPtr object = openObjectOfClass(session.currentStorage(), configuration, kVELDChassisConfigurationCLSID);
  if (!object) kUnit.replace(status, kErrorNotFound, line);
  return object;
}

bool isOfClass(const _GUID& classID, const _GUID& base, tStatus2& status) { return isType(classID, base, status) != 0; }

IksvObjectEZPtr findCapability(IksvObjectEZPtr object, const _GUID& capabilityClass, const tStatus2& status) {
  tStatus2 search = status;
  IksvObjectEZPtr capability;
  if (tTrelConfiguration::getCapabilityByCLSID(object, capabilityClass, capability, search) == 0 || !search.ok()) {
    return {};
  }
  return capability;
}

IksvObjectEZPtr findConnectorCapability(IksvObjectEZPtr device, u32 connector, const _GUID& capabilityClass,
                                        const tStatus2& status) {
  tStatus2 search = status;
  IksvObjectEZPtr capability;
  if (tTrelConfiguration::getCapabilityByCLSIDByConnectorNumber(device, connector, capabilityClass, capability,
                                                                search) == 0 ||
      !search.ok()) {
    return {};
  }
  return capability;
}

}  // namespace nVELD

namespace {

// Whether the object's in-chassis capability says that it sits in a slot itself. A failed search is the status's.
bool sitsInSlotItself(IksvObjectEZPtr object, tStatus2& status) {
  IksvObjectEZPtr capability;
  tTrelConfiguration::getCapabilityByCLSID(object, kInChassisDigitizerCapabilityCLSID, capability, status);
  return capability && capability.get(kInChassisAttribute, status) == 1 && status.ok();
}

// A bare placeholder that stands for "none" in the digitizer and cabled-device lists.
IksvObjectEZPtr makeNone(const IksvStorageEZPtr& storage, tStatus2& status) {
  return storage.create(kEmptySlotCLSID, status);
}

// Deletes the placeholders among the objects; real devices are only let go.
void deletePlaceholders(const IksvStorageEZPtr& storage, const tObjectList& objects, tStatus2& status) {
  for (const IksvObjectEZPtr& object : objects) {
    if (tSlotList::isPlaceholder(object, status)) storage.destroy(object.guid(status), status);
  }
}

}  // namespace

void tVELDConfiguration::getSavedVELDChassis(std::vector<_GUID>& configurations, tStatus2& status) {
  guarded(status,
          [&] { runQuery(_session->currentStorage(), kVELDChassisConfigurationCLSID, {}, configurations, status); });
}

void tVELDConfiguration::createChassis(const _GUID& chassisClass, _GUID& configuration, tStatus2& status) {
  createChassis(chassisClass, 0, configuration, status);
}

void tVELDConfiguration::createChassis(const _GUID& chassisClass, u32 offline, _GUID& configuration, tStatus2& status) {
  tName chassisID;
  createChassisImpl(chassisClass, offline, configuration, chassisID, status);
}

void tVELDConfiguration::createChassisImpl(const _GUID& chassisClass, u32 offline, _GUID& configuration,
                                           tName& chassisID, tStatus2& status) {
  guarded(status, [&] {
    const IksvStorageEZPtr storage = _session->currentStorage();
    const auto [made, chassis] = createTopLevelConfiguration(*_session, kVELDChassisConfigurationCLSID, chassisClass,
                                                             kChassisAttribute, offline, status);
    const u32 count = chassis.get(kSlotCountAttribute, status);
    if (!status.ok()) return;
    // From here on a failure leaves the caller neither a configuration nor a name.
    configuration = kNullGUID;
    chassisID.clear();

    tObjectList slots;
    tObjectList cabled;
    tObjectList digitizers;
    for (u32 slot = 0; slot < count && status.ok(); ++slot) {
      slots.push_back(tSlotList::makeNumberedPlaceholder(storage, made, slot, offline != 0, status));
      cabled.push_back(makeNone(storage, status));
      digitizers.push_back(makeNone(storage, status));
    }
    setObjectListAttribute(made, kSlotsAttribute, slots, status);
    setObjectListAttribute(made, kChildrenAttribute, slots, status);
    setObjectListAttribute(made, kCabledDevicesAttribute, cabled, status);
    setObjectListAttribute(made, kDigitizersAttribute, digitizers, status);
    made.set(kDigitizationModesAttribute, std::vector<i32>(count, 0), status);
    made.set(kDaisyChainIndicesAttribute, std::vector<u32>(count, 0), status);
    made.set(kCabledChannelOffsetsAttribute, std::vector<i32>(count, 0), status);

    getNextAvailableChassisName(chassisID, status);
    made.set(kChassisIDAttribute, chassisID, status);
    made.copyGUIDTo(configuration, status);
  });
}

void tVELDConfiguration::setChassisParameters(const _GUID& configuration, u32 address, const tName& chassisID,
                                              const _GUID& communicator, tStatus2& status) {
  guarded(status, [&] {
    if (address >= 32) return kUnit.raise(status, kErrorAddressOutOfRange);
    if (_session->isChassisIdentifierOrAddressTaken(communicator, configuration, address, chassisID, status) != 0)
      return;
    const IksvObjectEZPtr chassis = openChassis(*_session, configuration, __LINE__, status);
    chassis.set(kAddressAttribute, address, status);
    chassis.set(kChassisIDAttribute, chassisID, status);

    _GUID product = kNullGUID;
    getChassisGUIDFromChassisConfiguration(configuration, product, status);
    tName model;
    _session->devices.getDeviceProductDisplayName(product, model, status);
    guarded(status, [&] { chassis.set(kDisplayNameAttribute, model + u": " + chassisID, status); });

    if (!status.ok()) return;
    tStatus2 linking;
    setChassisCommunicator(configuration, communicator, linking);
    status.merge(linking);
  });
}

void tVELDConfiguration::getChassisParameters(const _GUID& configuration, u32& address, tName& chassisID,
                                              _GUID& communicator, tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr chassis = openChassis(*_session, configuration, __LINE__, status);
    chassis.read(kAddressAttribute, address, status);
    getStringAttribute(chassis, kChassisIDAttribute, chassisID, status);
    getChassisCommunicator(configuration, communicator, status);
  });
}

void tVELDConfiguration::removeChassis(const _GUID& configuration, tStatus2& status) {
  guarded(status, [&] {
    const IksvStorageEZPtr storage = _session->currentStorage();
    const IksvObjectEZPtr chassis = openChassis(*_session, configuration, __LINE__, status);
    const tSlotList slots = tSlotList::read(chassis, kSlotsAttribute, status);
    for (const IksvObjectEZPtr& object : slots.objects()) detachModule(object.guid(status), status);
    setObjectListAttribute(chassis, kSlotsAttribute, {}, status);

    const tSlotList cabled = tSlotList::read(chassis, kCabledDevicesAttribute, status);
    const tSlotList digitizers = tSlotList::read(chassis, kDigitizersAttribute, status);
    deletePlaceholders(storage, cabled.objects(), status);
    setObjectListAttribute(chassis, kCabledDevicesAttribute, {}, status);
    deletePlaceholders(storage, digitizers.objects(), status);
    setObjectListAttribute(chassis, kDigitizersAttribute, {}, status);

    const IksvObjectEZPtr product = chassis.get(kChassisAttribute, status);
    if (status.ok()) deleteObjectTree(storage, product);
    chassis.set(kChassisAttribute, IksvObjectEZPtr(), status);
    setObjectListAttribute(chassis, kParentsAttribute, {}, status);
    setObjectListAttribute(chassis, kChildrenAttribute, {}, status);
    chassis.set(kCommunicatorAttribute, IksvObjectEZPtr(), status);
    storage.destroy(configuration, status);
  });
}

void tVELDConfiguration::getChassisID(const _GUID& configuration, tName& chassisID, tStatus2& status) {
  guarded(status, [&] {
    getStringAttribute(openChassis(*_session, configuration, __LINE__, status), kChassisIDAttribute, chassisID, status);
  });
}

void tVELDConfiguration::getVELDChassisTypeName(const _GUID& configuration, tName& typeName, tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr chassis = openObject(*_session, configuration, status);
    const IksvObjectEZPtr product = chassis.get(kChassisAttribute, status);
    if (status.ok() && !product) return kUnit.replace(status, kErrorNotFound);
    getStringAttribute(product, kProductDisplayNameAttribute, typeName, status);
  });
}

u32 tVELDConfiguration::isPXIChassis(const _GUID& configuration, tStatus2& status) {
  return guardedOr(0U, status, [&] {
    const IksvObjectEZPtr chassis = openObject(*_session, configuration, status);
    const IksvObjectEZPtr product = chassis.get(kChassisAttribute, status);
    if (status.ok() && !product) kUnit.replace(status, kErrorNotFound);
    const u32 pxi = product.get(kPXIChassisAttribute, status);
    return status.ok() ? pxi : 0U;
  });
}

u32 tVELDConfiguration::isPXIChassis(const std::u16string& modelName, tStatus2& status) {
  return guardedOr(0U, status, [&] {
    _GUID classID = kNullGUID;
    getVELDChassisCLSID(tName(modelName), classID, status);
    if (!status.ok()) return 0U;
    tStatus2 opening;
    const IksvObjectEZPtr model = _session->currentStorage().openClass(classID, opening);
    if (!opening.ok() || !model) return 0U;
    const u32 pxi = model.get(kPXIChassisAttribute, status);
    return status.ok() ? pxi : 0U;
  });
}

void tVELDConfiguration::getChassisGUIDFromChassisConfiguration(const _GUID& configuration, _GUID& chassis,
                                                                tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr product =
        openChassis(*_session, configuration, __LINE__, status).get(kChassisAttribute, status);
    if (status.ok() && !product) return kUnit.replace(status, kErrorNotFound);
    product.copyGUIDTo(chassis, status);
  });
}

void tVELDConfiguration::getChassisConfigurationGUIDFromChassis(const _GUID& chassis, _GUID& configuration,
                                                                tStatus2& status) {
  guarded(status, [&] {
    // The chassis's node in the device tree names its configuration; a chassis without a node is looked for in the
    // store.
    tStatus2 lookup = status;
    _GUID platformID{};
    nQZGARN100::convertGUIDToKPGUID(chassis, platformID, lookup);
    nQZPlatform::tDeviceRef node;
    nQZGARN100::getBexDeviceFromGuid(platformID, nQZPlatform::tGuidSelector::kDevice, node, lookup);
    _GUID found = kNullGUID;
    if (node) nQZGARN100::getGuidFromBexDevice(node, nQZPlatform::tGuidSelector::kConfiguration, found, lookup);
    if (lookup.ok() && node && found != kNullGUID) {
      nQZGARN100::convertKPGUIDToGUID(found, configuration, status);
      return;
    }
    tObjectList chassisList;
    runObjectQuery(_session->currentStorage(), kVELDChassisConfigurationCLSID, {}, chassisList, status);
    for (const IksvObjectEZPtr& candidate : chassisList) {
      const IksvObjectEZPtr product = candidate.get(kChassisAttribute, status);
      if (!status.ok()) return;
      if (product && product.guid(status) == chassis) return candidate.copyGUIDTo(configuration, status);
    }
  });
}

void tVELDConfiguration::getChassisConfigurationGUIDFromModule(const _GUID& module, _GUID& configuration,
                                                               tStatus2& status) {
  guarded(status, [&] {
    tStatus2 lookup = status;
    tObjectList parents;
    getRelatedObjectsOfClass(openObject(*_session, module, lookup), kParentsAttribute, kVELDChassisConfigurationCLSID,
                             parents, lookup);
    if (lookup.ok() && parents.size() == 1) return parents.front().copyGUIDTo(configuration, status);

    tObjectList chassisList;
    runObjectQuery(_session->currentStorage(), kVELDChassisConfigurationCLSID, {}, chassisList, status);
    for (const IksvObjectEZPtr& candidate : chassisList) {
      const tSlotList slots = tSlotList::read(candidate, kSlotsAttribute, status);
      if (slots.find(module, status)) return candidate.copyGUIDTo(configuration, status);
    }
  });
}

void tVELDConfiguration::setChassisCommunicator(const _GUID& configuration, const _GUID& device, tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr chassis = openChassis(*_session, configuration, __LINE__, status);
    const IksvObjectEZPtr communicator =
        device == kNullGUID ? IksvObjectEZPtr() : _session->currentStorage().open(device, status);
    chassis.set(kCommunicatorAttribute, communicator, status);
  });
}

void tVELDConfiguration::getChassisCommunicator(const _GUID& configuration, _GUID& device, tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr communicator =
        openChassis(*_session, configuration, __LINE__, status).get(kCommunicatorAttribute, status);
    if (tSlotList::isPlaceholder(communicator, status)) return;
    communicator.copyGUIDTo(device, status);
  });
}

u32 tVELDConfiguration::isDigitizerInsideChassis(const _GUID& device, tStatus2& status) {
  return guardedOr(0U, status, [&] {
    const IksvStorageEZPtr storage = _session->currentStorage();
    tStatus2 opening;
    IksvObjectEZPtr object = storage.open(device, opening);
    if (opening.ok() && object) {
      tStatus2 search = status;
      return sitsInSlotItself(object, search) ? 1U : 0U;
    }
    // Not an object: the GUID may name a product class, whose own capabilities answer.
    status = tStatus2();
    tObjectList capabilities;
    getObjectListAttribute(storage.openClass(device, status), kCapabilitiesAttribute, capabilities, status);
    for (const IksvObjectEZPtr& capability : capabilities) {
      if (isOfClass(capability.classGUID(status), kInChassisDigitizerCapabilityCLSID, status)) {
        return capability.get(kInChassisAttribute, status) == 1 && status.ok() ? 1U : 0U;
      }
    }
    return 0U;
  });
}

u32 tVELDConfiguration::isOfflineVELDChassis(const _GUID& configuration, tStatus2& status) {
  return guardedOr(0U, status, [&] {
    const IksvObjectEZPtr product = openObject(*_session, configuration, status).get(kChassisAttribute, status);
    if (status.ok() && !product) kUnit.raise(status, kErrorNotFound);
    const u32 phantom = product.get(kPhantomAttribute, status);
    return status.ok() && phantom != 0 ? 1U : 0U;
  });
}

void tVELDConfiguration::createVELDBexObjects(const _GUID& configuration, tStatus2& status) {
  createVELDBexObjects(configuration, 0, status);
}

void tVELDConfiguration::createVELDBexObjects(const _GUID& configuration, u32 inProcess, tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr chassis = openChassis(*_session, configuration, __LINE__, status);
    if (!status.ok()) return;
    if (inProcess == 0) {
      return postPLOVCommand(_session->currentStorage(), kPLOVCommandVELDChassis, configuration, status);
    }
    // The nodes made here are this computer's, whose loader knows only this computer's configuration.
    if (!_session->addressesThisComputer(status)) return kUnit.raise(status, kErrorNotApplicable);
    const u32 offline = isOfflineVELDChassis(configuration, status);
    tBexDeviceCreator::createVELDChassisNodes(chassis, offline, status);
  });
}

void tVELDConfiguration::getNextAvailableChassisName(tName& name, tStatus2& status) {
  _session->getNextAvailableName(kVELDChassisConfigurationCLSID, kChassisIDAttribute, 0, tName(u"VD"), name, status);
}

void tVELDConfiguration::getNextAvailableTempPhantomChassisName(tName& name, tStatus2& status) {
  _session->getNextAvailableName(kVELDChassisConfigurationCLSID, kChassisIDAttribute, 0, tName(u"__tpVD"), name,
                                 status);
}

void tVELDConfiguration::detachModule(const _GUID& object, tStatus2& status) {
  guarded(status, [&] {
    const IksvStorageEZPtr storage = _session->currentStorage();
    const IksvObjectEZPtr module = storage.open(object, status);
    const _GUID classID = module.classGUID(status);
    if (!status.ok()) return;
    // A failure to tell whether the object is a DAQ device of its own must not get it deleted.
    tStatus2 asking = status;
    const bool inside = sitsInSlotItself(module, asking);
    if (!asking.ok()) return status.merge(asking);
    if (inside) return;

    // The sensor records name the module by its identifier; with the module gone they would describe no channel.
    tName identifier;
    _session->devices.getDeviceIdentifier(object, identifier, status);
    std::vector<_GUID> sensors;
    _session->teds.getTEDSSensorInfoObjectsForDevice(identifier.exact(), sensors, status);
    if (!status.ok()) return;
    for (const _GUID& sensor : sensors) storage.destroy(sensor, status);

    if (!isOfClass(classID, kEmptySlotCLSID, status) && status.ok()) {
      module.set(kPresentAttribute, 0, status);
      std::vector<_GUID> accessories;
      std::vector<_GUID> configurations;
      _session->devices.getConnectedAccessoriesForDevice(object, accessories, configurations, status);
      for (const _GUID& accessory : accessories)
        _session->devices.disconnectAccessoryFromDevice(object, accessory, status);
    }
    if (status.ok()) deleteObjectTree(storage, module);
  });
}

}  // namespace nQZORVEX100
