#include <dlfcn.h>
#include <qzplatform/home.h>
#include <qzplatform/immortal.h>
#include <qzplatform/module.h>

#include <algorithm>
#include <mutex>
#include <string>

namespace nQZPlatform {
namespace {

// The system runs a module's initialisers and finalisers under a lock of its own, which the thread sanitizer cannot
// see. So a module that one thread unloads while another loads one into the same memory would look like a race; this
// lock around both shows their order and changes nothing else. An initialiser may load a module itself.
std::recursive_mutex& loaderLock() {
  static const tImmortal<std::recursive_mutex> lock;
  return *lock;
}

}  // namespace

tModule tModule::load(const std::filesystem::path& file) noexcept {
  tModule module;
  // Each module keeps its own symbols: two drivers may use the same names inside.
  const std::scoped_lock held(loaderLock());
  module._handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  return module;
}

void* tModule::findSymbol(const char* name) const noexcept {
  return _handle != nullptr ? dlsym(_handle, name) : nullptr;
}

bool tModule::unload() noexcept {
  if (_handle == nullptr) return true;
  const std::scoped_lock held(loaderLock());
  if (dlclose(_handle) != 0) return false;
  _handle = nullptr;
  return true;
}

tModule libLoad(std::string_view locator) noexcept {
  constexpr std::string_view kLocalDrivers = "bexltp://localhost/";
  if (!locator.starts_with(kLocalDrivers)) return {};
  const std::string_view name = locator.substr(kLocalDrivers.size());
  // The name becomes part of a path, so nothing in it may lead out of the drivers' folder.
  const auto isNameUnit = [](char unit) {
    return (unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z') || (unit >= '0' && unit <= '9') ||
           unit == '-' || unit == '_';
  };
  if (name.empty() || !std::ranges::all_of(name, isNameUnit)) return {};
  try {
    return tModule::load(moduleDirectory() / (std::string(name) + ".so"));
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace nQZPlatform
