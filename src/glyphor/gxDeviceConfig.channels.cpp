// The flat exports of device states and single capability questions, of physical channels, ports and connectors, of
// the devices wired together, and of what the configuration tool shows of a device.
#include <qzorvex/gx.h>

#include "glyphor/frame.h"
#include "glyphor/guidText.h"

using namespace nQZORVEX100;

// ---- Device states ----

void gxWaitForDeviceDriverToLoad(tConfigHandle session, const char* device, u32 timeout, i32* status) {
  frame(session, status, {device}, [&](tCall& call) {
    const _GUID id = call.guid(device);
    call.devices().waitForDeviceDriverToLoad(id, call.value(timeout), call.status);
  });
}

void gxDeleteDAQDeviceInstance(tConfigHandle session, const char* device, i32* status) {
  // The removal waits for the device loader, so that no driver still holds the device it takes away.
  frame(session, status, {device},
        [&](tCall& call) { call.devices().destroyProductInstance(call.guid(device), 1, call.status); });
}

void gxIsNetworkDevice(tConfigHandle session, const char* device, u32* isNetworkDevice, i32* status) {
  frame(session, status, {device, isNetworkDevice},
        [&](tCall& call) { call.devices().isNetworkDevice(call.guid(device), *isNetworkDevice, call.status); });
}

void gxGetPhantomDeviceState(tConfigHandle session, const char* device, u32* state, i32* status) {
  frame(session, status, {device, state},
        [&](tCall& call) { call.devices().getPhantomDeviceState(call.guid(device), *state, call.status); });
}

void gxGetTemporaryPhantomDeviceState(tConfigHandle session, const char* device, u32* state, i32* status) {
  frame(session, status, {device, state},
        [&](tCall& call) { call.devices().getTemporaryPhantomDeviceState(call.guid(device), *state, call.status); });
}

void gxGetDigitizerForDevice(tConfigHandle session, const char* device, char* digitizer, i32* status) {
  frame(session, status, {device, digitizer}, [&](tCall& call) {
    _GUID found = kNullGUID;
    call.devices().getDigitizerForDevice(call.guid(device), found, call.status);
    call.putGuid(found, digitizer);
  });
}

void gxGetDeviceSupportsPPSTristate(tConfigHandle session, const char* device, u32* supported, i32* status) {
  frame(session, status, {device, supported}, [&](tCall& call) {
    *supported = 0;
    if (call.devices().deviceSupportsPPSTristate(call.guid(device), call.status) != 0) *supported = 1;
  });
}

// A member that gives names of a device, whose flat exports join them with '|'.
using tNamesOfDevice = void (tDeviceConfiguration::*)(const _GUID&, std::vector<std::u16string>&, tStatus2&);

static std::u16string joinedNames(tCall& call, tNamesOfDevice member, const char* device) {
  std::vector<std::u16string> names;
  (call.devices().*member)(call.guid(device), names, call.status);
  std::u16string joined;
  joinNameList(names, joined);
  return joined;
}

void gxGetPPSPortNamesStringLength(tConfigHandle session, const char* device, u32* length, i32* status) {
  frame(session, status, {device, length}, [&](tCall& call) {
    call.putLength(joinedNames(call, &tDeviceConfiguration::getDevicePPSPortNames, device), length);
  });
}

void gxGetPPSPortNames(tConfigHandle session, const char* device, char* names, i32* status) {
  frame(session, status, {device, names}, [&](tCall& call) {
    call.putText(joinedNames(call, &tDeviceConfiguration::getDevicePPSPortNames, device), names);
  });
}

void gxDoesAccessorySupportTEDS(tConfigHandle session, const char* accessory, u32* supported, i32* status) {
  frame(session, status, {accessory, supported}, [&](tCall& call) {
    const u32 found = call.devices().doesAccessorySupportTEDS(call.guid(accessory), call.status);
    *supported = found != 0 && call.status.ok() ? 1 : 0;
  });
}

void gxMarkDeviceDriverAsUnloaded(tConfigHandle session, const char* device, i32* status) {
  frame(session, status, {device},
        [&](tCall& call) { call.devices().markDeviceDriverAsUnloaded(call.guid(device), call.status); });
}

// ---- Physical channels by usage type ----

namespace {

struct tChannelsByUsage {
  std::u16string names;
  std::vector<i32> terminalConfigurations;
};

}  // namespace

static tChannelsByUsage channelsByUsage(tCall& call, const char* device, const i32* usageTypes, u32 count, i32 filter) {
  tChannelsByUsage found;
  const tName identifier = call.name(device);
  const u32 typeCount = call.value(count);
  if (typeCount > 0 && usageTypes == nullptr) {
    call.raise(kErrorNullArgument);
    return found;
  }
  const std::vector<i32> types(usageTypes, usageTypes + typeCount);
  call.value(static_cast<u32>(filter));
  std::vector<std::u16string> names;
  call.devices().getFilteredDevicePhysicalChannelsFromUsageType(identifier, types, filter, names,
                                                                found.terminalConfigurations, call.status);
  joinNameList(names, found.names);
  return found;
}

static void putChannelsLength(tCall& call, const tChannelsByUsage& found, u32* length, u32* configurationCount) {
  call.putLength(found.names, length);
  *configurationCount = call.status.failed() ? 0 : static_cast<u32>(found.terminalConfigurations.size());
}

static void putChannels(tCall& call, const tChannelsByUsage& found, char* channels, i32* terminalConfigurations) {
  call.putText(found.names, channels);
  call.putArray(found.terminalConfigurations, terminalConfigurations);
}

// Internal channels are those of localities 1 and 2.
constexpr i32 kWithoutInternal = 1;
constexpr i32 kWithAll = -1;

void gxGetDevicePhysicalChannelsFromUsageTypeLength(tConfigHandle session, const char* device, const i32* usageTypes,
                                                    u32 count, u32* length, u32* configurationCount, i32* status) {
  frame(session, status, {device, length, configurationCount}, [&](tCall& call) {
    putChannelsLength(call, channelsByUsage(call, device, usageTypes, count, kWithoutInternal), length,
                      configurationCount);
  });
}

void gxGetDevicePhysicalChannelsFromUsageType(tConfigHandle session, const char* device, const i32* usageTypes,
                                              u32 count, char* channels, i32* terminalConfigurations, i32* status) {
  frame(session, status, {device, channels}, [&](tCall& call) {
    putChannels(call, channelsByUsage(call, device, usageTypes, count, kWithoutInternal), channels,
                terminalConfigurations);
  });
}

void gxGetFilteredDevicePhysicalChannelsFromUsageTypeLength(tConfigHandle session, const char* device,
                                                            const i32* usageTypes, u32 count, i32 filter, u32* length,
                                                            u32* configurationCount, i32* status) {
  frame(session, status, {device, length, configurationCount}, [&](tCall& call) {
    putChannelsLength(call, channelsByUsage(call, device, usageTypes, count, filter), length, configurationCount);
  });
}

void gxGetFilteredDevicePhysicalChannelsFromUsageType(tConfigHandle session, const char* device, const i32* usageTypes,
                                                      u32 count, i32 filter, char* channels,
                                                      i32* terminalConfigurations, i32* status) {
  frame(session, status, {device, channels}, [&](tCall& call) {
    putChannels(call, channelsByUsage(call, device, usageTypes, count, filter), channels, terminalConfigurations);
  });
}

void gxGetDevicePhysicalChannelsIncludingInternalFromUsageTypeLength(tConfigHandle session, const char* device,
                                                                     const i32* usageTypes, u32 count, u32* length,
                                                                     u32* configurationCount, i32* status) {
  frame(session, status, {device, length, configurationCount}, [&](tCall& call) {
    putChannelsLength(call, channelsByUsage(call, device, usageTypes, count, kWithAll), length, configurationCount);
  });
}

void gxGetDevicePhysicalChannelsIncludingInternalFromUsageType(tConfigHandle session, const char* device,
                                                               const i32* usageTypes, u32 count, char* channels,
                                                               i32* terminalConfigurations, i32* status) {
  frame(session, status, {device, channels}, [&](tCall& call) {
    putChannels(call, channelsByUsage(call, device, usageTypes, count, kWithAll), channels, terminalConfigurations);
  });
}

// ---- Ports and connectors ----

static std::u16string portLines(tCall& call, const char* device, const char* port) {
  const _GUID id = call.guid(device);
  const tName name = call.name(port);
  std::vector<tName> lines;
  call.devices().expandPortPhysicalChannel(id, name, lines, call.status);
  std::u16string joined;
  joinNameList(std::vector<std::u16string>(lines.begin(), lines.end()), joined);
  return joined;
}

void gxExpandPortPhysicalChannelStringLength(tConfigHandle session, const char* device, const char* port, u32* length,
                                             i32* status) {
  frame(session, status, {device, port, length},
        [&](tCall& call) { call.putLength(portLines(call, device, port), length); });
}

void gxExpandPortPhysicalChannel(tConfigHandle session, const char* device, const char* port, char* lines,
                                 i32* status) {
  frame(session, status, {device, port, lines},
        [&](tCall& call) { call.putText(portLines(call, device, port), lines); });
}

void gxGetNumLinesInPort(tConfigHandle session, const char* device, const char* port, u32* lineCount, i32* status) {
  frame(session, status, {device, port, lineCount}, [&](tCall& call) {
    const _GUID id = call.guid(device);
    *lineCount = call.devices().getNumLinesInPort(id, call.name(port), call.status);
  });
}

void gxGetNumberOfPorts(tConfigHandle session, const char* device, u32* portCount, i32* status) {
  frame(session, status, {device, portCount},
        [&](tCall& call) { *portCount = call.devices().getNumberOfPorts(call.guid(device), call.status); });
}

u32 gxGetDeviceDigitalConfigurabilityLength(tConfigHandle session, const char* device, u32* count, i32* status) {
  return frameOr<u32>(0, session, status, {device, count}, [&](tCall& call) {
    std::vector<i32> values;
    const u32 has = call.devices().getDeviceDigitalConfigurability(call.guid(device), values, call.status);
    call.putCount(values.size(), count);
    return call.status.failed() ? 0 : has;
  });
}

u32 gxGetDeviceDigitalConfigurability(tConfigHandle session, const char* device, i32* values, i32* status) {
  // Without an array there is nothing to give, not even a status.
  if (values == nullptr) return 0;
  return frameOr<u32>(0, session, status, {device}, [&](tCall& call) {
    std::vector<i32> found;
    const u32 has = call.devices().getDeviceDigitalConfigurability(call.guid(device), found, call.status);
    call.putArray(found, values);
    return call.status.failed() ? 0 : has;
  });
}

void gxGetNumberOfDeviceConnectors(tConfigHandle session, const char* device, u32* connectorCount, i32* status) {
  frame(session, status, {device, connectorCount}, [&](tCall& call) {
    call.devices().getNumberOfDeviceConnectors(call.guid(device), *connectorCount, call.status);
  });
}

static std::u16string connectorName(tCall& call, const char* device, u32 connector) {
  const _GUID id = call.guid(device);
  std::u16string name;
  call.devices().getDeviceConnectorName(id, call.value(connector), name, call.status);
  return name;
}

void gxGetDeviceConnectorNameStringLength(tConfigHandle session, const char* device, u32 connector, u32* length,
                                          i32* status) {
  frame(session, status, {device, length},
        [&](tCall& call) { call.putLength(connectorName(call, device, connector), length); });
}

void gxGetDeviceConnectorName(tConfigHandle session, const char* device, u32 connector, char* name, i32* status) {
  frame(session, status, {device, name},
        [&](tCall& call) { call.putText(connectorName(call, device, connector), name); });
}

// ---- Devices wired together ----

static std::vector<_GUID> connectedDevices(tCall& call, const char* devices) {
  std::vector<_GUID> given;
  call.guids(devices, given);
  std::vector<_GUID> connected;
  call.devices().getHOLTConnectedDevices(given, connected, call.status);
  return connected;
}

void gxGetHOLTConnectedDevicesStringLength(tConfigHandle session, const char* devices, u32* length, i32* status) {
  frame(session, status, {devices, length},
        [&](tCall& call) { call.putGuidListLength(connectedDevices(call, devices), length); });
}

void gxGetHOLTConnectedDevices(tConfigHandle session, const char* devices, u32 bufferSize, char* list, i32* status) {
  frame(session, status, {devices, list}, [&](tCall& call) {
    const std::vector<_GUID> connected = connectedDevices(call, devices);
    if (!call.status.failed() && bufferSize < kGuidListEntrySize * connected.size() + 1) {
      call.raise(kErrorBufferTooSmall);
    }
    call.putGuidList(connected, list);
  });
}

// ---- What the configuration tool shows of a device ----

// A member that gives a text of a device.
using tTextOfDevice = void (tDeviceConfiguration::*)(const _GUID&, std::u16string&, tStatus2&);

static std::u16string textOf(tCall& call, tTextOfDevice member, const char* device) {
  std::u16string text;
  (call.devices().*member)(call.guid(device), text, call.status);
  return text;
}

void gxGetTestPanelPreferencesStringLength(tConfigHandle session, const char* device, u32* length, i32* status) {
  frame(session, status, {device, length}, [&](tCall& call) {
    call.putLength(textOf(call, &tDeviceConfiguration::getTestPanelPreferences, device), length);
  });
}

void gxGetTestPanelPreferences(tConfigHandle session, const char* device, char* text, i32* status) {
  frame(session, status, {device, text},
        [&](tCall& call) { call.putText(textOf(call, &tDeviceConfiguration::getTestPanelPreferences, device), text); });
}

void gxGetAssistantPreferencesStringLength(tConfigHandle session, const char* device, u32* length, i32* status) {
  frame(session, status, {device, length}, [&](tCall& call) {
    call.putLength(textOf(call, &tDeviceConfiguration::getAssistantPreferences, device), length);
  });
}

void gxGetAssistantPreferences(tConfigHandle session, const char* device, char* text, i32* status) {
  frame(session, status, {device, text},
        [&](tCall& call) { call.putText(textOf(call, &tDeviceConfiguration::getAssistantPreferences, device), text); });
}

void gxGetTestPanelGlyphNamesStringLength(tConfigHandle session, const char* device, u32* length, i32* status) {
  frame(session, status, {device, length}, [&](tCall& call) {
    call.putLength(joinedNames(call, &tDeviceConfiguration::getTestPanelGlyphNames, device), length);
  });
}

void gxGetTestPanelGlyphNames(tConfigHandle session, const char* device, char* names, i32* status) {
  frame(session, status, {device, names}, [&](tCall& call) {
    call.putText(joinedNames(call, &tDeviceConfiguration::getTestPanelGlyphNames, device), names);
  });
}

void gxGetDeviceViewGlyphNamesStringLength(tConfigHandle session, const char* device, u32* length, i32* status) {
  frame(session, status, {device, length}, [&](tCall& call) {
    call.putLength(joinedNames(call, &tDeviceConfiguration::getDeviceViewGlyphNames, device), length);
  });
}

void gxGetDeviceViewGlyphNames(tConfigHandle session, const char* device, char* names, i32* status) {
  frame(session, status, {device, names}, [&](tCall& call) {
    call.putText(joinedNames(call, &tDeviceConfiguration::getDeviceViewGlyphNames, device), names);
  });
}

void gxGetSimulatedPXIChassisAndSlot(tConfigHandle session, const char* device, i32* chassis, i32* slot, i32* status) {
  frame(session, status, {device, chassis, slot}, [&](tCall& call) {
    call.devices().getSimulatedPXIChassisAndSlot(call.guid(device), *chassis, *slot, call.status);
  });
}

void gxGetDeviceSupportedInZentriAPI(tConfigHandle session, const char* device, u32* supported, i32* status) {
  frame(session, status, {device, supported}, [&](tCall& call) {
    u32 found = 0;
    call.devices().getDeviceSupportedInZentriAPI(call.guid(device), found, call.status);
    *supported = found != 0 ? 1 : 0;
  });
}

i32 gxGetAttributeViewPagePosition(tConfigHandle session, const char* device, i32* status) {
  return frameOr<i32>(0, session, status, {device}, [&](tCall& call) {
    // An incoming error leaves even the device text unread.
    if (call.status.failed()) return 0;
    return call.devices().getAttributeViewPagePosition(call.guid(device), call.status);
  });
}

i32 gxGetDevMonSupressionAttribute(tConfigHandle session, const char* device, i32* status) {
  return frameOr<i32>(0, session, status, {device}, [&](tCall& call) {
    if (call.status.failed()) return 0;
    const _GUID id = call.guid(device);
    return call.status.failed() ? 0 : call.devices().getDeviceMonitorSuppression(id, call.status);
  });
}
