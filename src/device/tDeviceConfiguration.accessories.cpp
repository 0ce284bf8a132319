// Accessories cabled to devices. Each connection is an accessory configuration that links the device, an instance of
// the accessory and its settings.
#include <qzorvex/tDeviceConfiguration.h>

#include "device/deviceAttributes.h"
#include "session/tTrelConfigurationImpl.h"
#include "store/storeHelpers.h"

namespace nQZORVEX100 {

namespace {

constexpr tErrorUnit kUnit{"tDeviceConfiguration"};

}  // namespace

void tDeviceConfiguration::getAllAccessoryConfigurations(std::vector<_GUID>& configurations, tStatus2& status) {
  configurations.clear();
  kUnit.guarded(status, 1775, [&] {
    runQuery(_session->currentStorage(), kAccessoryConfigurationCLSID, {}, configurations, status);
  });
}

void tDeviceConfiguration::getConnectedAccessoriesForDevice(const _GUID& device, std::vector<_GUID>& accessories,
                                                            std::vector<_GUID>& configurations, tStatus2& status) {
  accessories.clear();
  configurations.clear();
  std::vector<_GUID> all;
  getAllAccessoryConfigurations(all, status);
  kUnit.guarded(status, 1906, [&] {
    const IksvStorageEZPtr current = _session->currentStorage();
    for (const _GUID& id : all) {
      // A configuration that cannot be read links nothing that this device could lose.
      tStatus2 local = status;
      const IksvObjectEZPtr configuration = current.open(id, local);
      if (configuration.get(kAccessoryDeviceAttribute, local).guid(local) != device || !local.ok()) continue;
      const IksvObjectEZPtr accessory = configuration.get(kAccessoryAttribute, local);
      if (!accessory || !local.ok()) continue;
      const _GUID accessoryID = accessory.guid(status);
      if (!status.ok()) return;
      accessories.push_back(accessoryID);
      configurations.push_back(id);
    }
  });
}

}  // namespace nQZORVEX100
