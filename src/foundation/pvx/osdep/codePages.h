// Narrow text in a code page and wide text, converted through the system. What a code page cannot hold is
// substituted. Any thread.
#pragma once

#include <qzplatform/types.h>

#include <string_view>

namespace qz::pvx {

// The code page of a locale name, compared exactly: "" the machine's (0), "US-ASCII" 20127, "cp932" 932. Any other
// throws InvalidLocale.
u32 _GetCodePageID(std::string_view locale);

// Each comes in two steps. The size query gives the number of units or bytes that the text converts to, 0 for empty
// text. The conversion writes at most the output's length and gives what it wrote, 0 for empty text. A failure of the
// system throws osdep::WinError, and a length beyond i32 OutOfRange.
i32 AnsiToWide(const char* begin, const char* end, std::string_view locale);
i32 AnsiToWide(const char* begin, const char* end, std::string_view locale, char16_t* outBegin, char16_t* outEnd);
i32 WideToAnsi(const char16_t* begin, const char16_t* end, std::string_view locale);
i32 WideToAnsi(const char16_t* begin, const char16_t* end, std::string_view locale, char* outBegin, char* outEnd);

}  // namespace qz::pvx
