// Device states, channels by usage type, ports, connectors and wired devices, as a C program reads them.
#include <qzorvex/tDeviceConfiguration.h>

#include <algorithm>
#include <cstring>

#include "glyphor/flatFixture.h"

namespace nQZTest {
namespace {

constexpr _GUID kKetra16 = nQZPlatform::guid("AF8FA9EB-77DC-50B2-B37A-70874B86BA19");
constexpr _GUID kKetra64X = nQZPlatform::guid("2F6C1F79-A113-5C3D-B20F-86A4707A79A2");
constexpr _GUID kPelta8U = nQZPlatform::guid("AC076F54-3F63-591D-B22F-C4B41BF2F272");
constexpr _GUID kVELDM7A = nQZPlatform::guid("C6763497-1631-52A5-8A22-4B0C1DFA65E7");
constexpr char kTB68Text[] = "9931cfa0-4fc7-53f1-bccf-8f77a947bad2";
constexpr char kTBTEDSText[] = "fe96e221-1498-5888-b9c2-d8ebb8e6b41e";
constexpr char kNullText[] = "00000000-0000-0000-0000-000000000000";
constexpr i32 kAnalogInput = 1000010322;

nQZORVEX100::tDeviceConfiguration& devicesOf(tConfigHandle session) {
  return nQZORVEX100::tTrelConfiguration::handleToPtr(session)->getDeviceConfiguration();
}

std::string namedDevice(tConfigHandle session, const _GUID& classID, const char* identifier) {
  const std::string device = createObject(session, classID);
  i32 status = 0;
  gxSetDeviceIdentifier(session, device.c_str(), identifier, &status);
  EXPECT_EQ(status, 0);
  return device;
}

using tLengthExport = void (*)(tConfigHandle, const char*, const i32*, u32, u32*, u32*, i32*);
using tGetter = void (*)(tConfigHandle, const char*, const i32*, u32, char*, i32*, i32*);

struct tChannels {
  u32 length = 0;
  std::string names;
  std::vector<i32> terminalConfigurations;
  i32 status = 0;
};

// Both exports of a family, sized as a caller sizes them; the two counts must agree with what the getter wrote.
tChannels channelsOf(tConfigHandle session, tLengthExport length, tGetter getter, const char* identifier,
                     std::vector<i32> usage) {
  tChannels found;
  u32 count = 99;
  length(session, identifier, usage.data(), static_cast<u32>(usage.size()), &found.length, &count, &found.status);
  std::vector<char> names(std::max<u32>(found.length, 1), 'x');
  found.terminalConfigurations.assign(count, 77);
  getter(session, identifier, usage.data(), static_cast<u32>(usage.size()), names.data(),
         found.terminalConfigurations.data(), &found.status);
  found.names = names.data();
  EXPECT_EQ(found.names.size() + 1, found.length) << found.names;
  EXPECT_EQ(std::count(found.terminalConfigurations.begin(), found.terminalConfigurations.end(), 77), 0);
  return found;
}

void filteredLength(tConfigHandle session, const char* identifier, const i32* usage, u32 count, u32* length,
                    u32* configurations, i32* status) {
  gxGetFilteredDevicePhysicalChannelsFromUsageTypeLength(session, identifier, usage, count, -1, length, configurations,
                                                         status);
}

void filteredGetter(tConfigHandle session, const char* identifier, const i32* usage, u32 count, char* names,
                    i32* configurations, i32* status) {
  gxGetFilteredDevicePhysicalChannelsFromUsageType(session, identifier, usage, count, -1, names, configurations,
                                                   status);
}

size_t channelCount(const std::string& names) {
  return names.empty() ? 0 : std::count(names.begin(), names.end(), '|') + 1;
}

TEST(FlatChannelsByUsageType, NameTheChannelsWithTheIdentifierAsWrittenAndEndEachOnesTypesWithMinusOne) {
  const tHandle session(openFlat());
  namedDevice(session, kKetra16, "Dev1");
  const struct {
    tLengthExport length;
    tGetter getter;
    size_t channels;
  } families[] = {
      {gxGetDevicePhysicalChannelsFromUsageTypeLength, gxGetDevicePhysicalChannelsFromUsageType, 16},
      {gxGetDevicePhysicalChannelsIncludingInternalFromUsageTypeLength,
       gxGetDevicePhysicalChannelsIncludingInternalFromUsageType, 17},
      {filteredLength, filteredGetter, 17},
  };
  for (const auto& family : families) {
    const tChannels found = channelsOf(session, family.length, family.getter, "dev1", {kAnalogInput});
    EXPECT_EQ(found.status, 0);
    EXPECT_EQ(channelCount(found.names), family.channels) << found.names;
    EXPECT_EQ(found.names.rfind("dev1/ai0|", 0), 0U) << found.names;
    EXPECT_EQ(std::count(found.terminalConfigurations.begin(), found.terminalConfigurations.end(), -1),
              static_cast<long>(family.channels));
  }
  EXPECT_EQ(channelsOf(session, gxGetDevicePhysicalChannelsFromUsageTypeLength,
                       gxGetDevicePhysicalChannelsFromUsageType, "Dev1", {kAnalogInput})
                .names.substr(0, 14),
            "Dev1/ai0|Dev1/");
}

TEST(FlatChannelsByUsageType, GiveTheEmptyListForNoMatchAndTheMembersCodeForAnUnknownDevice) {
  const tHandle session(openFlat());
  namedDevice(session, kKetra16, "Dev1");
  const struct {
    const char* identifier;
    std::vector<i32> usage;
    i32 status;
  } cases[] = {{"Dev1", {123}, 0}, {"Dev1", {}, 0}, {"Dev9", {kAnalogInput}, -200220}};
  for (const auto& c : cases) {
    const tChannels found = channelsOf(session, gxGetDevicePhysicalChannelsFromUsageTypeLength,
                                       gxGetDevicePhysicalChannelsFromUsageType, c.identifier, c.usage);
    EXPECT_EQ(found.status, c.status) << c.identifier;
    EXPECT_EQ(found.length, 1U);
    EXPECT_EQ(found.names, "");
    EXPECT_TRUE(found.terminalConfigurations.empty());
  }
  u32 length = 0;
  u32 count = 0;
  i32 status = 0;
  gxGetDevicePhysicalChannelsFromUsageTypeLength(session, "Dev1", nullptr, 2, &length, &count, &status);
  EXPECT_EQ(status, -50004) << "two usage types and no array";
}

std::string linesOf(tConfigHandle session, const std::string& device, const char* port, i32& status) {
  u32 length = 0;
  gxExpandPortPhysicalChannelStringLength(session, device.c_str(), port, &length, &status);
  std::vector<char> lines(length + 1, 'x');
  gxExpandPortPhysicalChannel(session, device.c_str(), port, lines.data(), &status);
  EXPECT_EQ(std::strlen(lines.data()) + 1, length);
  return lines.data();
}

TEST(FlatPorts, ExpandAndCountTheirLinesWithoutRegardToCase) {
  const tHandle session(openFlat());
  const std::string ketra = createObject(session, kKetra16);
  const std::string other = createObject(session, kKetra64X);
  i32 status = 0;
  const std::string lines = linesOf(session, ketra, "PORT0", status);
  EXPECT_EQ(channelCount(lines), 8U);
  EXPECT_EQ(lines.substr(0, 24), "port0/line0|port0/line1|");
  EXPECT_EQ(linesOf(session, ketra, "ai0", status), "ai0") << "a name that is no port stands for itself";
  EXPECT_EQ(status, 0);

  // Asking about the other device between two questions replaces the port cache each time.
  const struct {
    const std::string* device;
    const char* port;
    u32 lines;
  } cases[] = {{&ketra, "Port0", 8}, {&ketra, "port7", 1}, {&other, "ai0", 1}, {&ketra, "port0", 8}};
  for (const auto& c : cases) {
    u32 count = 99;
    gxGetNumLinesInPort(session, c.device->c_str(), c.port, &count, &status);
    EXPECT_EQ(count, c.lines) << c.port;
    EXPECT_EQ(status, 0);
  }
  u32 ports = 99;
  gxGetNumberOfPorts(session, ketra.c_str(), &ports, &status);
  EXPECT_EQ(ports, 1U);

  status = -7;
  u32 count = 99;
  gxGetNumLinesInPort(session, ketra.c_str(), "port0", &count, &status);
  EXPECT_EQ(count, 1U);
  EXPECT_EQ(status, -7);
  EXPECT_EQ(linesOf(session, ketra, "port0", status), "");
}

TEST(FlatDigitalConfigurability, GivesTheValuesAndNeedsAnArrayToDoAnything) {
  const tHandle session(openFlat());
  const std::string ketra = createObject(session, kKetra16);
  i32 status = 0;
  u32 count = 99;
  EXPECT_EQ(gxGetDeviceDigitalConfigurabilityLength(session, ketra.c_str(), &count, &status), 1U);
  std::vector<i32> values(count, 77);
  EXPECT_EQ(gxGetDeviceDigitalConfigurability(session, ketra.c_str(), values.data(), &status), 1U);
  EXPECT_EQ(values, (std::vector<i32>{0, 1}));
  EXPECT_EQ(status, 0);

  status = 0;
  EXPECT_EQ(gxGetDeviceDigitalConfigurability(0xBAD, ketra.c_str(), nullptr, &status), 0U);
  EXPECT_EQ(status, 0) << "a null array leaves even an unknown handle unreported";
  EXPECT_EQ(gxGetDeviceDigitalConfigurabilityLength(0xBAD, ketra.c_str(), &count, &status), 0U);
  EXPECT_EQ(status, -50004);
}

TEST(FlatConnectors, AreCountedAndNamedWithTheMembersCodeBeyondTheLast) {
  const tHandle session(openFlat());
  const std::string ketra = createObject(session, kKetra64X);
  i32 status = 0;
  u32 count = 99;
  gxGetNumberOfDeviceConnectors(session, ketra.c_str(), &count, &status);
  EXPECT_EQ(count, 2U);
  const struct {
    u32 connector;
    u32 length;
    const char* name;
    i32 status;
  } cases[] = {{1, 12, "CONNECTOR 1", 0}, {2, 1, "", -223829}};
  for (const auto& c : cases) {
    status = 0;
    u32 length = 0;
    gxGetDeviceConnectorNameStringLength(session, ketra.c_str(), c.connector, &length, &status);
    EXPECT_EQ(length, c.length);
    char name[kLargeBuffer] = "untouched";
    gxGetDeviceConnectorName(session, ketra.c_str(), c.connector, name, &status);
    EXPECT_EQ(written(name), c.name);
    EXPECT_EQ(status, c.status);
  }
}

TEST(FlatDeviceStates, AreReadAndTheDeviceDeletedThroughTheSession) {
  const tHandle session(openFlat());
  const std::string device = createObject(session, kKetra16);
  nQZORVEX100::tStatus2 local;
  devicesOf(session).setTemporaryPhantomDeviceState(nQZPlatform::parseGuid(device).value(), 1, local);
  ASSERT_EQ(local.code(), 0);
  const struct {
    void (*read)(tConfigHandle, const char*, u32*, i32*);
    u32 state;
  } cases[] = {{gxGetPhantomDeviceState, 0}, {gxGetTemporaryPhantomDeviceState, 1}, {gxIsNetworkDevice, 0}};
  for (const auto& c : cases) {
    i32 status = 0;
    u32 state = 99;
    c.read(session, device.c_str(), &state, &status);
    EXPECT_EQ(state, c.state);
    EXPECT_EQ(status, 0);
    state = 99;
    c.read(0xBAD, device.c_str(), &state, &status);
    EXPECT_EQ(status, -50004);
    EXPECT_EQ(state, 99U) << "an unknown handle writes nothing";
  }

  i32 status = 0;
  u32 before = 0;
  gxGetDevicesStringLength(session, 0, &before, &status);
  gxDeleteDAQDeviceInstance(session, device.c_str(), &status);
  EXPECT_EQ(status, 0);
  u32 after = 0;
  gxGetDevicesStringLength(session, 0, &after, &status);
  EXPECT_EQ(after + 40, before);
  u32 state = 99;
  gxGetPhantomDeviceState(session, device.c_str(), &state, &status);
  EXPECT_LT(status, 0) << "the device is gone";
}

TEST(FlatDeviceStates, WaitingForTheDriverOfAPhantomReturnsAtOnce) {
  const tHandle session(openFlat());
  const std::string device = createObject(session, kKetra16);
  nQZORVEX100::tStatus2 local;
  devicesOf(session).setPhantomDeviceState(nQZPlatform::parseGuid(device).value(), 1, local);
  i32 status = 0;
  gxWaitForDeviceDriverToLoad(session, device.c_str(), 60000, &status);
  EXPECT_EQ(status, 0);
  status = -7;
  gxWaitForDeviceDriverToLoad(session, device.c_str(), 60000, &status);
  EXPECT_EQ(status, -7);
}

TEST(FlatWiredDevices, FitTheBufferTheCallerNamesOrGiveTheEmptyText) {
  const tHandle session(openFlat());
  const std::string device = createObject(session, kKetra16);
  i32 status = 0;
  u32 length = 0;
  gxGetHOLTConnectedDevicesStringLength(session, device.c_str(), &length, &status);
  EXPECT_EQ(length, 41U) << "the given device comes first";
  const struct {
    u32 size;
    std::string list;
    i32 status;
  } cases[] = {{41, device, 0}, {40, "", -223806}};
  for (const auto& c : cases) {
    status = 0;
    char list[kLargeBuffer] = "untouched";
    gxGetHOLTConnectedDevices(session, device.c_str(), c.size, list, &status);
    EXPECT_EQ(written(list), c.list);
    EXPECT_EQ(status, c.status);
  }
  status = 0;
  gxGetHOLTConnectedDevicesStringLength(session, "", &length, &status);
  EXPECT_EQ(length, 1U);
  EXPECT_EQ(status, 0);
}

TEST(FlatShownAttributes, AreTheClassValuesAndZeroWithAnyError) {
  const tHandle session(openFlat());
  const std::string device = createObject(session, kKetra16);
  const struct {
    tConfigHandle handle;
    i32 incoming;
    u32 supported;
    i32 outgoing;
  } cases[] = {{session, 0, 1, 0}, {session, -7, 0, -7}, {session, 5, 1, 5}, {0xBAD, 0, 99, -50004}};
  for (const auto& c : cases) {
    i32 status = c.incoming;
    u32 supported = 99;
    gxGetDeviceSupportedInZentriAPI(c.handle, device.c_str(), &supported, &status);
    EXPECT_EQ(supported, c.supported) << c.incoming;
    EXPECT_EQ(status, c.outgoing);
    status = c.incoming;
    EXPECT_EQ(gxGetAttributeViewPagePosition(c.handle, device.c_str(), &status), 0);
    EXPECT_EQ(status, c.outgoing);
    status = c.incoming;
    EXPECT_EQ(gxGetDevMonSupressionAttribute(c.handle, device.c_str(), &status), 0);
    EXPECT_EQ(status, c.outgoing);
  }
  i32 status = 0;
  u32 supported = 99;
  gxGetDeviceSupportedInZentriAPI(session, "0000c4a7-0000-0000-0000-0000000000ee", &supported, &status);
  EXPECT_EQ(supported, 0U);
  EXPECT_LT(status, 0) << "no object has the GUID";
}

struct tConnection {
  std::string accessory;
  std::string configuration;
};

tConnection connect(tConfigHandle session, const std::string& device, const char* accessoryClass) {
  char accessory[kGuidTextSize];
  char configuration[kGuidTextSize];
  i32 status = 0;
  gxConnectAccessoryToDevice(session, device.c_str(), accessoryClass, accessory, configuration, &status);
  EXPECT_EQ(status, 0);
  return {accessory, configuration};
}

TEST(FlatCapabilityQuestions, AnswerForDevicesAndGiveEmptyResultsForAnObjectThatIsNoDevice) {
  const tHandle session(openFlat());
  const std::string ketra64X = createObject(session, kKetra64X);
  const std::string ketra16 = createObject(session, kKetra16);
  const std::string configuration = connect(session, ketra16, kTB68Text).configuration;
  const struct {
    const std::string* device;
    std::string digitizer;
    u32 tristate;
    std::string ports;
    i32 status;
  } cases[] = {
      {&ketra64X, ketra64X, 1, "PPS0|PPS1", 0},
      {&ketra16, ketra16, 0, "", 0},
      {&configuration, kNullText, 0, "", kErrorWrongKind},
  };
  for (const auto& c : cases) {
    i32 status = 0;
    char digitizer[kLargeBuffer] = "untouched";
    gxGetDigitizerForDevice(session, c.device->c_str(), digitizer, &status);
    EXPECT_EQ(written(digitizer), c.digitizer);
    EXPECT_EQ(status, c.status);
    status = 0;
    u32 tristate = 99;
    gxGetDeviceSupportsPPSTristate(session, c.device->c_str(), &tristate, &status);
    EXPECT_EQ(tristate, c.tristate);
    EXPECT_EQ(status, c.status);
    status = 0;
    EXPECT_EQ(textOf(session, gxGetPPSPortNamesStringLength, gxGetPPSPortNames, *c.device, status), c.ports);
    EXPECT_EQ(status, c.status);
  }
}

TEST(FlatCapabilityQuestions, WriteZeroTheNullGuidAndEmptyTextAfterAnIncomingError) {
  const tHandle session(openFlat());
  const std::string ketra64X = createObject(session, kKetra64X);
  i32 status = -7;
  u32 tristate = 99;
  gxGetDeviceSupportsPPSTristate(session, ketra64X.c_str(), &tristate, &status);
  EXPECT_EQ(tristate, 0U);
  u32 teds = 99;
  gxDoesAccessorySupportTEDS(session, kTBTEDSText, &teds, &status);
  EXPECT_EQ(teds, 0U);
  char digitizer[kLargeBuffer] = "untouched";
  gxGetDigitizerForDevice(session, ketra64X.c_str(), digitizer, &status);
  EXPECT_EQ(written(digitizer), kNullText);
  EXPECT_EQ(textOf(session, gxGetPPSPortNamesStringLength, gxGetPPSPortNames, ketra64X, status), "");
  EXPECT_EQ(status, -7);

  status = 0;
  tristate = 99;
  gxGetDeviceSupportsPPSTristate(0xBAD, ketra64X.c_str(), &tristate, &status);
  EXPECT_EQ(tristate, 99U) << "an unknown handle writes nothing";
  EXPECT_EQ(status, -50004);
}

TEST(FlatCapabilityQuestions, AnAccessorySupportsTEDSAsItsObjectOrItsClassSays) {
  const tHandle session(openFlat());
  const std::string ketra16 = createObject(session, kKetra16);
  const std::string teds = connect(session, ketra16, kTBTEDSText).accessory;
  const struct {
    std::string accessoryOrClass;
    i32 incoming;
    u32 supported;
  } cases[] = {{teds, 0, 1}, {kTBTEDSText, 0, 1}, {kTB68Text, 0, 0}, {kTBTEDSText, 5, 1}};
  for (const auto& c : cases) {
    i32 status = c.incoming;
    u32 supported = 99;
    gxDoesAccessorySupportTEDS(session, c.accessoryOrClass.c_str(), &supported, &status);
    EXPECT_EQ(supported, c.supported) << c.accessoryOrClass;
    EXPECT_EQ(status, c.incoming) << "a warning is carried through";
  }
}

TEST(FlatDeviceStates, ADriverMarkedUnloadedIsWaitedForInVain) {
  const tHandle session(openFlat());
  const std::string device = createObject(session, kKetra16);
  // What the driver's side does once it has loaded.
  constexpr nQZPlatform::tAttribute<u32> kDriverLoaded{0x58C00023};
  nQZORVEX100::tStatus2 local;
  const IksvStorageEZPtr storage(nQZORVEX100::tTrelConfiguration::handleToPtr(session)->getStorage(local));
  storage.open(nQZPlatform::parseGuid(device).value(), local).set(kDriverLoaded, 1U, local);
  ASSERT_EQ(local.code(), 0);

  i32 status = 0;
  gxWaitForDeviceDriverToLoad(session, device.c_str(), 1, &status);
  EXPECT_EQ(status, 0);
  gxMarkDeviceDriverAsUnloaded(session, device.c_str(), &status);
  EXPECT_EQ(status, 0);
  gxWaitForDeviceDriverToLoad(session, device.c_str(), 1, &status);
  EXPECT_EQ(status, -50550);

  status = 0;
  gxMarkDeviceDriverAsUnloaded(session, "0000c4a7-0000-0000-0000-0000000000ee", &status);
  EXPECT_EQ(status, 0) << "a device that is not there is passed over";
}

TEST(FlatShownTexts, AreThePreferencesAndProgramsOfTheDeviceAndEmptyWithout) {
  const tHandle session(openFlat());
  const std::string ketra16 = createObject(session, kKetra16);
  const std::string pelta = createObject(session, kPelta8U);
  const struct {
    tTextLength length;
    tTextGetter getter;
    const char* ketra16;
  } pairs[] = {
      {gxGetTestPanelPreferencesStringLength, gxGetTestPanelPreferences, "ai0"},
      {gxGetAssistantPreferencesStringLength, gxGetAssistantPreferences, "Voltage"},
      {gxGetTestPanelGlyphNamesStringLength, gxGetTestPanelGlyphNames, "Ketra Test Panel"},
      {gxGetDeviceViewGlyphNamesStringLength, gxGetDeviceViewGlyphNames, "Ketra Device View"},
  };
  for (const auto& pair : pairs) {
    i32 status = 0;
    EXPECT_EQ(textOf(session, pair.length, pair.getter, ketra16, status), pair.ketra16);
    EXPECT_EQ(textOf(session, pair.length, pair.getter, pelta, status), "");
    EXPECT_EQ(status, 0);
    status = -7;
    EXPECT_EQ(textOf(session, pair.length, pair.getter, ketra16, status), "");
    EXPECT_EQ(status, -7);
    status = 0;
    EXPECT_EQ(textOf(session, pair.length, pair.getter, kNullText, status), "");
    EXPECT_EQ(status, kErrorObjectMissing) << pair.ketra16;
  }
}

TEST(FlatSimulatedPlace, IsTheChassisAndSlotOrMinusOneWithoutASimulationCapability) {
  const tHandle session(openFlat());
  const struct {
    _GUID classID;
    i32 incoming;
    i32 chassis;
    i32 slot;
  } cases[] = {{kKetra64X, 0, 1, 2}, {kKetra16, 0, 0, 0}, {kVELDM7A, 0, -1, -1}, {kKetra64X, -7, 77, 77}};
  for (const auto& c : cases) {
    const std::string device = createObject(session, c.classID);
    i32 status = c.incoming;
    i32 chassis = 77;
    i32 slot = 77;
    gxGetSimulatedPXIChassisAndSlot(session, device.c_str(), &chassis, &slot, &status);
    EXPECT_EQ(chassis, c.chassis);
    EXPECT_EQ(slot, c.slot);
    EXPECT_EQ(status, c.incoming);
  }
}

}  // namespace
}  // namespace nQZTest
