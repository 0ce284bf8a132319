#include <qzplatform/deviceIdentifiers.h>

#include "storeCalls.h"

namespace nQZSKEL120 {
namespace {

using nQZPlatform::tTaskText;
using nQZWELM100::tStatus2;

// The store's base class of every device, and the identifier that a device goes by.
constexpr _GUID kDeviceCLSID = nQZPlatform::guid("FD0CEC60-8263-383F-D0AF-C3369715499C");
constexpr nQZPlatform::tTextAttribute kDeviceIdentifierAttribute{0xB8C00032};

void addUnsaved(const IksvStorageEZPtr& configuration, std::vector<tDeviceIdentifier>& identifiers, tStatus2& status) {
  nQZPlatform::tRef<IksvUnsavedValues> unsaved;
  status.setCode(nQZPlatform::codeOfStoreResult(configuration.queryInterface(unsaved)));
  u32 count = 0;
  nQZPlatform::tell(unsaved, status, [&](IksvUnsavedValues& values) {
    return values.getUnsavedStrings(kDeviceIdentifierAttribute.id, 0, nullptr, &count);
  });
  std::vector<char16_t*> texts(count, nullptr);
  std::vector<tTaskText> owned;
  owned.reserve(count);
  nQZPlatform::tell(unsaved, status, [&](IksvUnsavedValues& values) {
    return values.getUnsavedStrings(kDeviceIdentifierAttribute.id, count, texts.data(), &count);
  });
  // Each text is owned from here on, also when the store gave fewer than it first said.
  for (char16_t* text : texts) owned.emplace_back(text);
  if (!status.ok()) return;
  for (u32 i = 0; i < count && i < owned.size(); ++i) {
    if (owned[i] && owned[i].get()[0] != u'\0') identifiers.emplace_back(owned[i].get(), nQZPlatform::kNullGUID);
  }
}

}  // namespace

void tDeviceIdentifierManager::getAllDeviceIdentifiers(const IksvStorageEZPtr& configuration,
                                                       std::vector<tDeviceIdentifier>& identifiers, tStatus2& status) {
  identifiers.clear();
  nQZPlatform::guarded(status, [&] {
    for (const IksvObjectEZPtr& device : configuration.runObjectQuery(kDeviceCLSID, {}, status)) {
      std::u16string name = device.get(kDeviceIdentifierAttribute, status);
      if (!status.ok()) return;
      if (!name.empty()) identifiers.push_back({std::move(name), device.guid(status)});
    }
    addUnsaved(configuration, identifiers, status);
  });
}

}  // namespace nQZSKEL120
