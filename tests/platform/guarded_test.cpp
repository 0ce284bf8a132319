/*
 * Runs a table of incoming codes and bodies through guardedCode and compares the resulting code,
 * the returned value and whether the body ran.
 */
#include <qzplatform/guarded.h>

#include <new>

#include "support/testing.h"

namespace nQZPlatform {
namespace {

TEST(GuardedCode, RunsOnlyWithoutAnIncomingErrorAndGivesTheFirstErrorBack) {
  enum class tBody { kSucceeds, kFails, kWarns, kThrows };
  const struct {
    i32 incoming;
    tBody body;
    i32 code;
    // An error from the body replaces an incoming warning, so 7 becomes -5, but a later warning
    // does not, so 7 stays 7. An incoming -1 skips the body.
    bool ran;
  } cases[] = {{0, tBody::kSucceeds, 0, true}, {0, tBody::kFails, -5, true},
               {0, tBody::kWarns, 3, true},    {0, tBody::kThrows, kErrorOutOfMemory, true},
               {7, tBody::kFails, -5, true},   {7, tBody::kWarns, 7, true},
               {-1, tBody::kFails, -1, false}, {-1, tBody::kThrows, -1, false}};
  for (const auto& c : cases) {
    i32 code = c.incoming;
    bool ran = false;
    const u32 result = guardedCode(code, [&](tStatus2& status) -> u32 {
      ran = true;
      if (c.body == tBody::kFails) status.setCode(-5);
      if (c.body == tBody::kWarns) status.setCode(3);
      if (c.body == tBody::kThrows) throw std::bad_alloc();
      return 42;
    });
    EXPECT_EQ(code, c.code) << c.incoming << " " << static_cast<int>(c.body);
    EXPECT_EQ(ran, c.ran) << c.incoming << " " << static_cast<int>(c.body);
    // A body that sets an error still gets its 42 returned; only a throw or a skipped body gives
    // 0.
    EXPECT_EQ(result, c.ran && c.body != tBody::kThrows ? 42U : 0U) << c.incoming << " " << static_cast<int>(c.body);
  }
}

}  // namespace
}  // namespace nQZPlatform
