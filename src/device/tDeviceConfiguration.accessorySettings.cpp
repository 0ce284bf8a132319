// The settings of an accessory configuration: its cold-junction compensation and its gains, kept on the copies of the
// accessory's connection points that the configuration holds.
#include <qzorvex/tDeviceConfiguration.h>
#include <qzorvex/tStatDevCapHierarchyTable.h>

#include "device/deviceAttributes.h"
#include "session/tTrelConfigurationImpl.h"
#include "store/storeHelpers.h"

namespace nQZORVEX100 {

namespace {

// Reads and writes the settings of an accessory configuration and answers two yes-or-no questions
// about accessories from the class table. Compensation and chosen gains go through findSetting,
// which opens the configuration and picks the connection point of the wanted class; the caller
// then reads or writes one attribute of that point. The possible gains take another path, from the
// configuration to its accessory and on to that accessory's sub-objects. Both paths start from the
// session's current storage, and no setting is kept in memory between calls.
constexpr tErrorUnit kUnit{"tDeviceConfiguration"};

// The first connection point of the list that is of the setting's class or one below it; none without an error.
IksvObjectEZPtr firstPointOfClass(const IksvObjectEZPtr& holder, tListAttribute list, const _GUID& settingClass,
                                  tStatus2& status) {
  tObjectList points;
  getRelatedObjectsOfClass(holder, list, kConnectionPointCLSID, points, status);
  for (const IksvObjectEZPtr& point : points) {
    const _GUID classID = point.classGUID(status);
    if (!status.ok()) return {};
    // List order decides: with two matching points the first is returned and the second is not
    // looked at.
    if (isType(classID, settingClass, status) != 0) return point;
  }
  return {};
}

}  // namespace

// An empty result comes together with a failed status, so callers chain the read or write without
// testing the object first. `line` is the number reported with kErrorNoSuchSetting, and each
// caller passes its own so that the error tells which one asked.
IksvObjectEZPtr tDeviceConfiguration::findSetting(const _GUID& configuration, const _GUID& settingClass, u32 line,
                                                  tStatus2& status) {
  return guardedOr(IksvObjectEZPtr(), status, [&] {
    const IksvObjectEZPtr opened = _session->currentStorage().open(configuration, status);
    IksvObjectEZPtr setting = firstPointOfClass(opened, kAccessorySettingsAttribute, settingClass, status);
    // Raised only when the search itself went well and found nothing; a configuration that could
    // not be opened keeps its own error.
    if (!setting && status.ok()) kUnit.raise(status, kErrorNoSuchSetting, line);
    return setting;
  });
}

u32 tDeviceConfiguration::getSupportsAccessoryAutoDetect(const _GUID& object, tStatus2& status) {
  return guardedOr(0U, status, [&] {
    const _GUID classID = _session->currentStorage().open(object, status).classGUID(status);
    const tStatDevCapHierarchyTable* const table = getStatDevCapHierarchyTableInstance(status);
    u32 supported = 0;
    if (table != nullptr) table->getClassBoolAttribute(classID, kAccessoryAutoDetectClassAttribute, supported, status);
    // Without a table, or when the lookup fails, the answer is 0: auto-detection has to be stated
    // by the class to count.
    return status.ok() ? supported : 0;
  });
}

u32 tDeviceConfiguration::getAccessoryClassSupportsSimulation(const _GUID& accessoryClass, tStatus2& status) {
  return guardedOr(1U, status, [&] {
    const tStatDevCapHierarchyTable* const table = getStatDevCapHierarchyTableInstance(status);
    // The default is the opposite of the auto-detect question: a class counts as able to simulate
    // until the table says otherwise, so 1 is also the answer on failure.
    u32 simulates = 1;
    if (table != nullptr)
      table->getClassBoolAttribute(accessoryClass, kAccessorySimulatesClassAttribute, simulates, status);
    return status.ok() ? simulates : 1;
  });
}

void tDeviceConfiguration::getAccessoryCJCSetting(const _GUID& configuration, u32& setting, tStatus2& status) {
  guarded(status, [&] {
    findSetting(configuration, kCJCSettingCLSID, 2298, status).read(kCJCSettingAttribute, setting, status);
  });
}

void tDeviceConfiguration::setAccessoryCJCSetting(const _GUID& configuration, u32 setting, tStatus2& status) {
  guarded(status, [&] {
    findSetting(configuration, kCJCSettingCLSID, 2322, status).set(kCJCSettingAttribute, setting, status);
  });
}

void tDeviceConfiguration::getAccessoryGainSettingPossibilities(const _GUID& configuration, std::vector<f64>& gains,
                                                                tStatus2& status) {
  guarded(status, [&] {
    // The possible gains belong to the accessory itself; the configuration's copies hold only what was chosen.
    const IksvObjectEZPtr accessory =
        _session->currentStorage().open(configuration, status).get(kAccessoryAttribute, status);
    // Status is tested before emptiness, here and for the setting below, so that a failed read is
    // not reported as a missing setting.
    if (!status.ok()) return;
    if (!accessory) return kUnit.raise(status, kErrorNoSuchSetting, 2348);
    const IksvObjectEZPtr setting = firstPointOfClass(accessory, kSubObjectsAttribute, kGainSettingCLSID, status);
    if (!status.ok()) return;
    if (!setting) return kUnit.raise(status, kErrorNoSuchSetting, 2348);
    getDoubleListAttribute(setting, kGainPossibilitiesAttribute, gains, status);
  });
}

void tDeviceConfiguration::setAccessoryGainSettings(const _GUID& configuration, const std::vector<f64>& gains,
                                                    tStatus2& status) {
  guarded(status, [&] {
    // The chosen gains live in kGainSettingsAttribute of the configuration's own point, apart from
    // the kGainPossibilitiesAttribute list read from the accessory.
    setDoubleListAttribute(findSetting(configuration, kGainSettingCLSID, 2373, status), kGainSettingsAttribute, gains,
                           status);
  });
}

void tDeviceConfiguration::getAccessoryGainSettings(const _GUID& configuration, std::vector<f64>& gains,
                                                    tStatus2& status) {
  guarded(status, [&] {
    getDoubleListAttribute(findSetting(configuration, kGainSettingCLSID, 2398, status), kGainSettingsAttribute, gains,
                           status);
  });
}

}  // namespace nQZORVEX100
