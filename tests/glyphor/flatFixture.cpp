#include "glyphor/flatFixture.h"

#include <cstring>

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

std::string written(const char* buffer) {
  if (std::memchr(buffer, '\0', kLargeBuffer) == nullptr) return "(untouched)";
  return buffer;
}

}  // namespace nQZTest
