// How the platform and its drivers tell the user about a problem that no status can carry. Any thread.
#pragma once

#include <qzplatform/types.h>

#include <string_view>

namespace nQZPlatform {

// Writes "<component>: <text>" to the trace, which is standard error, as one whole line.
QZ_EXPORT void traceLine(std::string_view component, std::string_view text) noexcept;

}  // namespace nQZPlatform
