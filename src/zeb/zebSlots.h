// What the device area asks of connector blocks when it destroys a device. Any thread that may use the session.
#pragma once

#include "foundation/operation.h"

namespace nQZORVEX100::nZEB {

// When a connector block holds the module in a slot, puts a placeholder there in its place, as removing the module
// does, and leaves the module itself to the caller. A module in no connector block is nothing to do.
void emptySlotOfModule(tTrelConfigurationImpl& session, const _GUID& module, tStatus2& status);

}  // namespace nQZORVEX100::nZEB
