// The names of a device's product, and of the programs that configure a device or an accessory.
#include <qzorvex/tDeviceConfiguration.h>
#include <qzorvex/tStatDevCapHierarchyTable.h>

#include "device/deviceAttributes.h"
#include "session/tTrelConfigurationImpl.h"
#include "store/storeHelpers.h"

namespace nQZORVEX100 {

namespace {

constexpr tErrorUnit kUnit{"tDeviceConfiguration"};

// The text of the object of that GUID, else of the class of that GUID. Whatever kept the object from opening is
// dropped, a warning included: only the class's failure is the caller's.
void readOfObjectOrClass(const tTrelConfigurationImpl& session, const _GUID& id, tTextAttribute attribute, tName& name,
                         tStatus2& status) {
  guarded(status, [&] {
    const IksvStorageEZPtr current = session.currentStorage();
    IksvObjectEZPtr object = current.open(id, status);
    if (!status.ok()) {
      status.clear();
      object = current.openClass(id, status);
    }
    std::u16string text;
    getStringAttribute(object, attribute, text, status);
    if (status.ok()) name = std::move(text);
  });
}

// Programs of a device: a class of a compatibility file leaves them to each device, which keeps them in
// `ofDevice`; the other classes list them in the catalogue, and those are appended to `names`.
void readGlyphNames(const tTrelConfigurationImpl& session, const _GUID& device,
                    tClassAttribute<std::vector<tName>> ofClass, tAttribute<tTextList> ofDevice,
                    std::vector<std::u16string>& names, tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr object = session.currentStorage().open(device, status);
    const _GUID classID = object.classGUID(status);
    const tStatDevCapHierarchyTable* const table = getStatDevCapHierarchyTableInstance(status);
    if (table == nullptr || !status.ok()) return;
    tStatus2 asked;
    u32 compatibility = 0;
    table->getSDCIsCompatibilityFromClass(classID, compatibility, asked);
    if (!asked.ok()) compatibility = 0;
    if (compatibility != 0) return getStringListAttribute(object, ofDevice, names, status);
    std::vector<tName> fromClass;
    table->getClassStringVtrAttribute(classID, ofClass, fromClass, status);
    if (!status.ok()) return;
    for (const tName& name : fromClass) names.push_back(name.exact());
  });
}

}  // namespace

void tDeviceConfiguration::getDeviceProductDisplayName(const _GUID& deviceOrClass, tName& name, tStatus2& status) {
  readOfObjectOrClass(*_session, deviceOrClass, kProductDisplayNameAttribute, name, status);
}

void tDeviceConfiguration::getDeviceProductNameForAPI(const _GUID& deviceOrClass, tName& name, tStatus2& status) {
  readOfObjectOrClass(*_session, deviceOrClass, kProductNameForAPIAttribute, name, status);
  if (name.empty()) getDeviceProductDisplayName(deviceOrClass, name, status);
}

void tDeviceConfiguration::getConfigurationGlyphNames(const _GUID& device, std::vector<std::u16string>& names,
                                                      tStatus2& status) {
  readGlyphNames(*_session, device, kConfigurationGlyphNamesClassAttribute, kConfigurationGlyphNamesAttribute, names,
                 status);
}

void tDeviceConfiguration::getTestPanelGlyphNames(const _GUID& device, std::vector<std::u16string>& names,
                                                  tStatus2& status) {
  readGlyphNames(*_session, device, kTestPanelGlyphNamesClassAttribute, kTestPanelGlyphNamesAttribute, names, status);
}

void tDeviceConfiguration::getDeviceViewGlyphNames(const _GUID& device, std::vector<std::u16string>& names,
                                                   tStatus2& status) {
  readGlyphNames(*_session, device, kDeviceViewGlyphNamesClassAttribute, kDeviceViewGlyphNamesAttribute, names, status);
}

void tDeviceConfiguration::getAccessoryConfigurationGlyphNames(const _GUID& configuration,
                                                               std::vector<std::u16string>& names, tStatus2& status) {
  kUnit.guarded(status, 2160, [&] {
    const IksvObjectEZPtr opened = _session->currentStorage().open(configuration, status);
    nQZPlatform::tObjectList settings;
    getRelatedObjectsOfClass(opened, kAccessorySettingsAttribute, kConnectionPointCLSID, settings, status);
    if (!status.ok()) return;
    // One name for each setting, so that the names line up with the settings even after a failed read.
    for (const IksvObjectEZPtr& setting : settings) {
      std::u16string name;
      if (status.ok()) getStringAttribute(setting, kConnectionPointGlyphNameAttribute, name, status);
      names.push_back(status.ok() ? std::move(name) : std::u16string());
    }
  });
}

}  // namespace nQZORVEX100
