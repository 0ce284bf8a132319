/*
 * Tests the switch configuration of a session: topologies, channels, the analog bus, capability
 * properties and terminal blocks. A typical test opens a local session, makes a fresh SW32 in its
 * storage and reads or changes it through tSwitchConfiguration. Outputs often start with values
 * that are not expected, so that a call that leaves them alone is noticed. Two tests reach
 * further: one saves its changes and has a new process read them back, the other loads the driver
 * module without a session.
 */
#include <qzorvex/iKSVSwitch.h>
#include <qzorvex/tSwitchConfiguration.h>
#include <qzplatform/ksvEZPtr.h>
#include <qzplatform/module.h>
#include <qzplatform/objects.h>

#include <array>
#include <functional>

#include "session/sessionFixture.h"
#include "support/process.h"

namespace nQZTest {
namespace {

using nQZORVEX100::tName;
using nQZORVEX100::tSwitchConfiguration;
using nQZPlatform::guid;
using nQZPlatform::kNullGUID;

constexpr _GUID kSW32 = guid("C113DCE4-409B-5394-B280-5025C02F5EBF");
constexpr _GUID kKetra16 = guid("AF8FA9EB-77DC-50B2-B37A-70874B86BA19");
constexpr _GUID kTerminalBlocks = guid("DA26310F-D8C9-4493-9513-704E28F65203");
constexpr _GUID kTB1 = guid("1E417F46-5D2A-4611-A417-83EC7B3F8342");
constexpr _GUID kTB2 = guid("BF150718-1D67-4DF3-93B2-CF82381FCC1C");
constexpr _GUID kAnalogBusCapability = guid("3E4B5AFC-1370-42D5-9A63-48387545E2B9");
constexpr nQZPlatform::tListAttribute kCapabilities{0xEEC00014};

// This one goes through the u32 calls and kSettlingTime through the f64 ones. Setting this one as
// an f64 is refused with kErrorUnsupported.
constexpr u32 kTriggeredScan = 4097;
constexpr u32 kSettlingTime = 4353;

// The position is the topology index: 0 is the 1-wire layout, 1 the 2-wire one. The tests use both
// the names and the numbers.
const std::vector<tName> kTopologies = {u"1-Wire 32x1 Mux", u"2-Wire 16x1 Mux"};

// The range is half open: channels(u"ch", 16, 32) gives ch16 to ch31. Digits are ASCII, so each
// char can be widened to char16_t by itself.
std::vector<tName> channels(const char16_t* prefix, int first, int end) {
  std::vector<tName> names;
  for (int n = first; n < end; ++n) {
    const std::string number = std::to_string(n);
    names.emplace_back(prefix + std::u16string(number.begin(), number.end()));
  }
  return names;
}

// Gives a new SW32. Its status stays in here, so a failure shows as a null GUID, which fails the
// test but does not stop it.
_GUID makeSwitch(tTrelConfiguration& session) {
  tStatus2 status;
  const _GUID device = createIn(session.getStorage(status), kSW32);
  EXPECT_NE(device, kNullGUID);
  return device;
}

TEST(Switches, SW32AnswersItsTopologiesChannelsBusAndProperties) {
  const tSession session = openLocal();
  tSwitchConfiguration& switches = session->getSwitchConfiguration();
  const _GUID device = makeSwitch(*session);
  tStatus2 status;

  EXPECT_EQ(switches.isValidSwitchGUID(device, status), 1u);
  EXPECT_EQ(switches.getDefaultTopologyIndex(device, status), 0u);
  std::vector<tName> names;
  switches.getAllTopologies(device, names, status);
  EXPECT_EQ(names, kTopologies);

  // The same 32 channels are split in two ways. With one wire all of them are sources. With two
  // wires ch0 to ch15 are the sources and ch16 to ch31 are reserved, which leaves 16 by 1.
  const struct {
    u32 topology;
    std::vector<tName> source, reserved, load, additional;
    tName destination;
    u32 mode, first, second;
  } cases[] = {
      {0, channels(u"ch", 0, 32), {}, {u"com0"}, {}, u"", 1, 32, 1},
      {1, channels(u"ch", 0, 16), channels(u"ch", 16, 32), {u"com0"}, {u"ab0"}, u"ab0", 2, 16, 1},
  };
  for (const auto& c : cases) {
    // The stale entries must be gone afterwards. Topology 0 reserves nothing and has no
    // destination, so there the calls have to clear the outputs, not just skip them.
    std::vector<tName> source{u"stale"}, reserved{u"stale"}, load, additional;
    tName destination = u"stale";
    // No case expects a 9, so a number that was not written fails the comparison.
    u32 mode = 9, first = 9, second = 9;
    switches.getTopologySourceChannels(device, c.topology, source, status);
    switches.getTopologyReservedForRoutingChannels(device, c.topology, reserved, status);
    switches.getTopologyLoadChannels(device, c.topology, load, status);
    switches.getTopologyAccessoryAdditionalReservedForRoutingChannels(device, c.topology, additional, status);
    switches.getTopologyAccessoryDestinationChannel(device, c.topology, destination, status);
    switches.getTopologyWireMode(device, c.topology, mode, status);
    switches.getTopologyWireDimensions(device, c.topology, first, second, status);
    EXPECT_EQ(source, c.source) << c.topology;
    EXPECT_EQ(reserved, c.reserved) << c.topology;
    EXPECT_EQ(load, c.load) << c.topology;
    EXPECT_EQ(additional, c.additional) << c.topology;
    EXPECT_EQ(destination, c.destination) << c.topology;
    EXPECT_EQ((std::array{mode, first, second}), (std::array{c.mode, c.first, c.second})) << c.topology;
  }

  u32 hasBus = 0;
  // Two answers in one call: the return value is the setting, and hasBus tells whether there is a
  // bus for it to apply to.
  EXPECT_EQ(switches.getAutoConnectAnalogBusWhenScanning(device, hasBus, status), 1u);
  EXPECT_EQ(hasBus, 1u);
  // Both start away from the expected defaults of 0 and 0.001.
  u32 triggered = 9;
  f64 settling = 0;
  switches.getU32SwitchCapabilityProperty(device, kTriggeredScan, triggered, status);
  switches.getF64SwitchCapabilityProperty(device, kSettlingTime, settling, status);
  EXPECT_EQ(triggered, 0u);
  EXPECT_EQ(settling, 0.001);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST(Switches, GetAllTopologiesAppendsToWhatTheVectorHolds) {
  const tSession session = openLocal();
  const _GUID device = makeSwitch(*session);
  std::vector<tName> names{u"mine"};
  tStatus2 status;
  // Unlike the channel calls, which replace what the vector holds, this one keeps the caller's
  // entry in front and adds the topologies in index order.
  session->getSwitchConfiguration().getAllTopologies(device, names, status);
  EXPECT_EQ(names, (std::vector<tName>{u"mine", kTopologies[0], kTopologies[1]}));
}

TEST(Switches, IsValidSwitchGUIDClearsOnlyNotASwitch) {
  const tSession session = openLocal();
  tSwitchConfiguration& switches = session->getSwitchConfiguration();
  tStatus2 status;
  const _GUID ketra = createIn(session->getStorage(status), kKetra16);
  // A device of another kind is a plain no with a clean status. A GUID that has no object in the
  // store is a no as well, but its error of -50401 stays.
  const struct {
    _GUID device;
    u32 valid;
    i32 code;
  } cases[] = {{makeSwitch(*session), 1, 0}, {ketra, 0, 0}, {guid("00000000-0000-0000-0000-00000000ABCD"), 0, -50401}};
  for (const auto& c : cases) {
    // A fresh status for each device, so that the error of one case cannot reach the next.
    tStatus2 asked;
    EXPECT_EQ(switches.isValidSwitchGUID(c.device, asked), c.valid) << nQZPlatform::toString(c.device);
    EXPECT_EQ(asked.code(), c.code) << nQZPlatform::toString(c.device);
  }
  // Another call does report kErrorNotASwitch for the same device, so the clean status above comes
  // from isValidSwitchGUID itself.
  EXPECT_EQ(codeOf(&tSwitchConfiguration::getDefaultTopologyIndex, switches, ketra), kErrorNotASwitch);
}

// The create function of a class that gives no object and reports nothing.
nQZQOB100::tObject* createNothing(i32&) noexcept { return nullptr; }

TEST(Switches, ADriverClassThatMakesNothingIsReportedAsNoSwitchDriver) {
  // Registered before the driver is loaded, it takes the place of the driver's class.
  const nQZQOB100::tClass standIn(nQZORVEX100::kSwitchDriverClassName, createNothing, nQZQOB100::deleteObjectInstance);
  i32 code = 0;
  ASSERT_EQ(nQZQOB100::tClass::forName(nQZORVEX100::kSwitchDriverClassName, code), &standIn);

  const tSession session = openLocal();
  tSwitchConfiguration& switches = session->getSwitchConfiguration();
  const _GUID device = makeSwitch(*session);
  tStatus2 status;
  EXPECT_EQ(switches.isValidSwitchGUID(device, status), 0u);
  // The answer is 0, yet the error stays in the status: this is not the one error that
  // isValidSwitchGUID clears.
  EXPECT_EQ(status.code(), kErrorWrongInterface);
  EXPECT_EQ(codeOf(&tSwitchConfiguration::setDefaultTopologyIndex, switches, device, 1u), kErrorWrongInterface)
      << "a change that nothing made is no success";
}

// A refused change leaves the switch as it was.
TEST(Switches, ATopologyOrPropertyThatTheSwitchLacksGivesAnErrorAndChangesNothing) {
  const tSession session = openLocal();
  tSwitchConfiguration& switches = session->getSwitchConfiguration();
  const _GUID device = makeSwitch(*session);
  tStatus2 prepared;
  // Moves the default from 0 to 1 first. A refused change that put the default back to 0 would
  // otherwise go unseen.
  switches.setDefaultTopologyIndex(device, 1, prepared);
  ASSERT_EQ(prepared.code(), 0) << originOf(prepared);

  const std::vector<tName> load{u"ch3"};
  // With two topologies, 2 is the first index out of range. The last case names a property that
  // exists, but asks for it with the wrong type.
  const struct {
    const char* what;
    std::function<void(tStatus2&)> call;
    i32 code;
  } cases[] = {
      {"index", [&](tStatus2& s) { switches.setDefaultTopologyIndex(device, 2, s); }, kErrorNotFound},
      {"name", [&](tStatus2& s) { switches.setDefaultTopology(device, u"3-Wire 8x1 Mux", s); }, kErrorNotFound},
      {"channels", [&](tStatus2& s) { switches.setTopologyLoadChannels(device, 2, load, s); }, kErrorNotFound},
      {"property", [&](tStatus2& s) { switches.setU32SwitchCapabilityProperty(device, 77, 1, s); }, kErrorUnsupported},
      {"f64", [&](tStatus2& s) { switches.setF64SwitchCapabilityProperty(device, kTriggeredScan, 1, s); },
       kErrorUnsupported},
  };
  for (const auto& c : cases) {
    // Each call starts from a clean status, so the code that is read belongs to that call alone.
    tStatus2 status;
    c.call(status);
    EXPECT_EQ(status.code(), c.code) << c.what;
  }
  tStatus2 status;
  EXPECT_EQ(switches.getDefaultTopologyIndex(device, status), 1u);
  std::vector<tName> channels;
  switches.getTopologyLoadChannels(device, 1, channels, status);
  // Still the channel of a new switch, and not the ch3 of the refused call.
  EXPECT_EQ(channels, std::vector<tName>{u"com0"});
  u32 value = 9;
  switches.getU32SwitchCapabilityProperty(device, 77, value, status);
  EXPECT_EQ(status.code(), kErrorUnsupported);
  // The 9 is overwritten although the property is unsupported, so a caller cannot take its old
  // value for an answer.
  EXPECT_EQ(value, 0u) << "reset before the call";
}

TEST(Switches, ASwitchWithoutAnalogBusAnswersZeroAndIgnoresTheSetting) {
  const tSession session = openLocal();
  tSwitchConfiguration& switches = session->getSwitchConfiguration();
  const _GUID device = makeSwitch(*session);
  tStatus2 status;
  const IksvStorageEZPtr storage(session->getStorage(status));
  // The bus is an object of its own, related to the device through its list of capabilities. A new
  // SW32 has exactly one, and front() below relies on that.
  const auto buses = storage.open(device, status).getRelatedObjectsOfClass(kCapabilities, kAnalogBusCapability, status);
  ASSERT_EQ(buses.size(), 1u);
  // From here on the device is still a switch, but has no bus for the setting to be stored on.
  storage.destroy(buses.front().guid(status), status);

  switches.setAutoConnectAnalogBusWhenScanning(device, 0, status);
  u32 hasBus = 9;
  EXPECT_EQ(switches.getAutoConnectAnalogBusWhenScanning(device, hasBus, status), 0u);
  EXPECT_EQ(hasBus, 0u);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST(Switches, TerminalBlocksAreFoundByClassAndByName) {
  const tSession session = openLocal();
  tSwitchConfiguration& switches = session->getSwitchConfiguration();
  const _GUID device = makeSwitch(*session);
  tStatus2 status;
  // TB1 fits both topologies and TB2 only the 2-wire one. The class of a device that is no
  // terminal block gives an empty list without an error, and the stale entry still goes.
  const struct {
    _GUID block;
    std::vector<tName> topologies;
  } cases[] = {{kTB1, kTopologies}, {kTB2, {kTopologies[1]}}, {kKetra16, {}}};
  for (const auto& c : cases) {
    std::vector<tName> topologies{u"stale"};
    switches.getValidTopologiesForTerminalBlock(device, c.block, topologies, status);
    EXPECT_EQ(topologies, c.topologies) << nQZPlatform::toString(c.block);
  }

  std::vector<_GUID> classes;
  switches.getClassIDVtrFromSwitchDefinedBaseClass(kTerminalBlocks, classes, status);
  // Both classes must be there, in no particular order.
  EXPECT_THAT(classes, testing::UnorderedElementsAre(kTB1, kTB2));
  _GUID found = kNullGUID;
  switches.getClassIDFromTerminalBlockName(kTerminalBlocks, u"sw-32-tb2", found, status);
  EXPECT_EQ(found, kTB2);
  // The variable still holds kTB2 from the call before, which is what makes the missing match
  // visible.
  switches.getClassIDFromTerminalBlockName(kTerminalBlocks, u"Ketra-16", found, status);
  EXPECT_EQ(found, kTB2) << "no match leaves the output alone";
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

// Runs in a process started by the test below, with the GUID of the device as its first argument.
// The values expected here mirror the ones set there, so the two must be changed together. Each
// differs from what a new SW32 answers, so defaults cannot pass for saved changes.
QZ_PROCESS(ReadsTheChangedSwitch) {
  const tSession session = openLocal();
  tSwitchConfiguration& switches = session->getSwitchConfiguration();
  const _GUID device = *nQZPlatform::parseGuid(arguments[0]);
  tStatus2 status;
  EXPECT_EQ(switches.getDefaultTopologyIndex(device, status), 1u);
  std::vector<tName> source, load;
  switches.getTopologySourceChannels(device, 1, source, status);
  switches.getTopologyLoadChannels(device, 0, load, status);
  EXPECT_EQ(source, (std::vector<tName>{u"ch1", u"ch2"}));
  EXPECT_EQ(load, (std::vector<tName>{u"com1"}));
  u32 hasBus = 0;
  EXPECT_EQ(switches.getAutoConnectAnalogBusWhenScanning(device, hasBus, status), 0u);
  u32 triggered = 0;
  f64 settling = 0;
  switches.getU32SwitchCapabilityProperty(device, kTriggeredScan, triggered, status);
  switches.getF64SwitchCapabilityProperty(device, kSettlingTime, settling, status);
  EXPECT_EQ(triggered, 1u);
  EXPECT_EQ(settling, 0.25);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST(Switches, ChangesAreKeptInTheStoreThroughASaveAndANewProcess) {
  const tSession session = openLocal();
  tSwitchConfiguration& switches = session->getSwitchConfiguration();
  const _GUID device = makeSwitch(*session);
  tStatus2 status;
  // Differs from the stored name only in case and must still select index 1, which the new process
  // checks.
  switches.setDefaultTopology(device, u"2-wire 16X1 mux", status);
  // Channels are kept per topology: the sources are changed for topology 1 and the load for
  // topology 0.
  switches.setTopologySourceChannels(device, 1, {u"ch1", u"ch2"}, status);
  switches.setTopologyLoadChannels(device, 0, {u"com1"}, status);
  switches.setAutoConnectAnalogBusWhenScanning(device, 0, status);
  switches.setU32SwitchCapabilityProperty(device, kTriggeredScan, 1, status);
  switches.setF64SwitchCapabilityProperty(device, kSettlingTime, 0.25, status);
  // Has to come before the new process starts, since that process opens a session of its own. The
  // assertion keeps it from running on a failed save.
  session->saveConfiguration(status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  EXPECT_TRUE(succeedsInNewProcess(ReadsTheChangedSwitch, {nQZPlatform::toString(device)}));
}

// The driver is also a module that a caller loads by its locator; the class that it registers is the one found by name.
TEST(Switches, TheDriverLoadsByItsLocatorAndRegistersItsClass) {
  // Loading comes first, because it is what registers the class looked up below. The module stays
  // in scope until the object is deleted.
  const nQZPlatform::tModule driver = nQZPlatform::libLoad("bexltp://localhost/qzSwitch");
  ASSERT_TRUE(driver);
  i32 code = 0;
  const nQZQOB100::tClass* found = nQZQOB100::tClass::forName(nQZORVEX100::kSwitchDriverClassName, code);
  ASSERT_NE(found, nullptr);
  nQZQOB100::tObject* object = found->newInstance(code);
  EXPECT_NE(nQZQOB100::cast<nQZORVEX100::iKSVSwitch>(object), nullptr);
  // The object goes back to the class that made it. The same code passes through the lookup, the
  // creation and this call, and must still be 0.
  found->deleteInstance(object, code);
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace nQZTest
