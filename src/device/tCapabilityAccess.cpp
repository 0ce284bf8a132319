#include <qzorvex/tCapabilityAccess.h>
#include <qzorvex/tDeviceConfiguration.h>

#include <algorithm>

#include "device/capabilityAttributes.h"
#include "session/tTrelConfigurationImpl.h"
#include "store/storeHelpers.h"

namespace nQZORVEX100 {

void filterPhysicalChannelsByUsage(const std::vector<i32>& usageTypes, std::vector<tPhysicalChannelInfo>& channels) {
  std::erase_if(channels, [&](const tPhysicalChannelInfo& channel) {
    std::vector<i32> serves;
    channel.getUsageTypes(serves);
    return std::ranges::none_of(serves,
                                [&](i32 type) { return std::ranges::find(usageTypes, type) != usageTypes.end(); });
  });
}

void tCapabilityAccess::queryPCListByUsage(const std::vector<i32>& usageTypes,
                                           std::vector<tPhysicalChannelInfo>& channels, tStatus2& status) {
  if (!status.ok()) return;
  getAllPhysicalChannels(channels, status);
  if (status.ok()) filterPhysicalChannelsByUsage(usageTypes, channels);
}

void tCapabilityAccess::getAllPhysicalChannels(std::vector<tPhysicalChannelInfo>& channels, tStatus2& status) {
  guarded(status, [&] {
    std::vector<_GUID> devices;
    _session->devices.getDevices(devices, tDeviceConfiguration::kPresentOnly | tDeviceConfiguration::kDriverAPIOnly,
                                 status);
    if (!status.ok()) return;
    channels.clear();
    _session->getPhysicalChannelsOfDevices(devices, channels, status);
  });
}

void tCapabilityAccess::getDevicePhysicalChannels(const _GUID& device, std::vector<tPhysicalChannelInfo>& channels,
                                                  tStatus2& status) {
  if (!status.ok()) return;
  channels.clear();
  _session->getPhysicalChannels(device, channels, status);
}

void tCapabilityAccess::getDeviceConfiguratorCapabilities(const _GUID& device,
                                                          std::vector<tConfiguratorCapabilitiesInfo>& capabilities,
                                                          tStatus2& status) {
  guarded(status, [&] {
    capabilities.clear();
    const IksvObjectEZPtr object = _session->currentStorage().open(device, status);
    nQZPlatform::tObjectList found;
    getRelatedObjectsOfClass(object, kCapabilitiesAttribute, kCapabilityCLSID, found, status);
    for (const IksvObjectEZPtr& capability : found) {
      if (!status.ok()) return;
      if (capability.isA(kConfiguratorCapabilityCLSID, status) && status.ok()) {
        capabilities.emplace_back(capability, status);
      }
    }
  });
}

void tCapabilityAccess::getDeviceCounterCapabilities(const _GUID& device,
                                                     std::vector<tCounterCapabilitiesInfo>& counters,
                                                     tStatus2& status) {
  counters.clear();
  guarded(status, [&] {
    const IksvObjectEZPtr object = _session->currentStorage().open(device, status);
    nQZPlatform::tObjectList capabilities;
    getObjectListAttribute(object, kCapabilitiesAttribute, capabilities, status);
    IksvObjectEZPtr counterCapability;
    IksvObjectEZPtr companionCapability;
    for (const IksvObjectEZPtr& capability : capabilities) {
      if (!status.ok() || (counterCapability && companionCapability)) break;
      if (capability.isA(kCIOCapabilityCLSID, status)) counterCapability = capability;
      if (capability.isA(kCounterCompanionCapabilityCLSID, status)) companionCapability = capability;
    }
    nQZPlatform::tObjectList counterObjects;
    nQZPlatform::tObjectList companions;
    if (counterCapability) {
      getRelatedObjectsOfClass(counterCapability, kCountersAttribute, kCounterCLSID, counterObjects, status);
    }
    if (companionCapability) {
      getRelatedObjectsOfClass(companionCapability, kCapabilitiesAttribute, kCounterCompanionCLSID, companions, status);
    }
    if (!status.ok()) return;
    for (size_t i = 0; i < counterObjects.size() && status.ok(); ++i) {
      counters.emplace_back(counterObjects[i], i < companions.size() ? companions[i] : IksvObjectEZPtr(), status);
    }
  });
}

}  // namespace nQZORVEX100
