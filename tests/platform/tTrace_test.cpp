/*
 * Checks that a trace line reaches standard error whole, however long it is and whatever another
 * thread writes before it ends.
 */
#include <qzplatform/tTrace.h>

#include <string>
#include <thread>
#include <vector>

#include "support/testing.h"

namespace nQZWELM100 {
namespace {

TEST(Trace, WritesOneWholeLinePerThread) {
  testing::internal::CaptureStderr();
  auto& trace = tTrace::getInstance(nullptr);
  trace.putPrefix("qzcomp", 0, 77, "unit", kTraceLevelWarning, 0).put("got ").putf("%d of %s", 3, "four");

  // Another thread's line in the meantime neither takes nor breaks this one.
  std::thread([] {
    for (int i = 0; i < 3; ++i) tTrace::getInstance().putPrefix("qzother", 0, i, "side", 104, 0).put("x").endl();
  }).join();
  // The text put before the thread started comes out only now, after that thread's three lines.
  // The join makes this order certain.
  trace.endl();
  const std::string output = testing::internal::GetCapturedStderr();

  EXPECT_EQ(output,
            "qzother: side:0: x\nqzother: side:1: x\nqzother: side:2: x\n"
            "qzcomp: unit:77: got 3 of four\n");
}

TEST(Trace, FormatsLongTextWhole) {
  // Long enough that a formatting buffer of 4096 bytes would cut it off.
  const std::string word(5000, 'w');
  testing::internal::CaptureStderr();
  tTrace::getInstance().putPrefix("c", 0, 1, "f", 104, 0).putf("[%s]", word.c_str()).endl();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "c: f:1: [" + word + "]\n");
}

}  // namespace
}  // namespace nQZWELM100
