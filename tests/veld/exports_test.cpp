// The flat exports of VELD chassis, as a caller of the flat interface sees them.
#include <cstring>

#include "glyphor/flatFixture.h"
#include "veld/veldFixture.h"

namespace nQZTest {
namespace {

class FlatVELD : public testing::Test {
 protected:
  std::string makeChassis() {
    char classGuid[kGuidTextSize];
    char chassis[kGuidTextSize];
    gxGetVELDChassisCLSID(session, "VELD-C5A", classGuid, &status);
    gxCreateChassis(session, classGuid, chassis, &status);
    EXPECT_EQ(status, 0);
    return chassis;
  }

  const tHandle session{openFlat()};
  i32 status = 0;
};

TEST_F(FlatVELD, ListsSavedChassisWith39BytesForEach) {
  u32 length = 0;
  char list[kLargeBuffer] = {};
  gxGetSavedVELDChassisStringLength(session, &length, &status);
  gxGetSavedVELDChassis(session, list, &status);
  EXPECT_EQ(length, 1U);
  EXPECT_EQ(written(list), "");
  const std::string first = makeChassis();
  const std::string second = makeChassis();
  gxGetSavedVELDChassisStringLength(session, &length, &status);
  gxGetSavedVELDChassis(session, list, &status);
  EXPECT_EQ(length, 79U);
  EXPECT_EQ(written(list), first + "|" + second);
  EXPECT_EQ(status, 0);
}

TEST_F(FlatVELD, WritesTheEmptyTextForNoDeviceAndAPlaceholderForAnEmptySlot) {
  const std::string chassis = makeChassis();
  char digitizer[kLargeBuffer] = "(untouched)";
  char object[kLargeBuffer] = {};
  char communicator[kLargeBuffer] = "(untouched)";
  char id[kLargeBuffer] = {};
  u32 address = 9;
  u32 slot = 0;
  gxGetModuleDigitizer(session, chassis.c_str(), 0, digitizer, &status);
  gxGetModuleGUID(session, chassis.c_str(), 0, object, &status);
  gxGetChassisParameters(session, chassis.c_str(), &address, id, communicator, &status);
  EXPECT_EQ(written(digitizer), "");
  EXPECT_EQ(written(object).size(), 36U);
  EXPECT_EQ(written(communicator), "");
  EXPECT_EQ(written(id), "VD1");
  EXPECT_EQ(address, 0U);
  EXPECT_EQ(status, 0);

  char moduleClass[kGuidTextSize];
  char module[kGuidTextSize];
  gxGetModuleCLSIDFromModuleID(session, 2, moduleClass, &status);
  gxAddModule(session, chassis.c_str(), 0, moduleClass, module, &status);
  gxGetModuleSlot(session, chassis.c_str(), module, &slot, &status);
  EXPECT_EQ(slot, 1U);
  EXPECT_EQ(status, 0);
}

TEST_F(FlatVELD, AnErrorInTheStatusCreatesNothingAndAnUnknownHandleWritesNothing) {
  char classGuid[kGuidTextSize];
  gxGetVELDChassisCLSID(session, "VELD-C5A", classGuid, &status);
  char chassis[kLargeBuffer] = {};
  status = -1;
  gxCreateChassis(session, classGuid, chassis, &status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(written(chassis), "00000000-0000-0000-0000-000000000000");
  u32 length = 7;
  gxGetVELDJumperedModuleGainSettingArrayLength(session, classGuid, &length, &status);
  EXPECT_EQ(length, 0U);
  EXPECT_EQ(status, -1);
  // The verification flag is the process's, and an error does not keep it from being set.
  gxSetVELDModuleVerification(session, 5, &status);
  u32 flag = 0;
  gxGetVELDModuleVerification(session, &flag, &status);
  EXPECT_EQ(flag, 5U);
  EXPECT_EQ(status, -1);

  status = 0;
  char untouched[kLargeBuffer];
  std::memset(untouched, 'x', sizeof untouched);
  gxCreateChassis(0, classGuid, untouched, &status);
  EXPECT_EQ(status, -50004);
  EXPECT_EQ(written(untouched), "(untouched)");
}

TEST_F(FlatVELD, PostsTheNodesOfAChassisAndRefusesAnythingElse) {
  const std::string chassis = makeChassis();
  gxCreateVELDBexObjects(session, chassis.c_str(), &status);
  EXPECT_EQ(status, 0);
  gxCreateVELDBexObjects(session, "0000CA70-0000-0000-0000-0000000000FE", &status);
  EXPECT_EQ(status, -223807);
}

TEST_F(FlatVELD, VerificationReportsASlotItCannotRead) {
  // A slot list that lost an entry, as a configuration saved before destroying a module kept its slot could have.
  const std::string chassis = makeChassis();
  gxSaveConfiguration(session, &status);
  {
    const tSession other = openLocal();
    tStatus2 changing;
    const IksvObjectEZPtr configuration =
        storageOf(*other).open(nQZPlatform::parseGuid(chassis).value_or(kNullGUID), changing);
    std::vector<IksvObjectEZPtr> slots = configuration.get(kSlots, changing);
    slots.pop_back();
    configuration.set(kSlots, slots, changing);
    other->saveConfiguration(changing);
    ASSERT_EQ(changing.code(), 0) << originOf(changing);
  }
  u32 allMatch = 7;
  u32 configured[4] = {};
  u32 detected[4] = {};
  gxVerifyChassisConfiguration(session, chassis.c_str(), &allMatch, configured, detected, &status);
  EXPECT_EQ(status, -223815);
  EXPECT_EQ(configured[3], 0U);
}

TEST_F(FlatVELD, CarriesArraysBothWays) {
  const std::string chassis = makeChassis();
  u32 count = 0;
  gxGetCabledChannelOffsetsArrayLength(session, chassis.c_str(), &count, &status);
  EXPECT_EQ(count, 4U);
  const i32 offsets[] = {5, 6, 7};
  gxSetCabledChannelOffsets(session, chassis.c_str(), offsets, 3, &status);
  i32 read[4] = {0, 0, 0, -1};
  gxGetCabledChannelOffsetsArrayLength(session, chassis.c_str(), &count, &status);
  gxGetCabledChannelOffsets(session, chassis.c_str(), read, &status);
  EXPECT_EQ(count, 3U);
  EXPECT_THAT(read, testing::ElementsAre(5, 6, 7, -1));

  char terminalBlock[kLargeBuffer] = {};
  gxGetTerminalBlockCLSIDFromTerminalBlockID(session, 42, terminalBlock, &status);
  EXPECT_EQ(status, -223814);
  EXPECT_EQ(written(terminalBlock), "00000000-0000-0000-0000-000000000000");
}

TEST_F(FlatVELD, FindsAChassisByItsIDAndNoneWhenTwoHaveIt) {
  makeChassis();
  const std::string second = makeChassis();
  char found[kLargeBuffer] = {};
  gxGetChassisConfigurationGUIDFromChassisIdentifier(session, "VD2", found, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(written(found), second);

  // A writer that goes round the checks of the chassis IDs gives the second chassis the first one's ID.
  gxSaveConfiguration(session, &status);
  {
    const tSession other = openLocal();
    tStatus2 changing;
    storageOf(*other)
        .open(nQZPlatform::parseGuid(second).value_or(kNullGUID), changing)
        .set(nQZPlatform::tTextAttribute{0xB8C00020}, u"VD1", changing);
    other->saveConfiguration(changing);
    ASSERT_EQ(changing.code(), 0) << originOf(changing);
  }
  gxGetChassisConfigurationGUIDFromChassisIdentifier(session, "VD1", found, &status);
  EXPECT_EQ(status, -223819);
  EXPECT_EQ(written(found), "00000000-0000-0000-0000-000000000000");
}

}  // namespace
}  // namespace nQZTest
