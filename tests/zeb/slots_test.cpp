// Slots: what each offers, which module fits, putting modules in and taking them out, and the module lists by kind.
#include "zeb/zebFixture.h"

namespace nQZTest {
namespace {

using testing::ElementsAre;

TEST_F(ZEB, SlotsOfferWhatTheCarrierSays) {
  std::vector<u32> words{99};
  zeb().getZEBSlotCapabilities(makeBlock(), words, status);
  ASSERT_EQ(words.size(), 18U);
  EXPECT_EQ(words[1], 15U);   // slot 0: every kind of signal
  EXPECT_EQ(words[8], 15U);   // slot 7
  EXPECT_EQ(words[9], 1U);    // slot 8: analog input only
  EXPECT_EQ(words[16], 1U);   // slot 15
  EXPECT_EQ(words[17], 16U);  // slot 16: power
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST_F(ZEB, AModuleGoesOnlyWhereItFits) {
  const struct {
    _GUID moduleClass;
    u32 slot;
    const char* outcome;
  } cases[] = {
      {kZEBAI1, 15, "0"},
      {kZEBAO1, 7, "0"},
      {kZEBAO1, 8, "-223818 tZEBConfiguration:272"},
      {kZEBDIO1, 12, "-223818 tZEBConfiguration:272"},
      {kZEBCTR1, 0, "0"},
      {kZEBFT1, 3, "0"},
      {kZEBFT1, 9, "0"},
      {kZEBFT1, kPowerSlot, "-223818 tZEBConfiguration:272"},
      {kZEBPS9, kPowerSlot, "0"},
      {kZEBPS9, 0, "-223818 tZEBConfiguration:272"},
      {kZEBAI1, kPowerSlot, "-223818 tZEBConfiguration:272"},
      {kZEBAI1, 17, "-223815 tZEBConfiguration:285"},
  };
  for (const auto& c : cases) {
    const _GUID block = makeBlock();
    const std::vector<_GUID> before = slotsOf(block);
    _GUID module = kNullGUID;
    EXPECT_EQ(outcomeOf(zeb(), &tZEBConfiguration::addZEBModule, block, c.moduleClass, module, c.slot), c.outcome)
        << "slot " << c.slot;
    const std::vector<_GUID> after = slotsOf(block);
    if (std::string(c.outcome) != "0") {
      EXPECT_EQ(after, before) << "slot " << c.slot;
      continue;
    }
    EXPECT_EQ(after[c.slot], module);
    EXPECT_EQ(classOf(module), c.moduleClass);
    EXPECT_FALSE(exists(before[c.slot]));
    const IksvObjectEZPtr made = storage().open(module, status);
    EXPECT_EQ(made.get(kPresent, status), 1);
    EXPECT_THAT(guidsOf(made.get(kParents, status), status), ElementsAre(block));
    EXPECT_EQ(guidsOf(storage().open(block, status).get(kChildren, status), status), after);
  }
}

TEST_F(ZEB, ASlotHoldsOneModuleAndRemovingLeavesANumberedPlaceholder) {
  for (const u32 offline : {0U, 1U}) {
    const _GUID block = makeBlock(offline);
    const _GUID first = addModule(block, kZEBAI1, 3);
    const _GUID second = addModule(block, kZEBAI2, 3);
    EXPECT_FALSE(exists(first));
    EXPECT_EQ(storage().open(second, status).get(kPhantom, status), offline);
    u32 slot = 0;
    zeb().getZEBModuleSlot(block, second, slot, status);
    EXPECT_EQ(slot, 3U);

    zeb().removeZEBModule(block, 3, status);
    ASSERT_EQ(status.code(), 0) << originOf(status);
    EXPECT_FALSE(exists(second));
    _GUID placeholder = kNullGUID;
    zeb().getZEBModuleGUID(block, 3, placeholder, status);
    EXPECT_EQ(classOf(placeholder), kEmptySlotCLSID);
    const IksvObjectEZPtr object = storage().open(placeholder, status);
    EXPECT_EQ(object.get(kDisplayName, status), u"4");
    EXPECT_EQ(object.get(kPhantom, status), offline);
    EXPECT_THAT(guidsOf(object.get(kParents, status), status), ElementsAre(block));
    EXPECT_EQ(guidsOf(storage().open(block, status).get(kChildren, status), status), slotsOf(block));

    // An empty slot stays as it is.
    zeb().removeZEBModule(block, 3, status);
    EXPECT_EQ(slotsOf(block)[3], placeholder);
    EXPECT_EQ(status.code(), 0) << originOf(status);
  }
}

TEST_F(ZEB, SlotBeyondTheLastIsRefused) {
  const _GUID block = makeBlock();
  const std::vector<_GUID> before = slotsOf(block);
  _GUID module = kNowhere;
  EXPECT_EQ(outcomeOf(zeb(), &tZEBConfiguration::getZEBModuleGUID, block, 17U, module),
            "-223815 tZEBConfiguration:580");
  EXPECT_EQ(module, kNowhere);
  EXPECT_EQ(outcomeOf(zeb(), &tZEBConfiguration::removeZEBModule, block, 17U), "-223815 tZEBConfiguration:340");
  u32 slot = 5;
  EXPECT_EQ(outcomeOf(zeb(), &tZEBConfiguration::getZEBModuleSlot, block, makeDevice(*session, kZEBAI1), slot),
            "-223807 tZEBConfiguration:693");
  EXPECT_EQ(slot, 5U);
  EXPECT_EQ(slotsOf(block), before);
}

TEST_F(ZEB, ModuleListsByKindPutFeedThroughAfterTheOthers) {
  using tList = void (tZEBConfiguration::*)(std::vector<_GUID>&, tStatus2&);
  const struct {
    tList member;
    std::vector<_GUID> classes;
  } cases[] = {
      {&tZEBConfiguration::getAIZEBModules, {kZEBAI1, kZEBAI2, kZEBAI3, kZEBFT1}},
      {&tZEBConfiguration::getAOZEBModules, {kZEBAO1, kZEBFT1}},
      {&tZEBConfiguration::getCTRZEBModules, {kZEBCTR1, kZEBFT1}},
      {&tZEBConfiguration::getDIOZEBModules, {kZEBDIO1}},
      {&tZEBConfiguration::getPowerZEBModules, {kZEBPS9}},
      {&tZEBConfiguration::getFeedThroughZEBModules, {kZEBFT1}},
  };
  for (const auto& c : cases) {
    std::vector<_GUID> classes;
    (zeb().*c.member)(classes, status);
    // The order among modules of one kind is the class table's; the feed-through module comes after them.
    EXPECT_THAT(classes, testing::UnorderedElementsAreArray(c.classes));
    if (!classes.empty()) {
      EXPECT_EQ(classes.back(), c.classes.back());
    }
  }
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

}  // namespace
}  // namespace nQZTest
