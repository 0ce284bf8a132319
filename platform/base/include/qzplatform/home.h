// Where the platform's files are. Any thread.
#pragma once

#include <qzplatform/types.h>

#include <filesystem>

namespace nQZPlatform {

// The folder of all state: $QZ_HOME, else $XDG_STATE_HOME/qzarin, else ~/.local/state/qzarin. It is settled on first
// use, and created private to the user. Processes with the same home are one "machine".
QZ_EXPORT const std::filesystem::path& homeDirectory();

// lib/qzarin/ beside the platform library: the installed registry, the store's modules and the drivers.
QZ_EXPORT const std::filesystem::path& moduleDirectory();

// The folder that holds Caps/: the setting SharedDirectory.
QZ_EXPORT std::filesystem::path sharedDirectory();

}  // namespace nQZPlatform
