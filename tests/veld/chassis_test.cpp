// Chassis as a whole: making, naming, wiring to a communicator and removing them.
#include <functional>

#include "veld/veldFixture.h"

namespace nQZTest {
namespace {

inline constexpr nQZPlatform::tTextAttribute kChassisID{0xB8C00020};
inline constexpr nQZPlatform::tReferenceAttribute kChassisProduct{0x20C00021};

TEST_F(VELD, MakesAChassisWithAPlaceholderInEachSlot) {
  const _GUID first = makeChassis(kVELDC5A);
  const _GUID second = makeChassis(kVELDC5B, 1);
  EXPECT_EQ(veld().getNumSlots(first, status), 4U);
  EXPECT_EQ(veld().getNumSlots(second, status), 12U);
  expectSlotsIntact(first);
  expectSlotsIntact(second);

  tName id;
  veld().getChassisID(first, id, status);
  EXPECT_EQ(std::u16string(id), u"VD1");
  veld().getChassisID(second, id, status);
  EXPECT_EQ(std::u16string(id), u"VD2");

  const std::vector<_GUID> slots = listOf(first, kSlots);
  for (u32 slot = 0; slot < slots.size(); ++slot) {
    EXPECT_EQ(classOf(slots[slot]), kEmptySlotCLSID);
    EXPECT_EQ(storage().open(slots[slot], status).get(kDisplayName, status), std::u16string(1, u'1' + slot));
  }
  // Only the product and the slot objects of an offline chassis are phantoms, not the placeholders that stand for no
  // digitizer or cabled device.
  _GUID product = kNullGUID;
  veld().getChassisGUIDFromChassisConfiguration(second, product, status);
  EXPECT_EQ(storage().open(product, status).get(kPhantom, status), 1U);
  EXPECT_EQ(storage().open(listOf(second, kSlots)[0], status).get(kPhantom, status), 1U);
  EXPECT_EQ(storage().open(listOf(second, kDigitizers)[0], status).get(kPhantom, status), 0U);
  EXPECT_EQ(veld().isOfflineVELDChassis(second, status), 1U);
  EXPECT_EQ(veld().isOfflineVELDChassis(first, status), 0U);
  EXPECT_EQ(veld().isPXIChassis(second, status), 1U);
  storage().open(product, status).set(kPXIChassis, 2U, status);
  EXPECT_EQ(veld().isPXIChassis(second, status), 2U) << "as stored";
  EXPECT_EQ(status.code(), 0) << originOf(status);

  std::vector<_GUID> saved;
  veld().getSavedVELDChassis(saved, status);
  EXPECT_EQ(saved, (std::vector<_GUID>{first, second}));
}

TEST_F(VELD, SetsParametersUnlessTakenOrOutOfRange) {
  const _GUID ketra = makeDevice(*session, kKetra16, u"Dev1");
  const _GUID other = makeDevice(*session, kKetra16, u"Dev2");
  const _GUID first = makeChassis(kVELDC5A);
  const _GUID second = makeChassis(kVELDC5A);
  ASSERT_EQ(codeOf(&tVELDConfiguration::setChassisParameters, veld(), first, 3U, tName(u"VD7"), ketra), 0);

  const struct {
    u32 address;
    std::u16string id;
    _GUID communicator;
    i32 code;
  } cases[] = {
      {32, u"VD8", other, -223833}, {3, u"vd7", other, -223808}, {3, u"VD8", ketra, -223809}, {31, u"VD8", ketra, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(codeOf(&tVELDConfiguration::setChassisParameters, veld(), second, c.address, tName(c.id), c.communicator),
              c.code)
        << c.address << " " << printable(c.id);
    u32 address = 99;
    tName id;
    _GUID communicator = kNowhere;
    veld().getChassisParameters(second, address, id, communicator, status);
    // A refused call writes nothing.
    EXPECT_EQ(address, c.code == 0 ? 31U : 0U);
    EXPECT_EQ(std::u16string(id), c.code == 0 ? u"VD8" : u"VD2");
    EXPECT_EQ(communicator, c.code == 0 ? ketra : kNowhere);
  }
  EXPECT_EQ(storage().open(first, status).get(kDisplayName, status), u"VELD-C5A: VD7");
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST_F(VELD, RemovingAChassisLeavesTheStorageAsItWasBefore) {
  const _GUID ketra = makeDevice(*session, kKetra16, u"Dev1");
  const _GUID cabled = makeDevice(*session, kKetra16, u"Dev2");
  const _GUID inside = makeDevice(*session, kVELDD16, u"Dev3");
  const std::vector<_GUID> before = everyObject();

  const _GUID chassis = makeChassis(kVELDC5B);
  veld().setChassisParameters(chassis, 1, tName(u"VD1"), ketra, status);
  const _GUID module = addModule(chassis, 0, kVELDM7A);
  veld().setModuleDigitizer(chassis, 0, ketra, status);
  veld().setCabledDevice(chassis, 1, cabled, status);
  veld().insertModuleIntoChassis(chassis, 2, inside, status);
  _GUID accessory = kNullGUID;
  _GUID link = kNullGUID;
  devices().connectAccessoryToDevice(module, kVELDTB1, accessory, link, status);
  veld().setChassisCommunicator(chassis, kNullGUID, status);
  ASSERT_EQ(status.code(), 0) << originOf(status);

  veld().removeChassis(chassis, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  std::vector<_GUID> after = everyObject();
  // A DAQ device that sat in a slot stays, with the parents that the slot gave it.
  EXPECT_EQ(after, before);
  EXPECT_FALSE(exists(module));
  EXPECT_FALSE(exists(accessory));
}

TEST_F(VELD, TheCleanUpOfTemporaryPhantomsRemovesATemporaryChassisWhole) {
  const _GUID ketra = makeDevice(*session, kKetra16, u"Dev1");
  // An offline chassis that is no temporary phantom stays.
  const _GUID kept = makeChassis(kVELDC5A, 1);
  const std::vector<_GUID> before = everyObject();

  const _GUID temporary = makeChassis(kVELDC5A, 1);
  addModule(temporary, 0, kVELDM7A);
  veld().setModuleDigitizer(temporary, 0, ketra, status);
  _GUID product = kNullGUID;
  veld().getChassisGUIDFromChassisConfiguration(temporary, product, status);
  devices().setTemporaryPhantomDeviceState(product, 1, status);
  ASSERT_EQ(status.code(), 0) << originOf(status);

  devices().destroyTemporaryPhantomDevices(status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  EXPECT_EQ(everyObject(), before);
  EXPECT_TRUE(exists(kept));
}

TEST_F(VELD, RemovesNothingThatIsNoChassis) {
  const _GUID ketra = makeDevice(*session, kKetra16, u"Dev1");
  for (const _GUID& object : {ketra, kNowhere}) {
    tStatus2 removing;
    veld().removeChassis(object, removing);
    EXPECT_EQ(removing.code(), -223807);
  }
  EXPECT_TRUE(exists(ketra));
}

TEST_F(VELD, ReportsAMissingChassisAsEachMemberSays) {
  // Most members give kErrorNotFound for a chassis that is not there; those that report the store's failure give
  // kErrorObjectMissing.
  const _GUID ketra = makeDevice(*session, kKetra16, u"Dev1");
  tVELDConfiguration& v = veld();
  u32 value = 0;
  _GUID id = kNullGUID;
  tName name;
  std::vector<i32> offsets;
  const struct {
    const char* member;
    std::function<void(tStatus2&)> call;
    i32 code;
  } cases[] = {
      {"setChassisParameters", [&](tStatus2& s) { v.setChassisParameters(kNowhere, 1, tName(u"VD9"), ketra, s); },
       -223807},
      {"getChassisParameters", [&](tStatus2& s) { v.getChassisParameters(kNowhere, value, name, id, s); }, -223807},
      {"getChassisID", [&](tStatus2& s) { v.getChassisID(kNowhere, name, s); }, -223807},
      {"getVELDChassisTypeName", [&](tStatus2& s) { v.getVELDChassisTypeName(kNowhere, name, s); }, -50401},
      {"isPXIChassis", [&](tStatus2& s) { v.isPXIChassis(kNowhere, s); }, -50401},
      {"isOfflineVELDChassis", [&](tStatus2& s) { v.isOfflineVELDChassis(kNowhere, s); }, -50401},
      {"getChassisGUIDFromChassisConfiguration",
       [&](tStatus2& s) { v.getChassisGUIDFromChassisConfiguration(kNowhere, id, s); }, -223807},
      {"createVELDBexObjects", [&](tStatus2& s) { v.createVELDBexObjects(kNowhere, s); }, -223807},
      {"setChassisCommunicator", [&](tStatus2& s) { v.setChassisCommunicator(kNowhere, ketra, s); }, -223807},
      {"getChassisCommunicator", [&](tStatus2& s) { v.getChassisCommunicator(kNowhere, id, s); }, -223807},
      {"getNumSlots", [&](tStatus2& s) { v.getNumSlots(kNowhere, s); }, -223807},
      {"getModuleGUID", [&](tStatus2& s) { v.getModuleGUID(kNowhere, 0, id, s); }, -223807},
      {"getModuleID", [&](tStatus2& s) { v.getModuleID(kNowhere, 0, value, s); }, -223807},
      {"getModuleSlot", [&](tStatus2& s) { v.getModuleSlot(kNowhere, ketra, value, s); }, -223807},
      {"addModule", [&](tStatus2& s) { v.addModule(kNowhere, 0, kVELDM7A, id, s); }, -50401},
      {"removeModule", [&](tStatus2& s) { v.removeModule(kNowhere, 0, s); }, -223807},
      {"setModuleDigitizer", [&](tStatus2& s) { v.setModuleDigitizer(kNowhere, 0, ketra, s); }, -50401},
      {"getCabledDevice", [&](tStatus2& s) { v.getCabledDevice(kNowhere, 0, id, s); }, -50401},
      {"setModuleDigitizationMode", [&](tStatus2& s) { v.setModuleDigitizationMode(kNowhere, 0, 1, s); }, -223807},
      {"getVELDCommMode", [&](tStatus2& s) { v.getVELDCommMode(kNowhere, s); }, -223807},
      {"insertModuleIntoChassis", [&](tStatus2& s) { v.insertModuleIntoChassis(kNowhere, 0, ketra, s); }, -50401},
      {"getModuleDaisyChainIndex", [&](tStatus2& s) { v.getModuleDaisyChainIndex(kNowhere, 0, value, s); }, -223807},
      {"getCabledChannelOffsets", [&](tStatus2& s) { v.getCabledChannelOffsets(kNowhere, offsets, s); }, -50401},
      {"getSupportsCablingFromBehind", [&](tStatus2& s) { v.getSupportsCablingFromBehind(kNowhere, value, s); },
       -223807},
      {"isValidVELDChassis", [&](tStatus2& s) { v.isValidVELDChassis(kNowhere, s); }, -50401},
  };
  for (const auto& c : cases) {
    tStatus2 calling;
    calling.setCode(200);
    c.call(calling);
    EXPECT_EQ(calling.code(), c.code) << c.member;
  }
}

TEST_F(VELD, FindsAChassisByItsProductModuleOrID) {
  const _GUID chassis = makeChassis(kVELDC5A);
  const _GUID module = addModule(chassis, 1, kVELDM7B);
  _GUID product = kNullGUID;
  veld().getChassisGUIDFromChassisConfiguration(chassis, product, status);
  _GUID found = kNullGUID;
  veld().getChassisConfigurationGUIDFromChassis(product, found, status);
  EXPECT_EQ(found, chassis);
  found = kNullGUID;
  veld().getChassisConfigurationGUIDFromModule(module, found, status);
  EXPECT_EQ(found, chassis);
  found = kNullGUID;
  veld().getChassisConfigurationGUIDFromChassisIdentifier(tName(u"VD1"), found, status);
  EXPECT_EQ(found, chassis);
  EXPECT_EQ(status.code(), 0) << originOf(status);

  // What belongs to no chassis leaves the output and sets no code.
  found = kNowhere;
  veld().getChassisConfigurationGUIDFromChassis(module, found, status);
  veld().getChassisConfigurationGUIDFromModule(product, found, status);
  EXPECT_EQ(found, kNowhere);
  EXPECT_EQ(status.code(), 0) << originOf(status);

  EXPECT_EQ(codeOf(&tVELDConfiguration::getChassisConfigurationGUIDFromChassisIdentifier, veld(), tName(u"VD9"), found),
            -200220);
  const _GUID twin = makeChassis(kVELDC5A);
  storage().open(twin, status).set(kChassisID, u"VD1", status);
  tStatus2 finding;
  veld().getChassisConfigurationGUIDFromChassisIdentifier(tName(u"VD1"), found, finding);
  EXPECT_EQ(finding.code(), -223819);
  EXPECT_EQ(found, chassis);
}

TEST_F(VELD, TellsWhichDevicesCanControlOrDigitizeAChassis) {
  const _GUID ketra = makeDevice(*session, kKetra16, u"Dev1");
  makeDevice(*session, kPelta8U, u"Dev2");
  std::vector<_GUID> controllers;
  veld().getVELDControllerDaqDevices(controllers, status);
  EXPECT_EQ(controllers, std::vector<_GUID>{ketra});
  std::vector<_GUID> digitizers;
  veld().getVELDDigitizerDaqDevices(digitizers, status);
  EXPECT_EQ(digitizers, std::vector<_GUID>{ketra});

  u32 capability = 9;
  veld().getDeviceVELDControllingCapability(ketra, 0, capability, status);
  EXPECT_EQ(capability, 1U);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  tStatus2 asking;
  veld().getDeviceVELDDigitizationCapability(ketra, 1, capability, asking);
  EXPECT_EQ(asking.code(), -223829);
  EXPECT_EQ(capability, 0U);
}

TEST_F(VELD, MakesNodesInProcessOnlyForThisComputersConfiguration) {
  // This process's loader knows only this computer's configuration, which an offline session without a computing
  // device does not work on.
  const tSession offline = openOffline();
  tVELDConfiguration& elsewhere = offline->getVELDConfiguration();
  _GUID chassis = kNullGUID;
  elsewhere.createChassis(kVELDC5A, 1, chassis, status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  tStatus2 making;
  elsewhere.createVELDBexObjects(chassis, 1, making);
  EXPECT_THAT(originOf(making), testing::StartsWith("-50256 tVELDConfiguration:"));
  veld().createVELDBexObjects(makeChassis(kVELDC5A, 1), 1, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST_F(VELD, TellsADeviceThatSitsInAChassisByDeviceOrClass) {
  const _GUID inside = makeDevice(*session, kVELDD16, u"Dev1");
  const _GUID ketra = makeDevice(*session, kKetra16, u"Dev2");
  EXPECT_EQ(veld().isDigitizerInsideChassis(inside, status), 1U);
  EXPECT_EQ(veld().isDigitizerInsideChassis(ketra, status), 0U);
  EXPECT_EQ(veld().isDigitizerInsideChassis(kVELDD16, status), 1U);
  EXPECT_EQ(veld().isDigitizerInsideChassis(kKetra16, status), 0U);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

}  // namespace
}  // namespace nQZTest
