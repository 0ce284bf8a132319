// The list of the configured devices, from which every other list of devices is filtered, and the smaller attributes
// that a device takes from its class.
#include <qzorvex/tDeviceConfiguration.h>
#include <qzorvex/tStatDevCapHierarchyTable.h>
#include <qzorvex/tTrelConfiguration.h>

#include <algorithm>

#include "device/deviceAttributes.h"
#include "session/tTrelConfigurationImpl.h"
#include "store/storeHelpers.h"

namespace nQZORVEX100 {

namespace {

constexpr tErrorUnit kUnit{"tDeviceConfiguration"};

// 1 when the driver API supports the class.
u32 supportedInDriverAPI(const _GUID& classID, tStatus2& status) {
  const tStatDevCapHierarchyTable* const table = getStatDevCapHierarchyTableInstance(status);
  if (table == nullptr || !status.ok()) return 0;
  u32 value = 0;
  table->getClassU32Attribute(classID, kSupportedInDriverAPIClassAttribute, value, status);
  return status.ok() && value != 0 ? 1 : 0;
}

// What a list makes of the devices of one class.
enum class tClassVerdict {
  kLeftOut,
  kListed,
  // A VELD module counts as stand-alone when it digitizes inside its chassis, which each device tells for itself.
  kListedAsStandAloneWhenDigitizing,
  kListedAsModuleWhenNotDigitizing,
};

// The capability table's answers for the class, in the order in which a list asks them.
tClassVerdict verdictOnClass(const _GUID& classID, i32 flags, tStatus2& status) {
  tStatus2 asked = status;
  const u32 supported = supportedInDriverAPI(classID, asked);
  // A device of a class that no capability file declares cannot be shown, and is no fault of the list.
  if (asked.code() == kErrorUnknownClass) return tClassVerdict::kLeftOut;
  status.merge(asked);
  if (!status.ok() || isType(classID, kEmptySlotCLSID, status) != 0) return tClassVerdict::kLeftOut;
  if ((flags & tDeviceConfiguration::kDriverAPIOnly) != 0 && supported == 0) return tClassVerdict::kLeftOut;
  const bool standAlone = (flags & tDeviceConfiguration::kStandAloneOnly) != 0;
  const bool modules = (flags & tDeviceConfiguration::kModulesAndChassisOnly) != 0;
  if (!standAlone && !modules) return tClassVerdict::kListed;
  if (isType(classID, kVELDModuleCLSID, status) != 0) {
    return standAlone ? tClassVerdict::kListedAsStandAloneWhenDigitizing
                      : tClassVerdict::kListedAsModuleWhenNotDigitizing;
  }
  for (const _GUID& family : {kZEBModuleCLSID, kKVORModuleCLSID, kKVORChassisCLSID}) {
    if (isType(classID, family, status) != 0) return standAlone ? tClassVerdict::kLeftOut : tClassVerdict::kListed;
  }
  return modules ? tClassVerdict::kLeftOut : tClassVerdict::kListed;
}

bool listed(const IksvObjectEZPtr& device, tClassVerdict verdict, tStatus2& status) {
  switch (verdict) {
    case tClassVerdict::kListed:
      return true;
    case tClassVerdict::kListedAsStandAloneWhenDigitizing:
      return digitizesInsideChassis(device, status) != 0;
    case tClassVerdict::kListedAsModuleWhenNotDigitizing:
      return digitizesInsideChassis(device, status) == 0;
    case tClassVerdict::kLeftOut:
      break;
  }
  return false;
}

}  // namespace

void tDeviceConfiguration::getDevices(std::vector<_GUID>& devices, i32 flags, tStatus2& status) {
  devices.clear();
  kUnit.guarded(status, 1417, [&] {
    if ((flags & kPresentOnly) != 0 && (flags & kAbsentOnly) != 0) return;
    const IksvStorageEZPtr current = _session->currentStorage();
    nQZPlatform::tObjectList found;
    if ((flags & kPresentOnly) != 0) {
      runObjectQuery(current, kDeviceCLSID, {tCondition(kPresentAttribute, 1)}, found, status);
    } else if ((flags & kAbsentOnly) != 0) {
      runObjectQuery(current, kDeviceCLSID, {tCondition(kPresentAttribute, 0)}, found, status);
    } else {
      runObjectQuery(current, kDeviceCLSID, {}, found, status);
    }
    // Most devices share a few classes, and the table's answers for a class hold for the whole list: so each class
    // is judged once, which keeps the list's cost in proportion to its devices.
    std::vector<std::pair<_GUID, tClassVerdict>> verdicts;
    std::vector<_GUID> kept;
    kept.reserve(found.size());
    for (const IksvObjectEZPtr& device : found) {
      if (!status.ok()) return;
      const _GUID classID = device.classGUID(status);
      if (!status.ok()) return;
      auto verdict = std::ranges::find(verdicts, classID, &std::pair<_GUID, tClassVerdict>::first);
      if (verdict == verdicts.end()) {
        const tClassVerdict judged = verdictOnClass(classID, flags, status);
        if (!status.ok()) return;
        verdict = verdicts.emplace(verdicts.end(), classID, judged);
      }
      if (listed(device, verdict->second, status)) kept.push_back(device.guid(status));
    }
    if (status.ok()) devices = std::move(kept);
  });
}

void tDeviceConfiguration::getConfiguredDevices(std::vector<_GUID>& devices, tStatus2& status) {
  getDevices(devices, kPresentOnly | kDriverAPIOnly, status);
}

void tDeviceConfiguration::getDeviceSupportedInZentriAPI(const _GUID& device, u32& supported, tStatus2& status) {
  guarded(status, [&] {
    supported = 0;
    const _GUID classID = _session->currentStorage().open(device, status).classGUID(status);
    const u32 answer = supportedInDriverAPI(classID, status);
    if (status.ok()) supported = answer;
  });
}

u32 tDeviceConfiguration::getDeviceDriverClassName(const _GUID& device, std::string& name, tStatus2& status) {
  return guardedOr(0U, status, [&]() -> u32 {
    const IksvObjectEZPtr object = _session->currentStorage().open(device, status);
    const _GUID classID = object.classGUID(status);
    const tStatDevCapHierarchyTable* const table = getStatDevCapHierarchyTableInstance(status);
    if (table == nullptr) return 0;
    u32 compatibility = 0;
    table->getSDCIsCompatibilityFromClass(classID, compatibility, status);
    std::u16string wide;
    if (compatibility != 0) {
      getStringAttribute(object, kCompatibleDriverClassNameAttribute, wide, status);
    } else {
      tName fromClass;
      table->getClassStringAttribute(classID, kDriverClassNameClassAttribute, fromClass, status);
      wide = fromClass.exact();
    }
    if (!status.ok()) return 0;
    // Driver class names are ASCII.
    name.assign(wide.size(), '\0');
    std::ranges::transform(wide, name.begin(), [](char16_t unit) { return static_cast<char>(unit & 0xFF); });
    return name.empty() ? 0 : 1;
  });
}

nQZPlatform::tDeviceRef tDeviceConfiguration::getBEXDeviceFromDeviceGuid(const _GUID& device, tStatus2& status) {
  return guarded(status, [&] {
    _GUID platformID = kNullGUID;
    nQZGARN100::convertGUIDToKPGUID(device, platformID, status);
    nQZPlatform::tDeviceRef node;
    nQZGARN100::getBexDeviceFromGuid(platformID, nQZPlatform::tGuidSelector::kDevice, node, status);
    return node;
  });
}

u32 tDeviceConfiguration::getDeviceResources(const _GUID& device, tResourceID kind, std::vector<u32>& values,
                                             tStatus2& status) {
  return _session->getDeviceResources(device, kind, values, status);
}

void tDeviceConfiguration::getCalInfoProviderClassName(const _GUID& classID, std::u16string& name, tStatus2& status) {
  guarded(status, [&] {
    const tStatDevCapHierarchyTable* const table = getStatDevCapHierarchyTableInstance(status);
    if (table == nullptr) return;
    tName found;
    table->getClassStringAttribute(classID, kCalInfoProviderClassAttribute, found, status);
    name = status.ok() ? found.exact() : std::u16string();
  });
}

namespace {

// The class of the device and the table, or null for the table.
const tStatDevCapHierarchyTable* classOf(const tTrelConfigurationImpl& session, const _GUID& device, _GUID& classID,
                                         tStatus2& status) {
  classID = session.currentStorage().open(device, status).classGUID(status);
  const tStatDevCapHierarchyTable* const table = getStatDevCapHierarchyTableInstance(status);
  return status.ok() ? table : nullptr;
}

}  // namespace

i32 tDeviceConfiguration::getAttributeViewPagePosition(const _GUID& device, tStatus2& status) const {
  return guardedOr(0, status, [&] {
    _GUID classID = kNullGUID;
    i32 position = 0;
    if (const auto* table = classOf(*_session, device, classID, status)) {
      table->getClassI32Attribute(classID, kAttributeViewPagePositionClassAttribute, position, status);
    }
    return status.ok() ? position : 0;
  });
}

i32 tDeviceConfiguration::getDeviceMonitorSuppression(const _GUID& device, tStatus2& status) const {
  return guardedOr(0, status, [&] {
    _GUID classID = kNullGUID;
    u32 suppressed = 0;
    if (const auto* table = classOf(*_session, device, classID, status)) {
      table->getClassBoolAttribute(classID, kDeviceMonitorSuppressionClassAttribute, suppressed, status);
    }
    return status.ok() && suppressed != 0 ? 1 : 0;
  });
}

i32 tDeviceConfiguration::getDeviceConnectorAccessoryAIZeroCJCSupportState(const _GUID& device, u32 connector,
                                                                           tStatus2& status) const {
  return guardedOr(-1, status, [&] {
    _GUID classID = kNullGUID;
    const auto* table = classOf(*_session, device, classID, status);
    if (table == nullptr) return -1;
    tStatus2 lookup;
    std::vector<u32> supported;
    table->getClassBoolVtrAttribute(classID, kZeroCJCAccessoriesClassAttribute, supported, lookup);
    if (lookup.code() == kErrorClassAttributeMissing) return -1;
    status.merge(lookup);
    if (!status.ok() || connector >= supported.size()) return -1;
    return supported[connector] != 0 ? 1 : 0;
  });
}

}  // namespace nQZORVEX100
