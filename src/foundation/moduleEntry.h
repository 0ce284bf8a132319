// What the library does as it is loaded and unloaded. All start-up work is done by static initialisers, which run
// before the entry, and nothing is finalised beyond the static destructors: the entry only reports the phases.
#pragma once

#include <qzplatform/types.h>

namespace nQZORVEX100 {

enum tEntryReason : u32 { kProcessDetach = 0, kProcessAttach = 1, kThreadAttach = 2, kThreadDetach = 3 };

// The hook that the event log names. It has nothing to do in any phase.
i32 kpMain(u32 phase) noexcept;

// The loader calls it for a process when the library is loaded and unloaded. The system has no such call for each
// thread, so those two reasons come only from a caller that has them.
bool moduleEntry(u32 reason) noexcept;

}  // namespace nQZORVEX100
