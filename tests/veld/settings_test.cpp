// Jumpered module settings, the wiring values of a chassis, and whether a saved chassis can be used.
#include "support/allocations.h"
#include "veld/veldFixture.h"

namespace nQZTest {
namespace {

using tArrayCall = void (tVELDConfiguration::*)(const _GUID&, const std::vector<f64>&, tStatus2&);

TEST_F(VELD, KeepsJumperedSettingsOnlyForModelsThatHaveTheJumper) {
  const _GUID chassis = makeChassis(kVELDC5B);
  const _GUID m7a = addModule(chassis, 0, kVELDM7A);
  const _GUID m7d = addModule(chassis, 1, kVELDM7D);
  const _GUID m7e = addModule(chassis, 2, kVELDM7E);
  const struct {
    tArrayCall set;
    void (tVELDConfiguration::*get)(const _GUID&, std::vector<f64>&, tStatus2&);
    _GUID module;
    i32 code;
  } cases[] = {
      {&tVELDConfiguration::setVELDJumperedModuleFilterSetting, &tVELDConfiguration::getVELDJumperedModuleFilterSetting,
       m7a, 0},
      {&tVELDConfiguration::setVELDJumperedModuleFilterSetting, &tVELDConfiguration::getVELDJumperedModuleFilterSetting,
       m7e, -223813},
      {&tVELDConfiguration::setVELDJumperedModuleGainSetting, &tVELDConfiguration::getVELDJumperedModuleGainSetting,
       m7e, 0},
      {&tVELDConfiguration::setVELDJumperedModuleGainSetting, &tVELDConfiguration::getVELDJumperedModuleGainSetting,
       m7a, -223813},
      {&tVELDConfiguration::setVELDJumperedModuleExcitationSetting,
       &tVELDConfiguration::getVELDJumperedModuleExcitationSetting, m7d, 0},
      {&tVELDConfiguration::setVELDJumperedModuleExcitationSetting,
       &tVELDConfiguration::getVELDJumperedModuleExcitationSetting, m7e, -223813},
  };
  for (const auto& c : cases) {
    const std::vector<f64> values{0.5, 2.0, 1e3};
    EXPECT_EQ(codeOf(c.set, veld(), c.module, values), c.code);
    std::vector<f64> read{42.0};
    EXPECT_EQ(codeOf(c.get, veld(), c.module, read), c.code);
    EXPECT_EQ(read, c.code == 0 ? values : std::vector<f64>{42.0});
    // An empty array is kept as one.
    if (c.code == 0) {
      EXPECT_EQ(codeOf(c.set, veld(), c.module, std::vector<f64>{}), 0);
      EXPECT_EQ(codeOf(c.get, veld(), c.module, read), 0);
      EXPECT_TRUE(read.empty());
    }
  }
  std::vector<i32> types{1, 0};
  veld().setVELDJumperedModuleExcitationTypeSetting(m7d, types, status);
  std::vector<i32> readTypes;
  veld().getVELDJumperedModuleExcitationTypeSetting(m7d, readTypes, status);
  EXPECT_EQ(readTypes, types);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST_F(VELD, KeepsTheBypassFlagOfAModuleButNotOfAPlaceholder) {
  const _GUID chassis = makeChassis(kVELDC5A);
  const _GUID module = addModule(chassis, 0, kVELDM7B);
  const _GUID placeholder = listOf(chassis, kSlots)[1];
  veld().setVELDJumperedModuleBypassFilter(module, 1, status);
  veld().setVELDJumperedModuleBypassFilter(placeholder, 1, status);
  u32 value = 7;
  veld().getVELDJumperedModuleBypassFilter(module, value, status);
  EXPECT_EQ(value, 1U);
  veld().getVELDJumperedModuleBypassFilter(placeholder, value, status);
  EXPECT_EQ(value, 0U);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  EXPECT_EQ(codeOf(&tVELDConfiguration::getVELDJumperedModuleBypassFilter, veld(), kNowhere, value), -223807);
}

TEST_F(VELD, OffersTheValuesThatTheJumpersCanTake) {
  const _GUID chassis = makeChassis(kVELDC5B);
  const _GUID m7a = addModule(chassis, 0, kVELDM7A);
  const _GUID m7c = addModule(chassis, 1, kVELDM7C);
  const _GUID m7d = addModule(chassis, 2, kVELDM7D);
  std::vector<f64> values{-1};
  veld().getVELDJumperedModuleGainSettingPossibilities(m7c, values, status);
  EXPECT_EQ(values, (std::vector<f64>{-1, 0.5, 1, 2.5, 5, 10, 25, 50, 100, 250, 500, 1000}));
  values.clear();
  veld().getVELDJumperedModuleExcitationSettingPossibilities(m7d, 1, values, status);
  EXPECT_EQ(values, (std::vector<f64>{0.15, 0.45}));
  EXPECT_EQ(status.code(), 0) << originOf(status);
  EXPECT_EQ(codeOf(&tVELDConfiguration::getVELDJumperedModuleExcitationSettingPossibilities, veld(), m7d, 2, values),
            -223816);
  EXPECT_EQ(codeOf(&tVELDConfiguration::getVELDJumperedModuleGainSettingPossibilities, veld(), m7a, values), -223813);
  EXPECT_EQ(codeOf(&tVELDConfiguration::getVELDJumperedModuleExcitationSettingPossibilities, veld(), m7c, 0, values),
            -223813);
}

TEST_F(VELD, KeepsTheWiringValuesOfAChassis) {
  const _GUID chassis = makeChassis(kVELDC5B);
  std::vector<i32> offsets{9};
  veld().getCabledChannelOffsets(chassis, offsets, status);
  EXPECT_EQ(offsets, std::vector<i32>(12, 0));
  veld().setCabledChannelOffsets(chassis, {}, status);
  veld().getCabledChannelOffsets(chassis, offsets, status);
  EXPECT_EQ(offsets, std::vector<i32>(12, 0));
  veld().setCabledChannelOffsets(chassis, {3, 4, 5}, status);
  veld().getCabledChannelOffsets(chassis, offsets, status);
  EXPECT_EQ(offsets, (std::vector<i32>{3, 4, 5}));

  veld().setModuleDaisyChainIndex(chassis, 11, 7, status);
  EXPECT_EQ(codeOf(&tVELDConfiguration::setModuleDaisyChainIndex, veld(), chassis, 10U, 8U), -223810);
  u32 index = 99;
  veld().getModuleDaisyChainIndex(chassis, 11, index, status);
  EXPECT_EQ(index, 7U);
  veld().getModuleDaisyChainIndex(chassis, 10, index, status);
  EXPECT_EQ(index, 0U);

  veld().setUserHas4SlotModuleAdapter(chassis, 1, status);
  veld().setChassisCommunicatorConnectorNumber(chassis, 3, status);
  u32 adapter = 0;
  u32 connector = 0;
  veld().getUserHas4SlotModuleAdapter(chassis, adapter, status);
  veld().getChassisCommunicatorConnectorNumber(chassis, connector, status);
  EXPECT_EQ(adapter, 1U);
  EXPECT_EQ(connector, 3U);
  u32 behind = 9;
  veld().getSupportsCablingFromBehind(chassis, behind, status);
  EXPECT_EQ(behind, 0U);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST_F(VELD, PutsADeviceIntoASlotWithoutLosingIt) {
  const _GUID inside = makeDevice(*session, kVELDD16, u"Dev1");
  const _GUID chassis = makeChassis(kVELDC5A);
  veld().insertModuleIntoChassis(chassis, 3, inside, status);
  // Putting it where it is already must not take it out of the store; nor a module, which is no device of its own.
  veld().insertModuleIntoChassis(chassis, 3, inside, status);
  const _GUID module = addModule(chassis, 0, kVELDM7A);
  veld().insertModuleIntoChassis(chassis, 0, module, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  EXPECT_TRUE(exists(inside));
  EXPECT_TRUE(exists(module));
  EXPECT_EQ(listOf(chassis, kSlots)[3], inside);
  EXPECT_EQ(listOf(inside, kParents), std::vector<_GUID>{chassis});
  expectSlotsIntact(chassis);
  // It digitizes for itself.
  _GUID digitizer = kNullGUID;
  devices().getDigitizerForDevice(inside, digitizer, status);
  EXPECT_EQ(digitizer, inside);
  // Removing it empties its slot and leaves it.
  veld().removeModule(chassis, 3, status);
  EXPECT_TRUE(exists(inside));
  EXPECT_EQ(classOf(listOf(chassis, kSlots)[3]), kEmptySlotCLSID);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST_F(VELD, ADeviceInASlotIsNeverDeletedWhenItCannotBeToldWhatItIs) {
  const _GUID inside = makeDevice(*session, kVELDD16, u"Dev1");
  const _GUID chassis = makeChassis(kVELDC5A);
  veld().insertModuleIntoChassis(chassis, 1, inside, status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  const u64 start = allocationsOfThisThread();
  {
    tStatus2 clean;
    veld().removeModule(chassis, 1, clean);
    ASSERT_EQ(clean.code(), 0) << originOf(clean);
  }
  const u64 needed = allocationsOfThisThread() - start;
  // Each allocation of removing it fails in turn, its test for a device of its own among them.
  for (u64 after = 0; after < needed; ++after) {
    veld().insertModuleIntoChassis(chassis, 1, inside, status);
    tStatus2 removing;
    {
      const tFailingAllocations failing(1, after);
      veld().removeModule(chassis, 1, removing);
    }
    ASSERT_TRUE(exists(inside)) << "allocation " << after << " failed, and " << originOf(removing);
  }
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST_F(VELD, AModuleIsDigitizedByWhatItsSlotRecords) {
  const _GUID ketra = makeDevice(*session, kKetra16, u"Dev1");
  const _GUID chassis = makeChassis(kVELDC5A);
  const _GUID module = addModule(chassis, 2, kVELDM7A);
  veld().setModuleDigitizer(chassis, 2, ketra, status);
  _GUID digitizer = kNullGUID;
  devices().getDigitizerForDevice(module, digitizer, status);
  EXPECT_EQ(digitizer, ketra);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST_F(VELD, DestroyingAModuleOrADeviceKeepsEverySlotInPlace) {
  const _GUID ketra = makeDevice(*session, kKetra16, u"Dev1");
  const _GUID inside = makeDevice(*session, kVELDD16, u"Dev2");
  const _GUID chassis = makeChassis(kVELDC5A);
  veld().setChassisParameters(chassis, 0, tName(u"VD1"), ketra, status);
  const _GUID module = addModule(chassis, 1, kVELDM7A);
  const _GUID later = addModule(chassis, 3, kVELDM7B);
  veld().setModuleDigitizer(chassis, 1, ketra, status);
  veld().setCabledDevice(chassis, 3, ketra, status);
  veld().insertModuleIntoChassis(chassis, 0, inside, status);
  ASSERT_EQ(status.code(), 0) << originOf(status);

  for (const _GUID& device : {module, inside, ketra}) {
    devices().destroyProductInstance(device, status);
    EXPECT_EQ(status.code(), 0) << originOf(status);
    EXPECT_FALSE(exists(device));
    expectSlotsIntact(chassis);
    EXPECT_EQ(listOf(chassis, kSlots)[3], later);
  }
  _GUID communicator = kNowhere;
  veld().getChassisCommunicator(chassis, communicator, status);
  EXPECT_EQ(communicator, kNowhere);
  _GUID cabled = kNowhere;
  veld().getCabledDevice(chassis, 3, cabled, status);
  EXPECT_EQ(cabled, kNullGUID);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST_F(VELD, ValidatesASavedChassis) {
  const _GUID ketra = makeDevice(*session, kKetra16, u"Dev1");
  storage().open(ketra, status).set(kPresent, 1, status);
  const _GUID absent = makeDevice(*session, kKetra16, u"Dev2");
  storage().open(absent, status).set(kPresent, 0, status);
  const _GUID chassis = makeChassis(kVELDC5A);
  EXPECT_EQ(veld().isValidVELDChassis(chassis, status), 0U);
  EXPECT_EQ(status.code(), 0) << "no communicator was ever set";

  const auto validity = [&](i32& code) {
    tStatus2 checking;
    const u32 valid = veld().isValidVELDChassis(chassis, checking);
    code = checking.code();
    return valid;
  };
  i32 code = 0;
  veld().setChassisCommunicator(chassis, absent, status);
  EXPECT_EQ(validity(code), 0U);
  EXPECT_EQ(code, -223827);
  veld().setChassisCommunicator(chassis, ketra, status);
  EXPECT_EQ(validity(code), 0U);
  EXPECT_EQ(code, -223826);
  addModule(chassis, 0, kVELDM7A);
  EXPECT_EQ(validity(code), 0U);
  EXPECT_EQ(code, -223825);
  veld().setModuleDigitizer(chassis, 0, ketra, status);
  EXPECT_EQ(validity(code), 0U);
  EXPECT_EQ(code, -223826) << "mode 0 needs a cabled device";
  veld().setVELDCommMode(chassis, 2, status);
  EXPECT_EQ(validity(code), 1U);
  EXPECT_EQ(code, 0);
  veld().setVELDCommMode(chassis, 0, status);
  veld().setCabledDevice(chassis, 1, ketra, status);
  EXPECT_EQ(validity(code), 1U);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST_F(VELD, ModuleVerificationIsOneFlagOfTheProcess) {
  EXPECT_EQ(veld().getModuleVerification(), 1U);
  veld().setModuleVerification(7);
  const tSession other = openLocal();
  EXPECT_EQ(other->getVELDConfiguration().getModuleVerification(), 7U);
}

}  // namespace
}  // namespace nQZTest
