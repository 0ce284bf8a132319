// The chassis, module and terminal-block models that the catalogue offers.
#include "support/allocations.h"
#include "veld/veldFixture.h"

namespace nQZTest {
namespace {

std::vector<std::u16string> plain(const std::vector<tName>& names) { return {names.begin(), names.end()}; }

TEST_F(VELD, ListsTheInstalledModelsSorted) {
  std::vector<tName> chassis;
  veld().getVELDChassisTypes(chassis, status);
  EXPECT_EQ(plain(chassis), (std::vector<std::u16string>{u"VELD-C5A", u"VELD-C5B"}));
  std::vector<tName> modules;
  veld().getVELDModuleTypes(modules, status);
  EXPECT_EQ(plain(modules), (std::vector<std::u16string>{u"VELD-D16", u"VELD-M7A", u"VELD-M7B", u"VELD-M7C",
                                                         u"VELD-M7D", u"VELD-M7E"}));
  // The second question is answered from what the first one found, to the same result.
  std::vector<tName> again;
  veld().getVELDModuleTypes(7, again, status);
  EXPECT_EQ(again, modules);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST_F(VELD, KeepsNoListOfModelsWhoseWalkFailed) {
  // Each allocation of the walk fails in turn; a list that was cut short must not stand in for the whole one later.
  _GUID module = kNullGUID;
  veld().getModuleCLSIDFromModuleID(1, module, status);
  ASSERT_EQ(status.code(), 0) << "the capability class table is built before the sweep";
  std::vector<tName> names;
  u64 failures = 0;
  for (u64 after = 0;; ++after) {
    tStatus2 listing;
    names.clear();
    {
      const tFailingAllocations failing(1, after);
      veld().getVELDChassisTypes(names, listing);
    }
    if (listing.ok()) break;
    EXPECT_LT(listing.code(), 0);
    ++failures;
  }
  EXPECT_GT(failures, 3U);
  EXPECT_EQ(plain(names), (std::vector<std::u16string>{u"VELD-C5A", u"VELD-C5B"}));
  _GUID found = kNullGUID;
  veld().getVELDChassisCLSID(tName(u"VELD-C5B"), found, status);
  EXPECT_EQ(found, kVELDC5B);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST_F(VELD, FindsModelsByNameWithoutRegardToCase) {
  const struct {
    std::u16string name;
    bool chassis;
    _GUID classID;
    i32 code;
  } cases[] = {{u"VELD-C5B", true, kVELDC5B, 0},         {u"veld-c5a", true, kVELDC5A, 0},
               {u"Veld-M7d", false, kVELDM7D, 0},        {u"VELD-M7A", true, kNullGUID, -223807},
               {u"VELD-C5A", false, kNullGUID, -223807}, {u"", false, kNullGUID, -223807}};
  for (const auto& c : cases) {
    tStatus2 finding;
    _GUID found = kNullGUID;
    if (c.chassis) {
      veld().getVELDChassisCLSID(tName(c.name), found, finding);
    } else {
      veld().getVELDModuleCLSID(tName(c.name), found, finding);
    }
    EXPECT_EQ(finding.code(), c.code) << printable(c.name);
    EXPECT_EQ(found, c.classID) << printable(c.name);
  }
}

TEST_F(VELD, TurnsReportedIDsIntoModels) {
  const struct {
    u32 id;
    bool terminalBlock;
    _GUID classID;
    i32 code;
  } cases[] = {{1, false, kVELDM7A, 0},         {4, false, kVELDM7D, 0},         {16, false, kVELDD16, 0},
               {99, false, kNullGUID, -223813}, {99, false, kNullGUID, -223813}, {1, true, kVELDTB1, 0},
               {2, true, kNullGUID, -223814}};
  for (const auto& c : cases) {
    tStatus2 finding;
    _GUID found = kNullGUID;
    if (c.terminalBlock) {
      veld().getTerminalBlockCLSIDFromTerminalBlockID(c.id, found, finding);
    } else {
      veld().getModuleCLSIDFromModuleID(c.id, found, finding);
    }
    EXPECT_EQ(finding.code(), c.code) << c.id;
    EXPECT_EQ(found, c.classID) << c.id;
  }
}

TEST_F(VELD, TellsAPXIChassisModelByName) {
  EXPECT_EQ(veld().isPXIChassis(u"VELD-C5B", status), 1U);
  EXPECT_EQ(veld().isPXIChassis(u"VELD-C5A", status), 0U);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  EXPECT_EQ(veld().isPXIChassis(u"VELD-X", status), 0U);
  EXPECT_EQ(status.code(), -223807);
}

}  // namespace
}  // namespace nQZTest
