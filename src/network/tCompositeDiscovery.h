// The discovery that runs several ways side by side: the UDP discovery, and beside it a browse by mDNS when no host is
// named, or a query of the named host's system-query service.
#pragma once

#include <string>

#include "network/tAsyncOp.h"
#include "network/tDevicePIDMap.h"

namespace nQZORVEX100 {

std::unique_ptr<tCompositeDiscoveryAsyncOp> makeCompositeDiscovery(const std::string& hostname, f64 timeoutSeconds,
                                                                   const tDevicePIDMap& configured, tStatus2& status);

// Registers the operation and starts it; 0 when it could not be registered, and then it is deleted. A token whose
// worker did not start is given all the same, with the error: the caller destroys it.
tAsyncOpToken registerAndStart(tTrelConfigurationImpl& session, std::unique_ptr<iAsyncOp> operation, tStatus2& status);

}  // namespace nQZORVEX100
