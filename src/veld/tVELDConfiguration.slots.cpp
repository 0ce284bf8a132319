// What each slot of a chassis holds: its module, digitizer and cabled device, its digitization mode; and the
// chassis's communication mode.
#include "veld/veldAttributes.h"

namespace nQZORVEX100 {

using namespace nVELD;

namespace {

// Sets one entry of a per-slot array; a slot beyond the array is left alone, or raises kErrorNoSuchSlot when asked.
template <typename T>
void setSlotEntry(const IksvObjectEZPtr& chassis, tAttribute<std::vector<T>> attribute, u32 slot, T value,
                  bool mustExist, tStatus2& status) {
  guarded(status, [&] {
    std::vector<T> values = chassis.get(attribute, status);
    if (!status.ok()) return;
    if (slot >= values.size()) {
      if (mustExist) kUnit.raise(status, kErrorNoSuchSlot);
      return;
    }
    values[slot] = value;
    chassis.set(attribute, values, status);
  });
}

// Puts the device, or a new bare placeholder for the null GUID, into the slot of a per-slot device list. A
// placeholder that was there goes; a device that was there only leaves the list.
void setSlotDevice(const tTrelConfigurationImpl& session, const _GUID& configuration, tListAttribute attribute,
                   u32 slot, const _GUID& device, tStatus2& status) {
  guarded(status, [&] {
    const IksvStorageEZPtr storage = session.currentStorage();
    const IksvObjectEZPtr chassis = storage.open(configuration, status);
    tSlotList list = tSlotList::read(chassis, attribute, status);
    const IksvObjectEZPtr old = list.at(slot, status, {kUnit, __LINE__});
    if (!status.ok()) return;
    IksvObjectEZPtr put = device == kNullGUID ? storage.create(kEmptySlotCLSID, status) : storage.open(device, status);
    if (!status.ok()) return;
    list.put(slot, put);
    list.write(chassis, {attribute}, status);
    if (tSlotList::isPlaceholder(old, status) && old.guid(status) != put.guid(status)) {
      storage.destroy(old.guid(status), status);
    }
  });
}

void getSlotDevice(const tTrelConfigurationImpl& session, const _GUID& configuration, tListAttribute attribute,
                   u32 slot, _GUID& device, tStatus2& status) {
  guarded(status, [&] {
    device = kNullGUID;
    const tSlotList list = tSlotList::read(openObject(session, configuration, status), attribute, status);
    const IksvObjectEZPtr entry = list.at(slot, status, {kUnit, 174});
    if (tSlotList::isPlaceholder(entry, status)) return;
    entry.copyGUIDTo(device, status);
  });
}

// Replaces a device in the slot of a per-slot device list by a new bare placeholder; the device stays in the store.
void emptySlotDevice(const IksvStorageEZPtr& storage, const IksvObjectEZPtr& chassis, tListAttribute attribute,
                     u32 slot, tStatus2& status) {
  guarded(status, [&] {
    tSlotList list = tSlotList::read(chassis, attribute, status);
    if (!list.holds(slot) || list.isEmpty(slot, status) || !status.ok()) return;
    list.put(slot, storage.create(kEmptySlotCLSID, status));
    list.write(chassis, {attribute}, status);
  });
}

// Puts a new placeholder into the slot and sets its mode and offset to 0; with `unlink`, a real digitizer and cabled
// device of the slot become placeholders too. What was in the slot is left to the caller.
void emptySlot(tVELDConfiguration& veld, const tTrelConfigurationImpl& session, const IksvObjectEZPtr& chassis,
               u32 slot, bool unlink, tStatus2& status) {
  guarded(status, [&] {
    const IksvStorageEZPtr storage = session.currentStorage();
    const _GUID configuration = chassis.guid(status);
    tSlotList slots = tSlotList::read(chassis, kSlotsAttribute, status);
    const bool offline = veld.isOfflineVELDChassis(configuration, status) != 0;
    slots.put(slot, tSlotList::makeNumberedPlaceholder(storage, chassis, slot, offline, status));
    if (!status.ok()) return;
    veld.setModuleDigitizationMode(configuration, slot, 0, status);
    slots.write(chassis, {kChildrenAttribute}, status);
    if (unlink) {
      emptySlotDevice(storage, chassis, kCabledDevicesAttribute, slot, status);
      emptySlotDevice(storage, chassis, kDigitizersAttribute, slot, status);
    }
    setSlotEntry(chassis, kCabledChannelOffsetsAttribute, slot, 0, false, status);
    slots.write(chassis, {kSlotsAttribute}, status);
  });
}

}  // namespace

u32 tVELDConfiguration::getNumSlots(const _GUID& configuration, tStatus2& status) {
  return guardedOr(0U, status, [&] {
    const IksvObjectEZPtr product =
        openChassis(*_session, configuration, __LINE__, status).get(kChassisAttribute, status);
    if (status.ok() && !product) kUnit.replace(status, kErrorNotFound);
    const u32 count = product.get(kSlotCountAttribute, status);
    return status.ok() ? count : 0U;
  });
}

void tVELDConfiguration::getModuleGUID(const _GUID& configuration, u32 slot, _GUID& object, tStatus2& status) {
  guarded(status, [&] {
    const tSlotList slots =
        tSlotList::read(openChassis(*_session, configuration, __LINE__, status), kSlotsAttribute, status);
    slots.at(slot, status, {kUnit, __LINE__}).copyGUIDTo(object, status);
  });
}

void tVELDConfiguration::getModuleID(const _GUID& configuration, u32 slot, u32& moduleID, tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr chassis = openChassis(*_session, configuration, __LINE__, status);
    if (!status.ok()) return;
    tStatus2 reading;
    const tSlotList slots = tSlotList::read(chassis, kSlotsAttribute, reading);
    if (!reading.ok()) return kUnit.replace(status, kErrorInconsistent);
    const IksvObjectEZPtr module = slots.at(slot, status, {kUnit, __LINE__});
    if (!status.ok()) return;
    if (tSlotList::isPlaceholder(module, status)) {
      moduleID = 0;
      return;
    }
    module.read(kModuleIDAttribute, moduleID, status);
  });
}

void tVELDConfiguration::getModuleSlot(const _GUID& configuration, const _GUID& module, u32& slot, tStatus2& status) {
  guarded(status, [&] {
    const tSlotList slots =
        tSlotList::read(openChassis(*_session, configuration, 1420, status), kSlotsAttribute, status);
    const std::optional<u32> found = slots.find(module, status);
    if (!status.ok()) return;
    if (!found) return kUnit.raise(status, kErrorNotFound, 1439);
    slot = *found + 1;
  });
}

void tVELDConfiguration::addModule(const _GUID& configuration, u32 slot, const _GUID& moduleClass, _GUID& module,
                                   tStatus2& status) {
  guarded(status, [&] {
    const IksvStorageEZPtr storage = _session->currentStorage();
    const IksvObjectEZPtr chassis = storage.open(configuration, status);
    tSlotList slots = tSlotList::read(chassis, kSlotsAttribute, status);
    const IksvObjectEZPtr old = slots.at(slot, status, {kUnit, __LINE__});
    if (!status.ok()) return;

    _GUID made = kNullGUID;
    _session->devices.createInstanceOfProduct(moduleClass, made, status);
    if (status.ok()) module = made;
    const IksvObjectEZPtr instance = storage.open(made, status);
    const _GUID classID = instance.classGUID(status);
    if (isOfflineVELDChassis(configuration, status) != 0) markAsPhantom(instance, status);
    setModuleDigitizationMode(configuration, slot, 0, status);
    if (!isOfClass(classID, kEmptySlotCLSID, status) && status.ok()) instance.set(kPresentAttribute, 1, status);
    setObjectListAttribute(instance, kParentsAttribute, {chassis}, status);
    if (!status.ok()) return;
    slots.put(slot, instance);
    setSlotEntry(chassis, kCabledChannelOffsetsAttribute, slot, 0, false, status);
    detachModule(old.guid(status), status);
    slots.write(chassis, {kSlotsAttribute, kChildrenAttribute}, status);
  });
}

void tVELDConfiguration::removeModule(const _GUID& configuration, u32 slot, tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr chassis = openChassis(*_session, configuration, __LINE__, status);
    const IksvObjectEZPtr old = tSlotList::read(chassis, kSlotsAttribute, status).at(slot, status, {kUnit, __LINE__});
    if (!status.ok() || tSlotList::isPlaceholder(old, status)) return;
    emptySlot(*this, *_session, chassis, slot, true, status);
    detachModule(old.guid(status), status);
  });
}

void tVELDConfiguration::releaseDevice(const _GUID& device, tStatus2& status) {
  guarded(status, [&] {
    const IksvStorageEZPtr storage = _session->currentStorage();
    const bool inside = isDigitizerInsideChassis(device, status) != 0;
    std::vector<_GUID> configurations;
    getSavedVELDChassis(configurations, status);
    for (const _GUID& configuration : configurations) {
      const IksvObjectEZPtr chassis = storage.open(configuration, status);
      const IksvObjectEZPtr communicator = chassis.get(kCommunicatorAttribute, status);
      if (status.ok() && communicator && communicator.guid(status) == device) {
        chassis.set(kCommunicatorAttribute, IksvObjectEZPtr(), status);
      }
      for (const tListAttribute attribute : {kCabledDevicesAttribute, kDigitizersAttribute}) {
        tSlotList list = tSlotList::read(chassis, attribute, status);
        bool replaced = false;
        for (u32 slot = 0; slot < list.size() && status.ok(); ++slot) {
          if (list.objects()[slot].guid(status) != device) continue;
          list.put(slot, storage.create(kEmptySlotCLSID, status));
          replaced = true;
        }
        if (replaced) list.write(chassis, {attribute}, status);
      }
      // The device's slot keeps its place, emptied as removing its module empties it; a module's digitizer and cabled
      // device go with it, those of a device that digitizes itself were itself.
      const tSlotList slots = tSlotList::read(chassis, kSlotsAttribute, status);
      for (u32 slot = 0; slot < slots.size() && status.ok(); ++slot) {
        if (slots.objects()[slot].guid(status) == device) emptySlot(*this, *_session, chassis, slot, !inside, status);
      }
    }
  });
}

void tVELDConfiguration::setModuleDigitizer(const _GUID& configuration, u32 slot, const _GUID& device,
                                            tStatus2& status) {
  setSlotDevice(*_session, configuration, kDigitizersAttribute, slot, device, status);
}

void tVELDConfiguration::getModuleDigitizer(const _GUID& configuration, u32 slot, _GUID& device, tStatus2& status) {
  getSlotDevice(*_session, configuration, kDigitizersAttribute, slot, device, status);
}

void tVELDConfiguration::setCabledDevice(const _GUID& configuration, u32 slot, const _GUID& device, tStatus2& status) {
  setSlotDevice(*_session, configuration, kCabledDevicesAttribute, slot, device, status);
}

void tVELDConfiguration::getCabledDevice(const _GUID& configuration, u32 slot, _GUID& device, tStatus2& status) {
  getSlotDevice(*_session, configuration, kCabledDevicesAttribute, slot, device, status);
}

void tVELDConfiguration::setModuleDigitizationMode(const _GUID& configuration, u32 slot, i32 mode, tStatus2& status) {
  guarded(status, [&] {
    setSlotEntry(openChassis(*_session, configuration, __LINE__, status), kDigitizationModesAttribute, slot, mode, true,
                 status);
  });
}

i32 tVELDConfiguration::getModuleDigitizationMode(const _GUID& configuration, u32 slot, tStatus2& status) {
  return guardedOr(0, status, [&] {
    const std::vector<i32> modes =
        openChassis(*_session, configuration, __LINE__, status).get(kDigitizationModesAttribute, status);
    if (status.ok() && slot >= modes.size()) kUnit.raise(status, kErrorNoSuchSlot);
    return status.ok() ? modes[slot] : 0;
  });
}

void tVELDConfiguration::setVELDCommMode(const _GUID& configuration, i32 mode, tStatus2& status) {
  guarded(status,
          [&] { openChassis(*_session, configuration, __LINE__, status).set(kCommModeAttribute, mode, status); });
}

i32 tVELDConfiguration::getVELDCommMode(const _GUID& configuration, tStatus2& status) {
  return guardedOr(0, status, [&] {
    const i32 mode = openChassis(*_session, configuration, __LINE__, status).get(kCommModeAttribute, status);
    return status.ok() ? mode : 0;
  });
}

}  // namespace nQZORVEX100
