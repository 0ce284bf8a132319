// Single questions about a device that its capabilities answer: the sample products, and the fixture classes of
// capabilityAttributes.toml for the values that no sample holds.
#include "device/deviceFixture.h"

namespace nQZTest {
namespace {

using nQZJURN100::tBusType;

constexpr _GUID kOdd = guid("0000CA70-0000-0000-0000-000000000001");
constexpr _GUID kOnPlainPCI = guid("0000CA70-0000-0000-0000-000000000002");
constexpr _GUID kOnPCIKind = guid("0000CA70-0000-0000-0000-000000000003");
constexpr _GUID kTEDS2 = guid("0000CA70-0000-0000-0000-0000000000A1");

// The variable exists for its initializer, which registers the shared folder with the fixture
// classes during static initialization, before main runs the tests.
[[maybe_unused]] const bool gCatalogue =
    addToRegistry([] { return sharedFolderWith(QZ_TEST_SOURCE, {"capabilityAttributes"}); });

// An accessory configuration: an object that is no device.
_GUID configurationOf(tDeviceConfiguration& devices, const _GUID& device, const _GUID& accessoryClass,
                      _GUID* accessory = nullptr) {
  _GUID made{};
  _GUID configuration{};
  tStatus2 status;
  devices.connectAccessoryToDevice(device, accessoryClass, made, configuration, status);
  // EXPECT rather than ASSERT, since the ASSERT macros return without a value and cannot stand in
  // a function that returns a GUID. After a failure the caller still gets whatever configuration
  // holds.
  EXPECT_EQ(status.code(), 0) << originOf(status);
  if (accessory != nullptr) *accessory = made;
  return configuration;
}

TEST(CapabilityAttributes, PPSAndTEDSAnswerAsTheCapabilitiesStoreThem) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const _GUID ketra16 = makeDevice(*session, kKetra16);
  const struct {
    _GUID device;
    u32 tristate;
    std::vector<std::u16string> ports;
    u32 directConnect;
    u32 autoDetectionDisabled;
  } cases[] = {
      {makeDevice(*session, kKetra64X), 1, {u"PPS0", u"PPS1"}, 0, 0},
      // No PPS capability: the ports are left as they were.
      {ketra16, 0, {u"kept"}, 1, 0},
      // Stored as it is, beyond 0 and 1; the TEDS flags are 1 for any value but 0.
      {makeDevice(*session, kOdd), 2, {}, 0, 1},
      {makeDevice(*session, kPelta8U), 0, {u"kept"}, 0, 0},
  };
  for (const auto& c : cases) {
    tStatus2 status;
    EXPECT_EQ(devices.deviceSupportsPPSTristate(c.device, status), c.tristate);
    // The placeholder separates three results: PPS0 and PPS1 replace it for kKetra64X, an empty
    // list replaces it for kOdd, and it survives where there is no PPS capability.
    std::vector<std::u16string> ports{u"kept"};
    devices.getDevicePPSPortNames(c.device, ports, status);
    EXPECT_EQ(ports, c.ports);
    EXPECT_EQ(devices.doesDeviceSupportTEDSDirectConnect(c.device, status), c.directConnect);
    EXPECT_EQ(devices.isDeviceTEDSAutoDetectionDisabled(c.device, status), c.autoDetectionDisabled);
    EXPECT_EQ(status.code(), 0) << originOf(status);
  }

  // A GUID that names nothing is no fault of the TEDS questions, but is of the PPS ones.
  tStatus2 status;
  EXPECT_EQ(devices.doesDeviceSupportTEDSDirectConnect(kNowhere, status), 0U);
  EXPECT_EQ(devices.isDeviceTEDSAutoDetectionDisabled(kNowhere, status), 0U);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  // The expected text is the status code, followed by a component and number where the status
  // carries an origin. This one has none, while the errors on the configuration object below do.
  EXPECT_EQ(outcomeOf(devices, &tDeviceConfiguration::deviceSupportsPPSTristate, kNowhere), "-50401");

  // An object that is no device.
  const _GUID configuration = configurationOf(devices, ketra16, kTB68);
  std::vector<std::u16string> ports;
  EXPECT_EQ(outcomeOf(devices, &tDeviceConfiguration::deviceSupportsPPSTristate, configuration),
            "-223813 tDeviceConfiguration:2536");
  EXPECT_EQ(outcomeOf(devices, &tDeviceConfiguration::getDevicePPSPortNames, configuration, ports),
            "-223813 tDeviceConfiguration:2563");
}

TEST(CapabilityAttributes, AnAccessorySupportsTEDSOnlyWhenItsFlagIsOne) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  _GUID accessory{};
  configurationOf(devices, makeDevice(*session, kKetra16), kTBTEDS, &accessory);
  const struct {
    _GUID accessoryOrClass;
    u32 supported;
    std::string outcome;
  } cases[] = {
      {accessory, 1, "0"},
      {kTBTEDS, 1, "0"},
      {kTB68, 0, "0"},
      {kTEDS2, 0, "0"},
      // Neither an object nor a class: the store's own result for a class it does not have.
      {kNowhere, 0, "-2147220735"},
  };
  for (const auto& c : cases) {
    tStatus2 status;
    // The question takes an accessory object or an accessory class: the object made from kTBTEDS
    // and kTBTEDS itself both give 1. The answer 0 alone does not tell a plain no from a failure,
    // so the status is compared as well.
    EXPECT_EQ(devices.doesAccessorySupportTEDS(c.accessoryOrClass, status), c.supported);
    EXPECT_EQ(originOf(status), c.outcome);
  }
}

TEST(CapabilityAttributes, PreferencesAndSimulationLeaveTheOutputsWithoutACapability) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const struct {
    _GUID device;
    std::u16string testPanel;
    std::u16string assistant;
    i32 family;
    i32 chassis;
    i32 slot;
  } cases[] = {
      // A simulation capability that names no chassis holds the defaults.
      {makeDevice(*session, kKetra16), u"ai0", u"Voltage", 1, 0, 0},
      {makeDevice(*session, kKetra64X), u"kept", u"kept", 1, 1, 2},
      {makeDevice(*session, kOdd), u"kept", u"kept", 77, -1, -1},
  };
  for (const auto& c : cases) {
    tStatus2 status;
    std::u16string testPanel = u"kept";
    std::u16string assistant = u"kept";
    devices.getTestPanelPreferences(c.device, testPanel, status);
    devices.getAssistantPreferences(c.device, assistant, status);
    EXPECT_EQ(testPanel, c.testPanel);
    EXPECT_EQ(assistant, c.assistant);
    // 77 marks an untouched output. For kOdd the family stays at 77, whereas chassis and slot go
    // from 77 to -1, so that call does write its outputs.
    i32 family = 77;
    devices.getOfflineDeviceCapabilitiesDeviceFamily(c.device, family, status);
    EXPECT_EQ(family, c.family);
    i32 chassis = 77;
    i32 slot = 77;
    devices.getSimulatedPXIChassisAndSlot(c.device, chassis, slot, status);
    EXPECT_EQ(chassis, c.chassis);
    EXPECT_EQ(slot, c.slot);
    EXPECT_EQ(status.code(), 0) << originOf(status);
  }
  std::u16string text;
  EXPECT_EQ(outcomeOf(devices, &tDeviceConfiguration::getTestPanelPreferences, kNowhere, text), "-50401");
}

TEST(CapabilityAttributes, TheBusTypeComesFromTheBusObjectsClass) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  // A device and its class give the same answer, as kKetra16 shows in the first two rows. The two
  // failures differ in the output: for kOdd the type becomes kUnknown along with the error, while
  // for kNowhere it keeps the kType13612 set before the call.
  const struct {
    _GUID deviceOrClass;
    tBusType type;
    std::string outcome;
  } cases[] = {
      {makeDevice(*session, kKetra16), tBusType::kPCI, "0"},
      {kKetra16, tBusType::kPCI, "0"},
      {kKetra64X, tBusType::kChassisSlot, "0"},
      {makeDevice(*session, kPelta8U), tBusType::kUSB, "0"},
      {kLumioN4, tBusType::kNetwork, "0"},
      {makeDevice(*session, kOnPlainPCI), tBusType::kPCI, "0"},
      {kOnPCIKind, tBusType::kType14706, "0"},
      {makeDevice(*session, kOdd), tBusType::kUnknown, "-200197 tDeviceConfiguration:3038"},
      {kNowhere, tBusType::kType13612, "-2147220735"},
  };
  for (const auto& c : cases) {
    // A type that no case expects, so that an untouched output shows.
    tBusType type = tBusType::kType13612;
    EXPECT_EQ(outcomeOf(devices, &tDeviceConfiguration::getBusType, c.deviceOrClass, type), c.outcome);
    // The cast prints the expected type as a number when the check fails.
    EXPECT_EQ(type, c.type) << static_cast<i32>(c.type);
  }
}

TEST(CapabilityAttributes, ADeviceDigitizesForItselfUnlessItsChassisOrBlockDoes) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  // Made before the table because a row needs the same GUID as question and as expected answer;
  // calling makeDevice twice would give two devices.
  const _GUID ketra = makeDevice(*session, kKetra16);
  const _GUID digitizing = makeDevice(*session, kVELDD16);
  const struct {
    _GUID device;
    _GUID digitizer;
    std::string outcome;
  } cases[] = {
      {ketra, ketra, "0"},
      {digitizing, digitizing, "0"},
      {configurationOf(devices, ketra, kTB68), kNullGUID, "-223813 tDeviceConfiguration:2487"},
      {kNowhere, kNullGUID, "-50401"},
  };
  for (const auto& c : cases) {
    // Starting from null, the two failing rows show that no digitizer is handed out; they do not
    // show whether the call writes null or leaves the output alone.
    _GUID digitizer = kNullGUID;
    EXPECT_EQ(outcomeOf(devices, &tDeviceConfiguration::getDigitizerForDevice, c.device, digitizer), c.outcome);
    EXPECT_EQ(digitizer, c.digitizer);
  }
  // A module whose chassis digitizes for it is not answered with the module itself: one that sits in no chassis has
  // no slot to ask.
  _GUID digitizer = kNullGUID;
  tStatus2 status;
  devices.getDigitizerForDevice(makeDevice(*session, kVELDM7A), digitizer, status);
  EXPECT_EQ(status.code(), -223807);
  EXPECT_EQ(digitizer, kNullGUID);
}

TEST(CapabilityAttributes, MarkingTheDriverUnloadedPassesOverAMissingDevice) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const _GUID device = makeDevice(*session, kKetra16);
  tStatus2 status;
  const IksvObjectEZPtr object = storageOf(*session).open(device, status);
  // Set to 1 first, so that the 0 read afterwards comes from the call. The object opened before
  // the call is read again after it and sees the new value.
  object.set(kDriverLoaded, 1U, status);
  devices.markDeviceDriverAsUnloaded(device, status);
  EXPECT_EQ(object.get(kDriverLoaded, status), 0U);
  // The status still holds the result of the steps before, so the check covers them as well as the
  // missing device.
  devices.markDeviceDriverAsUnloaded(kNowhere, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST(CapabilityAttributes, AnErrorOnEntryLeavesEveryOutput) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  // kKetra64X would have an answer for these questions: the tests above get tristate 1, ports PPS0
  // and PPS1, chassis 1, slot 2 and the type kChassisSlot from it. An untouched output is
  // therefore due to the error on entry.
  const _GUID device = makeDevice(*session, kKetra64X);
  tStatus2 status;
  // The flag is written while the status is still 0; the error goes in afterwards, so that it
  // meets the questions and not the setup.
  storageOf(*session).open(device, status).set(kDriverLoaded, 1U, status);
  status.setCode(-1);
  EXPECT_EQ(devices.deviceSupportsPPSTristate(device, status), 0U);
  std::vector<std::u16string> ports{u"kept"};
  devices.getDevicePPSPortNames(device, ports, status);
  EXPECT_EQ(ports, std::vector<std::u16string>{u"kept"});
  i32 chassis = 77;
  i32 slot = 77;
  devices.getSimulatedPXIChassisAndSlot(device, chassis, slot, status);
  EXPECT_EQ(chassis, 77);
  tBusType type = tBusType::kType13612;
  devices.getBusType(device, type, status);
  EXPECT_EQ(type, tBusType::kType13612);
  devices.markDeviceDriverAsUnloaded(device, status);
  // The caller's own error comes out unchanged; none of the calls above replaces it with another.
  EXPECT_EQ(status.code(), -1);
  // A fresh status is used to read the store after the error, and the 1 shows that
  // markDeviceDriverAsUnloaded did not clear the flag.
  tStatus2 clean;
  EXPECT_EQ(storageOf(*session).open(device, clean).get(kDriverLoaded, clean), 1U);
}

}  // namespace
}  // namespace nQZTest
