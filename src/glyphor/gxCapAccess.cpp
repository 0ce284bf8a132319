// The flat exports of capabilities: the physical channels of all devices handed out one token each, the usage types
// that the channels serve, and the capability texts of a device.
#include <qzorvex/gx.h>

#include <algorithm>
#include <set>

#include "glyphor/frame.h"

using namespace nQZORVEX100;

namespace {

using tChannelList = std::vector<tPhysicalChannelInfo>;
using tUsageTypeSet = std::set<i32>;

}  // namespace

// ---- Physical channels, one token each ----

void gxQueryPhysicalChannelsGetVector(tConfigHandle session, const i32* usageTypes, u32 count, u32* token,
                                      u32* channelCount, i32* status) {
  frame(session, status, {token, channelCount}, [&](tCall& call) {
    *token = 0;
    *channelCount = 0;
    if (count > 0 && usageTypes == nullptr) return call.raise(kErrorNullArgument);
    auto channels = std::make_unique<tChannelList>();
    call.capabilities().queryPCListByUsage(std::vector<i32>(usageTypes, usageTypes + count), *channels, call.status);
    *channelCount = call.status.ok() ? static_cast<u32>(channels->size()) : 0;
    call.park(std::move(channels), token);
  });
}

void gxQueryPhysicalChannelsGetVectorContents(tConfigHandle session, u32 token, u32* channelTokens, i32* status) {
  frame(session, status, {}, [&](tCall& call) {
    const std::unique_ptr<tChannelList> channels = call.redeem<tChannelList>(token);
    if (channels == nullptr || channels->empty()) return;
    if (channelTokens == nullptr) return call.raise(kErrorNullArgument);
    // Each channel stays readable under its token until it is released; one that cannot be registered is dropped, and
    // so is every one after an error.
    for (const tPhysicalChannelInfo& channel : *channels) {
      call.park(std::make_unique<tPhysicalChannelInfo>(channel), channelTokens++);
    }
  });
}

static const tPhysicalChannelInfo* channelOf(tCall& call, u32 channelToken) {
  return call.lookup<tPhysicalChannelInfo>(channelToken);
}

void gxGetPhysicalChannelGetLocality(tConfigHandle session, u32 channelToken, i32* locality, i32* status) {
  frame(session, status, {locality}, [&](tCall& call) {
    if (const tPhysicalChannelInfo* channel = channelOf(call, channelToken)) *locality = channel->getChannelLocality();
  });
}

static tName channelName(tCall& call, u32 channelToken) {
  tName name;
  if (const tPhysicalChannelInfo* channel = channelOf(call, channelToken)) channel->getName(name);
  return name;
}

void gxGetPhysicalChannelNameLength(tConfigHandle session, u32 channelToken, u32* length, i32* status) {
  frame(session, status, {length}, [&](tCall& call) { call.putLength(channelName(call, channelToken), length); });
}

void gxGetPhysicalChannelNameString(tConfigHandle session, u32 channelToken, char* name, i32* status) {
  frame(session, status, {name}, [&](tCall& call) { call.putText(channelName(call, channelToken), name); });
}

static std::vector<i32> terminalConfigurationTypes(tCall& call, u32 channelToken) {
  std::vector<i32> types;
  if (const tPhysicalChannelInfo* channel = channelOf(call, channelToken)) {
    channel->getSupportedTerminalConfigurationTypes(types);
  }
  return types;
}

void gxGetPhysicalChannelNumberOfTerminalConfigurationTypes(tConfigHandle session, u32 channelToken, u32* count,
                                                            i32* status) {
  // The names of this pair do not make one, so the count is written without being remembered for the getter.
  frame(session, status, {count}, [&](tCall& call) {
    const size_t found = terminalConfigurationTypes(call, channelToken).size();
    *count = call.status.failed() ? 0 : static_cast<u32>(found);
  });
}

void gxGetPhysicalChannelTerminalConfigurationTypes(tConfigHandle session, u32 channelToken, i32* types, i32* status) {
  frame(session, status, {},
        [&](tCall& call) { call.putArray(terminalConfigurationTypes(call, channelToken), types); });
}

static tName channelDevice(tCall& call, u32 channelToken) {
  tName identifier;
  const tPhysicalChannelInfo* channel = channelOf(call, channelToken);
  if (channel == nullptr) return identifier;
  _GUID device = kNullGUID;
  channel->getDevice(device);
  call.devices().getDeviceIdentifier(device, identifier, call.status);
  return identifier;
}

void gxGetPhysicalChannelGetDeviceStringLength(tConfigHandle session, u32 channelToken, u32* length, i32* status) {
  frame(session, status, {length}, [&](tCall& call) { call.putLength(channelDevice(call, channelToken), length); });
}

void gxGetPhysicalChannelGetDeviceString(tConfigHandle session, u32 channelToken, char* identifier, i32* status) {
  frame(session, status, {identifier},
        [&](tCall& call) { call.putText(channelDevice(call, channelToken), identifier); });
}

void gxReleasePhysicalChannelHandle(tConfigHandle session, u32 channelToken, i32* status) {
  frame(session, status, {}, [&](tCall& call) { call.redeem<tPhysicalChannelInfo>(channelToken); });
}

// ---- Usage types of all channels ----

void gxGetSystemSupportedUsageTypesVector(tConfigHandle session, u32* token, u32* count, i32* status) {
  frame(session, status, {token, count}, [&](tCall& call) {
    *token = 0;
    *count = 0;
    auto usageTypes = std::make_unique<tUsageTypeSet>();
    tChannelList channels;
    call.capabilities().getAllPhysicalChannels(channels, call.status);
    for (const tPhysicalChannelInfo& channel : channels) {
      std::vector<i32> served;
      channel.getUsageTypes(served);
      usageTypes->insert(served.begin(), served.end());
    }
    *count = call.status.ok() ? static_cast<u32>(usageTypes->size()) : 0;
    call.park(std::move(usageTypes), token);
  });
}

void gxGetSystemSupportedUsageTypesVectorContents(tConfigHandle session, u32 token, i32* usageTypes, i32* status) {
  frame(session, status, {}, [&](tCall& call) {
    const std::unique_ptr<tUsageTypeSet> parked = call.redeem<tUsageTypeSet>(token);
    if (parked == nullptr || parked->empty()) return;
    if (usageTypes == nullptr) return call.raise(kErrorNullArgument);
    std::copy(parked->begin(), parked->end(), usageTypes);
  });
}

// ---- Capability texts ----

static std::string deviceCapabilities(tCall& call, const char* device) {
  std::string text;
  convertDeviceCapsToString(&call.session(), call.guid(device), text, call.status);
  return text;
}

void gxGetDeviceCapabilitiesLength(tConfigHandle session, const char* device, u32* length, i32* status) {
  frame(session, status, {device, length},
        [&](tCall& call) { call.putNarrowLength(deviceCapabilities(call, device), length); });
}

void gxGetDeviceCapabilitiesString(tConfigHandle session, const char* device, char* text, i32* status) {
  frame(session, status, {device, text},
        [&](tCall& call) { call.putNarrowText(deviceCapabilities(call, device), text); });
}

static std::string counterCapabilities(tCall& call, const char* device) {
  std::string text;
  convertCounterCapsToString(&call.session(), call.guid(device), text, call.status);
  return text;
}

void gxGetDeviceCounterCapabilitiesLength(tConfigHandle session, const char* device, u32* length, i32* status) {
  frame(session, status, {device, length},
        [&](tCall& call) { call.putNarrowLength(counterCapabilities(call, device), length); });
}

void gxGetDeviceCounterCapabilitiesString(tConfigHandle session, const char* device, char* text, i32* status) {
  frame(session, status, {device, text},
        [&](tCall& call) { call.putNarrowText(counterCapabilities(call, device), text); });
}
