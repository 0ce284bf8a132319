// What the device area asks of compact chassis when it destroys a device. Any thread that may use the session.
#pragma once

#include "foundation/operation.h"

namespace nQZORVEX100::nKVOR {

// When the module sits in a slot of a compact chassis, puts a placeholder there in its place, as removing the module
// does, and leaves the module itself to the caller. A device in no compact chassis is nothing to do.
void emptySlotOfModule(tTrelConfigurationImpl& session, const _GUID& module, tStatus2& status);

}  // namespace nQZORVEX100::nKVOR
