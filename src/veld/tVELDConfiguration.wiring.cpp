// How a chassis is wired to DAQ devices: what devices and their connectors can do for it, devices put into its
// slots, the daisy chain and cabled channel offsets; and whether a saved chassis can be used.
#include <atomic>

#include "veld/veldAttributes.h"

namespace nQZORVEX100 {

using namespace nVELD;

namespace {

std::atomic<u32> moduleVerificationEnabled{1};

// The device that the caller names; none without a failure of the store raises kErrorInconsistent.
IksvObjectEZPtr openDevice(const tTrelConfigurationImpl& session, const _GUID& device, tStatus2& status) {
  IksvObjectEZPtr object = openObject(session, device, status);
  if (status.ok() && !object) kUnit.raise(status, kErrorInconsistent);
  return object;
}

// The connection capability of a connector: on the device itself when it has fewer than two. With `strict`, another
// number than 0 on such a device raises kErrorNoSuchConnector in place of what the status held.
IksvObjectEZPtr connectionOf(tTrelConfigurationImpl& session, const _GUID& id, IksvObjectEZPtr device, u32 connector,
                             bool strict, tStatus2& status) {
  u32 connectors = 0;
  session.devices.getNumberOfDeviceConnectors(id, connectors, status);
  if (!status.ok()) return {};
  if (connectors < 2) {
    if (connector != 0) {
      if (strict) kUnit.replace(status, kErrorNoSuchConnector);
      return {};
    }
    return findCapability(std::move(device), kVELDConnectionCapabilityCLSID, status);
  }
  if (connector >= connectors) return {};
  return findConnectorCapability(std::move(device), connector, kVELDConnectionCapabilityCLSID, status);
}

void getConnectorCapability(tTrelConfigurationImpl& session, const _GUID& device, u32 connector,
                            tAttribute<u32> attribute, u32& capability, tStatus2& status) {
  guarded(status, [&] {
    capability = 0;
    const IksvObjectEZPtr object = openDevice(session, device, status);
    const IksvObjectEZPtr found = connectionOf(session, device, object, connector, true, status);
    if (found) capability = found.get(attribute, status);
  });
}

// Reads a u32 of the configuration, or writes it; none without a failure of the store raises kErrorInconsistent.
u32 readChassisValue(const tTrelConfigurationImpl& session, const _GUID& configuration, tAttribute<u32> attribute,
                     tStatus2& status) {
  return guardedOr(0U, status, [&] { return openDevice(session, configuration, status).get(attribute, status); });
}

void writeChassisValue(const tTrelConfigurationImpl& session, const _GUID& configuration, tAttribute<u32> attribute,
                       u32 value, tStatus2& status) {
  guarded(status, [&] { openDevice(session, configuration, status).set(attribute, value, status); });
}

// A module's flag; 0 for a placeholder. An object that cannot be opened raises kErrorNotFound.
void getModuleFlag(const tTrelConfigurationImpl& session, const _GUID& module, tAttribute<u32> attribute, u32& value,
                   tStatus2& status) {
  guarded(status, [&] {
    tStatus2 opening;
    const IksvObjectEZPtr object = session.currentStorage().open(module, opening);
    if (!opening.ok() || !object) return kUnit.replace(status, kErrorNotFound);
    if (isOfClass(object.classGUID(status), kEmptySlotCLSID, status)) {
      value = 0;
      return;
    }
    object.read(attribute, value, status);
  });
}

// Appends each device of the storage whose connection capability, on the device or on one of its connectors, says
// by the attribute that it serves a chassis; a device counts once.
template <typename Serves>
void appendServingDevices(tTrelConfigurationImpl& session, tAttribute<u32> attribute, Serves serves,
                          std::vector<_GUID>& devices, tStatus2& status) {
  guarded(status, [&] {
    const IksvStorageEZPtr storage = session.currentStorage();
    std::vector<_GUID> all;
    runQuery(storage, kDeviceCLSID, {}, all, status);
    for (const _GUID& id : all) {
      if (!status.ok()) return;
      const IksvObjectEZPtr device = storage.open(id, status);
      u32 connectors = 0;
      session.devices.getNumberOfDeviceConnectors(id, connectors, status);
      const u32 tried = connectors < 2 ? 1 : connectors;
      bool served = false;
      for (u32 connector = 0; connector < tried && !served && status.ok(); ++connector) {
        const IksvObjectEZPtr capability = connectionOf(session, id, device, connector, false, status);
        served = capability && serves(capability.get(attribute, status));
      }
      if (served && status.ok()) devices.push_back(id);
    }
  });
}

}  // namespace

void tVELDConfiguration::getVELDControllerDaqDevices(std::vector<_GUID>& devices, tStatus2& status) {
  appendServingDevices(*_session, kControllingAttribute, [](u32 kind) { return kind == 1; }, devices, status);
}

void tVELDConfiguration::getVELDDigitizerDaqDevices(std::vector<_GUID>& devices, tStatus2& status) {
  appendServingDevices(
      *_session, kDigitizingAttribute, [](u32 kind) { return kind == 1 || kind == 2; }, devices, status);
}

void tVELDConfiguration::getDeviceVELDDigitizationCapability(const _GUID& device, u32 connector, u32& capability,
                                                             tStatus2& status) {
  getConnectorCapability(*_session, device, connector, kDigitizingAttribute, capability, status);
}

void tVELDConfiguration::getDeviceVELDControllingCapability(const _GUID& device, u32 connector, u32& capability,
                                                            tStatus2& status) {
  getConnectorCapability(*_session, device, connector, kControllingAttribute, capability, status);
}

void tVELDConfiguration::getMaxPossibleCabledChannelOffsetsOnDevice(const _GUID& device, i32& count, tStatus2& status) {
  guarded(status, [&] {
    u32 connectors = 0;
    _session->devices.getNumberOfDeviceConnectors(device, connectors, status);
    i32 controlling = 0;
    for (u32 connector = 0; connector < connectors && status.ok(); ++connector) {
      u32 capability = 0;
      getDeviceVELDControllingCapability(device, connector, capability, status);
      if (capability != 0) ++controlling;
    }
    if (status.ok()) count = controlling;
  });
}

void tVELDConfiguration::getDeviceSupports64ChanKetraTo4SlotParallelAdapter(const _GUID& device, u32& supported,
                                                                            tStatus2& status) {
  guarded(status, [&] {
    supported = 0;
    const IksvObjectEZPtr object = openDevice(*_session, device, status);
    if (status.ok() && findCapability(object, k64ChanParallelAdapterCapabilityCLSID, status)) supported = 1;
  });
}

u32 tVELDConfiguration::isAIVELDModule(const _GUID& module, tStatus2& status) {
  return guardedOr(0U, status, [&] {
    const IksvObjectEZPtr object = openObject(*_session, module, status);
    return status.ok() && findCapability(object, kAICapabilityCLSID, status) ? 1U : 0U;
  });
}

void tVELDConfiguration::insertModuleIntoChassis(const _GUID& configuration, u32 slot, const _GUID& device,
                                                 tStatus2& status) {
  guarded(status, [&] {
    const IksvStorageEZPtr storage = _session->currentStorage();
    const IksvObjectEZPtr chassis = storage.open(configuration, status);
    tSlotList slots = tSlotList::read(chassis, kSlotsAttribute, status);
    const IksvObjectEZPtr old = slots.at(slot, status, {kUnit, __LINE__});
    const IksvObjectEZPtr object = storage.open(device, status);
    if (!status.ok()) return;
    setObjectListAttribute(object, kParentsAttribute, {chassis}, status);
    slots.put(slot, object);
    slots.write(chassis, {kSlotsAttribute, kChildrenAttribute}, status);
    // Detaching the device that the slot already holds would delete it.
    if (old.guid(status) != device) detachModule(old.guid(status), status);
  });
}

void tVELDConfiguration::setModuleDaisyChainIndex(const _GUID& configuration, u32 slot, u32 index, tStatus2& status) {
  guarded(status, [&] {
    if (index >= 8) return kUnit.raise(status, kErrorDaisyChainIndexOutOfRange);
    const IksvObjectEZPtr chassis = openChassis(*_session, configuration, __LINE__, status);
    std::vector<u32> indices = chassis.get(kDaisyChainIndicesAttribute, status);
    if (!status.ok()) return;
    if (slot >= indices.size()) return kUnit.raise(status, kErrorNoSuchSlot);
    indices[slot] = index;
    chassis.set(kDaisyChainIndicesAttribute, indices, status);
  });
}

void tVELDConfiguration::getModuleDaisyChainIndex(const _GUID& configuration, u32 slot, u32& index, tStatus2& status) {
  guarded(status, [&] {
    const std::vector<u32> indices =
        openChassis(*_session, configuration, __LINE__, status).get(kDaisyChainIndicesAttribute, status);
    if (!status.ok()) return;
    if (slot >= indices.size()) return kUnit.raise(status, kErrorNoSuchSlot);
    index = indices[slot];
  });
}

void tVELDConfiguration::getCabledChannelOffsets(const _GUID& configuration, std::vector<i32>& offsets,
                                                 tStatus2& status) {
  guarded(status, [&] {
    std::vector<i32> stored = openDevice(*_session, configuration, status).get(kCabledChannelOffsetsAttribute, status);
    if (!status.ok()) return;
    if (stored.empty()) stored.assign(getNumSlots(configuration, status), 0);
    offsets = std::move(stored);
  });
}

void tVELDConfiguration::setCabledChannelOffsets(const _GUID& configuration, const std::vector<i32>& offsets,
                                                 tStatus2& status) {
  guarded(status,
          [&] { openDevice(*_session, configuration, status).set(kCabledChannelOffsetsAttribute, offsets, status); });
}

void tVELDConfiguration::setUserHas4SlotModuleAdapter(const _GUID& configuration, u32 value, tStatus2& status) {
  writeChassisValue(*_session, configuration, kFourSlotAdapterAttribute, value, status);
}

void tVELDConfiguration::getUserHas4SlotModuleAdapter(const _GUID& configuration, u32& value, tStatus2& status) {
  const u32 read = readChassisValue(*_session, configuration, kFourSlotAdapterAttribute, status);
  if (status.ok()) value = read;
}

void tVELDConfiguration::setChassisCommunicatorConnectorNumber(const _GUID& configuration, u32 value,
                                                               tStatus2& status) {
  writeChassisValue(*_session, configuration, kCommunicatorConnectorAttribute, value, status);
}

void tVELDConfiguration::getChassisCommunicatorConnectorNumber(const _GUID& configuration, u32& value,
                                                               tStatus2& status) {
  const u32 read = readChassisValue(*_session, configuration, kCommunicatorConnectorAttribute, status);
  if (status.ok()) value = read;
}

void tVELDConfiguration::getSupportsParallelMode(const _GUID& module, u32& value, tStatus2& status) {
  getModuleFlag(*_session, module, kParallelModeAttribute, value, status);
}

void tVELDConfiguration::getSupportsCascadedMode(const _GUID& module, u32& value, tStatus2& status) {
  getModuleFlag(*_session, module, kCascadedModeAttribute, value, status);
}

void tVELDConfiguration::getSupportsCablingFromBehind(const _GUID& configuration, u32& value, tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr product =
        openChassis(*_session, configuration, __LINE__, status).get(kChassisAttribute, status);
    if (status.ok() && !product) return kUnit.replace(status, kErrorNotFound);
    product.read(kCablingFromBehindAttribute, value, status);
  });
}

void tVELDConfiguration::getChassisConfigurationGUIDFromChassisIdentifier(const tName& chassisID, _GUID& configuration,
                                                                          tStatus2& status) {
  guarded(status, [&] {
    configuration = kNullGUID;
    std::vector<_GUID> found;
    runQuery(_session->currentStorage(), kVELDChassisConfigurationCLSID, {{kChassisIDAttribute, chassisID}}, found,
             status);
    if (!status.ok()) return;
    if (found.empty()) return kUnit.raise(status, kErrorUnknownDevice);
    configuration = found.front();
    if (found.size() > 1) kUnit.raise(status, kErrorDuplicateChassisID);
  });
}

u32 tVELDConfiguration::isValidVELDChassis(const _GUID& configuration, tStatus2& status) {
  return guardedOr(0U, status, [&] {
    const IksvObjectEZPtr chassis = openObject(*_session, configuration, status);
    const IksvObjectEZPtr communicator = chassis.get(kCommunicatorAttribute, status);
    if (!status.ok() || !communicator) return 0U;
    if (tSlotList::isPlaceholder(communicator, status)) {
      kUnit.raise(status, kErrorNoCommunicator);
      return 0U;
    }
    if (communicator.get(kPresentAttribute, status) == 0) {
      if (status.ok()) kUnit.raise(status, kErrorCommunicatorAbsent);
      return 0U;
    }
    const tSlotList slots = tSlotList::read(chassis, kSlotsAttribute, status);
    const tSlotList digitizers = tSlotList::read(chassis, kDigitizersAttribute, status);
    const tSlotList cabled = tSlotList::read(chassis, kCabledDevicesAttribute, status);
    const i32 mode = getVELDCommMode(configuration, status);
    size_t emptySlots = 0;
    size_t emptyCabling = 0;
    for (u32 slot = 0; slot < slots.size() && status.ok(); ++slot) {
      const _GUID module = slots.objects()[slot].guid(status);
      // Lists of unequal length are read no further than each goes.
      if (isAIVELDModule(module, status) != 0 && isDigitizerInsideChassis(module, status) == 0 &&
          digitizers.isEmpty(slot, status)) {
        if (status.ok()) kUnit.raise(status, kErrorNoDigitizer);
        return 0U;
      }
      if (slots.isEmpty(slot, status)) ++emptySlots;
      if (!cabled.holds(slot) || cabled.isEmpty(slot, status)) ++emptyCabling;
    }
    if (!status.ok()) return 0U;
    if (emptySlots == slots.size() || (mode == 0 && emptyCabling == slots.size())) {
      kUnit.raise(status, kErrorNothingToUse);
      return 0U;
    }
    return 1U;
  });
}

u32 tVELDConfiguration::getModuleVerification() const { return moduleVerificationEnabled.load(); }

void tVELDConfiguration::setModuleVerification(u32 value) { moduleVerificationEnabled.store(value); }

}  // namespace nQZORVEX100
