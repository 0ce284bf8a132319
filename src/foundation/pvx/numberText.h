// Unsigned numbers as text in any radix from 2 to 36, and back. Any thread.
#pragma once

#include <qzplatform/types.h>

#include "foundation/pvx/taskMemString.h"

namespace qz::pvx {

// Digits 0-9, then upper-case letters. A radix outside 2 to 36 throws UnableToConvert.
TaskMemWString IntegerToString(u32 value, u32 radix);

// Reads a number after leading spaces, tabs and line breaks, with an optional '-' (which sets `negative`) and then an
// optional '+', and in radix 16 an optional "0x" or "0X". The first character that is no digit of the radix ends it;
// no digit at all gives 0. Throws UnableToConvert for a radix outside 2 to 36 or a value beyond u32.
u32 StringToInteger(const TaskMemWString& text, u32 radix, bool& negative);

// The same, negated when the sign says so in radix 10. Other radixes ignore the sign and give the bits as they are,
// so "FFFFFFFF" in radix 16 is -1. In radix 10 a value beyond i32 throws UnableToConvert.
i32 StringToInteger(const TaskMemWString& text, u32 radix);

}  // namespace qz::pvx
