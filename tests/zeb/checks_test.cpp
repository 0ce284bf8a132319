// The power and dual-stage checks of a filled connector block, and the module properties behind them.
#include "zeb/zebFixture.h"

namespace nQZTest {
namespace {

TEST_F(ZEB, PowerSupplyCarriesUpToWhatItSupplies) {
  // The ZEB-PS9 supplies A 10 and B 5. Each analog input draws A 4 and B 1, a digital or counter module A 1 and B 0.5,
  // an analog output A 3 and B 1.
  const struct {
    std::vector<_GUID> modules;
    bool overloaded;
  } cases[] = {
      {{}, false},
      {{kZEBAI1, kZEBAI2}, false},
      {{kZEBAI1, kZEBAI2, kZEBDIO1, kZEBCTR1}, false},  // A 10: a load that equals the capacity
      {{kZEBAI1, kZEBAI2, kZEBDIO1, kZEBCTR1, kZEBAO1}, true},
      {{kZEBAI1, kZEBAI2, kZEBAI3}, true},
      {{kZEBFT1, kZEBFT1, kZEBFT1}, false},
  };
  for (const auto& c : cases) {
    const _GUID block = makeBlock();
    addModule(block, kZEBPS9, kPowerSlot);
    for (u32 slot = 0; slot < c.modules.size(); ++slot) addModule(block, c.modules[slot], slot);
    bool overloaded = !c.overloaded;
    zeb().checkZEBPS9PowerOverload(block, kPowerSlot, overloaded, status);
    EXPECT_EQ(overloaded, c.overloaded) << c.modules.size() << " modules";
  }
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST_F(ZEB, PowerCheckNeedsAPowerSlot) {
  const _GUID block = makeBlock();
  bool overloaded = false;
  zeb().checkZEBPS9PowerOverload(block, kPowerSlot, overloaded, status);
  EXPECT_TRUE(overloaded) << "an empty power slot";
  EXPECT_EQ(status.code(), 0) << originOf(status);
  const struct {
    u32 slot;
    const char* outcome;
  } cases[] = {{3, "-223815 tZEBConfiguration:841"}, {17, "-223815 tZEBConfiguration:836"}};
  for (const auto& c : cases) {
    overloaded = false;
    EXPECT_EQ(outcomeOf(zeb(), &tZEBConfiguration::checkZEBPS9PowerOverload, block, c.slot, overloaded), c.outcome);
    EXPECT_FALSE(overloaded);
  }

  // No module but a power supply fits the power slot, so a slot list that another writer filled shows the refusal.
  const IksvObjectEZPtr configuration = storage().open(block, status);
  std::vector<IksvObjectEZPtr> slots = configuration.get(kSlots, status);
  slots.back() = storage().open(makeDevice(*session, kZEBAI1), status);
  configuration.set(kSlots, slots, status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  EXPECT_EQ(outcomeOf(zeb(), &tZEBConfiguration::checkZEBPS9PowerOverload, block, kPowerSlot, overloaded),
            "-223813 tZEBConfiguration:875");
}

TEST_F(ZEB, DualStagePairsAnUpperSlotWithTheOneBelow) {
  const _GUID none = kNullGUID;
  const struct {
    _GUID upper;
    _GUID lower;
    const char* outcome;
    bool valid;
  } cases[] = {
      {kZEBAI3, kZEBAI2, "0", true},
      {kZEBAI3, kZEBAI1, "-223823 tZEBConfiguration:1148", false},
      {kZEBAI3, none, "-223823 tZEBConfiguration:1134", false},
      {kZEBAI1, kZEBAI2, "-223822 tZEBConfiguration:1165", false},
      {kZEBFT1, kZEBAI1, "0", true},
      {none, none, "0", true},
      {none, kZEBAI1, "0", true},
      {none, kZEBAI2, "0", false},
      {none, kZEBDIO1, "0", false},
  };
  for (const u32 upperSlot : {8U, 15U}) {
    for (const auto& c : cases) {
      const _GUID block = makeBlock();
      if (c.upper != none) addModule(block, c.upper, upperSlot);
      if (c.lower != none) addModule(block, c.lower, upperSlot - 8);
      bool valid = !c.valid;
      EXPECT_EQ(outcomeOf(zeb(), &tZEBConfiguration::verifyZEBDualStage, block, upperSlot, valid), c.outcome);
      if (std::string(c.outcome) == "0") {
        EXPECT_EQ(valid, c.valid) << "slot " << upperSlot;
      }
    }
  }
  const _GUID block = makeBlock();
  for (const u32 slot : {7U, 16U}) {
    bool valid = false;
    EXPECT_EQ(outcomeOf(zeb(), &tZEBConfiguration::verifyZEBDualStage, block, slot, valid),
              "-223815 tZEBConfiguration:1082");
  }
}

TEST_F(ZEB, ModulePropertiesComeFromTheirClass) {
  const struct {
    _GUID moduleClass;
    u32 aiSupport;
    bool isPS9;
  } cases[] = {
      {kZEBAI1, 1, false}, {kZEBAI2, 4, false}, {kZEBAI3, 2, false}, {kZEBDIO1, 0, false}, {kZEBPS9, 0, true},
  };
  for (const auto& c : cases) {
    u32 bits = 99;
    zeb().getZEBModuleAISupportCapabilities(c.moduleClass, bits, status);
    EXPECT_EQ(bits, c.aiSupport);
    bool is = !c.isPS9;
    zeb().isZEBPS9Module(makeDevice(*session, c.moduleClass), is, status);
    EXPECT_EQ(is, c.isPS9);
  }
  // The name is searched for anywhere in the product type name.
  const _GUID renamed = makeDevice(*session, kZEBAI1);
  storage().open(renamed, status).set(nQZPlatform::tTextAttribute{0xB8C0001E}, u"New ZEB-PS9 (2)", status);
  bool is = false;
  zeb().isZEBPS9Module(renamed, is, status);
  EXPECT_TRUE(is);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

}  // namespace
}  // namespace nQZTest
