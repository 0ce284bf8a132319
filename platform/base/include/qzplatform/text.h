// Unicode text. Any thread.
#pragma once

#include <qzplatform/types.h>

#include <string>
#include <string_view>

namespace nQZPlatform {

// Malformed input becomes U+FFFD.
QZ_EXPORT std::string toUtf8(std::u16string_view text);
QZ_EXPORT std::u16string toUtf16(std::string_view utf8);

// Whether two texts are the same under Unicode's case folding.
QZ_EXPORT bool equalIgnoringCase(std::u16string_view a, std::u16string_view b) noexcept;

}  // namespace nQZPlatform
