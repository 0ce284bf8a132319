// LYNT buses: cables between boards, each a store object that lists the devices cabled together. The bus database and
// the device tree keep their own records of the same cables; keeping those in step is the flat interface's work.
#include <qzorvex/tDeviceConfiguration.h>
#include <qzorvex/tStatDevCapHierarchyTable.h>
#include <qzorvex/tTrelConfiguration.h>

#include <algorithm>
#include <set>
#include <string>

#include "device/deviceAttributes.h"
#include "foundation/qznesk/stringUtilities.h"
#include "session/tTrelConfigurationImpl.h"
#include "store/storeHelpers.h"

namespace nQZORVEX100 {

namespace {

// Creates, names, fills and queries LYNT buses, each of which is an object in the session's
// current storage. Membership is stored on the bus alone, so finding the bus of a device means
// listing the buses and searching the members of each. Joining a bus depends on that search and on
// deviceSupportsLYNT, which asks the device class first and the device's capability second. An ID
// is unique among the buses without regard to case, and both a generated ID and one given by the
// caller are checked for this in setLYNTBusID.
constexpr tErrorUnit kUnit{"tDeviceConfiguration"};

constexpr std::u16string_view kGeneratedIDPrefix = u"LYNTCable";

// Inside the support computation: no value found yet. It is never given out.
constexpr i32 kSupportUnknown = -1;

// The IDs of every bus but `bus`, to be compared without regard to case.
void collectOtherBusIDs(tDeviceConfiguration& devices, const _GUID& bus, u32 line, std::set<tName>& ids,
                        tStatus2& status) {
  // `bus` itself is skipped so that a bus can be given its present ID again, or the same ID in
  // other case, without clashing with itself.
  std::vector<_GUID> buses;
  devices.getConfiguredLYNTBuses(buses, status);
  kUnit.guarded(status, line, [&] {
    for (const _GUID& other : buses) {
      if (other == bus) continue;
      tName id;
      devices.getLYNTBusID(other, id, status);
      if (!status.ok()) return;
      ids.insert(std::move(id));
    }
  });
}

// Copies each char to one UTF-16 unit without decoding, which is right for ASCII only. The callers
// pass GUID text and decimal digits.
std::u16string widened(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

void tDeviceConfiguration::createLYNTBus(_GUID& bus, tStatus2& status) {
  guarded(status, [&] {
    bus = kNullGUID;
    const IksvObjectEZPtr created = _session->currentStorage().create(kLYNTBusCLSID, status);
    created.copyGUIDTo(bus, status);
    created.set(kLYNTBusGUIDTextAttribute, widened(nQZPlatform::toString(nQZPlatform::generateGUID())), status);
    std::set<tName> taken;
    // The new bus has no ID yet; passing its GUID keeps it out of the names to avoid.
    collectOtherBusIDs(*this, bus, 1447, taken, status);
    tName id;
    kUnit.guarded(status, 1447, [&] {
      // Takes the lowest free number, so gaps are filled: with LYNTCable0 and LYNTCable2 taken,
      // the new bus becomes LYNTCable1. The loop ends because the set of taken names is finite.
      for (u32 number = 0; status.ok(); ++number) {
        id = tName(std::u16string(kGeneratedIDPrefix) + widened(std::to_string(number)));
        if (!taken.contains(id)) break;
      }
    });
    // The generated ID is stored through the public setter, which validates it and collects the
    // other IDs once more.
    setLYNTBusID(bus, id, status);
  });
}

void tDeviceConfiguration::getConfiguredLYNTBuses(std::vector<_GUID>& buses, tStatus2& status) {
  buses.clear();
  kUnit.guarded(status, 1507, [&] { runQuery(_session->currentStorage(), kLYNTBusCLSID, {}, buses, status); });
}

void tDeviceConfiguration::getLYNTBusID(const _GUID& bus, tName& id, tStatus2& status) {
  guarded(status, [&] {
    std::u16string text;
    getStringAttribute(_session->currentStorage().open(bus, status), kLYNTBusIDAttribute, text, status);
    // `id` is replaced only after a good read, so on failure the caller keeps its earlier value.
    if (status.ok()) id = tName(std::move(text));
  });
}

void tDeviceConfiguration::setLYNTBusID(const _GUID& bus, const tName& id, tStatus2& status) {
  guarded(status, [&] {
    // Validation and the search for duplicates both come before the write, so a refused ID leaves
    // the stored one as it was.
    validateName(id.exact(), kIdentifierName, status);
    std::set<tName> taken;
    collectOtherBusIDs(*this, bus, 1536, taken, status);
    if (!status.ok()) return;
    if (taken.contains(id)) return kUnit.raise(status, kErrorNameTaken, 1543);
    _session->currentStorage().open(bus, status).set(kLYNTBusIDAttribute, id.exact(), status);
  });
}

void tDeviceConfiguration::setLYNTBusLineReservationState(const _GUID& bus, u32 state, tStatus2& status) {
  guarded(status,
          [&] { _session->currentStorage().open(bus, status).set(kLYNTBusLineReservationAttribute, state, status); });
}

void tDeviceConfiguration::getLYNTBusLineReservationState(const _GUID& bus, u32& state, tStatus2& status) {
  guarded(status,
          [&] { _session->currentStorage().open(bus, status).read(kLYNTBusLineReservationAttribute, state, status); });
}

u32 tDeviceConfiguration::getLYNTBusSimulationState(const _GUID& bus, tStatus2& status) {
  return guardedOr(0U, status, [&]() -> u32 {
    const u32 state = _session->currentStorage().open(bus, status).get(kLYNTBusSimulationStateAttribute, status);
    // Any stored value but 0 is given out as 1: after setLYNTBusSimulationState with 5 this
    // returns 1. The line reservation state, by contrast, is handed over as stored.
    return status.ok() && state != 0 ? 1 : 0;
  });
}

void tDeviceConfiguration::setLYNTBusSimulationState(const _GUID& bus, u32 state, tStatus2& status) {
  guarded(status,
          [&] { _session->currentStorage().open(bus, status).set(kLYNTBusSimulationStateAttribute, state, status); });
}

// Returns 1 for support 1 or 2 and gives the exact value in `support`, which callers need to tell
// the two apart. A class value of 2 returns 1 with `support` 2; a class value of 0 returns 0 and
// the capability is not asked.
u32 tDeviceConfiguration::deviceSupportsLYNT(const _GUID& device, i32& support, tStatus2& status) {
  return guardedOr(0U, status, [&]() -> u32 {
    IksvObjectEZPtr object = _session->currentStorage().open(device, status);
    const _GUID classID = object.classGUID(status);
    const tStatDevCapHierarchyTable* const table = getStatDevCapHierarchyTableInstance(status);
    if (!status.ok() || table == nullptr) return 0;
    support = kSupportUnknown;
    // A class that says nothing leaves the answer to the device's capability, so its lookup failing is no error.
    tStatus2 lookup = status;
    i32 classValue = 0;
    table->getClassI32Attribute(classID, kLYNTSupportClassAttribute, classValue, lookup);
    if (lookup.ok()) support = classValue;
    // Reached with the unknown value when the class lookup failed or when the class itself holds
    // -1. From here `support` starts at 0, so a device without the capability gives 0 and not -1.
    if (support == kSupportUnknown) {
      support = 0;
      IksvObjectEZPtr capability;
      if (tTrelConfiguration::getCapabilityByCLSID(object, kLYNTCapabilityCLSID, capability, status) == 0) return 0;
      // A second private copy: a capability whose value cannot be read means no support, and the
      // caller's status stays as it was.
      tStatus2 read = status;
      const i32 capabilityValue = capability.get(kLYNTSupportAttribute, read);
      support = read.ok() ? capabilityValue : 0;
    }
    return status.ok() && (support == 1 || support == 2) ? 1 : 0;
  });
}

void tDeviceConfiguration::addDeviceToLYNTBus(const _GUID& bus, const _GUID& device, tStatus2& status) {
  guarded(status, [&] {
    // Also the bus named in the call: a device joins once.
    if (!busesHoldingDevice(device, status).empty()) return kUnit.raise(status, kErrorAlreadyOnBus, 1608);
    i32 support = 0;
    // Support 2 counts as LYNT, but such a device does not take part in a cable.
    if (deviceSupportsLYNT(device, support, status) == 0 || support != 1) {
      // Raised only when the question was answered with no. If the search for buses or the support
      // lookup failed, that earlier error is the one the caller gets.
      if (status.ok()) kUnit.raise(status, kErrorCannotJoinBus, 1618);
      return;
    }
    const IksvStorageEZPtr current = _session->currentStorage();
    current.open(bus, status).addToList(kLYNTBusMembersAttribute, current.open(device, status), status);
  });
}

void tDeviceConfiguration::removeDeviceFromLYNTBus(const _GUID& bus, const _GUID& device, tStatus2& status) {
  guarded(status, [&] {
    const IksvStorageEZPtr current = _session->currentStorage();
    const IksvObjectEZPtr busObject = current.open(bus, status);
    busObject.removeFromList(kLYNTBusMembersAttribute, current.open(device, status), status);
    // Whatever went wrong, for the caller the device is not on that bus.
    if (status.failed()) {
      // Clearing first drops the cause, so a bus or device that cannot be opened and a removal
      // that fails all reach the caller as kErrorNotFound.
      status.clear();
      kUnit.raise(status, kErrorNotFound, 1638);
    }
  });
}

void tDeviceConfiguration::getDevicesOnLYNTBus(const _GUID& bus, std::vector<_GUID>& devices, tStatus2& status) {
  devices.clear();
  kUnit.guarded(status, 1655, [&] {
    tObjectList members;
    getRelatedObjectsOfClass(_session->currentStorage().open(bus, status), kLYNTBusMembersAttribute, kDeviceCLSID,
                             members, status);
    for (const IksvObjectEZPtr& member : members) devices.push_back(member.guid(status));
    // A failure part way through would leave a shortened list that looks complete, so the list is
    // emptied instead.
    if (!status.ok()) devices.clear();
  });
}

void tDeviceConfiguration::getLYNTBusFromDevice(const _GUID& device, _GUID& bus, tStatus2& status) {
  guarded(status, [&] {
    // A device on no bus gives the null GUID and no error.
    bus = kNullGUID;
    // Were the device on several buses, the last would be its bus.
    const std::vector<_GUID> holding = busesHoldingDevice(device, status);
    if (status.ok() && !holding.empty()) bus = holding.back();
  });
}

// Costs one query for the buses and one member listing for each of them. The result is complete or
// empty: if one bus cannot be read, the buses already found are dropped, so callers must look at
// `status` before taking an empty list to mean no bus.
std::vector<_GUID> tDeviceConfiguration::busesHoldingDevice(const _GUID& device, tStatus2& status) {
  std::vector<_GUID> holding;
  std::vector<_GUID> buses;
  getConfiguredLYNTBuses(buses, status);
  kUnit.guarded(status, 1507, [&] {
    for (const _GUID& bus : buses) {
      std::vector<_GUID> members;
      getDevicesOnLYNTBus(bus, members, status);
      if (!status.ok()) return;
      if (std::ranges::find(members, device) != members.end()) holding.push_back(bus);
    }
  });
  if (!status.ok()) holding.clear();
  return holding;
}

}  // namespace nQZORVEX100
