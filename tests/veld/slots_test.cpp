// What each slot holds: modules put in and taken out, digitizers, cabled devices and modes.
#include <qzorvex/tTEDSConfiguration.h>

#include <random>

#include "veld/veldFixture.h"

namespace nQZTest {
namespace {

TEST_F(VELD, PutsAModuleIntoASlotAndTakesItOutAgain) {
  const _GUID ketra = makeDevice(*session, kKetra16, u"Dev1");
  const _GUID chassis = makeChassis(kVELDC5A);
  const _GUID placeholder = listOf(chassis, kSlots)[2];
  const _GUID module = addModule(chassis, 2, kVELDM7C);
  EXPECT_FALSE(exists(placeholder));
  EXPECT_EQ(listOf(module, kParents), std::vector<_GUID>{chassis});
  EXPECT_EQ(storage().open(module, status).get(kPresent, status), 1);

  u32 slot = 0;
  veld().getModuleSlot(chassis, module, slot, status);
  EXPECT_EQ(slot, 3U);
  u32 id = 0;
  veld().getModuleID(chassis, 2, id, status);
  EXPECT_EQ(id, 3U);
  veld().getModuleID(chassis, 0, id, status);
  EXPECT_EQ(id, 0U);
  _GUID inSlot = kNullGUID;
  veld().getModuleGUID(chassis, 2, inSlot, status);
  EXPECT_EQ(inSlot, module);

  veld().setModuleDigitizer(chassis, 2, ketra, status);
  veld().setCabledDevice(chassis, 2, ketra, status);
  veld().setModuleDigitizationMode(chassis, 2, 5, status);
  veld().setCabledChannelOffsets(chassis, {1, 2, 3, 4}, status);
  _GUID digitizer = kNullGUID;
  veld().getModuleDigitizer(chassis, 2, digitizer, status);
  EXPECT_EQ(digitizer, ketra);
  ASSERT_EQ(status.code(), 0) << originOf(status);

  veld().removeModule(chassis, 2, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  EXPECT_FALSE(exists(module));
  EXPECT_TRUE(exists(ketra));
  veld().getModuleDigitizer(chassis, 2, digitizer, status);
  EXPECT_EQ(digitizer, kNullGUID);
  veld().getCabledDevice(chassis, 2, digitizer, status);
  EXPECT_EQ(digitizer, kNullGUID);
  EXPECT_EQ(veld().getModuleDigitizationMode(chassis, 2, status), 0);
  std::vector<i32> offsets;
  veld().getCabledChannelOffsets(chassis, offsets, status);
  EXPECT_EQ(offsets, (std::vector<i32>{1, 2, 0, 4}));
  EXPECT_EQ(classOf(listOf(chassis, kSlots)[2]), kEmptySlotCLSID);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  expectSlotsIntact(chassis);
}

TEST_F(VELD, TakesTheSensorRecordsOfAModuleOutWithIt) {
  const _GUID ketra = makeDevice(*session, kKetra16, u"Dev1");
  const _GUID chassis = makeChassis(kVELDC5A);
  const _GUID module = addModule(chassis, 1, kVELDM7C);
  devices().setDeviceIdentifier(module, tName(u"VD1Mod2"), status);
  nQZORVEX100::tTEDSConfiguration& teds = session->getTEDSConfiguration();
  _GUID onModule{};
  _GUID onDevice{};
  teds.addTEDSSensorInfo(kNullGUID, u"VD1Mod2/ai0", 0, onModule, status);
  teds.addTEDSSensorInfo(kNullGUID, u"Dev1/ai0", 0, onDevice, status);
  // A record is found by the identifier in its channel, also where another object keeps it.
  const IksvObjectEZPtr record = storage().open(onModule, status);
  storage().open(module, status).removeFromList(kChildren, record, status);
  storage().open(ketra, status).addToList(kChildren, record, status);
  ASSERT_EQ(status.code(), 0) << originOf(status);

  veld().removeModule(chassis, 1, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  EXPECT_FALSE(exists(module));
  EXPECT_FALSE(exists(onModule));
  EXPECT_THAT(listOf(ketra, kChildren), testing::Not(testing::Contains(onModule)));
  EXPECT_TRUE(exists(onDevice));
  expectSlotsIntact(chassis);
}

TEST_F(VELD, RefusesASlotBeyondTheLastAndMakesNothing) {
  const _GUID ketra = makeDevice(*session, kKetra16, u"Dev1");
  const _GUID chassis = makeChassis(kVELDC5B);
  const std::vector<_GUID> before = everyObject();
  _GUID module = kNullGUID;
  _GUID out = kNullGUID;
  u32 index = 0;
  const i32 codes[] = {
      codeOf(&tVELDConfiguration::addModule, veld(), chassis, 12U, kVELDM7A, module),
      codeOf(&tVELDConfiguration::removeModule, veld(), chassis, 12U),
      codeOf(&tVELDConfiguration::setModuleDigitizer, veld(), chassis, 12U, kNullGUID),
      codeOf(&tVELDConfiguration::setCabledDevice, veld(), chassis, 12U, ketra),
      codeOf(&tVELDConfiguration::getModuleGUID, veld(), chassis, 12U, out),
      codeOf(&tVELDConfiguration::setModuleDigitizationMode, veld(), chassis, 12U, 1),
      codeOf(&tVELDConfiguration::insertModuleIntoChassis, veld(), chassis, 12U, ketra),
      codeOf(&tVELDConfiguration::setModuleDaisyChainIndex, veld(), chassis, 12U, 1U),
      codeOf(&tVELDConfiguration::getModuleDaisyChainIndex, veld(), chassis, 12U, index),
  };
  for (const i32 code : codes) EXPECT_EQ(code, -223815);
  EXPECT_EQ(module, kNullGUID);
  EXPECT_EQ(everyObject(), before);
}

TEST_F(VELD, KeepsOneEntryForEachSlotWhateverIsDone) {
  const _GUID chassis = makeChassis(kVELDC5B);
  const _GUID models[] = {kVELDM7A, kVELDM7B, kVELDM7E, kVELDD16};
  std::vector<_GUID> daq;
  for (const std::u16string name : {u"Dev1", u"Dev2", u"Dev3"}) daq.push_back(makeDevice(*session, kKetra16, name));
  std::mt19937 random(20261229);
  for (int step = 0; step < 150; ++step) {
    const u32 slot = random() % 12;
    tStatus2 doing;
    _GUID made = kNullGUID;
    switch (random() % 7) {
      case 0:
      case 1:
        veld().addModule(chassis, slot, models[random() % 4], made, doing);
        break;
      case 2: {
        // Removing the module from its chassis, or destroying it as a device, empties its slot alike.
        const _GUID inSlot = listOf(chassis, kSlots)[slot];
        if (random() % 2 != 0 || classOf(inSlot) == kEmptySlotCLSID) {
          veld().removeModule(chassis, slot, doing);
        } else {
          devices().destroyProductInstance(inSlot, doing);
        }
        break;
      }
      case 3:
        veld().setModuleDigitizer(chassis, slot, random() % 2 != 0 ? daq[random() % daq.size()] : kNullGUID, doing);
        break;
      case 4:
        veld().setCabledDevice(chassis, slot, daq[random() % daq.size()], doing);
        break;
      case 5: {
        // A DAQ device that sits in the slot itself.
        const std::string name = "Slot" + std::to_string(step);
        veld().insertModuleIntoChassis(chassis, slot, makeDevice(*session, kVELDD16, {name.begin(), name.end()}),
                                       doing);
        break;
      }
      default: {
        // Destroying a digitizer takes it out of every list; a new device takes its place among the candidates.
        const size_t which = random() % daq.size();
        devices().destroyProductInstance(daq[which], doing);
        const std::string name = "Dev" + std::to_string(daq.size() + static_cast<size_t>(step) + 1);
        daq[which] = makeDevice(*session, kKetra16, std::u16string(name.begin(), name.end()));
        break;
      }
    }
    ASSERT_EQ(doing.code(), 0) << originOf(doing) << " at step " << step;
    ASSERT_NO_FATAL_FAILURE(expectSlotsIntact(chassis)) << "at step " << step;
  }
}

}  // namespace
}  // namespace nQZTest
