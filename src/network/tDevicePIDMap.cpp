#include "network/tDevicePIDMap.h"

#include <qzorvex/tDeviceConfiguration.h>
#include <qzorvex/tNetworkConfiguration.h>

#include <algorithm>

#include "network/networkSettings.h"
#include "session/tTrelConfigurationImpl.h"
#include "store/classes.h"
#include "store/storeHelpers.h"

namespace nQZORVEX100 {
namespace {

constexpr tErrorUnit kUnit{"tDevicePIDMap"};
constexpr i32 kPresentSupportedDevices = tDeviceConfiguration::kPresentOnly | tDeviceConfiguration::kDriverAPIOnly;

}  // namespace

void tDevicePIDMap::add(u32 product, u32 sleeve, u32 module, tStatus2& status) {
  kUnit.guarded(status, __LINE__, [&] { _devices[product].emplace_back(sleeve, module); });
}

void tDevicePIDMap::sortAll() {
  for (auto& [product, serials] : _devices) std::sort(serials.begin(), serials.end());
}

u32 tDevicePIDMap::contains(u32 product, u32 sleeve, u32 module) const {
  const auto found = _devices.find(product);
  if (found == _devices.end()) return 0;
  return std::binary_search(found->second.begin(), found->second.end(), std::pair{sleeve, module}) ? 1 : 0;
}

void buildConfiguredDevicePIDMap(tTrelConfigurationImpl& session, tDevicePIDMap& devices, tStatus2& status) {
  std::vector<_GUID> present;
  session.devices.getDevices(present, kPresentSupportedDevices, status);
  for (const _GUID& device : present) {
    tStatus2 own;
    u32 product = 0;
    session.devices.getProductNumber(device, product, own);
    if (!own.ok() || product == 0) continue;
    tStatus2 moduleStatus;
    const u32 module = session.network.getModuleSerial(device, moduleStatus);
    tStatus2 sleeveStatus;
    const u32 sleeve = session.network.getSleeveSerial(device, sleeveStatus);
    devices.add(product, sleeve, module, status);
  }
  devices.sortAll();
}

}  // namespace nQZORVEX100
