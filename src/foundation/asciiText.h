// Text that is known to be ASCII, such as class names and numbers, and needs no code page.
#pragma once

#include <qzplatform/types.h>

#include <string>
#include <string_view>

namespace nQZORVEX100 {

// Keeps the low byte of each unit.
std::string lowBytes(std::u16string_view text);

// Makes a unit of each byte.
std::u16string widenBytes(std::string_view text);

std::u16string decimalText(u32 number);

}  // namespace nQZORVEX100
