// How this computer's driver version is read from the registry.
#pragma once

#include <qzorvex/common.h>

#include <string_view>

namespace nQZORVEX100 {

// The code of a version text that is none, and of a registry without the driver's key.
inline constexpr i32 kErrorMalformedVersion = -223806;
// What a computer without the driver's key is taken to have: 9.0.0f0.
inline constexpr u32 kDefaultZentriVersion = 0x0900C000;

// The version in a text such as "9.5.0f1": numbers separated by dots, then a phase letter (d, a, b or f) and a number
// for the field after it; a 'p' ends what is read. Fields that are left out are 0, the phase f. Anything else gives
// kErrorMalformedVersion. The fields are packed as they are, without masks.
u32 readVersionString(std::string_view text, tStatus2& status);

// The registry's version; kErrorMalformedVersion when the key is missing, 0 when the value is.
u32 readInstalledVersion(tStatus2& status);

}  // namespace nQZORVEX100
