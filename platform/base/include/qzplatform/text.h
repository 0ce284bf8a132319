// Unicode text, code pages and collation. Any thread.
#pragma once

#include <qzplatform/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace nQZPlatform {

// Malformed input becomes U+FFFD.
QZ_EXPORT std::string toUtf8(std::u16string_view text);
QZ_EXPORT std::u16string toUtf16(std::string_view utf8);

// The text with its ASCII capitals made small and every other byte kept: how names that are matched without regard to
// ASCII case, such as those of settings and files, are compared.
QZ_EXPORT std::string lowercaseAscii(std::string_view text);

// Whether two texts are the same under Unicode's case folding.
QZ_EXPORT bool equalIgnoringCase(std::u16string_view a, std::u16string_view b) noexcept;

// -1, 0 or +1: the order of two texts in the collation of the root locale, where case does not count but accents do.
// Two texts that differ only in case compare equal.
QZ_EXPORT i32 collateIgnoringCase(std::u16string_view a, std::u16string_view b) noexcept;

// The code pages of narrow text. kAnsiCodePage stands for the machine's one, the setting AnsiCodePage of kPlatformKey
// (65001 when absent). The others that work are 1252, 932, 936, 949 and 20127 (US-ASCII).
inline constexpr u32 kAnsiCodePage = 0;
inline constexpr u32 kUtf8CodePage = 65001;

// The machine's code page, read once. A setting that names a code page that does not work is traced, and 65001 holds.
QZ_EXPORT u32 ansiCodePage();

QZ_EXPORT bool isSupportedCodePage(u32 codePage);

// Text in a code page to UTF-16 and back. Every unit and byte is converted, NULs included. What the target cannot
// hold is substituted and never reported: a byte sequence that the code page does not define becomes U+FFFD, and a
// character that it lacks becomes '?' (in UTF-8, a lone surrogate becomes U+FFFD). Nothing for a code page that does
// not work. Best-fit look-alikes are never chosen, so no character turns into a different one of ASCII.
QZ_EXPORT std::optional<std::u16string> decodeCodePage(std::string_view bytes, u32 codePage);
QZ_EXPORT std::optional<std::string> encodeCodePage(std::u16string_view text, u32 codePage);

}  // namespace nQZPlatform
