// Asks the detection driver which modules and terminal blocks sit in the slots of the chassis on an address. Any
// thread.
#pragma once

#include <string>

#include "foundation/operation.h"

namespace nQZORVEX100::nVELD {

// Fills `slotCount` module IDs and terminal-block IDs, 0 for none, as the driver sees the chassis through the device
// (its GUID text, or "" for none). The driver is loaded for this call and unloaded after it. The status is the
// caller's own, as an i32: a driver that cannot be loaded, or lacks its entry, gives kErrorLibraryLoad, and a failure
// of the driver arrives as the driver gave it. With an error in the status nothing is loaded.
void detectChassis(const std::u16string& host, const std::string& device, i32 communicationMode, u32 address,
                   u32 slotCount, u32* moduleIDs, u32* terminalBlockIDs, i32& status);

}  // namespace nQZORVEX100::nVELD
