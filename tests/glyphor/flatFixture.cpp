#include "glyphor/flatFixture.h"

#include <cstring>
#include <vector>

namespace nQZTest {

tConfigHandle openFlat() {
  i32 status = 0;
  const tConfigHandle handle = gxInitializeSession(&status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(handle, 0U);
  return handle;
}

std::string createObject(tConfigHandle session, const _GUID& classID) {
  char object[kGuidTextSize];
  i32 status = 0;
  gxCreateObject(session, &classID, object, &status);
  EXPECT_EQ(status, 0);
  return object;
}

std::string textOf(tConfigHandle session, tTextLength length, tTextGetter getter, const std::string& object,
                   i32& status) {
  u32 size = 0;
  length(session, object.c_str(), &size, &status);
  std::vector<char> text(size + 1, 'x');
  getter(session, object.c_str(), text.data(), &status);
  EXPECT_EQ(std::strlen(text.data()) + 1, size);
  return text.data();
}

std::string written(const char* buffer) {
  if (std::memchr(buffer, '\0', kLargeBuffer) == nullptr) return "(untouched)";
  return buffer;
}

}  // namespace nQZTest
