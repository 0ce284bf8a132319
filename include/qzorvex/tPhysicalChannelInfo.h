// One physical channel of a device, as the store describes it: its name within the device, what it can be used for,
// the expert that serves it, and where it sits among the device's digital lines.
//
// A plain value: it holds no reference to the store once made, copies are deep, and a default one is empty (empty
// texts and lists, null GUIDs, every number 0). It belongs to one thread at a time.
#pragma once

#include <qzorvex/common.h>
#include <qzplatform/ksvEZPtr.h>

#include <string>
#include <vector>

namespace nQZORVEX100 {

class QZ_EXPORT tPhysicalChannelInfo {
 public:
  tPhysicalChannelInfo() = default;
  // Reads the channel's store object. The device stays null: the channel supply of the session sets it. On an error
  // the record keeps what was read before it.
  tPhysicalChannelInfo(const IksvObjectEZPtr& channel, tStatus2& status);
  tPhysicalChannelInfo(const tPhysicalChannelInfo&) = default;
  tPhysicalChannelInfo& operator=(const tPhysicalChannelInfo&) = default;
  ~tPhysicalChannelInfo() = default;

  // The getters of texts, lists and GUIDs copy into the caller's object.

  // Within its device, such as "ai0"; the device identifier is no part of it.
  void setName(const tName& name) { _name = name; }
  void getName(tName& name) const { copyTo(_name, name); }
  void setSupportedTerminalConfigurationTypes(const std::vector<i32>& types) { _terminalConfigurations = types; }
  void getSupportedTerminalConfigurationTypes(std::vector<i32>& types) const { copyTo(_terminalConfigurations, types); }
  // The driver's expert, in 8-bit text.
  void setExpert(const std::string& expert) { _expert = expert; }
  void getExpert(std::string& expert) const { copyTo(_expert, expert); }
  void setDevice(const _GUID& device) { _device = device; }
  void getDevice(_GUID& device) const { device = _device; }
  void setUsageTypes(const std::vector<i32>& types) { _usageTypes = types; }
  void getUsageTypes(std::vector<i32>& types) const { copyTo(_usageTypes, types); }
  // Whether the channel may be one of several that a component names together.
  void setIsBus(const u32& isBus) { _isBus = isBus; }
  u32 isBus() const { return _isBus; }
  void setAliases(const std::vector<tName>& aliases) { _aliases = aliases; }
  void getAliases(std::vector<tName>& aliases) const { copyTo(_aliases, aliases); }
  // The names that the channel stands for; for a digital port, those of its lines.
  void setExpansionList(const std::vector<tName>& names) { _expansionList = names; }
  void getExpansionList(std::vector<tName>& names) const { copyTo(_expansionList, names); }
  // 1 and 2 mark the device's internal channels.
  void setChannelLocality(const i32& locality) { _channelLocality = locality; }
  i32 getChannelLocality() const { return _channelLocality; }
  // A digital line, with its subdevice and line numbers.
  void setIsHUVChannel(const u32& isHUV) { _isHUVChannel = isHUV; }
  u32 isHUVChannel() const { return _isHUVChannel; }
  void setDigitalSubdeviceNumber(const u32& number) { _digitalSubdeviceNumber = number; }
  u32 getDigitalSubdeviceNumber() const { return _digitalSubdeviceNumber; }
  void setDigitalLineNumber(const u32& number) { _digitalLineNumber = number; }
  u32 getDigitalLineNumber() const { return _digitalLineNumber; }
  // The channel's own store object.
  void setKSVPhysicalChannel(const _GUID& channel) { _ksvPhysicalChannel = channel; }
  void getKSVPhysicalChannel(_GUID& channel) const { channel = _ksvPhysicalChannel; }
  void setIsDigitalPort(const u32& isPort) { _isDigitalPort = isPort; }
  u32 getIsDigitalPort() { return _isDigitalPort; }

 private:
  template <typename T>
  static void copyTo(const T& field, T& out) {
    if (&field != &out) out = field;
  }

  tName _name;
  std::vector<i32> _terminalConfigurations;
  std::string _expert;
  _GUID _device{};
  std::vector<i32> _usageTypes;
  u32 _isBus = 0;
  std::vector<tName> _aliases;
  std::vector<tName> _expansionList;
  i32 _channelLocality = 0;
  u32 _isHUVChannel = 0;
  u32 _digitalSubdeviceNumber = 0;
  u32 _digitalLineNumber = 0;
  _GUID _ksvPhysicalChannel{};
  u32 _isDigitalPort = 0;
};

}  // namespace nQZORVEX100
