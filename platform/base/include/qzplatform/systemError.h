// The error numbers of failing system calls, as the library's callers know them, and their messages. Any thread.
#pragma once

#include <qzplatform/types.h>

#include <optional>
#include <string_view>

namespace nQZPlatform {

inline constexpr u32 kSystemErrorFileNotFound = 2;
inline constexpr u32 kSystemErrorAccessDenied = 5;
inline constexpr u32 kSystemErrorNotEnoughMemory = 8;
inline constexpr u32 kSystemErrorInvalidParameter = 87;
inline constexpr u32 kSystemErrorInsufficientBuffer = 122;

// The message of an error number, in the catalogue's form: one sentence with its full stop, then CR LF. Nothing for a
// number that the catalogue lacks.
QZ_EXPORT std::optional<std::string_view> systemErrorMessage(u32 error) noexcept;

}  // namespace nQZPlatform
