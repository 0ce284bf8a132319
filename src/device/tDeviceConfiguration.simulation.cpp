// Which classes can be simulated: the catalogue of the simulation dialog, grouped by product family, and the classes
// of a product display name.
#include <qzorvex/tDeviceConfiguration.h>
#include <qzorvex/tStatDevCapHierarchyTable.h>
#include <qzorvex/tTrelConfiguration.h>
#include <qzplatform/platformInfo.h>

#include <algorithm>
#include <array>
#include <set>
#include <string_view>

#include "device/deviceAttributes.h"
#include "session/tTrelConfigurationImpl.h"
#include "store/storeHelpers.h"

namespace nQZORVEX100 {

namespace {

constexpr tErrorUnit kUnit{"tDeviceConfiguration"};

struct tSimulationGroup {
  std::u16string_view title;
  i32 family;
  // Only devices of this computer's own device tree.
  bool localOnly;
};

// In the order of the dialog.
constexpr std::array<tSimulationGroup, 21> kSimulationGroups = {{
    {u"Switches", 9, false},
    {u"Quova DAQ", 10, false},
    {u"Network DAQ", 24, true},
    {u"Power Supplies", 21, false},
    {u"High Speed Digitizers", 12, false},
    {u"Signal Generators", 13, false},
    {u"High Speed Digital IO", 14, false},
    {u"RF Measurement Devices", 15, false},
    {u"Digital Multimeters", 16, false},
    {u"Dynamic Signal Analyzers", 8, false},
    {u"Tardo (Counter Timer)", 7, false},
    {u"Digital IO", 6, false},
    {u"Mirra", 5, false},
    {u"KVOR Chassis", 19, true},
    {u"USB DAQ", 11, false},
    {u"Basic DAQ", 4, false},
    {u"Quovex", 26, false},
    {u"Pelta DAQ", 3, false},
    {u"Ketra DAQ", 1, false},
    {u"Lumio DAQ", 2, false},
    {u"Zarvo DAQ", 25, false},
}};

// The bus classes of devices that a remote target cannot simulate.
constexpr std::array kLocalOnlyBusClasses = {guid("D8F64DB0-308C-3BA6-78EA-EEB3080182CF"),
                                             guid("3B276D59-97BC-3EF3-0DE0-C717C1894AC3")};

// Whether the store's class object of a class from a compatibility file says that it can be simulated; 0 when the
// store has no such class, which is no error.
i32 compatibleCanSimulate(const IksvStorageEZPtr& storage, const _GUID& classID, bool& known, tStatus2& status) {
  IksvObjectEZPtr classObject = storage.openClass(classID, status);
  known = true;
  if (status.code() == kKSVUnknownClass) {
    status.clear();
    known = false;
    return 0;
  }
  IksvObjectEZPtr capability;
  if (tTrelConfiguration::getCapabilityByCLSID(classObject, kSimulationCapabilityCLSID, capability, status) == 0) {
    return 0;
  }
  return capability.get(kCanSimulateAttribute, status);
}

bool isLocalTarget(const tTrelConfigurationImpl& session, tStatus2& status) {
  const std::optional<tName> target = session.getTargetHostname(tStorageMode::kCurrent);
  return target && isLocalHost(target->exact(), status) != 0;
}

// For a remote target: whether the class is simulated there. A product on a bus that only this computer has never is;
// a failure to tell its bus counts as none of those.
bool isSimulatedOnTargets(const tStatDevCapHierarchyTable& table, const _GUID& classID, tStatus2& status) {
  tStatus2 asked;
  _GUID busClass = kNullGUID;
  table.getClassGUIDAttribute(classID, kBusClassAttribute, busClass, asked);
  const bool localOnlyBus = asked.ok() && std::ranges::any_of(kLocalOnlyBusClasses, [&](const _GUID& bus) {
                              return table.isDerivedFrom(busClass, bus, asked) != 0;
                            });
  if (localOnlyBus) return false;
  u32 onTargets = 0;
  table.getClassBoolAttribute(classID, kSimulationOnPlatformClassAttribute + kPlatformStride * kRemoteTargetPlatform,
                              onTargets, status);
  return status.ok() && onTargets != 0;
}

// Whether the class is a product that the dialog offers for simulation on the target: one with a product number, not
// excluded, that can be simulated on the target's platform. A class from a compatibility file answers through its
// class object in the store, and one that the store does not know is left out. False once the status holds an error.
bool isOfferedForSimulation(const tStatDevCapHierarchyTable& table, const IksvStorageEZPtr& current,
                            const _GUID& classID, bool local, tStatus2& status) {
  u32 number = 0;
  u32 excluded = 0;
  u32 compatibility = 0;
  table.getClassU32Attribute(classID, kProductNumberClassAttribute, number, status);
  table.getClassBoolAttribute(classID, kExcludedFromSimulationClassAttribute, excluded, status);
  table.getSDCIsCompatibilityFromClass(classID, compatibility, status);
  if (!status.ok() || excluded != 0) return false;
  i32 canSimulate = 0;
  u32 supported = 1;
  if (compatibility == 0) {
    table.getClassI32Attribute(classID, kCanSimulateClassAttribute, canSimulate, status);
    const u32 platform = nQZTOLV100::tPlatformInfo::getPlatform();
    if (platform > kLastPlatform) return kUnit.raise(status, kErrorInconsistent, 1042), false;
    table.getClassBoolAttribute(classID, kSimulationOnPlatformClassAttribute + kPlatformStride * platform, supported,
                                status);
  } else {
    bool known = true;
    canSimulate = compatibleCanSimulate(current, classID, known, status);
    if (!known) return false;
  }
  if (!status.ok() || canSimulate != 1 || number == 0 || supported == 0) return false;
  return local || isSimulatedOnTargets(table, classID, status);
}

// The names found for each group, in the order of kSimulationGroups.
using tGroupNames = std::array<std::vector<std::u16string>, kSimulationGroups.size()>;

// Each group that has names: its title, the number of its names, and the names in order.
void appendGroups(tGroupNames& groups, std::vector<std::u16string>& list) {
  for (size_t g = 0; g < kSimulationGroups.size(); ++g) {
    std::vector<std::u16string>& names = groups[g];
    if (names.empty()) continue;
    std::ranges::sort(names);
    list.emplace_back(kSimulationGroups[g].title);
    const std::string count = std::to_string(names.size());
    list.emplace_back(count.begin(), count.end());
    list.insert(list.end(), names.begin(), names.end());
  }
}

}  // namespace

void tDeviceConfiguration::getDevicesSupportingSimulation(u32 unused, iProgressObserver* observer,
                                                          std::vector<std::u16string>& list, tStatus2& status) {
  (void)unused;
  list.clear();
  guarded(status, [&] {
    const tStatDevCapHierarchyTable* const table = getStatDevCapHierarchyTableInstance(status);
    if (table == nullptr) return;
    std::vector<_GUID> candidates;
    table->getSubClassGUIDsFromBaseClass(kDeviceCLSID, candidates, status);
    const bool local = isLocalTarget(*_session, status);
    const IksvStorageEZPtr current = _session->currentStorage();
    if (observer != nullptr) observer->beginProgress(0, static_cast<u32>(candidates.size()));
    tGroupNames groups;
    for (u32 index = 0; index < candidates.size() && status.ok(); ++index) {
      if (observer != nullptr) observer->reportProgress(index, 1);
      const _GUID& classID = candidates[index];
      if (!isOfferedForSimulation(*table, current, classID, local, status)) continue;
      i32 family = 0;
      tName name;
      table->getClassI32Attribute(classID, kFamilyClassAttribute, family, status);
      table->getClassStringAttribute(classID, kDisplayNameClassAttribute, name, status);
      if (!status.ok()) break;
      const auto group = std::ranges::find(kSimulationGroups, family, &tSimulationGroup::family);
      if (group == kSimulationGroups.end() || (group->localOnly && !local)) continue;
      groups[group - kSimulationGroups.begin()].push_back(name.exact());
    }
    if (status.ok()) appendGroups(groups, list);
  });
  if (!status.ok()) list.clear();
}

void tDeviceConfiguration::getDevicesSupportingSimulation(u32 unused, std::vector<std::u16string>& list,
                                                          tStatus2& status) {
  getDevicesSupportingSimulation(unused, nullptr, list, status);
}

void tDeviceConfiguration::getDevicesSupportingSimulation(std::vector<std::u16string>& list, tStatus2& status) {
  getDevicesSupportingSimulation(1, nullptr, list, status);
}

void tDeviceConfiguration::getDeviceClassGuidFromProductDisplayNameForSimulation(const tName& name, _GUID& classID,
                                                                                 u32 anySupported, tStatus2& status) {
  guarded(status, [&] {
    const tStatDevCapHierarchyTable* const table = getStatDevCapHierarchyTableInstance(status);
    if (table == nullptr) return kUnit.raise(status, kErrorNotFound, 799);
    std::vector<_GUID> named;
    u32 count = 0;
    table->getClassGUIDsForStringAttribute(kDeviceCLSID, kDisplayNameClassAttribute, name, named, count, status);
    const IksvStorageEZPtr current = _session->currentStorage();
    for (const _GUID& candidate : named) {
      if (!status.ok()) return;
      u32 compatibility = 0;
      table->getSDCIsCompatibilityFromClass(candidate, compatibility, status);
      bool qualifies = false;
      if (compatibility != 0) {
        bool known = true;
        qualifies = compatibleCanSimulate(current, candidate, known, status) != 0;
      } else {
        i32 canSimulate = 0;
        u32 excluded = 0;
        table->getClassI32Attribute(candidate, kCanSimulateClassAttribute, canSimulate, status);
        table->getClassBoolAttribute(candidate, kExcludedFromSimulationClassAttribute, excluded, status);
        qualifies = (canSimulate == 1 || anySupported != 0) && excluded == 0;
      }
      if (status.ok() && qualifies) {
        classID = candidate;
        return;
      }
    }
    kUnit.raise(status, kErrorNotFound, 799);
  });
}

void tDeviceConfiguration::getDeviceClassGuidFromProductDisplayNameForSimulation(const tName& name, _GUID& classID,
                                                                                 tStatus2& status) {
  getDeviceClassGuidFromProductDisplayNameForSimulation(name, classID, 0, status);
}

namespace {

// Data1, Data2 and Data3 as numbers, then the bytes of Data4.
struct tGuidOrder {
  bool operator()(const _GUID& a, const _GUID& b) const {
    if (a.Data1 != b.Data1) return a.Data1 < b.Data1;
    if (a.Data2 != b.Data2) return a.Data2 < b.Data2;
    if (a.Data3 != b.Data3) return a.Data3 < b.Data3;
    return std::ranges::lexicographical_compare(a.Data4, b.Data4);
  }
};

}  // namespace

void tDeviceConfiguration::getClassIDsFromJEVProductDisplayName(const tName& name, std::vector<_GUID>& classes,
                                                                tStatus2& status) {
  classes.clear();
  kUnit.guarded(status, 840, [&] {
    const tStatDevCapHierarchyTable* const table = getStatDevCapHierarchyTableInstance(status);
    if (table == nullptr) return;
    std::vector<_GUID> named;
    u32 count = 0;
    table->getClassGUIDsForStringAttribute(kDeviceCLSID, kDisplayNameClassAttribute, name, named, count, status);
    table->getClassGUIDsForStringAttribute(kDeviceCLSID, kSecondDisplayNameClassAttribute, name, named, count, status);
    const std::set<_GUID, tGuidOrder> ordered(named.begin(), named.end());
    if (status.ok()) classes.assign(ordered.begin(), ordered.end());
  });
}

}  // namespace nQZORVEX100
