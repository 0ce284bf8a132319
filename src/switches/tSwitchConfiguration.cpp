// Switches through their driver: each member makes a driver object, attaches it to the switch in the current storage,
// makes its calls and deletes the object again.
#include <qzorvex/iKSVSwitch.h>
#include <qzorvex/tStatDevCapHierarchyTable.h>
#include <qzorvex/tSwitchConfiguration.h>

#include "session/tTrelConfigurationImpl.h"
#include "store/storeHelpers.h"

namespace nQZORVEX100 {
namespace {

using nQZQOB100::tClass;
using nQZQOB100::tObject;

// Answers questions about a switch and changes its settings by way of the switch's driver.
// withSwitch is the common path: openSwitchObject makes and attaches a driver object, the member's
// lambda runs on it, and closeSwitchObject deletes it whether or not the lambda failed.
// Capabilities, topologies and analog buses are obtained from that object, so their pointers stay
// inside the lambda. Failures travel in the caller's tStatus2. The last two members need no driver
// and look classes up in the hierarchy table instead.
constexpr tErrorUnit kUnit{"tSwitchConfiguration"};

// The class attribute that terminal blocks are found by.
constexpr u32 kProductNameClassAttribute = 10692;

// The object library speaks in bare codes.
void mergeLibraryCode(tStatus2& status, i32 code) {
  // A zero code leaves the status untouched, so a later call that went well cannot erase what the
  // status already holds.
  if (code != 0) status.setCode(code);
}

// Deletes the object through its own class. A failure there counts only when nothing failed before.
void deleteThroughClass(tObject* object, tStatus2& status) {
  // Null is accepted, so a caller can pass on the result of a newInstance that made nothing.
  if (object == nullptr) return;
  i32 code = 0;
  // The object is asked for its class because callers hold it as a plain tObject, while deletion
  // has to go through the class it really belongs to.
  const tClass* objectClass = object->getClass(code);
  if (objectClass != nullptr) objectClass->deleteInstance(object, code);
  // If attaching failed and the deletion fails as well, the caller sees the attach error, which is
  // the one that explains the missing switch.
  if (status.ok()) mergeLibraryCode(status, code);
}

}  // namespace

// Gives an attached driver object that must go back through closeSwitchObject, or null, in which
// case nothing is left to release. Without a session the result is null and the status is left as
// it came.
iKSVSwitch* tSwitchConfiguration::openSwitchObject(const _GUID& device, tStatus2& status) {
  return guardedOr<iKSVSwitch*>(nullptr, status, [&]() -> iKSVSwitch* {
    if (_session == nullptr) return nullptr;
    // Held in a local until the object is attached, since attach receives just the raw pointer.
    const IksvStorageEZPtr storage = _session->currentStorage();
    if (!storage) {
      kUnit.raise(status, kErrorNoStorage);
      return nullptr;
    }
    i32 code = 0;
    // The driver's class is looked up by name at run time, so this code needs nothing of the
    // driver but the iKSVSwitch interface.
    const tClass* driverClass = tClass::forName(kSwitchDriverClassName, code);
    tObject* instance = driverClass != nullptr ? driverClass->newInstance(code) : nullptr;
    // One code serves both calls. If no class was found, newInstance is skipped and the code is
    // still the one that forName set.
    mergeLibraryCode(status, code);
    // A class that makes nothing and says nothing has still given no switch, which the cast below reports.
    if (instance == nullptr && status.failed()) return nullptr;
    iKSVSwitch* object = nQZQOB100::cast<iKSVSwitch>(instance);
    if (object == nullptr) {
      kUnit.raise(status, kErrorWrongInterface);
      // The cast gave nothing to delete through, so the instance itself is passed. The error
      // raised above stays in the status even if the deletion fails too.
      deleteThroughClass(instance, status);
      return nullptr;
    }
    object->attach(nQZQOB100::tGUID{device}, storage.raw(), status);
    // The object exists but is of no use unattached. It is deleted here because the caller gets
    // null and has nothing to close.
    if (status.failed()) {
      closeSwitchObject(object, status);
      return nullptr;
    }
    return object;
  });
}

void tSwitchConfiguration::closeSwitchObject(iKSVSwitch* object, tStatus2& status) {
  // Widened to the object library's base type, which is what deleteThroughClass takes.
  tObject* const whole = object;
  deleteThroughClass(whole, status);
}

// Runs use on an attached driver object that lives for this one call. References to it, or to
// objects obtained from it, must not be kept by use.
template <typename Use>
void tSwitchConfiguration::withSwitch(const _GUID& device, tStatus2& status, Use&& use) {
  iKSVSwitch* const object = openSwitchObject(device, status);
  // Here use does not run, so output parameters hold whatever the member put there beforehand.
  // That is why getters such as getTopologyWireMode zero theirs first.
  if (object == nullptr) return;
  // Wrapped separately from the close below, so that the object is deleted after a failed use as
  // well.
  guarded(status, [&] { use(*object); });
  closeSwitchObject(object, status);
}

// Tests a device by opening it as a switch and closing it again; there is no cheaper check here.
u32 tSwitchConfiguration::isValidSwitchGUID(const _GUID& device, tStatus2& status) {
  // Without this, a kErrorNotASwitch that the caller brought along could be taken for the answer
  // and cleared below.
  if (status.failed()) return 0;
  iKSVSwitch* const object = openSwitchObject(device, status);
  if (object == nullptr) {
    // A device that is no switch is a plain "no", so that error turns into 0 with a cleared
    // status. Other failures, such as kErrorNoStorage, stay in the status beside the 0.
    if (status.code() == kErrorNotASwitch) status.clear();
    return 0;
  }
  closeSwitchObject(object, status);
  // Attaching has already given the answer, so it stays 1 even when the deletion puts an error in
  // the status.
  return 1;
}

u32 tSwitchConfiguration::getDefaultTopologyIndex(const _GUID& device, tStatus2& status) {
  u32 index = 0;
  withSwitch(device, status, [&](iKSVSwitch& object) {
    iKSVSwitchCapabilities* const capabilities = object.getCapabilities(status);
    if (capabilities != nullptr) index = capabilities->getDefaultTopologyIndex(status);
  });
  // Index 0 is also a real topology index, so only the status tells a failure from an answer. The
  // check comes after the close and covers a failed deletion too.
  return status.failed() ? 0 : index;
}

void tSwitchConfiguration::setDefaultTopologyIndex(const _GUID& device, u32 index, tStatus2& status) {
  withSwitch(device, status, [&](iKSVSwitch& object) {
    iKSVSwitchCapabilities* const capabilities = object.getCapabilities(status);
    if (capabilities != nullptr) capabilities->setDefaultTopologyIndex(index, status);
  });
}

// Takes the name as it is; matching it to a topology is left to the driver's capabilities object.
void tSwitchConfiguration::setDefaultTopology(const _GUID& device, const tName& name, tStatus2& status) {
  withSwitch(device, status, [&](iKSVSwitch& object) {
    iKSVSwitchCapabilities* const capabilities = object.getCapabilities(status);
    if (capabilities != nullptr) capabilities->setDefaultTopology(name, status);
  });
}

u32 tSwitchConfiguration::getAutoConnectAnalogBusWhenScanning(const _GUID& device, u32& hasAnalogBus,
                                                              tStatus2& status) {
  // Cleared before the driver is tried, so a device that cannot be opened reads as one without an
  // analog bus.
  hasAnalogBus = 0;
  u32 value = 0;
  withSwitch(device, status, [&](iKSVSwitch& object) {
    hasAnalogBus = object.hasAnalogBus(status);
    // A missing bus is no error: the result is 0, and hasAnalogBus tells the caller that this 0 is
    // not a setting.
    if (hasAnalogBus == 0 || status.failed()) return;
    iKSVAnalogBus* const bus = object.getAnalogBus(status);
    if (bus != nullptr) value = bus->getAutoConnectWhenScanning(status);
  });
  return value;
}

void tSwitchConfiguration::setAutoConnectAnalogBusWhenScanning(const _GUID& device, u32 value, tStatus2& status) {
  withSwitch(device, status, [&](iKSVSwitch& object) {
    // On a switch without an analog bus the new value is dropped without an error.
    if (object.hasAnalogBus(status) == 0 || status.failed()) return;
    iKSVAnalogBus* const bus = object.getAnalogBus(status);
    if (bus != nullptr) bus->setAutoConnectWhenScanning(value, status);
  });
}

// Appends to the list without emptying it first, so a caller who reuses a vector keeps the old
// names.
void tSwitchConfiguration::getAllTopologies(const _GUID& device, std::vector<tName>& topologies, tStatus2& status) {
  withSwitch(device, status, [&](iKSVSwitch& object) {
    iKSVSwitchCapabilities* const capabilities = object.getCapabilities(status);
    if (capabilities == nullptr) return;
    const u32 count = capabilities->getTopologyCount(status);
    // Stops at the first failure and keeps the names found so far. With three topologies and a
    // failure at index 1, the list gains the name of index 0 alone.
    for (u32 index = 0; index < count && status.ok(); ++index) {
      iKSVSwitchTopology* const topology = capabilities->getTopology(index, status);
      if (topology == nullptr) return;
      tName name;
      topology->getName(name, status);
      // The name counts only if the driver reported success, so a half-read one does not reach the
      // list.
      if (status.ok()) topologies.push_back(std::move(name));
    }
  });
}

namespace {

// Runs `use` on the topology of that index, when the switch gives it.
template <typename Use>
void onTopology(iKSVSwitch& object, u32 index, tStatus2& status, Use&& use) {
  // The index goes to the driver unchecked, so its range is the driver's to judge. If the
  // capabilities or the topology come back null, use is skipped and the status holds whatever the
  // driver put there.
  iKSVSwitchCapabilities* const capabilities = object.getCapabilities(status);
  iKSVSwitchTopology* const topology = capabilities != nullptr ? capabilities->getTopology(index, status) : nullptr;
  if (topology != nullptr) use(*topology);
}

}  // namespace

// The caller's vector reaches the driver's topology as it is, without being emptied here. The same
// holds for the other channel lists below.
void tSwitchConfiguration::getTopologySourceChannels(const _GUID& device, u32 topology, std::vector<tName>& channels,
                                                     tStatus2& status) {
  withSwitch(device, status, [&](iKSVSwitch& object) {
    onTopology(object, topology, status, [&](iKSVSwitchTopology& found) { found.getSourceChannels(channels, status); });
  });
}

void tSwitchConfiguration::getTopologyReservedForRoutingChannels(const _GUID& device, u32 topology,
                                                                 std::vector<tName>& channels, tStatus2& status) {
  withSwitch(device, status, [&](iKSVSwitch& object) {
    onTopology(object, topology, status,
               [&](iKSVSwitchTopology& found) { found.getReservedForRoutingChannels(channels, status); });
  });
}

void tSwitchConfiguration::getTopologyLoadChannels(const _GUID& device, u32 topology, std::vector<tName>& channels,
                                                   tStatus2& status) {
  withSwitch(device, status, [&](iKSVSwitch& object) {
    onTopology(object, topology, status, [&](iKSVSwitchTopology& found) { found.getLoadChannels(channels, status); });
  });
}

void tSwitchConfiguration::getTopologyAccessoryAdditionalReservedForRoutingChannels(const _GUID& device, u32 topology,
                                                                                    std::vector<tName>& channels,
                                                                                    tStatus2& status) {
  withSwitch(device, status, [&](iKSVSwitch& object) {
    onTopology(object, topology, status, [&](iKSVSwitchTopology& found) {
      found.getAccessoryAdditionalReservedForRoutingChannels(channels, status);
    });
  });
}

// Writes nothing to channel before the driver is asked, so it keeps the caller's value when no
// such topology is given.
void tSwitchConfiguration::getTopologyAccessoryDestinationChannel(const _GUID& device, u32 topology, tName& channel,
                                                                  tStatus2& status) {
  withSwitch(device, status, [&](iKSVSwitch& object) {
    onTopology(object, topology, status,
               [&](iKSVSwitchTopology& found) { found.getAccessoryDestinationChannel(channel, status); });
  });
}

// The driver object is gone once this returns and nothing on this side remembers the new list, so
// keeping it is the driver's part.
void tSwitchConfiguration::setTopologySourceChannels(const _GUID& device, u32 topology,
                                                     const std::vector<tName>& channels, tStatus2& status) {
  withSwitch(device, status, [&](iKSVSwitch& object) {
    onTopology(object, topology, status, [&](iKSVSwitchTopology& found) { found.setSourceChannels(channels, status); });
  });
}

void tSwitchConfiguration::setTopologyReservedForRoutingChannels(const _GUID& device, u32 topology,
                                                                 const std::vector<tName>& channels, tStatus2& status) {
  withSwitch(device, status, [&](iKSVSwitch& object) {
    onTopology(object, topology, status,
               [&](iKSVSwitchTopology& found) { found.setReservedForRoutingChannels(channels, status); });
  });
}

void tSwitchConfiguration::setTopologyLoadChannels(const _GUID& device, u32 topology,
                                                   const std::vector<tName>& channels, tStatus2& status) {
  withSwitch(device, status, [&](iKSVSwitch& object) {
    onTopology(object, topology, status, [&](iKSVSwitchTopology& found) { found.setLoadChannels(channels, status); });
  });
}

void tSwitchConfiguration::getTopologyWireMode(const _GUID& device, u32 topology, u32& mode, tStatus2& status) {
  // A topology that cannot be reached therefore reads as mode 0, not as a value left from an
  // earlier call.
  mode = 0;
  withSwitch(device, status, [&](iKSVSwitch& object) {
    onTopology(object, topology, status, [&](iKSVSwitchTopology& found) { mode = found.getWireMode(status); });
  });
}

void tSwitchConfiguration::getTopologyWireDimensions(const _GUID& device, u32 topology, u32& first, u32& second,
                                                     tStatus2& status) {
  first = 0;
  second = 0;
  withSwitch(device, status, [&](iKSVSwitch& object) {
    onTopology(object, topology, status, [&](iKSVSwitchTopology& found) {
      first = found.getWireDimension1(status);
      // Asked only after the first dimension succeeded; otherwise second stays 0.
      if (status.ok()) second = found.getWireDimension2(status);
    });
  });
}

void tSwitchConfiguration::getValidTopologiesForTerminalBlock(const _GUID& device, const _GUID& terminalBlockClass,
                                                              std::vector<tName>& topologies, tStatus2& status) {
  withSwitch(device, status, [&](iKSVSwitch& object) {
    // This question goes to the switch itself, not to one topology. The platform's GUID is
    // converted to the object library's own type, which the driver interface takes.
    object.getValidTopologiesForTerminalBlock(topologies, nQZQOB100::tGUID{terminalBlockClass}, status);
  });
}

// The property number is passed on as it is, so its meaning and its validity are the driver's to
// decide. The three property members below work the same way.
void tSwitchConfiguration::getU32SwitchCapabilityProperty(const _GUID& device, u32 property, u32& value,
                                                          tStatus2& status) {
  value = 0;
  withSwitch(device, status, [&](iKSVSwitch& object) {
    iKSVSwitchCapabilities* const capabilities = object.getCapabilities(status);
    if (capabilities != nullptr) value = capabilities->getU32Property(property, status);
  });
}

void tSwitchConfiguration::setU32SwitchCapabilityProperty(const _GUID& device, u32 property, u32 value,
                                                          tStatus2& status) {
  withSwitch(device, status, [&](iKSVSwitch& object) {
    iKSVSwitchCapabilities* const capabilities = object.getCapabilities(status);
    if (capabilities != nullptr) capabilities->setU32Property(property, value, status);
  });
}

void tSwitchConfiguration::getF64SwitchCapabilityProperty(const _GUID& device, u32 property, f64& value,
                                                          tStatus2& status) {
  value = 0.0;
  withSwitch(device, status, [&](iKSVSwitch& object) {
    iKSVSwitchCapabilities* const capabilities = object.getCapabilities(status);
    if (capabilities != nullptr) value = capabilities->getF64Property(property, status);
  });
}

void tSwitchConfiguration::setF64SwitchCapabilityProperty(const _GUID& device, u32 property, f64 value,
                                                          tStatus2& status) {
  withSwitch(device, status, [&](iKSVSwitch& object) {
    iKSVSwitchCapabilities* const capabilities = object.getCapabilities(status);
    if (capabilities != nullptr) capabilities->setF64Property(property, value, status);
  });
}

// Reads class data instead of a device, so no driver object is made and guarded is used directly.
void tSwitchConfiguration::getClassIDVtrFromSwitchDefinedBaseClass(const _GUID& baseClass, std::vector<_GUID>& classes,
                                                                   tStatus2& status) {
  guarded(status, [&] {
    const tStatDevCapHierarchyTable* const table = getStatDevCapHierarchyTableInstance(status);
    if (table != nullptr) table->getSubClassGUIDsFromBaseClass(baseClass, classes, status);
  });
}

void tSwitchConfiguration::getClassIDFromTerminalBlockName(const _GUID& baseClass, const tName& name, _GUID& classID,
                                                           tStatus2& status) {
  guarded(status, [&] {
    const tStatDevCapHierarchyTable* const table = getStatDevCapHierarchyTableInstance(status);
    if (table == nullptr) return;
    std::vector<_GUID> matches;
    u32 count = 0;
    table->getClassGUIDsForStringAttribute(baseClass, kProductNameClassAttribute, name, matches, count, status);
    // Several classes may carry the same product name, and the first one listed wins. With no
    // match classID keeps the caller's value and the status stays good, so a caller who must
    // notice this has to preset it.
    if (status.ok() && !matches.empty()) classID = matches.front();
  });
}

}  // namespace nQZORVEX100
