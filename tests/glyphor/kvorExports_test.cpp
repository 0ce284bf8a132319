// The flat exports of compact chassis: what they write for GUIDs and lists, also beside an error.
#include <cstring>

#include "glyphor/flatFixture.h"

namespace nQZTest {
namespace {

// The create export writes this text in place of a chassis GUID when it is called with an error
// already in status.
constexpr char kNullGuidText[] = "00000000-0000-0000-0000-000000000000";
// Upper case on purpose of the comparison below: the installed list gives the same GUID in lower
// case.
constexpr char kKVOR4Text[] = "349F339F-1D51-5E52-8707-62D90004BAD5";

std::string moduleClass(tConfigHandle session, const char* name) {
  char found[kGuidTextSize];
  i32 status = 0;
  gxGetKVORModuleCLSIDFromProductDisplayName(session, name, found, &status);
  EXPECT_EQ(status, 0);
  return found;
}

std::string makeChassis(tConfigHandle session) {
  char chassis[kGuidTextSize];
  i32 status = 0;
  gxCreateKVORChassis(session, kKVOR4Text, 0, chassis, &status);
  EXPECT_EQ(status, 0);
  return chassis;
}

TEST(FlatKVOR, SavedChassisCountThirtyNineBytesForEachGuid) {
  const tHandle session(openFlat());
  const std::string first = makeChassis(session);
  const std::string second = makeChassis(session);
  u32 length = 0;
  i32 status = 0;
  gxGetSavedKVORChassisStringLength(session, &length, &status);
  // Filled with x rather than zeros, so a terminator found in the text must have been written by
  // the export.
  std::vector<char> list(kLargeBuffer, 'x');
  gxGetSavedKVORChassis(session, list.data(), &status);
  EXPECT_EQ(status, 0);
  // The length export reckons 39 bytes for each GUID and 1 more: 2 * 39 + 1 = 79.
  EXPECT_EQ(length, 79U);
  EXPECT_EQ(written(list.data()), first + "|" + second);
  // The text itself is shorter than the length given: two GUIDs of 36 characters, one separator
  // and the NUL make 74.
  EXPECT_EQ(std::strlen(list.data()) + 1, 74U);

  gxGetInstalledKVORChassisCLSIDsStringLength(session, &length, &status);
  gxGetInstalledKVORChassisCLSIDs(session, list.data(), &status);
  EXPECT_EQ(length, 40U);
  EXPECT_EQ(written(list.data()), "349f339f-1d51-5e52-8707-62d90004bad5");
  EXPECT_EQ(status, 0);
}

TEST(FlatKVOR, ModulesGoIntoSlotsAndComeOut) {
  const tHandle session(openFlat());
  const std::string chassis = makeChassis(session);
  char module[kGuidTextSize];
  i32 status = 0;
  // The temporary string from moduleClass lives until the whole call has ended, so its c_str()
  // stays valid for the export.
  gxAddKVORModule(session, chassis.c_str(), moduleClass(session, "kvor-ai4").c_str(), 2, module, &status);
  ASSERT_EQ(status, 0);
  char found[kGuidTextSize];
  gxGetKVORModuleGUID(session, chassis.c_str(), 2, found, &status);
  EXPECT_STREQ(found, module);
  u32 slot = 0;
  gxGetKVORModuleSlot(session, chassis.c_str(), module, &slot, &status);
  EXPECT_EQ(slot, 2U);
  gxGetKVORChassisGUIDFromKVORModule(session, module, found, &status);
  EXPECT_EQ(found, chassis);
  u32 count = 0;
  gxGetKVORChassisNumSlots(session, chassis.c_str(), &count, &status);
  EXPECT_EQ(count, 4U);
  gxRemoveKVORModule(session, chassis.c_str(), 2, &status);
  gxGetKVORModuleGUID(session, chassis.c_str(), 2, found, &status);
  // Reading an emptied slot is no error; the text merely has to differ from the removed module's
  // GUID.
  EXPECT_EQ(status, 0);
  EXPECT_STRNE(found, module);

  // A slot beyond the last writes the empty text and the error.
  std::memset(found, 'x', sizeof found);
  // With four slots the valid numbers are 0 to 3, so 4 is the first one beyond.
  gxGetKVORModuleGUID(session, chassis.c_str(), 4, found, &status);
  EXPECT_EQ(status, -223815);
  EXPECT_STREQ(found, "");

  // A device without a node is nothing to do.
  status = 0;
  // The error of the slot read had to be cleared first, since a negative status coming in can keep
  // an export from working.
  gxRemoveBEXDeviceObject(session, chassis.c_str(), &status);
  EXPECT_EQ(status, 0);
  gxRemoveKVORChassis(session, chassis.c_str(), &status);
  EXPECT_EQ(status, 0);
  // The chassis is already gone, so the same call that just gave 0 now gives an error.
  gxRemoveKVORChassis(session, chassis.c_str(), &status);
  EXPECT_EQ(status, -223807);
}

TEST(FlatKVOR, AnIncomingErrorMakesNothingAndStays) {
  const tHandle session(openFlat());
  char chassis[kGuidTextSize];
  i32 status = -200;
  gxCreateKVORChassis(session, kKVOR4Text, 0, chassis, &status);
  EXPECT_EQ(status, -200);
  EXPECT_STREQ(chassis, kNullGuidText);
  u32 length = 0;
  status = 0;
  gxGetSavedKVORChassisStringLength(session, &length, &status);
  // No GUIDs and the 1 extra byte: 0 * 39 + 1, which shows that the refused call left no chassis
  // behind.
  EXPECT_EQ(length, 1U);
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace nQZTest
