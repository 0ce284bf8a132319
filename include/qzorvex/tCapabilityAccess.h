// What the devices of a session can do: their physical channels, and the input/output and counter capabilities that
// their capability objects describe.
//
// A session holds one for its whole life and hands it out by reference; it is never copied or made alone. It may be
// used from any thread that may use its session. It keeps nothing between calls; the session keeps the channels of a
// device, read once per process and storage, since they come with its class and do not change.
#pragma once

#include <qzorvex/common.h>
#include <qzorvex/tConfiguratorCapabilitiesInfo.h>
#include <qzorvex/tCounterCapabilitiesInfo.h>
#include <qzorvex/tPhysicalChannelInfo.h>

#include <string>
#include <vector>

namespace nQZORVEX100 {

class QZ_EXPORT tCapabilityAccess {
 public:
  explicit tCapabilityAccess(tTrelConfigurationImpl& session) : _session(&session) {}
  tCapabilityAccess(const tCapabilityAccess&) = delete;
  tCapabilityAccess& operator=(const tCapabilityAccess&) = delete;

  // Replaces `channels` with those of every present device that the driver API supports that serve at least one of
  // the usage types, in the order of the devices and of their channels. No usage type gives none.
  void queryPCListByUsage(const std::vector<i32>& usageTypes, std::vector<tPhysicalChannelInfo>& channels,
                          tStatus2& status);
  // The same with every channel. A device whose channels cannot be read is left out without an error; only a failure
  // to list the devices is reported, and leaves `channels` as it was.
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

// The device's input/output capabilities as text, in the order of getDeviceConfiguratorCapabilities, for programs that
// read no records. Each capability gives fourteen lines, each closed by '\n' and the capabilities one after the other:
// its kind ("AI", "AO", "CIO", "DIO", "UNK" or "ERR"); "m,s" with 1 or 0 for whether a task may hold several of its
// channels and the same channel twice; the programs that configure its channels and its tasks; "start"; its start
// triggers' analog level, analog window, digital edge and digital pattern sources; "stop"; its stop triggers' four
// lists. A list line holds each source followed by ','. A device without such capabilities gives the empty text. The
// text is in the machine's code page and replaces `text`; a device that is not in the store gives kErrorObjectMissing.
QZ_EXPORT void convertDeviceCapsToString(tTrelConfiguration* session, const _GUID& device, std::string& text,
                                         tStatus2& status);
// The device's counters as text, in the order of getDeviceCounterCapabilities, seventeen lines each, each line closed
// by '\n': the name, the display name and the width in decimal; the source, gate and output terminals, then the arm
// start, pause, sample clock and filter terminals of its companion, each a list line as above; the default source,
// gate and output, then the companion's default arm start, pause, sample clock and filter. A device without counters
// gives the empty text.
QZ_EXPORT void convertCounterCapsToString(tTrelConfiguration* session, const _GUID& device, std::string& text,
                                          tStatus2& status);

}  // namespace nQZORVEX100
