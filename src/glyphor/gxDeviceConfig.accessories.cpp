// The flat exports of accessories and their settings, and the lookups of objects and product classes beside them.
#include <qzorvex/gx.h>

#include "glyphor/frame.h"
#include "glyphor/guidText.h"

using namespace nQZORVEX100;

// ---- Accessories ----

static std::vector<_GUID> allAccessoryConfigurations(tCall& call) {
  std::vector<_GUID> configurations;
  call.devices().getAllAccessoryConfigurations(configurations, call.status);
  return configurations;
}

void gxGetAllAccessoryConfigurationsStringLength(tConfigHandle session, u32* length, i32* status) {
  frame(session, status, {length},
        [&](tCall& call) { call.putGuidListLength(allAccessoryConfigurations(call), length); });
}

void gxGetAllAccessoryConfigurations(tConfigHandle session, char* list, i32* status) {
  frame(session, status, {list}, [&](tCall& call) { call.putGuidList(allAccessoryConfigurations(call), list); });
}

static std::vector<_GUID> accessoryList(tCall& call, const char* device) {
  std::vector<_GUID> classes;
  call.devices().getAccessoryListForDevice(call.guid(device), classes, call.status);
  return classes;
}

void gxGetAccessoryListForDeviceStringLength(tConfigHandle session, const char* device, u32* length, i32* status) {
  frame(session, status, {device, length},
        [&](tCall& call) { call.putGuidListLength(accessoryList(call, device), length); });
}

void gxGetAccessoryListForDevice(tConfigHandle session, const char* device, char* list, i32* status) {
  frame(session, status, {device, list}, [&](tCall& call) { call.putGuidList(accessoryList(call, device), list); });
}

static std::vector<_GUID> connectorAccessoryList(tCall& call, const char* device, u32 connector) {
  std::vector<_GUID> classes;
  const _GUID id = call.guid(device);
  call.devices().getAccessoryListForDeviceConnector(id, call.value(connector), classes, call.status);
  return classes;
}

void gxGetAccessoryListForDeviceConnectorStringLength(tConfigHandle session, const char* device, u32 connector,
                                                      u32* length, i32* status) {
  frame(session, status, {device, length},
        [&](tCall& call) { call.putGuidListLength(connectorAccessoryList(call, device, connector), length); });
}

void gxGetAccessoryListForDeviceConnector(tConfigHandle session, const char* device, u32 connector, char* list,
                                          i32* status) {
  frame(session, status, {device, list},
        [&](tCall& call) { call.putGuidList(connectorAccessoryList(call, device, connector), list); });
}

namespace {

struct tConnectedAccessories {
  std::vector<_GUID> accessories;
  std::vector<_GUID> configurations;
};

}  // namespace

static tConnectedAccessories connectedAccessories(tCall& call, const char* device) {
  tConnectedAccessories connected;
  call.devices().getConnectedAccessoriesForDevice(call.guid(device), connected.accessories, connected.configurations,
                                                  call.status);
  return connected;
}

void gxGetConnectedAccessoriesForDeviceStringLength(tConfigHandle session, const char* device, u32* length,
                                                    i32* status) {
  frame(session, status, {device, length},
        [&](tCall& call) { call.putGuidListLength(connectedAccessories(call, device).accessories, length); });
}

void gxGetConnectedAccessoriesForDevice(tConfigHandle session, const char* device, char* accessories,
                                        char* configurations, i32* status) {
  frame(session, status, {device, accessories, configurations}, [&](tCall& call) {
    const tConnectedAccessories connected = connectedAccessories(call, device);
    // The lists are of one length, so the size that the length export gave is checked once.
    call.putGuidList(connected.accessories, accessories);
    call.putGuidList(connected.configurations, configurations);
  });
}

void gxGetConnectedAccessoryForDeviceConnector(tConfigHandle session, const char* device, u32 connector,
                                               char* accessory, char* configuration, i32* status) {
  frame(session, status, {device, accessory, configuration}, [&](tCall& call) {
    _GUID foundAccessory = kNullGUID;
    _GUID foundConfiguration = kNullGUID;
    call.devices().getConnectedAccessoryForDeviceConnector(call.guid(device), connector, foundAccessory,
                                                           foundConfiguration, call.status);
    call.putGuid(foundAccessory, accessory);
    call.putGuid(foundConfiguration, configuration);
  });
}

void gxConnectAccessoryToDevice(tConfigHandle session, const char* device, const char* accessoryClass, char* accessory,
                                char* configuration, i32* status) {
  frame(session, status, {device, accessoryClass, accessory, configuration}, [&](tCall& call) {
    _GUID made = kNullGUID;
    _GUID madeConfiguration = kNullGUID;
    const _GUID id = call.guid(device);
    call.devices().connectAccessoryToDevice(id, call.guid(accessoryClass), made, madeConfiguration, call.status);
    // What was made before a failure stays in the storage, so the caller learns of it.
    call.putGuidAsWritten(made, accessory);
    call.putGuidAsWritten(madeConfiguration, configuration);
  });
}

void gxConnectAccessoryToDeviceConnector(tConfigHandle session, const char* device, u32 connector,
                                         const char* accessoryClass, char* accessory, char* configuration,
                                         i32* status) {
  frame(session, status, {device, accessoryClass, accessory, configuration}, [&](tCall& call) {
    _GUID made = kNullGUID;
    _GUID madeConfiguration = kNullGUID;
    const _GUID id = call.guid(device);
    call.devices().connectAccessoryToDeviceConnector(id, connector, call.guid(accessoryClass), made, madeConfiguration,
                                                     call.status);
    // What was made before a failure stays in the storage, so the caller learns of it.
    call.putGuidAsWritten(made, accessory);
    call.putGuidAsWritten(madeConfiguration, configuration);
  });
}

void gxDisconnectAccessoryFromDevice(tConfigHandle session, const char* device, const char* accessory, i32* status) {
  frame(session, status, {device, accessory}, [&](tCall& call) {
    const _GUID id = call.guid(device);
    call.devices().disconnectAccessoryFromDevice(id, call.guid(accessory), call.status);
  });
}

void gxDisconnectAccessoryFromDeviceConnector(tConfigHandle session, const char* device, u32 connector,
                                              const char* accessory, i32* status) {
  frame(session, status, {device, accessory}, [&](tCall& call) {
    const _GUID id = call.guid(device);
    call.devices().disconnectAccessoryFromDeviceConnector(id, connector, call.guid(accessory), call.status);
  });
}

// ---- Accessory settings ----

void gxGetAccessoryCJCSetting(tConfigHandle session, const char* configuration, u32* setting, i32* status) {
  frame(session, status, {configuration, setting},
        [&](tCall& call) { call.devices().getAccessoryCJCSetting(call.guid(configuration), *setting, call.status); });
}

void gxSetAccessoryCJCSetting(tConfigHandle session, const char* configuration, u32 setting, i32* status) {
  frame(session, status, {configuration},
        [&](tCall& call) { call.devices().setAccessoryCJCSetting(call.guid(configuration), setting, call.status); });
}

static std::vector<f64> gainPossibilities(tCall& call, const char* configuration) {
  std::vector<f64> gains;
  call.devices().getAccessoryGainSettingPossibilities(call.guid(configuration), gains, call.status);
  return gains;
}

void gxGetAccessoryGainSettingPossibilitiesArrayLength(tConfigHandle session, const char* configuration, u32* count,
                                                       i32* status) {
  frame(session, status, {configuration, count},
        [&](tCall& call) { call.putCount(gainPossibilities(call, configuration).size(), count); });
}

void gxGetAccessoryGainSettingPossibilities(tConfigHandle session, const char* configuration, double* values,
                                            i32* status) {
  frame(session, status, {configuration},
        [&](tCall& call) { call.putArray(gainPossibilities(call, configuration), values); });
}

static std::vector<f64> gainSettings(tCall& call, const char* configuration) {
  std::vector<f64> gains;
  call.devices().getAccessoryGainSettings(call.guid(configuration), gains, call.status);
  return gains;
}

void gxGetAccessoryGainSettingsArrayLength(tConfigHandle session, const char* configuration, u32* count, i32* status) {
  frame(session, status, {configuration, count},
        [&](tCall& call) { call.putCount(gainSettings(call, configuration).size(), count); });
}

void gxGetAccessoryGainSettings(tConfigHandle session, const char* configuration, double* values, i32* status) {
  frame(session, status, {configuration},
        [&](tCall& call) { call.putArray(gainSettings(call, configuration), values); });
}

void gxSetAccessoryGainSettings(tConfigHandle session, const char* configuration, const double* values, u32 count,
                                i32* status) {
  // No values to read need no array.
  const void* const array = count == 0 ? static_cast<const void*>(configuration) : values;
  frame(session, status, {configuration, array}, [&](tCall& call) {
    const std::vector<f64> gains(values, values + count);
    call.devices().setAccessoryGainSettings(call.guid(configuration), gains, call.status);
  });
}

// ---- Configuration programs ----

static std::u16string accessoryGlyphNames(tCall& call, const char* configuration) {
  std::vector<std::u16string> names;
  call.devices().getAccessoryConfigurationGlyphNames(call.guid(configuration), names, call.status);
  std::u16string joined;
  joinNameList(names, joined);
  return joined;
}

void gxGetAccessoryConfigurationGlyphNamesStringLength(tConfigHandle session, const char* configuration, u32* length,
                                                       i32* status) {
  frame(session, status, {configuration, length},
        [&](tCall& call) { call.putLength(accessoryGlyphNames(call, configuration), length); });
}

void gxGetAccessoryConfigurationGlyphNames(tConfigHandle session, const char* configuration, char* names, i32* status) {
  frame(session, status, {configuration, names},
        [&](tCall& call) { call.putText(accessoryGlyphNames(call, configuration), names); });
}

static std::u16string deviceGlyphNames(tCall& call, const char* device) {
  std::vector<std::u16string> names;
  call.devices().getConfigurationGlyphNames(call.guid(device), names, call.status);
  std::u16string joined;
  joinNameList(names, joined);
  return joined;
}

void gxGetConfigurationGlyphNamesStringLength(tConfigHandle session, const char* device, u32* length, i32* status) {
  frame(session, status, {device, length},
        [&](tCall& call) { call.putLength(deviceGlyphNames(call, device), length); });
}

void gxGetConfigurationGlyphNames(tConfigHandle session, const char* device, char* names, i32* status) {
  frame(session, status, {device, names}, [&](tCall& call) { call.putText(deviceGlyphNames(call, device), names); });
}

// ---- Objects and product classes ----

void gxGetObjectClass(tConfigHandle session, const char* object, char* classGuid, i32* status) {
  frame(session, status, {object, classGuid}, [&](tCall& call) {
    _GUID classID = kNullGUID;
    call.session().getObjectClass(call.guid(object), classID, call.status);
    call.putGuid(classID, classGuid);
  });
}

static tName productName(tCall& call, const char* object) {
  tName name;
  call.session().getProductName(call.guid(object), name, call.status);
  return name;
}

void gxGetProductNameStringLength(tConfigHandle session, const char* object, u32* length, i32* status) {
  frame(session, status, {object, length}, [&](tCall& call) { call.putLength(productName(call, object), length); });
}

void gxGetProductName(tConfigHandle session, const char* object, char* text, i32* status) {
  frame(session, status, {object, text}, [&](tCall& call) { call.putText(productName(call, object), text); });
}

void gxGetDeviceGuidByDeviceIdentifier(tConfigHandle session, const char* identifier, char* device, i32* status) {
  frame(session, status, {identifier, device}, [&](tCall& call) {
    _GUID found = kNullGUID;
    call.devices().getDeviceGuidByDeviceIdentifier(call.name(identifier), found, call.status);
    call.putGuid(found, device);
  });
}

void gxGetAccessoryCLSIDFromProductDisplayName(tConfigHandle session, const char* displayName, char* classGuid,
                                               i32* status) {
  frame(session, status, {displayName, classGuid}, [&](tCall& call) {
    _GUID found = kNullGUID;
    call.devices().getAccessoryCLSIDFromProductDisplayName(call.name(displayName), found, call.status);
    // Several classes of the name give the first of them beside the error.
    call.putGuidAsWritten(found, classGuid);
  });
}

void gxGetProductCLSIDFromProductNumber(tConfigHandle session, u32 productNumber, u32* found, char* classGuid,
                                        i32* status) {
  frame(session, status, {found, classGuid}, [&](tCall& call) {
    _GUID classID = kNullGUID;
    *found = call.devices().getClassIDForProductNumber(productNumber, classID, call.status);
    // An accessory class that carries the number is written beside its error.
    call.putGuidAsWritten(classID, classGuid);
  });
}
