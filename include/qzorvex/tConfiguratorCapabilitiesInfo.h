// One input or output capability of a device as the configuration tool shows it: its kind, how channels may share a
// task, the programs that configure its channels and tasks, and its start and stop triggers.
//
// A plain value like tPhysicalChannelInfo: no store reference once made, deep copies, empty by default. One thread at a
// time.
#pragma once

#include <qzorvex/common.h>
#include <qzorvex/tTriggeringCapabilitiesInfo.h>
#include <qzplatform/ksvEZPtr.h>

#include <string>

namespace nQZORVEX100 {

class QZ_EXPORT tConfiguratorCapabilitiesInfo {
 public:
  tConfiguratorCapabilitiesInfo() = default;
  // Reads the capability's store object and its two triggers. A capability without triggers has empty ones.
  tConfiguratorCapabilitiesInfo(const IksvObjectEZPtr& capability, tStatus2& status);
  tConfiguratorCapabilitiesInfo(const tConfiguratorCapabilitiesInfo&) = default;
  tConfiguratorCapabilitiesInfo& operator=(const tConfiguratorCapabilitiesInfo&) = default;
  tConfiguratorCapabilitiesInfo(tConfiguratorCapabilitiesInfo&&) noexcept = default;
  tConfiguratorCapabilitiesInfo& operator=(tConfiguratorCapabilitiesInfo&&) noexcept = default;
  ~tConfiguratorCapabilitiesInfo() = default;

  // "AI", "AO", "CIO" or "DIO" for the capability's kind, "UNK" for another or when it could not be told (the failure
  // stays in the status); empty for a record made with an error in the status, or by default. For the capability
  // texts; it has no setter.
  const std::u16string& kindName() const { return _name; }

  // The flags are 0 or 1.
  void setSupportsMultipleChannelsInTask(const u32& supports) { _multipleChannels = supports; }
  void getSupportsMultipleChannelsInTask(u32& supports) const { supports = _multipleChannels; }
  void setSupportsSamePhysicalChannelMultipleTimesInTask(const u32& supports) { _sameChannelTwice = supports; }
  void getSupportsSamePhysicalChannelMultipleTimesInTask(u32& supports) const { supports = _sameChannelTwice; }
  // Programs of the graphical environment that configure a channel, or a task, of this kind.
  void setAdvancedChannelConfigurationGlyphName(const std::u16string& name) { _channelGlyph = name; }
  void getAdvancedChannelConfigurationGlyphName(std::u16string& name) const { copyTo(_channelGlyph, name); }
  void setAdvancedTaskConfigurationGlyphName(const std::u16string& name) { _taskGlyph = name; }
  void getAdvancedTaskConfigurationGlyphName(std::u16string& name) const { copyTo(_taskGlyph, name); }
  void setStartTriggers(const tTriggeringCapabilitiesInfo& triggers) { _startTriggers = triggers; }
  void getStartTriggers(tTriggeringCapabilitiesInfo& triggers) const { copyTo(_startTriggers, triggers); }
  void setStopTriggers(const tTriggeringCapabilitiesInfo& triggers) { _stopTriggers = triggers; }
  void getStopTriggers(tTriggeringCapabilitiesInfo& triggers) const { copyTo(_stopTriggers, triggers); }

 private:
  template <typename T>
  static void copyTo(const T& field, T& out) {
    if (&field != &out) out = field;
  }

  std::u16string _name;
  u32 _multipleChannels = 0;
  u32 _sameChannelTwice = 0;
  std::u16string _channelGlyph;
  std::u16string _taskGlyph;
  tTriggeringCapabilitiesInfo _startTriggers;
  tTriggeringCapabilitiesInfo _stopTriggers;
};

}  // namespace nQZORVEX100
