// Default names for new objects, such as Dev1 for a device, Dev2 for the next one. Any thread.
#pragma once

#include <qzorvex/common.h>

#include <vector>

namespace nQZORVEX100 {

// The prefix, in its own letter case, followed by a number that no existing name takes. A name takes the number that
// it ends in when it begins with the prefix in any letter case and the rest is that number in plain decimal: no sign,
// blanks or leading zeros, at most 2147483647.
//
// The number is the start number when no name takes it or any below it. Otherwise it is the first gap in the run of
// taken numbers that begins at the smallest one, which may lie below the start number: with 1 and 2 taken and 5 as the
// start, the number is 3.
//
// Without memory: kErrorOutOfMemory, and the result is left alone.
QZ_EXPORT void getNextAvailableName(const std::vector<tName>& existingNames, tName prefix, u32 startNumber,
                                    tName& result, tStatus2& status);

}  // namespace nQZORVEX100
