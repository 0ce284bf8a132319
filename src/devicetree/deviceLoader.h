// The device loader of this process as the library meets it: through its two named events, which exist only once the
// loader runs.
#pragma once

#include <qzorvex/common.h>

namespace nQZORVEX100 {

// Reports kErrorNotInitialized, the platform's code for an event that cannot be opened, unless a device loader runs in
// this process. A simulated node put into the tree without one would stand for a device that never comes.
void requireDeviceLoader(tStatus2& status);

}  // namespace nQZORVEX100
