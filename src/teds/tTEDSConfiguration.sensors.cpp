// Sensor records: one for each physical channel that has a sensor with a data sheet, a child of its device, linked to
// the carrier that the sensor is wired through.
#include <qzorvex/tDeviceConfiguration.h>
#include <qzorvex/tTEDSConfiguration.h>

#include <algorithm>

#include "session/tTrelConfigurationImpl.h"
#include "store/storeHelpers.h"
#include "teds/tedsStore.h"

namespace nQZORVEX100 {

using namespace nTEDS;

namespace {

// What a record links to when it is added: the product of a carrier configuration, the device for any other object,
// and nothing when the object cannot be opened.
IksvObjectEZPtr carrierToLink(const IksvStorageEZPtr& storage, const _GUID& carrier, const IksvObjectEZPtr& device,
                              tStatus2& status) {
  const IksvObjectEZPtr named = storage.tryOpen(carrier, status);
  if (!named) return {};
  if (isOfClass(named, kTEDSCarrierConfigurationCLSID, status)) return named.get(kCarrierProductAttribute, status);
  if (isOfClass(named, kCarrierConfigurationCLSID, status)) return named.get(kConnectorBlockCarrierAttribute, status);
  return device;
}

void addChild(const IksvObjectEZPtr& device, const IksvObjectEZPtr& record, tStatus2& status) {
  tObjectList children;
  getObjectListAttribute(device, kChildrenAttribute, children, status);
  const _GUID id = record.guid(status);
  if (!status.ok()) return;
  for (const IksvObjectEZPtr& child : children) {
    if (child.guid(status) == id) return;
  }
  children.push_back(record);
  sortObjectsByIdentifier(children, kSensorChannelAttribute);
  setObjectListAttribute(device, kChildrenAttribute, children, status);
}

void removeChild(const IksvObjectEZPtr& device, const _GUID& record, tStatus2& status) {
  tObjectList children;
  getObjectListAttribute(device, kChildrenAttribute, children, status);
  const auto before = children.size();
  std::erase_if(children, [&](const IksvObjectEZPtr& child) { return child.guid(status) == record; });
  if (children.size() != before) setObjectListAttribute(device, kChildrenAttribute, children, status);
}

// Gives the records the new device identifier. All of the channel stays, so that Dev1/port0/line3 and Dev1/port0
// remain two records; a record without a channel part stays as it is.
void moveRecords(const IksvStorageEZPtr& storage, const std::vector<_GUID>& records, const std::u16string& identifier,
                 tStatus2& status) {
  for (const _GUID& id : records) {
    const IksvObjectEZPtr record = storage.open(id, status);
    std::u16string channel;
    getStringAttribute(record, kSensorChannelAttribute, channel, status);
    if (!status.ok()) return;
    const tChannelText parts = splitPhysicalChannel(channel);
    if (!parts.hasChannel) continue;
    const std::u16string moved = identifier + parts.afterDevice;
    record.set(kSensorChannelAttribute, moved, status);
    record.set(kDisplayNameAttribute, moved, status);
  }
}

}  // namespace

void tTEDSConfiguration::addTEDSSensorInfo(const _GUID& carrier, const std::u16string& physicalChannel,
                                           u32 carrierChannel, _GUID& sensor, tStatus2& status) {
  guarded(status, [&] {
    const IksvStorageEZPtr current = _session->currentStorage();
    _GUID deviceID = kNullGUID;
    _session->devices.getDeviceGuidByDeviceIdentifier(tName(splitPhysicalChannel(physicalChannel).device), deviceID,
                                                      status);
    const IksvObjectEZPtr device = current.open(deviceID, status);
    if (!status.ok()) return;
    const IksvObjectEZPtr link = carrierToLink(current, carrier, device, status);
    const tObjectList existing = recordsOf(current, physicalChannel, status);
    if (!status.ok()) return;
    IksvObjectEZPtr record;
    if (existing.empty()) {
      _session->devices.createInstanceOfProduct(kTEDSSensorInfoCLSID, sensor, status);
      record = current.open(sensor, status);
      record.set(kInstanceInUseAttribute, 0, status);
    } else {
      record = existing.front();
      sensor = record.guid(status);
    }
    record.set(kSensorChannelAttribute, physicalChannel, status);
    record.set(kSensorCarrierChannelAttribute, carrierChannel, status);
    // A call that names no carrier keeps the link that the record has.
    if (link || !record.get(kSensorCarrierAttribute, status)) record.set(kSensorCarrierAttribute, link, status);
    record.set(kParentsAttribute, tObjectList{device}, status);
    addChild(device, record, status);
  });
}

void tTEDSConfiguration::eraseTEDSSensorInfo(const std::u16string& physicalChannel, tStatus2& status) {
  guarded(status, [&] {
    const IksvStorageEZPtr current = _session->currentStorage();
    for (const IksvObjectEZPtr& record : recordsOf(current, physicalChannel, status)) {
      std::u16string channel;
      getStringAttribute(record, kSensorChannelAttribute, channel, status);
      _GUID deviceID = kNullGUID;
      _session->devices.getDeviceGuidByDeviceIdentifier(tName(splitPhysicalChannel(channel).device), deviceID, status);
      const _GUID id = record.guid(status);
      removeChild(current.open(deviceID, status), id, status);
      current.destroy(id, status);
      if (!status.ok()) return;
    }
  });
}

void tTEDSConfiguration::eraseTEDSSensorInfoFromPandrel(const std::u16string& physicalChannel, tStatus2& status) {
  guarded(status, [&] {
    for (const IksvObjectEZPtr& record : recordsOf(_session->currentStorage(), physicalChannel, status)) {
      if (!record.get(kSensorCarrierAttribute, status)) return eraseTEDSSensorInfo(physicalChannel, status);
      record.set(kSensorBitsPresentAttribute, 0, status);
      record.set(kInstanceInUseAttribute, 0, status);
    }
  });
}

void tTEDSConfiguration::getTEDSSensorInfoObjectsForDevice(const std::u16string& identifier,
                                                           std::vector<_GUID>& sensors, tStatus2& status) {
  guarded(status, [&] {
    if (identifier.empty()) return;
    const IksvStorageEZPtr current = _session->currentStorage();
    std::vector<_GUID> records;
    runQuery(current, kTEDSSensorInfoCLSID, {}, records, status);
    for (const _GUID& id : records) {
      const IksvObjectEZPtr record = current.tryOpen(id, status);
      if (!record) return raiseNotFound(status, 545);
      std::u16string channel;
      getStringAttribute(record, kSensorChannelAttribute, channel, status);
      if (!status.ok()) return;
      const tChannelText parts = splitPhysicalChannel(channel);
      if (parts.hasDevice && parts.device == identifier) sensors.push_back(id);
    }
  });
}

void tTEDSConfiguration::getTEDSSensorInfoObjectsForDeviceID(const _GUID& device, std::vector<_GUID>& sensors,
                                                             tStatus2& status) {
  guarded(status, [&] {
    tObjectList children;
    getObjectListAttribute(_session->currentStorage().open(device, status), kChildrenAttribute, children, status);
    for (const IksvObjectEZPtr& child : children) {
      if (child.isA(kTEDSSensorInfoCLSID, status)) sensors.push_back(child.guid(status));
    }
  });
}

void tTEDSConfiguration::getMappedPhysicalChannels(std::vector<tName>& physicalChannels, tStatus2& status) {
  guarded(status, [&] {
    tObjectList records;
    runObjectQuery(_session->currentStorage(), kTEDSSensorInfoCLSID, {}, records, status);
    for (const IksvObjectEZPtr& record : records) {
      std::u16string channel;
      getStringAttribute(record, kSensorChannelAttribute, channel, status);
      if (!status.ok()) return;
      physicalChannels.emplace_back(std::move(channel));
    }
  });
}

void tTEDSConfiguration::getTEDSPhysicalChannelFromGUID(const _GUID& sensor, std::u16string& physicalChannel,
                                                        tStatus2& status) {
  guarded(status, [&] {
    getStringAttribute(_session->currentStorage().open(sensor, status), kSensorChannelAttribute, physicalChannel,
                       status);
  });
}

void tTEDSConfiguration::getTEDSSensorGUIDFromPhysicalChannel(const std::u16string& physicalChannel, _GUID& sensor,
                                                              tStatus2& status) {
  guarded(status, [&] {
    const tObjectList records = recordsOf(_session->currentStorage(), physicalChannel, status);
    if (status.ok()) sensor = records.empty() ? kNullGUID : records.front().guid(status);
  });
}

void tTEDSConfiguration::getConnectedPhysicalChannel(const _GUID& configuration, u32 carrierChannel,
                                                     std::u16string& physicalChannel, tStatus2& status) {
  guarded(status, [&] {
    const IksvStorageEZPtr current = _session->currentStorage();
    const IksvObjectEZPtr carrier = current.open(configuration, status);
    if (!status.ok()) return;
    physicalChannel.clear();
    const IksvObjectEZPtr product = carrier.get(kCarrierProductAttribute, status);
    if (!product) return;
    const _GUID productID = product.guid(status);
    tObjectList records;
    runObjectQuery(current, kTEDSSensorInfoCLSID, {tCondition(kSensorCarrierChannelAttribute, carrierChannel)}, records,
                   status);
    for (const IksvObjectEZPtr& record : records) {
      const IksvObjectEZPtr link = record.get(kSensorCarrierAttribute, status);
      if (link && link.guid(status) == productID) {
        return getStringAttribute(record, kSensorChannelAttribute, physicalChannel, status);
      }
    }
  });
}

void tTEDSConfiguration::getTEDSCarrierAndChannelFromPhysicalChannel(const std::u16string& physicalChannel,
                                                                     _GUID& carrier, u32& carrierChannel,
                                                                     tStatus2& status) {
  guarded(status, [&] {
    const tObjectList records = recordsOf(_session->currentStorage(), physicalChannel, status);
    if (!status.ok()) return;
    if (records.empty()) {
      carrier = kNullGUID;
      carrierChannel = 0;
      return;
    }
    carrier = records.front().get(kSensorCarrierAttribute, status).guid(status);
    records.front().read(kSensorCarrierChannelAttribute, carrierChannel, status);
  });
}

void tTEDSConfiguration::setTEDSSensorInfoTEDSCarrier(const std::u16string& physicalChannel, const _GUID& carrier,
                                                      tStatus2& status) {
  guarded(status, [&] {
    const IksvStorageEZPtr current = _session->currentStorage();
    const tObjectList records = recordsOf(current, physicalChannel, status);
    if (!status.ok()) return;
    if (records.empty()) return raiseNotFound(status);
    const IksvObjectEZPtr linked = carrier == kNullGUID ? IksvObjectEZPtr() : current.open(carrier, status);
    records.front().set(kSensorCarrierAttribute, linked, status);
  });
}

void tTEDSConfiguration::setIsVirtualTEDS(const std::u16string& physicalChannel, u32 isVirtual, tStatus2& status) {
  guarded(status, [&] {
    const tObjectList records = recordsOf(_session->currentStorage(), physicalChannel, status);
    if (!records.empty()) records.front().set(kSensorVirtualAttribute, isVirtual != 0 ? 1 : 0, status);
  });
}

u32 tTEDSConfiguration::getIsVirtualTEDS(const std::u16string& physicalChannel, tStatus2& status) {
  return guardedOr(0U, status, [&]() -> u32 {
    const tObjectList records = recordsOf(_session->currentStorage(), physicalChannel, status);
    return records.empty() ? 0 : records.front().get(kSensorVirtualAttribute, status);
  });
}

void tTEDSConfiguration::updateTEDSSensorInfoObjectPhysicalChannel(const std::u16string& oldIdentifier,
                                                                   const std::u16string& newIdentifier,
                                                                   tStatus2& status) {
  guarded(status, [&] {
    std::vector<_GUID> records;
    getTEDSSensorInfoObjectsForDevice(oldIdentifier, records, status);
    moveRecords(_session->currentStorage(), records, newIdentifier, status);
  });
}

void tTEDSConfiguration::updateTEDSSensorInfoObjectPhysicalChannelByDeviceID(const _GUID& device, tStatus2& status) {
  guarded(status, [&] {
    std::vector<_GUID> records;
    getTEDSSensorInfoObjectsForDeviceID(device, records, status);
    tName identifier;
    _session->devices.getDeviceIdentifier(device, identifier, status);
    moveRecords(_session->currentStorage(), records, identifier.exact(), status);
  });
}

}  // namespace nQZORVEX100
