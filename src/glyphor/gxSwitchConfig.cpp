// The flat exports of switches: topologies, their channels, the analog bus and the capability properties. Each calls
// the member of the switch area that does its work.
#include <qzorvex/gx.h>
#include <qzorvex/tSwitchConfiguration.h>

#include "glyphor/frame.h"

using namespace nQZORVEX100;

static tSwitchConfiguration& switchesOf(tCall& call) { return call.session().getSwitchConfiguration(); }

// These outputs read 0 whatever happens after entry, also for a handle that names no session.
template <typename T>
static void zero(T* output) {
  if (output != nullptr) *output = T();
}

using tTopologyList = void (tSwitchConfiguration::*)(const _GUID&, u32, std::vector<tName>&, tStatus2&);
using tTopologySetter = void (tSwitchConfiguration::*)(const _GUID&, u32, const std::vector<tName>&, tStatus2&);

static std::vector<tName> topologyList(tCall& call, tTopologyList member, const char* device, u32 topology) {
  std::vector<tName> channels;
  const _GUID id = call.guid(device);
  (switchesOf(call).*member)(id, call.value(topology), channels, call.status);
  return channels;
}

static void setTopologyList(tCall& call, tTopologySetter member, const char* device, u32 topology, const char* list) {
  const _GUID id = call.guid(device);
  const std::vector<tName> channels = call.names(list);
  (switchesOf(call).*member)(id, topology, channels, call.status);
}

static std::vector<tName> allTopologies(tCall& call, const char* device) {
  std::vector<tName> topologies;
  switchesOf(call).getAllTopologies(call.guid(device), topologies, call.status);
  return topologies;
}

static tName destinationChannel(tCall& call, const char* device, u32 topology) {
  tName channel;
  const _GUID id = call.guid(device);
  switchesOf(call).getTopologyAccessoryDestinationChannel(id, call.value(topology), channel, call.status);
  return channel;
}

static std::vector<tName> validTopologies(tCall& call, const char* device, const char* terminalBlockClass) {
  std::vector<tName> topologies;
  const _GUID id = call.guid(device);
  switchesOf(call).getValidTopologiesForTerminalBlock(id, call.guid(terminalBlockClass), topologies, call.status);
  return topologies;
}

u32 gxIsValidSwitchGUID(tConfigHandle session, const char* device, i32* status) {
  return frameOr<u32>(0, session, status, {device},
                      [&](tCall& call) { return switchesOf(call).isValidSwitchGUID(call.guid(device), call.status); });
}

u32 gxGetDefaultTopologyIndex(tConfigHandle session, const char* device, i32* status) {
  return frameOr<u32>(0, session, status, {device}, [&](tCall& call) {
    return switchesOf(call).getDefaultTopologyIndex(call.guid(device), call.status);
  });
}

void gxSetDefaultTopologyIndex(tConfigHandle session, const char* device, u32 index, i32* status) {
  frame(session, status, {device},
        [&](tCall& call) { switchesOf(call).setDefaultTopologyIndex(call.guid(device), index, call.status); });
}

void gxSetDefaultTopology(tConfigHandle session, const char* device, const char* topology, i32* status) {
  frame(session, status, {device, topology}, [&](tCall& call) {
    const _GUID id = call.guid(device);
    switchesOf(call).setDefaultTopology(id, call.name(topology), call.status);
  });
}

void gxSetAutoConnectAnalogBusWhenScanning(tConfigHandle session, const char* device, u32 value, i32* status) {
  frame(session, status, {device}, [&](tCall& call) {
    switchesOf(call).setAutoConnectAnalogBusWhenScanning(call.guid(device), value, call.status);
  });
}

u32 gxGetAutoConnectAnalogBusWhenScanning(tConfigHandle session, const char* device, u32* hasAnalogBus, i32* status) {
  return frameOr<u32>(0, session, status, {device, hasAnalogBus}, [&](tCall& call) {
    return switchesOf(call).getAutoConnectAnalogBusWhenScanning(call.guid(device), *hasAnalogBus, call.status);
  });
}

void gxGetAllTopologiesStringLength(tConfigHandle session, const char* device, u32* length, i32* status) {
  zero(length);
  frame(session, status, {device, length},
        [&](tCall& call) { call.putNameListLength(allTopologies(call, device), length); });
}

void gxGetAllTopologies(tConfigHandle session, const char* device, char* list, i32* status) {
  frame(session, status, {device, list}, [&](tCall& call) { call.putNameList(allTopologies(call, device), list); });
}

void gxGetTopologyAccessoryAdditionalReservedForRoutingChannelsStringLength(tConfigHandle session, const char* device,
                                                                            u32 topology, u32* length, i32* status) {
  zero(length);
  frame(session, status, {device, length}, [&](tCall& call) {
    call.putNameListLength(
        topologyList(call, &tSwitchConfiguration::getTopologyAccessoryAdditionalReservedForRoutingChannels, device,
                     topology),
        length);
  });
}

void gxGetTopologyAccessoryAdditionalReservedForRoutingChannels(tConfigHandle session, const char* device, u32 topology,
                                                                char* list, i32* status) {
  frame(session, status, {device, list}, [&](tCall& call) {
    call.putNameList(topologyList(call, &tSwitchConfiguration::getTopologyAccessoryAdditionalReservedForRoutingChannels,
                                  device, topology),
                     list);
  });
}

void gxGetTopologyAccessoryDestinationChannelStringLength(tConfigHandle session, const char* device, u32 topology,
                                                          u32* length, i32* status) {
  zero(length);
  frame(session, status, {device, length}, [&](tCall& call) {
    const tName channel = destinationChannel(call, device, topology);
    if (call.status.ok()) call.putLength(channel, length);
  });
}

void gxGetTopologyAccessoryDestinationChannel(tConfigHandle session, const char* device, u32 topology, char* text,
                                              i32* status) {
  frame(session, status, {device, text},
        [&](tCall& call) { call.putText(destinationChannel(call, device, topology), text); });
}

void gxGetTopologySourceChannelsStringLength(tConfigHandle session, const char* device, u32 topology, u32* length,
                                             i32* status) {
  zero(length);
  frame(session, status, {device, length}, [&](tCall& call) {
    call.putNameListLength(topologyList(call, &tSwitchConfiguration::getTopologySourceChannels, device, topology),
                           length);
  });
}

void gxGetTopologySourceChannels(tConfigHandle session, const char* device, u32 topology, char* list, i32* status) {
  frame(session, status, {device, list}, [&](tCall& call) {
    call.putNameList(topologyList(call, &tSwitchConfiguration::getTopologySourceChannels, device, topology), list);
  });
}

void gxGetTopologyReservedForRoutingChannelsStringLength(tConfigHandle session, const char* device, u32 topology,
                                                         u32* length, i32* status) {
  zero(length);
  frame(session, status, {device, length}, [&](tCall& call) {
    call.putNameListLength(
        topologyList(call, &tSwitchConfiguration::getTopologyReservedForRoutingChannels, device, topology), length);
  });
}

void gxGetTopologyReservedForRoutingChannels(tConfigHandle session, const char* device, u32 topology, char* list,
                                             i32* status) {
  frame(session, status, {device, list}, [&](tCall& call) {
    call.putNameList(topologyList(call, &tSwitchConfiguration::getTopologyReservedForRoutingChannels, device, topology),
                     list);
  });
}

void gxGetTopologyLoadChannelsStringLength(tConfigHandle session, const char* device, u32 topology, u32* length,
                                           i32* status) {
  zero(length);
  frame(session, status, {device, length}, [&](tCall& call) {
    call.putNameListLength(topologyList(call, &tSwitchConfiguration::getTopologyLoadChannels, device, topology),
                           length);
  });
}

void gxGetTopologyLoadChannels(tConfigHandle session, const char* device, u32 topology, char* list, i32* status) {
  frame(session, status, {device, list}, [&](tCall& call) {
    call.putNameList(topologyList(call, &tSwitchConfiguration::getTopologyLoadChannels, device, topology), list);
  });
}

void gxSetTopologySourceChannels(tConfigHandle session, const char* device, u32 topology, const char* list,
                                 i32* status) {
  frame(session, status, {device, list}, [&](tCall& call) {
    setTopologyList(call, &tSwitchConfiguration::setTopologySourceChannels, device, topology, list);
  });
}

void gxSetTopologyReservedForRoutingChannels(tConfigHandle session, const char* device, u32 topology, const char* list,
                                             i32* status) {
  frame(session, status, {device, list}, [&](tCall& call) {
    setTopologyList(call, &tSwitchConfiguration::setTopologyReservedForRoutingChannels, device, topology, list);
  });
}

void gxSetTopologyLoadChannels(tConfigHandle session, const char* device, u32 topology, const char* list, i32* status) {
  frame(session, status, {device, list}, [&](tCall& call) {
    setTopologyList(call, &tSwitchConfiguration::setTopologyLoadChannels, device, topology, list);
  });
}

void gxGetTopologyWireMode(tConfigHandle session, const char* device, u32 topology, u32* mode, i32* status) {
  zero(mode);
  frame(session, status, {device, mode},
        [&](tCall& call) { switchesOf(call).getTopologyWireMode(call.guid(device), topology, *mode, call.status); });
}

void gxGetTopologyWireDimensions(tConfigHandle session, const char* device, u32 topology, u32* first, u32* second,
                                 i32* status) {
  zero(first);
  zero(second);
  frame(session, status, {device, first, second}, [&](tCall& call) {
    switchesOf(call).getTopologyWireDimensions(call.guid(device), topology, *first, *second, call.status);
  });
}

void gxGetValidTopologiesForTerminalBlockStringLength(tConfigHandle session, const char* device,
                                                      const char* terminalBlockClass, u32* length, i32* status) {
  zero(length);
  frame(session, status, {device, terminalBlockClass, length},
        [&](tCall& call) { call.putNameListLength(validTopologies(call, device, terminalBlockClass), length); });
}

void gxGetValidTopologiesForTerminalBlock(tConfigHandle session, const char* device, const char* terminalBlockClass,
                                          char* list, i32* status) {
  frame(session, status, {device, terminalBlockClass, list},
        [&](tCall& call) { call.putNameList(validTopologies(call, device, terminalBlockClass), list); });
}

void gxGetU32SwitchCapabilityProperty(tConfigHandle session, const char* device, u32 property, u32* value,
                                      i32* status) {
  zero(value);
  frame(session, status, {device, value}, [&](tCall& call) {
    switchesOf(call).getU32SwitchCapabilityProperty(call.guid(device), property, *value, call.status);
  });
}

void gxSetU32SwitchCapabilityProperty(tConfigHandle session, const char* device, u32 property, u32 value, i32* status) {
  frame(session, status, {device}, [&](tCall& call) {
    switchesOf(call).setU32SwitchCapabilityProperty(call.guid(device), property, value, call.status);
  });
}

void gxGetF64SwitchCapabilityProperty(tConfigHandle session, const char* device, u32 property, f64* value,
                                      i32* status) {
  zero(value);
  frame(session, status, {device, value}, [&](tCall& call) {
    switchesOf(call).getF64SwitchCapabilityProperty(call.guid(device), property, *value, call.status);
  });
}

void gxSetF64SwitchCapabilityProperty(tConfigHandle session, const char* device, u32 property, f64 value, i32* status) {
  frame(session, status, {device}, [&](tCall& call) {
    switchesOf(call).setF64SwitchCapabilityProperty(call.guid(device), property, value, call.status);
  });
}
