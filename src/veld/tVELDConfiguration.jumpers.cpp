// The settings that are made with jumpers on a module, as the configuration records them, and the values that the
// jumpers can take.
#include <qzorvex/tTrelConfiguration.h>

#include <array>
#include <initializer_list>
#include <string_view>

#include "veld/veldAttributes.h"

namespace nQZORVEX100 {

using namespace nVELD;

namespace {

using tModelNames = std::initializer_list<std::u16string_view>;

constexpr tModelNames kFilterModels = {u"VELD-M7A", u"VELD-M7B", u"VELD-M7C", u"VELD-M7D"};
constexpr tModelNames kGainModels = {u"VELD-M7E", u"VELD-M7B", u"VELD-M7C", u"VELD-M7D"};
constexpr tModelNames kExcitationModels = {u"VELD-M7D"};

// The gains of each model, tried in this order: a class that derives from several takes the first.
struct tGainRow {
  std::u16string_view model;
  std::initializer_list<f64> gains;
};
const std::array<tGainRow, 4> kGainRows = {{
    {u"VELD-M7D", {1, 2, 5, 10, 20, 50, 100, 200, 250, 500, 1000, 2000}},
    {u"VELD-M7C", {0.5, 1, 2.5, 5, 10, 25, 50, 100, 250, 500, 1000}},
    {u"VELD-M7B", {1, 2, 5, 10, 20, 50, 100, 200, 250, 500, 1000, 2000}},
    {u"VELD-M7E", {1, 10, 100, 200, 300, 500, 600, 700, 800}},
}};

// Whether the module is of one of the models by its product name; the class it derives from does not count.
bool isModuleProductInList(tTrelConfigurationImpl& session, const _GUID& module, tModelNames models, tStatus2& status) {
  tName product;
  session.owner().getProductName(module, product, status);
  if (!status.ok()) return false;
  for (const std::u16string_view model : models) {
    if (product == tName(std::u16string(model))) return true;
  }
  return false;
}

// The module when it is of one of the models, else kErrorWrongKind and none.
IksvObjectEZPtr openJumperedModule(tTrelConfigurationImpl& session, const _GUID& module, tModelNames models,
                                   tStatus2& status) {
  if (!status.ok()) return {};
  if (!isModuleProductInList(session, module, models, status)) {
    if (status.ok()) kUnit.raise(status, kErrorWrongKind);
    return {};
  }
  return openObject(session, module, status);
}

template <typename T>
void getSetting(tTrelConfigurationImpl& session, const _GUID& module, tModelNames models,
                tAttribute<std::vector<T>> attribute, std::vector<T>& values, tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr object = openJumperedModule(session, module, models, status);
    if (!status.ok()) return;
    std::vector<T> stored = object.get(attribute, status);
    values = status.ok() ? std::move(stored) : std::vector<T>();
  });
}

template <typename T>
void setSetting(tTrelConfigurationImpl& session, const _GUID& module, tModelNames models,
                tAttribute<std::vector<T>> attribute, const std::vector<T>& values, tStatus2& status) {
  guarded(status, [&] { openJumperedModule(session, module, models, status).set(attribute, values, status); });
}

// The module, or none for a placeholder; an object that cannot be opened raises kErrorNotFound in place of the
// store's failure.
IksvObjectEZPtr openModuleOrPlaceholder(const tTrelConfigurationImpl& session, const _GUID& module, tStatus2& status) {
  if (!status.ok()) return {};
  tStatus2 opening;
  IksvObjectEZPtr object = session.currentStorage().open(module, opening);
  if (!opening.ok() || !object) {
    kUnit.replace(status, kErrorNotFound);
    return {};
  }
  if (isOfClass(object.classGUID(status), kEmptySlotCLSID, status)) return {};
  return object;
}

}  // namespace

void tVELDConfiguration::getVELDJumperedModuleFilterSetting(const _GUID& module, std::vector<f64>& values,
                                                            tStatus2& status) {
  getSetting(*_session, module, kFilterModels, kFilterSettingAttribute, values, status);
}

void tVELDConfiguration::setVELDJumperedModuleFilterSetting(const _GUID& module, const std::vector<f64>& values,
                                                            tStatus2& status) {
  setSetting(*_session, module, kFilterModels, kFilterSettingAttribute, values, status);
}

void tVELDConfiguration::getVELDJumperedModuleGainSetting(const _GUID& module, std::vector<f64>& values,
                                                          tStatus2& status) {
  getSetting(*_session, module, kGainModels, kGainSettingAttribute, values, status);
}

void tVELDConfiguration::setVELDJumperedModuleGainSetting(const _GUID& module, const std::vector<f64>& values,
                                                          tStatus2& status) {
  setSetting(*_session, module, kGainModels, kGainSettingAttribute, values, status);
}

void tVELDConfiguration::getVELDJumperedModuleExcitationSetting(const _GUID& module, std::vector<f64>& values,
                                                                tStatus2& status) {
  getSetting(*_session, module, kExcitationModels, kExcitationSettingAttribute, values, status);
}

void tVELDConfiguration::setVELDJumperedModuleExcitationSetting(const _GUID& module, const std::vector<f64>& values,
                                                                tStatus2& status) {
  setSetting(*_session, module, kExcitationModels, kExcitationSettingAttribute, values, status);
}

void tVELDConfiguration::getVELDJumperedModuleExcitationTypeSetting(const _GUID& module, std::vector<i32>& types,
                                                                    tStatus2& status) {
  getSetting(*_session, module, kExcitationModels, kExcitationTypeSettingAttribute, types, status);
}

void tVELDConfiguration::setVELDJumperedModuleExcitationTypeSetting(const _GUID& module, const std::vector<i32>& types,
                                                                    tStatus2& status) {
  setSetting(*_session, module, kExcitationModels, kExcitationTypeSettingAttribute, types, status);
}

void tVELDConfiguration::getVELDJumperedModuleBypassFilter(const _GUID& module, u32& value, tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr object = openModuleOrPlaceholder(*_session, module, status);
    if (!status.ok()) return;
    value = object ? object.get(kBypassFilterAttribute, status) : 0U;
  });
}

void tVELDConfiguration::setVELDJumperedModuleBypassFilter(const _GUID& module, u32 value, tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr object = openModuleOrPlaceholder(*_session, module, status);
    if (object) object.set(kBypassFilterAttribute, value, status);
  });
}

void tVELDConfiguration::getVELDJumperedModuleExcitationSettingPossibilities(const _GUID& module, i32 excitationType,
                                                                             std::vector<f64>& values,
                                                                             tStatus2& status) {
  guarded(status, [&] {
    openJumperedModule(*_session, module, kExcitationModels, status);
    if (!status.ok()) return;
    switch (excitationType) {
      case 0:
        values.insert(values.end(), {3.33, 10.0});
        return;
      case 1:
        values.insert(values.end(), {0.15, 0.45});
        return;
      default:
        kUnit.raise(status, kErrorUnknownExcitationType);
    }
  });
}

void tVELDConfiguration::getVELDJumperedModuleGainSettingPossibilities(const _GUID& module, std::vector<f64>& values,
                                                                       tStatus2& status) {
  guarded(status, [&] {
    std::array<_GUID, kGainRows.size()> models{};
    for (size_t row = 0; row < kGainRows.size(); ++row) {
      getVELDModuleCLSID(tName(std::u16string(kGainRows[row].model)), models[row], status);
    }
    const _GUID classID = openObject(*_session, module, status).classGUID(status);
    for (size_t row = 0; row < kGainRows.size() && status.ok(); ++row) {
      if (isOfClass(classID, models[row], status)) {
        values.insert(values.end(), kGainRows[row].gains);
        return;
      }
    }
    if (status.ok()) kUnit.raise(status, kErrorWrongKind);
  });
}

}  // namespace nQZORVEX100
