// The flat exports of sensor carriers, sensor records and the data sheets of sensors.
#include <qzorvex/gx.h>
#include <qzorvex/tTEDSConfiguration.h>

#include "glyphor/frame.h"

using namespace nQZORVEX100;

// The lists of DAQ devices count 39 bytes for each GUID.
static constexpr u32 kDeviceListEntrySize = 39;

static tTEDSConfiguration& teds(tCall& call) { return call.session().getTEDSConfiguration(); }

// --- Carriers ---

static std::vector<_GUID> carrierTypes(tCall& call) {
  std::vector<_GUID> types;
  teds(call).getTEDSCarrierTypes(types, call.status);
  return types;
}

void gxGetTEDSCarrierTypesStringLength(tConfigHandle session, u32* length, i32* status) {
  frame(session, status, {length}, [&](tCall& call) { call.putGuidListLength(carrierTypes(call), length); });
}

void gxGetTEDSCarrierTypes(tConfigHandle session, char* list, i32* status) {
  frame(session, status, {list}, [&](tCall& call) { call.putGuidList(carrierTypes(call), list); });
}

static std::vector<_GUID> savedCarriers(tCall& call) {
  std::vector<_GUID> carriers;
  teds(call).getSavedTEDSCarriers(carriers, call.status);
  return carriers;
}

void gxGetSavedTEDSCarriersStringLength(tConfigHandle session, u32* length, i32* status) {
  frame(session, status, {length}, [&](tCall& call) { call.putGuidListLength(savedCarriers(call), length); });
}

void gxGetSavedTEDSCarriers(tConfigHandle session, char* list, i32* status) {
  frame(session, status, {list}, [&](tCall& call) { call.putGuidList(savedCarriers(call), list); });
}

static void createCarrier(tCall& call, const char* model, u32 offline, char* configuration) {
  _GUID made = kNullGUID;
  teds(call).createTEDSCarrierConfiguration(call.guid(model), offline, made, call.status);
  call.putGuidAsWritten(made, configuration);
}

void gxCreateTEDSCarrierConfiguration(tConfigHandle session, const char* model, char* configuration, i32* status) {
  frame(session, status, {model, configuration}, [&](tCall& call) { createCarrier(call, model, 0, configuration); });
}

void gxCreateOfflineTEDSCarrierConfiguration(tConfigHandle session, const char* model, char* configuration,
                                             i32* status) {
  frame(session, status, {model, configuration}, [&](tCall& call) { createCarrier(call, model, 1, configuration); });
}

void gxGetTEDSInterfaceClassGUIDFromDisplayName(tConfigHandle session, const char* displayName, char* model,
                                                i32* status) {
  frame(session, status, {displayName, model}, [&](tCall& call) {
    _GUID found = kNullGUID;
    teds(call).getTEDSInterfaceClassGUIDFromDisplayName(call.name(displayName), found, call.status);
    call.putGuidAsWritten(found, model);
  });
}

static std::vector<tName> interfaceNames(tCall& call) {
  std::vector<tName> names;
  teds(call).getTEDSInterfaceNames(names, call.status);
  return names;
}

void gxGetTEDSInterfaceNamesStringLength(tConfigHandle session, u32* length, i32* status) {
  frame(session, status, {length}, [&](tCall& call) { call.putNameListLengthOrEmpty(interfaceNames(call), length); });
}

void gxGetTEDSInterfaceNames(tConfigHandle session, char* list, i32* status) {
  frame(session, status, {list}, [&](tCall& call) { call.putNameList(interfaceNames(call), list); });
}

void gxDeleteTEDSCarrierConfiguration(tConfigHandle session, const char* configuration, i32* status) {
  frame(session, status, {configuration},
        [&](tCall& call) { teds(call).deleteTEDSCarrierConfiguration(call.guid(configuration), call.status); });
}

void gxSetTEDSCarrierCommunicator(tConfigHandle session, const char* configuration, const char* communicator,
                                  i32* status) {
  frame(session, status, {configuration, communicator}, [&](tCall& call) {
    teds(call).setTEDSCarrierCommunicator(call.guid(configuration), call.guid(communicator), call.status);
  });
}

void gxGetTEDSCarrierCommunicator(tConfigHandle session, const char* configuration, char* communicator, i32* status) {
  frame(session, status, {configuration, communicator}, [&](tCall& call) {
    _GUID found = kNullGUID;
    teds(call).getTEDSCarrierCommunicator(call.guid(configuration), found, call.status);
    call.putGuidOrEmpty(found, communicator);
  });
}

void gxGetTEDSCarrierNumChans(tConfigHandle session, const char* configuration, u32* channels, i32* status) {
  frame(session, status, {configuration, channels},
        [&](tCall& call) { teds(call).getTEDSCarrierNumChans(call.guid(configuration), *channels, call.status); });
}

void gxSetTEDSCarrierParameters(tConfigHandle session, const char* configuration, const char* communicator,
                                const char* name, u32 number, i32* status) {
  frame(session, status, {configuration, communicator, name}, [&](tCall& call) {
    teds(call).setTEDSCarrierParameters(call.guid(configuration), call.guid(communicator), call.name(name),
                                        call.value(number), call.status);
  });
}

void gxGetTEDSCarrierParameters(tConfigHandle session, const char* configuration, char* communicator, char* name,
                                u32* number, i32* status) {
  frame(session, status, {configuration, communicator, name, number}, [&](tCall& call) {
    _GUID found = kNullGUID;
    std::u16string text;
    teds(call).getTEDSCarrierParameters(call.guid(configuration), found, text, *number, call.status);
    call.putGuidAsWritten(found, communicator);
    call.putUnsizedText(call.status.ok() ? text : std::u16string(), name);
  });
}

void gxSetTEDSCarrierDigitizerConnectorNumber(tConfigHandle session, const char* configuration, u32 connector,
                                              i32* status) {
  frame(session, status, {configuration}, [&](tCall& call) {
    teds(call).setTEDSCarrierDigitizerConnectorNumber(call.guid(configuration), call.value(connector), call.status);
  });
}

void gxGetTEDSCarrierDigitizerConnectorNumber(tConfigHandle session, const char* configuration, u32* connector,
                                              i32* status) {
  frame(session, status, {configuration, connector}, [&](tCall& call) {
    teds(call).getTEDSCarrierDigitizerConnectorNumber(call.guid(configuration), *connector, call.status);
  });
}

void gxGetTEDSCarrierFromCarrierConfiguration(tConfigHandle session, const char* configuration, char* carrier,
                                              i32* status) {
  frame(session, status, {configuration, carrier}, [&](tCall& call) {
    _GUID found = kNullGUID;
    teds(call).getTEDSCarrierFromCarrierConfiguration(call.guid(configuration), found, call.status);
    call.putGuidOrEmpty(found, carrier);
  });
}

void gxCreateTEDSCarrierBexObjects(tConfigHandle session, const char* configuration, i32* status) {
  frame(session, status, {configuration},
        [&](tCall& call) { teds(call).createTEDSCarrierBexObjects(call.guid(configuration), call.status); });
}

// --- Sensor records ---

void gxAddTEDSSensorInfo(tConfigHandle session, const char* carrier, const char* physicalChannel, u32 carrierChannel,
                         char* sensor, i32* status) {
  frame(session, status, {carrier, physicalChannel, sensor}, [&](tCall& call) {
    _GUID made = kNullGUID;
    teds(call).addTEDSSensorInfo(call.guid(carrier), call.name(physicalChannel), call.value(carrierChannel), made,
                                 call.status);
    call.putGuidAsWritten(made, sensor);
  });
}

void gxEraseTEDSSensorInfo(tConfigHandle session, const char* physicalChannel, i32* status) {
  frame(session, status, {physicalChannel},
        [&](tCall& call) { teds(call).eraseTEDSSensorInfo(call.name(physicalChannel), call.status); });
}

void gxEraseTEDSSensorInfoFromPandrel(tConfigHandle session, const char* physicalChannel, i32* status) {
  frame(session, status, {physicalChannel},
        [&](tCall& call) { teds(call).eraseTEDSSensorInfoFromPandrel(call.name(physicalChannel), call.status); });
}

static std::vector<_GUID> sensorsOfDevice(tCall& call, const char* device) {
  std::vector<_GUID> sensors;
  teds(call).getTEDSSensorInfoObjectsForDevice(call.name(device), sensors, call.status);
  return sensors;
}

void gxGetTEDSSensorInfoObjectsForDeviceStringLength(tConfigHandle session, const char* device, u32* length,
                                                     i32* status) {
  frame(session, status, {device, length},
        [&](tCall& call) { call.putGuidListLength(sensorsOfDevice(call, device), length); });
}

void gxGetTEDSSensorInfoObjectsForDevice(tConfigHandle session, const char* device, char* list, i32* status) {
  frame(session, status, {device, list}, [&](tCall& call) { call.putGuidList(sensorsOfDevice(call, device), list); });
}

static std::u16string connectedChannel(tCall& call, const char* configuration, u32 carrierChannel) {
  std::u16string channel;
  teds(call).getConnectedPhysicalChannel(call.guid(configuration), call.value(carrierChannel), channel, call.status);
  return channel;
}

void gxGetConnectedTEDSPhysicalChannelStringLength(tConfigHandle session, const char* configuration, u32 carrierChannel,
                                                   u32* length, i32* status) {
  frame(session, status, {configuration, length},
        [&](tCall& call) { call.putLength(connectedChannel(call, configuration, carrierChannel), length); });
}

void gxGetConnectedTEDSPhysicalChannel(tConfigHandle session, const char* configuration, u32 carrierChannel, char* text,
                                       i32* status) {
  frame(session, status, {configuration, text},
        [&](tCall& call) { call.putText(connectedChannel(call, configuration, carrierChannel), text); });
}

static std::vector<tName> mappedChannels(tCall& call) {
  std::vector<tName> channels;
  teds(call).getMappedPhysicalChannels(channels, call.status);
  return channels;
}

void gxGetMappedPhysicalChannelsStringLength(tConfigHandle session, u32* length, i32* status) {
  frame(session, status, {length}, [&](tCall& call) {
    const std::vector<tName> channels = mappedChannels(call);
    call.putNameListLengthOrEmpty(channels, length);
    if (call.status.failed()) return;
    // A unit and a separator for each, and the NUL: more than the text needs wherever a unit narrows to one byte.
    size_t units = 1;
    for (const tName& channel : channels) units += channel.size() + 1;
    if (*length < units) *length = static_cast<u32>(units);
  });
}

void gxGetMappedPhysicalChannels(tConfigHandle session, char* list, i32* status) {
  frame(session, status, {list}, [&](tCall& call) { call.putNameList(mappedChannels(call), list); });
}

void gxGetTEDSCarrierAndChannelFromPhysicalChannel(tConfigHandle session, const char* physicalChannel, char* carrier,
                                                   u32 unused, i32* status) {
  (void)unused;
  frame(session, status, {physicalChannel, carrier}, [&](tCall& call) {
    _GUID found = kNullGUID;
    u32 carrierChannel = 0;
    teds(call).getTEDSCarrierAndChannelFromPhysicalChannel(call.name(physicalChannel), found, carrierChannel,
                                                           call.status);
    call.putGuidOrEmpty(found, carrier);
  });
}

void gxGetTEDSPhysicalChannelFromGUID(tConfigHandle session, const char* sensor, char* text, i32* status) {
  frame(session, status, {sensor, text}, [&](tCall& call) {
    std::u16string channel;
    teds(call).getTEDSPhysicalChannelFromGUID(call.guid(sensor), channel, call.status);
    call.putUnsizedText(call.status.ok() ? channel : std::u16string(), text);
  });
}

void gxUpdateTEDSSensorInfoObjectPhysicalChannel(tConfigHandle session, const char* oldDevice, const char* newDevice,
                                                 i32* status) {
  frame(session, status, {oldDevice, newDevice}, [&](tCall& call) {
    teds(call).updateTEDSSensorInfoObjectPhysicalChannel(call.name(oldDevice), call.name(newDevice), call.status);
  });
}

void gxSetTEDSSensorInfoTEDSCarrier(tConfigHandle session, const char* physicalChannel, const char* carrier,
                                    i32* status) {
  frame(session, status, {physicalChannel, carrier}, [&](tCall& call) {
    teds(call).setTEDSSensorInfoTEDSCarrier(call.name(physicalChannel), call.guid(carrier), call.status);
  });
}

// --- Bit streams and names ---

struct tStoredBits {
  u32 present = 0;
  std::vector<u8> bits;
};

// The companion value goes through the caller's memory, which the member writes only beside a present stream.
static tStoredBits storedBits(tCall& call, const char* physicalChannel, u32& value) {
  tStoredBits stored;
  teds(call).getTEDSSensorBitstream(call.name(physicalChannel), stored.present, stored.bits, value, call.status);
  if (stored.present == 0) stored.bits.clear();
  return stored;
}

void gxGetTEDSBitstreamLength(tConfigHandle session, const char* physicalChannel, u32* value, u32* length,
                              i32* status) {
  frame(session, status, {physicalChannel, value, length},
        [&](tCall& call) { call.putCount(storedBits(call, physicalChannel, *value).bits.size(), length); });
}

void gxGetTEDSBitstream(tConfigHandle session, const char* physicalChannel, u32* value, u8* bytes, i32* status) {
  frame(session, status, {physicalChannel, value},
        [&](tCall& call) { call.putArray(storedBits(call, physicalChannel, *value).bits, bytes); });
}

void gxSetTEDSBitstream(tConfigHandle session, const char* physicalChannel, u32 length, u32 value, const u8* bytes,
                        i32* status) {
  frame(session, status, {physicalChannel}, [&](tCall& call) {
    if (length > 0 && bytes == nullptr) return call.raise(kErrorNullArgument);
    const std::vector<u8> bits(bytes, bytes + length);
    teds(call).setTEDSSensorBitstream(call.name(physicalChannel), bits, value, call.status);
  });
}

static std::vector<u32> templateIDs(tCall& call, const char* physicalChannel) {
  std::vector<u32> ids;
  teds(call).getTEDSTemplateIDVtrFromPhysicalChannel(call.name(physicalChannel), ids, call.status);
  return ids;
}

void gxGetTEDSTemplateIDsFromPhysicalChannelLength(tConfigHandle session, const char* physicalChannel, u32* count,
                                                   i32* status) {
  frame(session, status, {physicalChannel, count},
        [&](tCall& call) { call.putCount(templateIDs(call, physicalChannel).size(), count); });
}

void gxGetTEDSTemplateIDsFromPhysicalChannel(tConfigHandle session, const char* physicalChannel, u32* ids,
                                             i32* status) {
  frame(session, status, {physicalChannel},
        [&](tCall& call) { call.putArray(templateIDs(call, physicalChannel), ids); });
}

void gxSetTEDSSensorDisplayName(tConfigHandle session, const char* physicalChannel, i32* status) {
  frame(session, status, {physicalChannel},
        [&](tCall& call) { teds(call).setTEDSSensorDisplayName(call.name(physicalChannel), call.status); });
}

// --- Devices that work with TEDS ---

void gxCanDaqDeviceConnectorControlTEDS(tConfigHandle session, const char* device, u32 connector, u32* canControl,
                                        i32* status) {
  frame(session, status, {device, canControl}, [&](tCall& call) {
    teds(call).canDaqDeviceConnectorControlTEDS(call.guid(device), call.value(connector), *canControl, call.status);
  });
}

static std::vector<_GUID> controllers(tCall& call) {
  std::vector<_GUID> devices;
  teds(call).getDaqDevicesThatCanControlTEDS(devices, call.status);
  return devices;
}

void gxGetTEDSControllerDaqDevicesStringLength(tConfigHandle session, u32* length, i32* status) {
  frame(session, status, {length},
        [&](tCall& call) { call.putGuidListLength(controllers(call), length, kDeviceListEntrySize); });
}

void gxGetTEDSControllerDaqDevices(tConfigHandle session, char* list, i32* status) {
  frame(session, status, {list}, [&](tCall& call) { call.putGuidList(controllers(call), list); });
}

static std::vector<_GUID> digitizers(tCall& call) {
  std::vector<_GUID> devices;
  teds(call).getDaqDevicesThatCanAcquireFromTEDS(devices, call.status);
  return devices;
}

void gxGetTEDSDigitizerDaqDevicesStringLength(tConfigHandle session, u32* length, i32* status) {
  frame(session, status, {length},
        [&](tCall& call) { call.putGuidListLength(digitizers(call), length, kDeviceListEntrySize); });
}

void gxGetTEDSDigitizerDaqDevices(tConfigHandle session, char* list, i32* status) {
  frame(session, status, {list}, [&](tCall& call) { call.putGuidList(digitizers(call), list); });
}

u32 gxGetCanDaqDeviceDigitizeTEDS(tConfigHandle session, const char* device, i32* status) {
  return frameOr(0U, session, status, {device},
                 [&](tCall& call) { return teds(call).canDaqDeviceAcquireFromTEDS(call.guid(device), call.status); });
}
