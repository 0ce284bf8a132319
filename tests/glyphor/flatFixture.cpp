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

std::string written(const char* buffer) {
  if (std::memchr(buffer, '\0', kLargeBuffer) == nullptr) return "(untouched)";
  return buffer;
}

}  // namespace nQZTest
