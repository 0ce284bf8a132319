// The package event log: how modules report the phases of their loading and unloading. It prints nothing; a process
// can read back what its modules reported. Any thread.
#pragma once

#include <qzplatform/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace nQZPlatform {

// The phases, in the order a module goes through them.
enum : u32 {
  kPhaseAttaching = 0,  // loaded, before the module's hook
  kPhaseDetached = 1,   // after the hook's last call
  kPhaseAttached = 2,   // loaded and started
  kPhaseDetaching = 3   // about to be unloaded
};

struct tPackageEvent {
  u32 phase;
  std::string module;       // the module's file
  std::string description;  // its name and version
  std::string hookName;
  const void* hook;
};

QZ_EXPORT void pkgModulePackageEventLog(u32 phase, std::string_view module, std::string_view description,
                                        std::string_view hookName, const void* hook) noexcept;

// What was reported so far, oldest first.
QZ_EXPORT std::vector<tPackageEvent> packageEvents();

}  // namespace nQZPlatform
