// Conversion between narrow and wide text, and the rules for names that users give. Any thread.
#pragma once

#include <string>
#include <string_view>

#include "foundation/operation.h"

namespace nQZORVEX100 {

// Narrow text is in the machine's code page. Text behind a NUL is not converted, and a failure leaves the output alone.
// What a code page cannot hold is substituted, never reported. The conversions give kErrorNarrowToWide or
// kErrorWideToNarrow when the code page does not work, and kErrorOutOfMemory.
void narrowToWideString(std::string_view narrow, std::u16string& wide, tStatus2& status);
void wideToNarrowString(std::u16string_view wide, std::string& narrow, tStatus2& status);
void utf8ToWideString(std::string_view utf8, std::u16string& wide, tStatus2& status);

// The languages that choose a code page: 0 the machine's, 1 to 3 Western (1252), 4 Japanese (932), 5 Korean (949),
// 6 Simplified Chinese (936). Any other names no code page, and every conversion in it fails.
using tCodePageLanguage = u32;
inline constexpr u32 kNoCodePage = 65535;
u32 getCodePageForLanguage(tCodePageLanguage language);

void narrowToWideStringForLanguage(std::string_view narrow, std::u16string& wide, tCodePageLanguage language,
                                   tStatus2& status);
void wideToNarrowStringForLanguage(std::u16string_view wide, std::string& narrow, tCodePageLanguage language,
                                   tStatus2& status);

// The kinds of name.
inline constexpr u32 kChannelItemName = 0;
inline constexpr u32 kTaskItemName = 1;
inline constexpr u32 kIdentifierName = 4;
inline constexpr u32 kScaleName = 5;

// Reports the first rule that the name breaks.
void validateName(std::u16string_view name, u32 kind, tStatus2& status);

}  // namespace nQZORVEX100
