// The flat exports of ZEB connector blocks: what they write for GUIDs, lists and flags, also beside an error.
#include <cstring>

#include "glyphor/flatFixture.h"

namespace nQZTest {
namespace {

// Some exports report "nothing" as this text and others as an empty string, so the tests keep the
// two apart.
constexpr char kNullGuidText[] = "00000000-0000-0000-0000-000000000000";

std::string carrierClass(tConfigHandle session) {
  char found[kGuidTextSize];
  i32 status = 0;
  gxGetZEBCarrierClassGUIDFromDisplayName(session, "ZEB-C17", found, &status);
  EXPECT_EQ(status, 0);
  return found;
}

// Looks up the carrier class anew and adds a block to the session without saving it. Every call
// gives a separate block, which the list tests and the slot tests rely on.
std::string makeBlock(tConfigHandle session) {
  char block[kGuidTextSize];
  i32 status = 0;
  gxCreateZEBConnectorBlock(session, carrierClass(session).c_str(), block, &status);
  EXPECT_EQ(status, 0);
  return block;
}

struct tListed {
  u32 length;
  std::string list;
  i32 status;
};

// Asks for the length and the list from the same incoming status, and both must end with the same
// code. The buffer has a fixed large size, so the text is compared with the announced length only
// in the tests.
tListed savedBlocks(tConfigHandle session, i32 incoming = 0) {
  tListed result{0, {}, incoming};
  gxGetSavedZEBConnectorBlocksStringLength(session, &result.length, &result.status);
  std::vector<char> buffer(kLargeBuffer, 'x');
  i32 second = incoming;
  gxGetSavedZEBConnectorBlocks(session, buffer.data(), &second);
  EXPECT_EQ(second, result.status);
  result.list = written(buffer.data());
  return result;
}

TEST(FlatZEB, GuidListsCountThirtyNineBytesForEachGuid) {
  const tHandle session(openFlat());
  const tListed none = savedBlocks(session);
  EXPECT_EQ(none.length, 1U);
  EXPECT_EQ(none.list, "");
  const std::string first = makeBlock(session);
  const std::string second = makeBlock(session);
  const tListed two = savedBlocks(session);
  // The announced length is 2 * 39 + 1 = 79, while the text has 36 + 1 + 36 = 73 characters. It is
  // room to allocate and not the length of the text. The new blocks are listed although nothing
  // was saved.
  EXPECT_EQ(two.length, 79U);
  EXPECT_EQ(two.list, first + "|" + second);
  EXPECT_EQ(two.list.size(), 73U);

  // With an error in the caller's status the lists are empty and the error stays.
  char list[kLargeBuffer];
  // Starts at 0 so that the 1 for an empty list has to be written even with the error present.
  u32 length = 0;
  i32 status = -1;
  gxGetDIOZEBModules(session, list, &status);
  gxGetDIOZEBModulesStringLength(session, &length, &status);
  EXPECT_EQ(written(list), "");
  EXPECT_EQ(length, 1U);
  EXPECT_EQ(status, -1);
}

TEST(FlatZEB, SingleGuidsAreEmptyOrNullAsTheirExportSays) {
  const tHandle session(openFlat());
  const std::string block = makeBlock(session);
  char text[kLargeBuffer];
  i32 status = 0;

  gxGetZEBConnectorBlockDigitizer(session, block.c_str(), text, &status);
  EXPECT_EQ(written(text), "");
  gxSetZEBConnectorBlockDigitizer(session, block.c_str(), "", &status);
  // Before the set call this export gave an empty text; after it the answer is a full GUID text
  // that is not the null one.
  gxGetZEBConnectorBlockDigitizer(session, block.c_str(), text, &status);
  EXPECT_EQ(std::strlen(text), kGuidTextSize - 1);
  EXPECT_STRNE(text, kNullGuidText);
  EXPECT_EQ(status, 0);

  gxGetZEBModuleGUID(session, block.c_str(), 3, text, &status);
  EXPECT_EQ(std::strlen(text), kGuidTextSize - 1) << "an empty slot has its placeholder";
  // Slot 16 is accepted elsewhere in these tests and 17 is not. A slot that does not exist gives
  // an empty text and an error, unlike an empty slot, which has a GUID and no error.
  gxGetZEBModuleGUID(session, block.c_str(), 17, text, &status);
  EXPECT_EQ(written(text), "");
  EXPECT_EQ(status, kErrorNoSuchSlot);

  status = 0;
  // A module created on its own belongs to no connector block. That is not an error, so the answer
  // is the null GUID text with status 0, and the same goes for an unknown product name.
  const std::string loose = createObject(session, nQZPlatform::guid("E53BA97A-AC25-5C5D-8B1B-339F8670BE75"));
  gxGetConnectorBlockConfigGUIDFromZEBModule(session, loose.c_str(), text, &status);
  EXPECT_EQ(written(text), kNullGuidText);
  gxGetZEBModuleCLSIDFromProductDisplayName(session, "ZEB-none", text, &status);
  EXPECT_EQ(written(text), kNullGuidText);
  EXPECT_EQ(status, 0);
}

TEST(FlatZEB, FlagsAreWrittenEveryTime) {
  const tHandle session(openFlat());
  const std::string block = makeBlock(session);
  char module[kGuidTextSize];
  char ps9[kGuidTextSize];
  i32 status = 0;
  gxGetZEBModuleCLSIDFromProductDisplayName(session, "ZEB-PS9", ps9, &status);
  // The module GUID is an output that stands before the slot number in the argument list.
  gxAddZEBModule(session, block.c_str(), ps9, module, 16, &status);
  ASSERT_EQ(status, 0);

  // Each flag starts at the opposite of the expected answer, here 1 for 0 and below 0 for 1, so an
  // export that writes nothing would fail the check.
  u32 overloaded = 1;
  gxCheckZEBPS9PowerOverload(session, block.c_str(), 16, &overloaded, &status);
  EXPECT_EQ(overloaded, 0U);
  u32 is = 0;
  gxIsZEBPS9Module(session, module, &is, &status);
  EXPECT_EQ(is, 1U);
  EXPECT_EQ(status, 0);

  // A stale 1 never reads as valid: not for a pair that is not valid, nor beside an error.
  const auto classNamed = [&](const char* name) {
    char found[kGuidTextSize];
    gxGetZEBModuleCLSIDFromProductDisplayName(session, name, found, &status);
    return std::string(found);
  };
  // An empty class marks a place in the pair that stays without a module.
  const std::string none;
  // The slot is that of the upper module, and the lower one sits 8 below: 8 pairs with 0 and 15
  // with 7. A lone ZEB-AI1 below is valid, while a lone ZEB-AI2 is not valid yet gives no error.
  // Slot 7 is no upper slot; its row must stay without modules, because 7 - 8 would wrap around in
  // a u32.
  const struct {
    std::string upper;
    std::string lower;
    u32 slot;
    i32 code;
    u32 valid;
  } cases[] = {
      {classNamed("ZEB-AI3"), classNamed("ZEB-AI2"), 8, 0, 1},
      {none, classNamed("ZEB-AI1"), 8, 0, 1},
      {none, classNamed("ZEB-AI2"), 8, 0, 0},
      {classNamed("ZEB-AI1"), none, 8, kErrorSingleStageInUpperSlot, 0},
      {classNamed("ZEB-AI3"), none, 15, kErrorNoFirstStage, 0},
      {none, none, 7, kErrorNoSuchSlot, 0},
  };
  for (const auto& c : cases) {
    // A new block for each row, so no module of an earlier row occupies a slot.
    const std::string fresh = makeBlock(session);
    if (!c.upper.empty()) gxAddZEBModule(session, fresh.c_str(), c.upper.c_str(), module, c.slot, &status);
    if (!c.lower.empty()) gxAddZEBModule(session, fresh.c_str(), c.lower.c_str(), module, c.slot - 8, &status);
    ASSERT_EQ(status, 0);
    u32 valid = 1;
    gxVerifyZEBDualStage(session, fresh.c_str(), c.slot, &valid, &status);
    EXPECT_EQ(status, c.code) << "slot " << c.slot;
    EXPECT_EQ(valid, c.valid) << "slot " << c.slot;
    // Some rows end with an expected error, which would otherwise be passed into the next row's
    // calls and fail the check after adding modules.
    status = 0;
  }
}

TEST(FlatZEB, AnUnknownHandleLeavesEveryOutput) {
  char text[kLargeBuffer];
  // With this fill, written() answers "(untouched)" if none of the calls has stored anything.
  std::memset(text, 'x', sizeof text);
  u32 number = 7;
  i32 status = 0;
  gxGetSavedZEBConnectorBlocks(0xC0000123, text, &status);
  gxGetZEBModuleGUID(0xC0000123, "", 0, text, &status);
  // Here an unknown handle leaves the number at 7, whereas the same export overwrites the flag
  // when the handle is good and the slot is wrong.
  gxVerifyZEBDualStage(0xC0000123, "", 8, &number, &status);
  EXPECT_EQ(written(text), "(untouched)");
  EXPECT_EQ(number, 7U);
  EXPECT_EQ(status, kErrorInvalidHandle);
}

}  // namespace
}  // namespace nQZTest
