// Shared objects loaded at run time. A tModule belongs to one thread at a time.
#pragma once

#include <qzplatform/types.h>

#include <filesystem>
#include <string_view>

namespace nQZPlatform {

// A handle to a loaded shared object. It stays loaded until unload() is called.
class QZ_EXPORT tModule {
 public:
  // Gives an empty handle when the file cannot be loaded.
  static tModule load(const std::filesystem::path& file) noexcept;

  explicit operator bool() const { return _handle != nullptr; }

  // The exported function of that name, or null.
  template <typename Function>
  Function* find(const char* name) const {
    return reinterpret_cast<Function*>(findSymbol(name));
  }
  void* findSymbol(const char* name) const noexcept;

  // Empties the handle, unless the system refuses.
  bool unload() noexcept;

 private:
  void* _handle = nullptr;
};

// Loads a driver by its locator: "bexltp://localhost/<name>" is the driver <name>.so in moduleDirectory(), where a name
// is letters, digits, '-' and '_'. Any other locator loads nothing, and gives an empty handle as a file that cannot be
// loaded does.
QZ_EXPORT tModule libLoad(std::string_view locator) noexcept;

}  // namespace nQZPlatform
