#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "support/process.h"

int main(int argc, char** argv) {
  if (std::getenv("QZ_SANDBOX") == nullptr) {
    std::fputs("Run the tests through ctest, or one of them through scripts/sandbox.\n", stderr);
    return EXIT_FAILURE;
  }
  if (argc > 2 && argv[1] == nQZTest::kProcessOption)
    return nQZTest::tProcessBody::run(argv[2], {argv + 3, argv + argc});

  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
