// One physical channel of a device, as the store describes it: its name within the device, what it can be used for,
// the expert that serves it, and where it sits among the device's digital lines.
//
// A plain value: it holds no reference to the store once made, a copy is a record of its own that changes apart from
// the original, and a default one is empty (empty texts and lists, null GUIDs, every number 0). One record belongs to
// one thread at a time; copies of it may go to others.
#pragma once

#include <qzorvex/common.h>
#include <qzplatform/ksvEZPtr.h>

#include <memory>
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
  tPhysicalChannelInfo(tPhysicalChannelInfo&&) noexcept = default;
  tPhysicalChannelInfo& operator=(tPhysicalChannelInfo&&) noexcept = default;
  ~tPhysicalChannelInfo() = default;

  // The getters of texts, lists and GUIDs copy into the caller's object.

  // Within its device, such as "ai0"; the device identifier is no part of it.
  void setName(const tName& name) { edit().name = name; }
  void getName(tName& name) const { copyTo(fields().name, name); }
  void setSupportedTerminalConfigurationTypes(const std::vector<i32>& types) { edit().terminalConfigurations = types; }
  void getSupportedTerminalConfigurationTypes(std::vector<i32>& types) const {
    copyTo(fields().terminalConfigurations, types);
  }
  // The driver's expert, in 8-bit text.
  void setExpert(const std::string& expert) { edit().expert = expert; }
  void getExpert(std::string& expert) const { copyTo(fields().expert, expert); }
  void setDevice(const _GUID& device) { edit().device = device; }
  void getDevice(_GUID& device) const { device = fields().device; }
  void setUsageTypes(const std::vector<i32>& types) { edit().usageTypes = types; }
  void getUsageTypes(std::vector<i32>& types) const { copyTo(fields().usageTypes, types); }
  // Whether the channel may be one of several that a component names together.
  void setIsBus(const u32& isBus) { edit().isBus = isBus; }
  u32 isBus() const { return fields().isBus; }
  void setAliases(const std::vector<tName>& aliases) { edit().aliases = aliases; }
  void getAliases(std::vector<tName>& aliases) const { copyTo(fields().aliases, aliases); }
  // The names that the channel stands for; for a digital port, those of its lines.
  void setExpansionList(const std::vector<tName>& names) { edit().expansionList = names; }
  void getExpansionList(std::vector<tName>& names) const { copyTo(fields().expansionList, names); }
  // 1 and 2 mark the device's internal channels.
  void setChannelLocality(const i32& locality) { edit().channelLocality = locality; }
  i32 getChannelLocality() const { return fields().channelLocality; }
  // A digital line, with its subdevice and line numbers.
  void setIsHUVChannel(const u32& isHUV) { edit().isHUVChannel = isHUV; }
  u32 isHUVChannel() const { return fields().isHUVChannel; }
  void setDigitalSubdeviceNumber(const u32& number) { edit().digitalSubdeviceNumber = number; }
  u32 getDigitalSubdeviceNumber() const { return fields().digitalSubdeviceNumber; }
  void setDigitalLineNumber(const u32& number) { edit().digitalLineNumber = number; }
  u32 getDigitalLineNumber() const { return fields().digitalLineNumber; }
  // The channel's own store object.
  void setKSVPhysicalChannel(const _GUID& channel) { edit().ksvPhysicalChannel = channel; }
  void getKSVPhysicalChannel(_GUID& channel) const { channel = fields().ksvPhysicalChannel; }
  void setIsDigitalPort(const u32& isPort) { edit().isDigitalPort = isPort; }
  u32 getIsDigitalPort() { return fields().isDigitalPort; }

 private:
  friend class tTrelConfigurationImpl;

  struct tFields {
    tName name;
    std::vector<i32> terminalConfigurations;
    std::string expert;
    _GUID device{};
    std::vector<i32> usageTypes;
    u32 isBus = 0;
    std::vector<tName> aliases;
    std::vector<tName> expansionList;
    i32 channelLocality = 0;
    u32 isHUVChannel = 0;
    u32 digitalSubdeviceNumber = 0;
    u32 digitalLineNumber = 0;
    _GUID ksvPhysicalChannel{};
    u32 isDigitalPort = 0;
  };

  template <typename T>
  static void copyTo(const T& field, T& out) {
    if (&field != &out) out = field;
  }
  const tFields& fields() const {
    static const tFields kEmpty;
    return _fields ? *_fields : kEmpty;
  }
  // Copies share their fields until one of them is changed: the channel lists of all devices are copied whole at
  // every question, and most copies are only read.
  tFields& edit() {
    if (!_fields) {
      _fields = std::make_shared<tFields>();
    } else if (_fields.use_count() > 1) {
      _fields = std::make_shared<tFields>(*_fields);
    }
    return *_fields;
  }

  // Gives the records of one list their fields in one block of memory, so that copying the whole list counts one
  // reference for each record in one place instead of in as many places as records. Each record still changes apart
  // from the others, since a change copies fields that others share.
  static void keepTogether(std::vector<tPhysicalChannelInfo>& channels);
  // Appends copies of a list that keepTogether gave its block, reading none of its records but the first: the fields
  // of the others follow the first's in the block.
  static void appendKept(const std::vector<tPhysicalChannelInfo>& kept, std::vector<tPhysicalChannelInfo>& channels);

  std::shared_ptr<tFields> _fields;
};

}  // namespace nQZORVEX100
