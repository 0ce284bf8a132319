// The switches of a session: their topologies, channels and analog buses.
//
// A session holds one for its whole life and hands it out by reference; it is never copied or made alone. It may be
// used from any thread that may use its session.
//
// What a switch holds only its driver knows (see <qzorvex/iKSVSwitch.h>). Each member makes a driver object for the
// switch in the session's current storage, asks it, and deletes it again; nothing is kept between calls. Changes go to
// the store objects of the switch and are kept when the session saves.
//
// Every member that takes a switch gives kErrorNoStorage for a session without a storage, kErrorWrongInterface when
// the driver's class is no switch, and the codes of the object library and of the driver unchanged: among them
// kErrorNotASwitch for an object that is no switch, kErrorObjectMissing for a GUID that names nothing, and
// kErrorNotFound for a topology index or name that the switch lacks, which changes nothing. Vectors that cannot grow
// give kErrorOutOfMemory.
#pragma once

#include <qzorvex/common.h>

#include <vector>

namespace nQZORVEX100 {

class iKSVSwitch;

class QZ_EXPORT tSwitchConfiguration {
 public:
  explicit tSwitchConfiguration(tTrelConfigurationImpl& session) : _session(&session) {}
  tSwitchConfiguration(const tSwitchConfiguration&) = delete;
  tSwitchConfiguration& operator=(const tSwitchConfiguration&) = delete;

  // 1 when the driver attaches to the object. An object that is no switch gives 0 and leaves the status clean.
  u32 isValidSwitchGUID(const _GUID& device, tStatus2& status);

  // The topology that the switch starts in, by its index among getAllTopologies. 0 on failure.
  u32 getDefaultTopologyIndex(const _GUID& device, tStatus2& status);
  void setDefaultTopologyIndex(const _GUID& device, u32 index, tStatus2& status);
  // By the topology's name, without regard to case.
  void setDefaultTopology(const _GUID& device, const tName& name, tStatus2& status);

  // Whether the switch joins its analog bus while it scans. `hasAnalogBus` is 0 beforehand; without an analog bus the
  // answer is 0, and setting does nothing and reports nothing.
  u32 getAutoConnectAnalogBusWhenScanning(const _GUID& device, u32& hasAnalogBus, tStatus2& status);
  void setAutoConnectAnalogBusWhenScanning(const _GUID& device, u32 value, tStatus2& status);

  // Appends the names of the switch's topologies, in the order of their indexes.
  void getAllTopologies(const _GUID& device, std::vector<tName>& topologies, tStatus2& status);

  // The channels of a topology, by its index. The getters replace the output.
  void getTopologySourceChannels(const _GUID& device, u32 topology, std::vector<tName>& channels, tStatus2& status);
  void getTopologyReservedForRoutingChannels(const _GUID& device, u32 topology, std::vector<tName>& channels,
                                             tStatus2& status);
  void getTopologyLoadChannels(const _GUID& device, u32 topology, std::vector<tName>& channels, tStatus2& status);
  void getTopologyAccessoryAdditionalReservedForRoutingChannels(const _GUID& device, u32 topology,
                                                                std::vector<tName>& channels, tStatus2& status);
  void getTopologyAccessoryDestinationChannel(const _GUID& device, u32 topology, tName& channel, tStatus2& status);
  void setTopologySourceChannels(const _GUID& device, u32 topology, const std::vector<tName>& channels,
                                 tStatus2& status);
  void setTopologyReservedForRoutingChannels(const _GUID& device, u32 topology, const std::vector<tName>& channels,
                                             tStatus2& status);
  void setTopologyLoadChannels(const _GUID& device, u32 topology, const std::vector<tName>& channels, tStatus2& status);

  // How a topology is wired. The outputs are 0 beforehand.
  void getTopologyWireMode(const _GUID& device, u32 topology, u32& mode, tStatus2& status);
  void getTopologyWireDimensions(const _GUID& device, u32 topology, u32& first, u32& second, tStatus2& status);

  // Replaces the output with the names of the topologies that a terminal block of that class can be wired for.
  void getValidTopologiesForTerminalBlock(const _GUID& device, const _GUID& terminalBlockClass,
                                          std::vector<tName>& topologies, tStatus2& status);

  // Properties of the switch's capabilities, by identifier; one that the switch lacks gives kErrorUnsupported. The
  // outputs are 0 beforehand.
  void getU32SwitchCapabilityProperty(const _GUID& device, u32 property, u32& value, tStatus2& status);
  void setU32SwitchCapabilityProperty(const _GUID& device, u32 property, u32 value, tStatus2& status);
  void getF64SwitchCapabilityProperty(const _GUID& device, u32 property, f64& value, tStatus2& status);
  void setF64SwitchCapabilityProperty(const _GUID& device, u32 property, f64 value, tStatus2& status);

  // From the capability class table, without a driver. Appends every class below the base class.
  void getClassIDVtrFromSwitchDefinedBaseClass(const _GUID& baseClass, std::vector<_GUID>& classes, tStatus2& status);
  // The first class below the base class whose product name is `name`, without regard to case; none leaves `classID`
  // as it was and reports nothing.
  void getClassIDFromTerminalBlockName(const _GUID& baseClass, const tName& name, _GUID& classID, tStatus2& status);

 private:
  // The driver object of the switch, attached; null with an error. closeSwitchObject deletes it.
  iKSVSwitch* openSwitchObject(const _GUID& device, tStatus2& status);
  static void closeSwitchObject(iKSVSwitch* object, tStatus2& status);
  // Opens, runs `use` on the driver object while the status holds no error, and closes in every case.
  template <typename Use>
  void withSwitch(const _GUID& device, tStatus2& status, Use&& use);

  tTrelConfigurationImpl* _session;
};

}  // namespace nQZORVEX100
