// The settings: lib/qzarin/registry.toml with $QZ_HOME/registry.toml laid over it. A key is a table. The files are
// read once, on first use. Names are matched without regard to ASCII case. Any thread.
#pragma once

#include <qzplatform/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace nQZPlatform {

// The key of the platform's own settings.
inline constexpr std::string_view kPlatformKey = R"(Software\Qzarin\Platform)";

QZ_EXPORT bool registryHasKey(std::string_view key);

// Each gives nothing for a value that is absent or of another type. Text is UTF-8.
QZ_EXPORT std::optional<std::string> registryText(std::string_view key, std::string_view name);
QZ_EXPORT std::optional<i64> registryNumber(std::string_view key, std::string_view name);

// A relative path starts at the file that holds the value. A trailing separator is kept, and empty stays empty.
QZ_EXPORT std::optional<std::filesystem::path> registryPath(std::string_view key, std::string_view name);

}  // namespace nQZPlatform
