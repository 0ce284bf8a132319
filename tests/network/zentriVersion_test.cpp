/*
 * Checks how version texts become packed codes, and that three ways of asking for the version of
 * this computer agree: the plain functions, the functions that take a host, and an object created
 * from the class registered by name. The last two tests expect 9.5.0f1 to be the installed
 * version.
 */
#include <qzorvex/zentriVersion.h>
#include <qzplatform/iNetworkVersion.h>

#include "network/zentriversion/readVersion.h"
#include "support/testing.h"

namespace nQZTest {
namespace {

// In 9.5.0f1, packed as 0x0950C001, 09 is the major version, 5 the minor, 0 the update, C stands
// for f and 001 is the number after it; b gives 8 instead. Without a letter the result is that of
// f0, and a p suffix changes nothing. Other forms give code 0 and an error.
TEST(ZentriVersion, ReadsTheRegistrysTextAsThePlatformPacksVersions) {
  const struct {
    const char* text;
    u32 code;
    i32 status;
  } cases[] = {
      {"9.5.0f1", 0x0950C001, 0}, {"9.5.0", 0x0950C000, 0}, {"9.5.0b2", 0x09508002, 0}, {"9.5.0f1p3", 0x0950C001, 0},
      {"9.5.0x1", 0, -223806},    {"1.2.3.4", 0, -223806},  {"9.5.0f1x", 0, -223806},
  };
  for (const auto& c : cases) {
    tStatus2 status;
    EXPECT_EQ(nQZORVEX100::readVersionString(c.text, status), c.code) << c.text;
    EXPECT_EQ(status.code(), c.status) << c.text;
  }
}

TEST(ZentriVersion, ThisComputersComesFromTheInstalledRegistry) {
  EXPECT_EQ(getZentriVersionCode(), 0x0950C001u);
  EXPECT_EQ(getZentriMajorVersion(), 9u);
  EXPECT_EQ(getZentriMinorVersion(), 5u);
  EXPECT_EQ(getZentriUpdateVersion(), 0u);
  EXPECT_EQ(std::u16string(getZentriVersionString()), u"9.5");
  tStatus2 status;
  EXPECT_EQ(nQZORVEX100::getZentriVersionCode(u"127.0.0.1", status), 0x0950C001u);
  EXPECT_EQ(nQZORVEX100::isZentriVersionCompatible(u"", status), 1u);
  EXPECT_EQ(status.code(), 0);
}

TEST(ZentriVersion, OtherHostsAreAnsweredByTheClassRegisteredForThem) {
  i32 status = 0;
  const nQZQOB100::tClass* registered = nQZQOB100::tClass::forName(nQZORVEX100::kNetworkVersionClassName, status);
  ASSERT_NE(registered, nullptr) << status;
  nQZQOB100::tObject* object = registered->newInstance(status);
  auto* version = nQZQOB100::cast<nQZLUMRPCServer100::iNetworkVersion>(object, status);
  ASSERT_NE(version, nullptr) << status;
  nQZPlatform::tKPVersion current;
  nQZPlatform::tKPVersion older;
  std::string name;
  version->getCurrentVersion(current, status);
  version->getVersion(older, status);
  version->getDriverName(name, status);
  EXPECT_EQ(current.packed(), 0x0950C001u);
  EXPECT_EQ(older.packed(), 0x0950C001u);
  EXPECT_EQ(name, "QZ-Zentri Device Driver");
  EXPECT_EQ(status, 0);
  // Goes back to the class that created it, as the object itself and not as the interface pointer
  // cast from it.
  registered->deleteInstance(object, status);
}

}  // namespace
}  // namespace nQZTest
