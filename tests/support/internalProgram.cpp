// Part of every test program that holds the library's objects itself. Such a program must never load libqzorvexu.so as
// well: a driver names the library, so loading one would bring in a second copy, with state of its own beside the
// program's. Each test ends by checking that none came.
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace nQZTest {
namespace {

class tNoSecondLibrary final : public testing::Environment {
 public:
  void TearDown() override {
    void* library = dlopen("libqzorvexu.so", RTLD_NOW | RTLD_NOLOAD);
    if (library != nullptr) dlclose(library);
    EXPECT_EQ(library, nullptr) << "a driver brought libqzorvexu.so into a program that holds the library's objects";
  }
};

[[maybe_unused]] testing::Environment* const kNoSecondLibrary = testing::AddGlobalTestEnvironment(new tNoSecondLibrary);

}  // namespace
}  // namespace nQZTest
