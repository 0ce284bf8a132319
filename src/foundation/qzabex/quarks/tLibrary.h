// A shared object loaded by path, and its entry points. A tLibrary belongs to one thread at a time.
//
// Each operation does nothing when the record already holds an error. Every failure is kErrorLibraryLoad, with the
// line that failed.
#pragma once

#include <qzplatform/module.h>

#include <string_view>

#include "foundation/qzabex/quarks/tStatus.h"

namespace nQZORVEX100::nQZABEX000 {

class tLibrary {
 public:
  tLibrary() = default;
  tLibrary(const tLibrary&) = delete;
  tLibrary& operator=(const tLibrary&) = delete;
  // Leaves the module loaded: what it handed out, such as functions and objects, may still be in use.
  virtual ~tLibrary() = default;

  bool isLoaded() const { return _loaded != 0; }

  void load(std::u16string_view path, tStatus& record);
  // Null when the name is not exported or nothing is loaded.
  void* getSymbol(const char* name, tStatus& record);
  // Stays loaded when the system refuses.
  void unload(tStatus& record);

 private:
  u8 _loaded = 0;
  nQZPlatform::tModule _module;
};

}  // namespace nQZORVEX100::nQZABEX000
