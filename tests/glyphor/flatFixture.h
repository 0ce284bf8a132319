// Sessions of the flat interface, as a C program holds them, and small readers of what the exports write.
#pragma once

#include <qzorvex/gx.h>

#include <string>

#include "session/sessionFixture.h"

namespace nQZTest {

// Closed with gxFinalize at the end.
class tHandle {
 public:
  explicit tHandle(tConfigHandle handle) : _handle(handle) {}
  tHandle(const tHandle&) = delete;
  tHandle& operator=(const tHandle&) = delete;
  ~tHandle() {
    i32 status = 0;
    if (_handle != 0) gxFinalize(_handle, &status);
  }
  operator tConfigHandle() const { return _handle; }  // NOLINT(*-explicit-*): it stands for the handle

 private:
  tConfigHandle _handle;
};

// This computer's configuration. Fails the test when it cannot be opened.
tConfigHandle openFlat();

// A new object of the class through gxCreateObject, as GUID text.
std::string createObject(tConfigHandle session, const _GUID& classID);

// A text pair of an object, in the two calls of a caller: the getter must write exactly what the length export counted.
using tTextLength = void (*)(tConfigHandle, const char*, u32*, i32*);
using tTextGetter = void (*)(tConfigHandle, const char*, char*, i32*);
std::string textOf(tConfigHandle session, tTextLength length, tTextGetter getter, const std::string& object,
                   i32& status);

// What an export writes into a buffer that is far larger than it needs, up to the NUL; "(untouched)" when it wrote
// nothing.
std::string written(const char* buffer);
inline constexpr size_t kLargeBuffer = 4096;

}  // namespace nQZTest
