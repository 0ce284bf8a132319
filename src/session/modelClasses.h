// The product models of a family of chassis, carriers or modules, as the capability class table lists them, and their
// display names. Any thread.
#pragma once

#include <vector>

#include "foundation/operation.h"

namespace nQZORVEX100 {

// Appends the classes below the base that have a product number, in the table's order: those kept in `cache`, or,
// while it is empty, those found now. Only a search that succeeded and found some is kept, so that a catalogue that
// could not be read is asked again rather than taken for one without models. The cache is read and filled under the
// process's configuration lock.
void appendModelClasses(const _GUID& base, std::vector<_GUID>& cache, std::vector<_GUID>& classes, tStatus2& status);

// Appends the display names of the classes below the base, in the table's order, read under the process's
// configuration lock. A name that cannot be read ends the list there, with the failure in the status.
void appendClassDisplayNames(const _GUID& base, std::vector<tName>& names, tStatus2& status);

// The first class below the base whose display name is `name`, without regard to case; none leaves `classID` alone.
void findClassByDisplayName(const _GUID& base, const tName& name, _GUID& classID, tStatus2& status);

}  // namespace nQZORVEX100
