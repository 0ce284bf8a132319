// What the devices of a session can do: their physical channels, and the input/output and counter capabilities that
// their capability objects describe.
//
// A session holds one for its whole life and hands it out by reference; it is never copied or made alone. It may be
// used from any thread that may use its session. It keeps nothing between calls; the channels of a device are read
// from the store once per process (see tPhysicalChannelInfo).
#pragma once

#include <qzorvex/common.h>
#include <qzorvex/tConfiguratorCapabilitiesInfo.h>
#include <qzorvex/tCounterCapabilitiesInfo.h>
#include <qzorvex/tPhysicalChannelInfo.h>

#include <vector>

namespace nQZORVEX100 {

class QZ_EXPORT tCapabilityAccess {
 public:
  explicit tCapabilityAccess(tTrelConfigurationImpl& session) : _session(&session) {}
  tCapabilityAccess(const tCapabilityAccess&) = delete;
  tCapabilityAccess& operator=(const tCapabilityAccess&) = delete;

  // The channels of every present device that the driver API supports that serve at least one of the usage types, in
  // the order of the devices and of their channels. No usage type gives none.
  void queryPCListByUsage(const std::vector<i32>& usageTypes, std::vector<tPhysicalChannelInfo>& channels,
                          tStatus2& status);
  // The channels of every present device that the driver API supports. A device whose channels cannot be read is left
  // out without an error; only a failure to list the devices is reported.
  void getAllPhysicalChannels(std::vector<tPhysicalChannelInfo>& channels, tStatus2& status);
  // Replaces `channels` with those of the device.
  void getDevicePhysicalChannels(const _GUID& device, std::vector<tPhysicalChannelInfo>& channels, tStatus2& status);
  // One record for each input/output capability of the device, in the order of its capability list. A device that is
  // not in the store gives kErrorObjectMissing.
  void getDeviceConfiguratorCapabilities(const _GUID& device, std::vector<tConfiguratorCapabilitiesInfo>& capabilities,
                                         tStatus2& status);
  // One record for each counter of the device's counter capability, with the companion of the same place when the
  // device has a companion capability. A device without a counter capability has none. `counters` is emptied first,
  // also on an error.
  void getDeviceCounterCapabilities(const _GUID& device, std::vector<tCounterCapabilitiesInfo>& counters,
                                    tStatus2& status);

 private:
  tTrelConfigurationImpl* _session;
};

// Keeps, in their order, the channels that serve at least one of the usage types.
QZ_EXPORT void filterPhysicalChannelsByUsage(const std::vector<i32>& usageTypes,
                                             std::vector<tPhysicalChannelInfo>& channels);

}  // namespace nQZORVEX100
