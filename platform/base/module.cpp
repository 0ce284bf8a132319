#include <dlfcn.h>
#include <qzplatform/module.h>

namespace nQZPlatform {

tModule tModule::load(const std::filesystem::path& file) noexcept {
  tModule module;
  // Each module keeps its own symbols: two drivers may use the same names inside.
  module._handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  return module;
}

void* tModule::findSymbol(const char* name) const noexcept {
  return _handle != nullptr ? dlsym(_handle, name) : nullptr;
}

bool tModule::unload() noexcept {
  if (_handle == nullptr) return true;
  if (dlclose(_handle) != 0) return false;
  _handle = nullptr;
  return true;
}

}  // namespace nQZPlatform
