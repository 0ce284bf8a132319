#include "network/tCompositeDiscovery.h"

#include "network/tBravlDiscoveryAsyncOp.h"
#include "network/tDiscoveryAsyncOp.h"
#include "network/tmDNSAsyncOp.h"

namespace nQZORVEX100 {

std::unique_ptr<tCompositeDiscoveryAsyncOp> makeCompositeDiscovery(const std::string& hostname, f64 timeoutSeconds,
                                                                   const tDevicePIDMap& configured, tStatus2& status) {
  auto composite = std::make_unique<tCompositeDiscoveryAsyncOp>();
  composite->addOp(std::make_unique<tDiscoveryAsyncOp>(hostname, timeoutSeconds, configured, status), status);
  if (!hostname.empty()) {
    composite->addOp(std::make_unique<tBravlDiscoveryAsyncOp>(hostname, timeoutSeconds, configured, status), status);
  } else {
    composite->addOp(std::make_unique<tmDNSAsyncOp>(timeoutSeconds, configured, status), status);
  }
  return composite;
}

}  // namespace nQZORVEX100
