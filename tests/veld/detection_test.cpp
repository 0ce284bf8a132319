// Chassis built from what detection finds, as the racks file of the home folder describes it.
#include <cstdlib>

#include "veld/veldFixture.h"

namespace nQZTest {
namespace {

// The racks file: each rack's address and the module IDs of its slots, with a VELD-TB1 on the module of slot 0.
void writeRacks(std::initializer_list<std::pair<u32, std::string>> racks) {
  std::string text;
  for (const auto& [address, modules] : racks) {
    text += "[[rack]]\naddress = " + std::to_string(address) + "\nmodules = " + modules + "\nterminal_blocks = [1]\n";
  }
  writeFile(std::filesystem::path(std::getenv("QZ_HOME")) / "racks.toml", text);
}

class AutoCreation : public VELD {
 protected:
  // The model of the chassis that auto-creation makes for the device, or "" when it makes none.
  std::u16string modelMadeFor(const _GUID& device, _GUID& chassis) {
    chassis = kNowhere;
    veld().autoCreateVELDChassis(device, chassis, status);
    if (chassis == kNullGUID) return u"";
    tName model;
    veld().getVELDChassisTypeName(chassis, model, status);
    return model;
  }

  const _GUID inside = makeDevice(*session, kVELDD16, u"Dev1");
};

TEST_F(AutoCreation, PicksTheModelByWhereTheDeviceSeesItself) {
  const struct {
    std::string modules;
    std::u16string model;
  } cases[] = {
      {"[1, 0, 16, 4]", u"VELD-C5B"},
      {"[0, 16, 2, 0, 0, 0, 0, 0, 0, 16]", u"VELD-C5A"},
      {"[0, 16, 0, 0, 0, 16]", u""},
      {"[16, 16, 16]", u""},
      {"[1, 0, 0, 0, 0, 3]", u"VELD-C5B"},
      {"[1, 2, 0, 3, 0, 0, 0, 0, 1, 2, 0, 3]", u"VELD-C5A"},
      {"[1, 2, 0, 3, 0, 0, 0, 0, 1, 2, 0, 4]", u"VELD-C5B"},
  };
  for (const auto& c : cases) {
    writeRacks({{5, c.modules}});
    _GUID chassis = kNullGUID;
    EXPECT_EQ(modelMadeFor(inside, chassis), c.model) << c.modules;
    EXPECT_EQ(status.code(), 0) << originOf(status) << " for " << c.modules;
    if (chassis != kNullGUID) veld().removeChassis(chassis, status);
  }
}

TEST_F(AutoCreation, FillsTheChassisOnTheFirstAddressThatAnswers) {
  writeRacks({{7, "[1]"}, {3, "[1, 99, 16, 4]"}});
  _GUID chassis = kNullGUID;
  ASSERT_EQ(modelMadeFor(inside, chassis), u"VELD-C5B");
  u32 address = 0;
  tName id;
  _GUID communicator = kNullGUID;
  veld().getChassisParameters(chassis, address, id, communicator, status);
  EXPECT_EQ(address, 3U);
  EXPECT_EQ(std::u16string(id), u"VD1");
  EXPECT_EQ(communicator, inside);
  EXPECT_EQ(veld().getVELDCommMode(chassis, status), 2);

  const std::vector<_GUID> slots = listOf(chassis, kSlots);
  EXPECT_EQ(slots[2], inside);
  EXPECT_EQ(classOf(slots[0]), kVELDM7A);
  EXPECT_EQ(classOf(slots[1]), kEmptySlotCLSID) << "an ID that no model has leaves its slot empty";
  EXPECT_EQ(classOf(slots[3]), kVELDM7D);
  for (const u32 slot : {0U, 3U}) {
    _GUID digitizer = kNullGUID;
    veld().getModuleDigitizer(chassis, slot, digitizer, status);
    EXPECT_EQ(digitizer, inside);
  }
  std::vector<_GUID> accessories;
  std::vector<_GUID> links;
  devices().getConnectedAccessoriesForDevice(slots[0], accessories, links, status);
  ASSERT_EQ(accessories.size(), 1U);
  EXPECT_EQ(classOf(accessories[0]), kVELDTB1);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  expectSlotsIntact(chassis);

  // The device drives a saved chassis now, and nothing more is made for it.
  EXPECT_EQ(modelMadeFor(inside, chassis), u"");
}

TEST_F(AutoCreation, MakesNothingForADeviceOutsideAChassisOrAPhantom) {
  writeRacks({{0, "[16]"}});
  const _GUID ketra = makeDevice(*session, kKetra16, u"Dev2");
  _GUID chassis = kNullGUID;
  EXPECT_EQ(modelMadeFor(ketra, chassis), u"");
  devices().setPhantomDeviceState(inside, 1, status);
  EXPECT_EQ(modelMadeFor(inside, chassis), u"");
  EXPECT_EQ(status.code(), 0) << originOf(status);
  devices().setPhantomDeviceState(inside, 0, status);
  writeRacks({});
  EXPECT_EQ(modelMadeFor(inside, chassis), u"") << "no address answers";
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST_F(AutoCreation, ARacksFileThatDoesNotParseIsAnError) {
  writeFile(std::filesystem::path(std::getenv("QZ_HOME")) / "racks.toml", "[[rack]]\naddress = \n");
  _GUID chassis = kNowhere;
  testing::internal::CaptureStderr();
  veld().autoCreateVELDChassis(inside, chassis, status);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("racks.toml:2: "));
  EXPECT_EQ(status.code(), -50209);
  EXPECT_EQ(chassis, kNullGUID);
}

}  // namespace
}  // namespace nQZTest
