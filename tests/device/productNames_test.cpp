#include "device/deviceFixture.h"

namespace nQZTest {
namespace {

constexpr nQZPlatform::tTextAttribute kProductDisplayName{0xB8C0001E};
constexpr nQZPlatform::tTextAttribute kProductNameForAPI{0xB8C0002A};
constexpr nQZPlatform::tListAttribute kAccessorySettings{0xEEC00020};
constexpr nQZPlatform::tListAttribute kSubObjects{0xEEC00033};
constexpr nQZPlatform::tTextAttribute kConnectionPointGlyphName{0xB8C0000A};

TEST(ProductNames, ComeFromTheDeviceElseFromItsClass) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const _GUID device = makeDevice(*session, kKetra16);
  tStatus2 status;
  storageOf(*session).open(device, status).set(kProductDisplayName, u"Ketra-16 (rig)", status);

  const struct {
    _GUID id;
    std::u16string display;
    std::string outcome;
  } cases[] = {{device, u"Ketra-16 (rig)", "0"},
               {kPelta8U, u"Pelta-8U", "0"},
               {guid("00000001-0000-0000-0000-000000000000"), u"", "-2147220735"}};
  for (const auto& c : cases) {
    tName name;
    EXPECT_EQ(outcomeOf(devices, &tDeviceConfiguration::getDeviceProductDisplayName, c.id, name), c.outcome);
    EXPECT_EQ(name.exact(), c.display);
  }

  // The driver API's name falls back on the display name when it is empty.
  tName name;
  devices.getDeviceProductNameForAPI(device, name, status);
  EXPECT_EQ(name.exact(), u"Ketra-16 (rig)");
  storageOf(*session).open(device, status).set(kProductNameForAPI, u"KT16", status);
  devices.getDeviceProductNameForAPI(device, name, status);
  EXPECT_EQ(name.exact(), u"KT16");
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST(ProductNames, AnAccessoryConfigurationHasOneProgramNameForEachConnectionPoint) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const IksvStorageEZPtr storage = storageOf(*session);
  tStatus2 status;
  const IksvObjectEZPtr accessory = storage.create(kTB68, status);
  const nQZPlatform::tObjectList points = accessory.get(kSubObjects, status);
  ASSERT_GE(points.size(), 2U);
  points[0].set(kConnectionPointGlyphName, u"CJC panel", status);
  const IksvObjectEZPtr configuration = storage.create(kAccessoryConfigurationCLSID, status);
  configuration.set(kAccessorySettings, points, status);

  std::vector<std::u16string> names{u"kept"};
  devices.getAccessoryConfigurationGlyphNames(configuration.guid(status), names, status);
  std::vector<std::u16string> expected{u"kept", u"CJC panel"};
  expected.resize(1 + points.size());
  EXPECT_EQ(names, expected);
  EXPECT_EQ(status.code(), 0) << originOf(status);

  // The sample classes list no configuration programs, and a regular class's list is added to what the caller has.
  names = {u"kept"};
  devices.getConfigurationGlyphNames(makeDevice(*session, kKetra16), names, status);
  EXPECT_EQ(names, std::vector<std::u16string>{u"kept"});
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

}  // namespace
}  // namespace nQZTest
