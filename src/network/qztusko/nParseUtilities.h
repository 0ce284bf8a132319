// Names of ports of the form device/portN.
#pragma once

#include <string>

#include "foundation/operation.h"

namespace nQZORVEX100::nParseUtilities {

// Splits at the first '/' into the device's part and the port's part (both written also when a later check fails),
// and reads the number after "port", compared without regard to case. A number beyond u32 reads as 4294967295, and a
// leading '-' negates it modulo 2^32. kErrorBadPortName when the text is not of that form.
void parsePortResourceName(const std::u16string& text, std::u16string& left, std::u16string& right, u32& port,
                           tStatus2& status);

}  // namespace nQZORVEX100::nParseUtilities
