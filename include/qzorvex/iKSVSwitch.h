// What a switch driver offers the library: a switch attached to its device in a storage, its capabilities and
// topologies, and its analog bus. The library declares these interfaces and registers their classes; the driver that
// registers the class kSwitchDriverClassName implements them and keeps everything in the device's store objects.
//
// An object belongs to one thread at a time. Every operation takes the caller's status last, does nothing when it holds
// an error, and stores its own codes by the first-error rule. Objects that an operation gives belong to the object
// that gave them and live as long as it does.
#pragma once

#include <qzorvex/common.h>
#include <qzorvex/iKSVObject.h>
#include <qzplatform/ksv.h>
#include <qzplatform/objects.h>

#include <string_view>
#include <vector>

namespace nQZORVEX100 {

// The class of the switch driver's objects, found by name in the object library.
inline constexpr std::string_view kSwitchDriverClassName = "nQZDRASK100::tKSVSwitch";

// One way of wiring the switch's channels.
class QZ_EXPORT iKSVSwitchTopology : public virtual iKSVObject {
 public:
  virtual void getName(tName& name, tStatus2& status) = 0;
  // These replace the vector.
  virtual void getSourceChannels(std::vector<tName>& channels, tStatus2& status) = 0;
  virtual void getReservedForRoutingChannels(std::vector<tName>& channels, tStatus2& status) = 0;
  virtual void getLoadChannels(std::vector<tName>& channels, tStatus2& status) = 0;
  virtual void getAccessoryAdditionalReservedForRoutingChannels(std::vector<tName>& channels, tStatus2& status) = 0;
  virtual void getAccessoryDestinationChannel(tName& channel, tStatus2& status) = 0;
  virtual u32 getWireMode(tStatus2& status) = 0;
  virtual u32 getWireDimension1(tStatus2& status) = 0;
  virtual u32 getWireDimension2(tStatus2& status) = 0;
  virtual void setSourceChannels(const std::vector<tName>& channels, tStatus2& status) = 0;
  virtual void setReservedForRoutingChannels(const std::vector<tName>& channels, tStatus2& status) = 0;
  virtual void setLoadChannels(const std::vector<tName>& channels, tStatus2& status) = 0;

  static const nQZQOB100::tClass& staticGetClass();
  void* ___CPPZOVCast(nQZQOB100::tClassKey key) noexcept {
    return nQZQOB100::castTo<iKSVSwitchTopology, iKSVObject>(this, key);
  }
  void* ___CPPZOVDynamicCast(nQZQOB100::tClassKey key) noexcept override { return ___CPPZOVCast(key); }
};

// Properties of a switch's capabilities, by identifier. An identifier that the switch does not have gives an error.
class QZ_EXPORT iKSVSwitchProperties : public virtual iKSVObject {
 public:
  virtual u32 getU32Property(u32 property, tStatus2& status) = 0;
  virtual void setU32Property(u32 property, u32 value, tStatus2& status) = 0;
  virtual f64 getF64Property(u32 property, tStatus2& status) = 0;
  virtual void setF64Property(u32 property, f64 value, tStatus2& status) = 0;

  static const nQZQOB100::tClass& staticGetClass();
  void* ___CPPZOVCast(nQZQOB100::tClassKey key) noexcept {
    return nQZQOB100::castTo<iKSVSwitchProperties, iKSVObject>(this, key);
  }
  void* ___CPPZOVDynamicCast(nQZQOB100::tClassKey key) noexcept override { return ___CPPZOVCast(key); }
};

// What the switch can do: its topologies, and the one that it starts in. An index or a name of a topology that the
// switch lacks gives an error and changes nothing.
class QZ_EXPORT iKSVSwitchCapabilities : public virtual iKSVSwitchProperties {
 public:
  virtual u32 getDefaultTopologyIndex(tStatus2& status) = 0;
  virtual void setDefaultTopologyIndex(u32 index, tStatus2& status) = 0;
  virtual void setDefaultTopology(const tName& name, tStatus2& status) = 0;
  virtual u32 getTopologyCount(tStatus2& status) = 0;
  // Null with an error for an index from the count on.
  virtual iKSVSwitchTopology* getTopology(u32 index, tStatus2& status) = 0;

  static const nQZQOB100::tClass& staticGetClass();
  void* ___CPPZOVCast(nQZQOB100::tClassKey key) noexcept {
    return nQZQOB100::castTo<iKSVSwitchCapabilities, iKSVSwitchProperties>(this, key);
  }
  void* ___CPPZOVDynamicCast(nQZQOB100::tClassKey key) noexcept override { return ___CPPZOVCast(key); }
};

// The bus that joins the switch's channels to those of other switches.
class QZ_EXPORT iKSVAnalogBus : public virtual iKSVObject {
 public:
  virtual u32 getAutoConnectWhenScanning(tStatus2& status) = 0;
  virtual void setAutoConnectWhenScanning(u32 value, tStatus2& status) = 0;

  static const nQZQOB100::tClass& staticGetClass();
  void* ___CPPZOVCast(nQZQOB100::tClassKey key) noexcept {
    return nQZQOB100::castTo<iKSVAnalogBus, iKSVObject>(this, key);
  }
  void* ___CPPZOVDynamicCast(nQZQOB100::tClassKey key) noexcept override { return ___CPPZOVCast(key); }
};

// A switch device. It does nothing useful until it is attached.
class QZ_EXPORT iKSVSwitch : public virtual iKSVObject {
 public:
  // Binds the object to the device in the storage, which the caller keeps open while the object lives. An object that
  // is no switch gives kErrorNotASwitch; one that does not exist, kErrorObjectMissing.
  virtual void attach(const nQZQOB100::tGUID& device, IksvStorage* storage, tStatus2& status) = 0;
  virtual u32 hasAnalogBus(tStatus2& status) = 0;
  virtual iKSVSwitchCapabilities* getCapabilities(tStatus2& status) = 0;
  // Null with an error for a switch without an analog bus.
  virtual iKSVAnalogBus* getAnalogBus(tStatus2& status) = 0;
  // Replaces the vector with the names of the topologies that the terminal block of that class can be wired for.
  virtual void getValidTopologiesForTerminalBlock(std::vector<tName>& topologies,
                                                  const nQZQOB100::tGUID& terminalBlockClass, tStatus2& status) = 0;

  static const nQZQOB100::tClass& staticGetClass();
  void* ___CPPZOVCast(nQZQOB100::tClassKey key) noexcept {
    return nQZQOB100::castTo<iKSVSwitch, iKSVObject>(this, key);
  }
  void* ___CPPZOVDynamicCast(nQZQOB100::tClassKey key) noexcept override { return ___CPPZOVCast(key); }
};

}  // namespace nQZORVEX100
