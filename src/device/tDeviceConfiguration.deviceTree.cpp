// Devices in the device tree of the session's target: the nodes of simulated devices, and the removal of the nodes
// that the library made.
#include <qzorvex/tDeviceConfiguration.h>

#include "device/deviceAttributes.h"
#include "session/tTrelConfigurationImpl.h"
#include "store/storeHelpers.h"

namespace nQZORVEX100 {

namespace {

constexpr tErrorUnit kUnit{"tDeviceConfiguration"};

}  // namespace

void tDeviceConfiguration::removeDeviceTreeNode(const _GUID& device, u32 wait, tStatus2& status) {
  guarded(status, [&] {
    (void)wait;
    const std::optional<tName> target = _session->getTargetHostname(1);
    // An offline session without a computing device has no device tree to change.
    if (!target) return;
    if (isLocalHost(target->exact(), status) == 0) {
      // Seam: another host's nodes are removed by its listener, which is reached with the remote hosts.
      return kUnit.raise(status, kErrorUnsupported);
    }
    // Seam: a node is removed in step with the device loader, by the device-tree objects that make the nodes. Until
    // they are here, a node that exists is reported as work that could not be done.
    if (getBEXDeviceFromDeviceGuid(device, status) != nullptr) kUnit.raise(status, kErrorUnsupported);
  });
}

}  // namespace nQZORVEX100
