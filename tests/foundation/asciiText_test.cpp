#include "foundation/asciiText.h"

#include "support/testing.h"

namespace nQZORVEX100 {
namespace {

TEST(AsciiText, UsesNoCodePage) {
  EXPECT_EQ(lowBytes(u"a\u00E9\u0141"), "a\xE9\x41");
  EXPECT_EQ(widenBytes("a\xE9"), u"a\u00E9");
}

}  // namespace
}  // namespace nQZORVEX100
