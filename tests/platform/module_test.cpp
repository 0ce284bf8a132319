#include <qzplatform/home.h>
#include <qzplatform/module.h>

#include "support/testing.h"

namespace nQZPlatform {
namespace {

TEST(Module, FindsTheExportsOfALoadedFile) {
  tModule driver = tModule::load(moduleDirectory() / "qzPlatformTestDriver.so");
  ASSERT_TRUE(driver);
  auto* answer = driver.find<int()>("qzPlatformTestAnswer");
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(driver.findSymbol("noSuchExport"), nullptr);
  EXPECT_TRUE(driver.unload());
  EXPECT_FALSE(driver);
  EXPECT_EQ(driver.findSymbol("qzPlatformTestAnswer"), nullptr) << "an empty handle finds nothing";
  EXPECT_TRUE(driver.unload());
}

TEST(Module, GivesAnEmptyHandleForWhatCannotBeLoaded) {
  EXPECT_FALSE(tModule::load(moduleDirectory() / "missing.so"));
  EXPECT_FALSE(tModule::load(moduleDirectory() / "registry.toml")) << "not a shared object";
}

TEST(Module, LoadsByLocatorOnlyTheDriversOfItsOwnFolder) {
  tModule driver = libLoad("bexltp://localhost/qzPlatformTestDriver");
  ASSERT_TRUE(driver);
  EXPECT_NE(driver.findSymbol("qzPlatformTestAnswer"), nullptr);
  EXPECT_TRUE(driver.unload());

  const std::string_view refused[] = {"bexltp://localhost/",
                                      "bexltp://localhost/../lib/qzarin/qzPlatformTestDriver",
                                      "bexltp://otherhost/qzPlatformTestDriver",
                                      "qzPlatformTestDriver",
                                      "bexltp://localhost/qzPlatformTestDriver.so",
                                      "bexltp://localhost/missing"};
  for (const std::string_view locator : refused) EXPECT_FALSE(libLoad(locator)) << locator;
}

}  // namespace
}  // namespace nQZPlatform
