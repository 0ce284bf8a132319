/*
 * Exercises the flat exports for switch topologies, capability properties and the analog bus, and
 * finally has C code configure a switch that a new process reads back. Texts come in pairs of
 * exports, one for the length and one for the content. The length counts the NUL, so an empty list
 * has length 1 and a 0 means failure. Most cases go through listed(), which sizes the buffer from
 * the first export and watches for writes beyond it.
 */
#include <cstring>

#include "glyphor/flatFixture.h"
#include "support/process.h"

extern "C" i32 configureSwitchFromC(const char* device);
// The two text buffers are passed without a size, so they have to be large enough for whatever
// lists are read; the caller below gives 64 bytes each.
extern "C" i32 readSwitchFromC(const char* device, u32* index, char* load, char* source);

namespace nQZTest {
namespace {

using nQZPlatform::guid;

constexpr _GUID kSW32 = guid("C113DCE4-409B-5394-B280-5025C02F5EBF");
constexpr _GUID kKetra16 = guid("AF8FA9EB-77DC-50B2-B37A-70874B86BA19");
constexpr char kTB2[] = "bf150718-1d67-4df3-93b2-cf82381fcc1c";
// Each property number belongs to the accessor of its type: this one is read and written as a u32,
// the next as an f64.
constexpr u32 kTriggeredScan = 4097;
constexpr u32 kSettlingTime = 4353;

struct tListed {
  u32 length;
  std::string list;
  i32 status;
};

using tLength = void (*)(tConfigHandle, const char*, u32, u32*, i32*);
using tGetter = void (*)(tConfigHandle, const char*, u32, char*, i32*);

// One pair of a topology's list, with the getter's buffer exactly as long as the length export said.
tListed listed(tConfigHandle session, tLength length, tGetter getter, const std::string& device, u32 topology,
               i32 incoming = 0) {
  // The 99 matches no length expected here, so a length export that writes nothing is noticed.
  tListed result{99, {}, incoming};
  length(session, device.c_str(), topology, &result.length, &result.status);
  // At least one byte for the NUL, even when a failure reports 0, and one more as a guard. For
  // "com0" the length is 5, the buffer has 6 bytes and the guard is at index 5; for length 0 there
  // are 2 bytes and the guard is at index 1.
  std::vector<char> buffer(std::max<u32>(result.length, 1) + 1, 'x');
  // The getter starts from the incoming status and not from the result of the length call, so both
  // exports have to reach the same code on their own.
  i32 second = incoming;
  getter(session, device.c_str(), topology, buffer.data(), &second);
  EXPECT_EQ(second, result.status);
  EXPECT_EQ(buffer[std::max<u32>(result.length, 1)], 'x') << "the getter wrote beyond the length";
  result.list = buffer.data();
  return result;
}

std::string makeSwitch(tConfigHandle session) { return createObject(session, kSW32); }

TEST(FlatSwitches, ListsAreJoinedByBarsAndTheirLengthsCountTheNul) {
  const tHandle session(openFlat());
  const std::string device = makeSwitch(session);

  u32 length = 0;
  i32 status = 0;
  gxGetAllTopologiesStringLength(session, device.c_str(), &length, &status);
  char topologies[kLargeBuffer];
  gxGetAllTopologies(session, device.c_str(), topologies, &status);
  // Two names of 15 characters, one bar and the NUL make 15 + 1 + 15 + 1 = 32.
  EXPECT_EQ(length, 32U);
  EXPECT_EQ(written(topologies), "1-Wire 32x1 Mux|2-Wire 16x1 Mux");

  // The function pointers let one loop cover pairs with the same signature. The rows with an empty
  // list expect length 1 and status 0: having no channels is a valid answer.
  const struct {
    tLength length;
    tGetter getter;
    u32 topology;
    std::string list;
  } cases[] = {
      {gxGetTopologyLoadChannelsStringLength, gxGetTopologyLoadChannels, 0, "com0"},
      {gxGetTopologyReservedForRoutingChannelsStringLength, gxGetTopologyReservedForRoutingChannels, 0, ""},
      {gxGetTopologyAccessoryAdditionalReservedForRoutingChannelsStringLength,
       gxGetTopologyAccessoryAdditionalReservedForRoutingChannels, 1, "ab0"},
      {gxGetTopologyAccessoryDestinationChannelStringLength, gxGetTopologyAccessoryDestinationChannel, 1, "ab0"},
      {gxGetTopologyAccessoryDestinationChannelStringLength, gxGetTopologyAccessoryDestinationChannel, 0, ""},
  };
  for (const auto& c : cases) {
    const tListed result = listed(session, c.length, c.getter, device, c.topology);
    EXPECT_EQ(result.list, c.list);
    EXPECT_EQ(result.length, c.list.size() + 1) << c.list;
    EXPECT_EQ(result.status, 0);
  }
  const tListed source =
      listed(session, gxGetTopologySourceChannelsStringLength, gxGetTopologySourceChannels, device, 1);
  // The index selects the 2-wire topology, whose 16 channels appear in numeric order, so ch10
  // follows ch9 and not ch1.
  EXPECT_EQ(source.list, "ch0|ch1|ch2|ch3|ch4|ch5|ch6|ch7|ch8|ch9|ch10|ch11|ch12|ch13|ch14|ch15");
}

TEST(FlatSwitches, AWarningComesBackWithTheLengthAndAFailureLeavesItZero) {
  const tHandle session(openFlat());
  const std::string device = makeSwitch(session);
  // The 7 is a warning from before the call. It must not stop the work, so "com0" still arrives
  // with its length of 5 and the 7 is handed back.
  const tListed warned =
      listed(session, gxGetTopologyLoadChannelsStringLength, gxGetTopologyLoadChannels, device, 1, 7);
  EXPECT_EQ(warned.status, 7);
  EXPECT_EQ(warned.length, 5U);
  EXPECT_EQ(warned.list, "com0");

  // The device has two topologies, 0 and 1, so index 2 is the first that does not exist. Its
  // length of 0 differs from the 1 of an empty list.
  const tListed missing = listed(session, gxGetTopologyLoadChannelsStringLength, gxGetTopologyLoadChannels, device, 2);
  EXPECT_EQ(missing.status, kErrorNotFound);
  EXPECT_EQ(missing.length, 0U);
  EXPECT_EQ(missing.list, "");
}

TEST(FlatSwitches, AnUnknownHandleZeroesTheNumbersAndTouchesNothingElse) {
  i32 status = 0;
  // Everything starts at 9, so a number that was set to zero can be told from one that was left
  // alone.
  u32 length = 9, mode = 9, first = 9, second = 9, value = 9, hasBus = 9;
  f64 real = 9;
  const char* device = "00000000-0000-0000-0000-000000000001";
  gxGetAllTopologiesStringLength(0xC0000001, device, &length, &status);
  gxGetTopologyWireMode(0xC0000001, device, 0, &mode, &status);
  gxGetTopologyWireDimensions(0xC0000001, device, 0, &first, &second, &status);
  gxGetU32SwitchCapabilityProperty(0xC0000001, device, kTriggeredScan, &value, &status);
  gxGetF64SwitchCapabilityProperty(0xC0000001, device, kSettlingTime, &real, &status);
  // The exception in this group: it returns 0 but leaves its output at 9. The status has been
  // carried through all six calls and still holds the invalid handle.
  EXPECT_EQ(gxGetAutoConnectAnalogBusWhenScanning(0xC0000001, device, &hasBus, &status), 0U);
  EXPECT_EQ(status, kErrorInvalidHandle);
  EXPECT_EQ((std::vector<u32>{length, mode, first, second, value}), (std::vector<u32>(5, 0)));
  EXPECT_EQ(real, 0.0);
  EXPECT_EQ(hasBus, 9U);
}

TEST(FlatSwitches, NumbersPropertiesAndTheAnalogBusGoThroughTheMembers) {
  const tHandle session(openFlat());
  const std::string device = makeSwitch(session);
  const std::string ketra = createObject(session, kKetra16);
  i32 status = 0;
  EXPECT_EQ(gxIsValidSwitchGUID(session, device.c_str(), &status), 1U);
  // A device of another kind is answered with 0 and no error; the status check after it depends on
  // that.
  EXPECT_EQ(gxIsValidSwitchGUID(session, ketra.c_str(), &status), 0U);
  ASSERT_EQ(status, 0);

  u32 mode = 0, first = 0, second = 0;
  gxGetTopologyWireMode(session, device.c_str(), 1, &mode, &status);
  gxGetTopologyWireDimensions(session, device.c_str(), 1, &first, &second, &status);
  // Index 1 is "2-Wire 16x1 Mux", so the mode is 2 and the dimensions are 16 and 1.
  EXPECT_EQ((std::vector<u32>{mode, first, second}), (std::vector<u32>{2, 16, 1}));

  gxSetDefaultTopologyIndex(session, device.c_str(), 1, &status);
  EXPECT_EQ(gxGetDefaultTopologyIndex(session, device.c_str(), &status), 1U);
  gxSetU32SwitchCapabilityProperty(session, device.c_str(), kTriggeredScan, 1, &status);
  gxSetF64SwitchCapabilityProperty(session, device.c_str(), kSettlingTime, 0.5, &status);
  u32 value = 0;
  f64 real = 0;
  gxGetU32SwitchCapabilityProperty(session, device.c_str(), kTriggeredScan, &value, &status);
  gxGetF64SwitchCapabilityProperty(session, device.c_str(), kSettlingTime, &real, &status);
  EXPECT_EQ(value, 1U);
  EXPECT_EQ(real, 0.5);

  u32 hasBus = 0;
  gxSetAutoConnectAnalogBusWhenScanning(session, device.c_str(), 0, &status);
  // There are two answers here: the return value is the setting that was just switched off, and
  // hasBus says whether the device has the bus at all. It stays 1 while the setting is 0.
  EXPECT_EQ(gxGetAutoConnectAnalogBusWhenScanning(session, device.c_str(), &hasBus, &status), 0U);
  EXPECT_EQ(hasBus, 1U);

  u32 length = 0;
  char valid[kLargeBuffer];
  gxGetValidTopologiesForTerminalBlockStringLength(session, device.c_str(), kTB2, &length, &status);
  gxGetValidTopologiesForTerminalBlock(session, device.c_str(), kTB2, valid, &status);
  EXPECT_EQ(written(valid), "2-Wire 16x1 Mux");
  // One name of 15 characters plus the NUL; the 1-wire topology is not offered for this terminal
  // block.
  EXPECT_EQ(length, 16U);
  EXPECT_EQ(status, 0);

  gxSetDefaultTopology(session, device.c_str(), "no such topology", &status);
  EXPECT_EQ(status, kErrorNotFound);
  // The refused name has left its error in the status, which must be cleared before the index can
  // be read again.
  status = 0;
  EXPECT_EQ(gxGetDefaultTopologyIndex(session, device.c_str(), &status), 1U) << "a refused name changes nothing";
  // On failure the returned index is 0, which is also a valid topology, so only the status tells
  // the two apart.
  EXPECT_EQ(gxGetDefaultTopologyIndex(session, ketra.c_str(), &status), 0U);
  EXPECT_EQ(status, kErrorNotASwitch);
}

// Runs in a new process with the GUID text of the device as its first argument. The index and both
// channel lists must match what configureSwitchFromC stores, so the two have to be changed
// together.
QZ_PROCESS(ReadsTheSwitchFromC) {
  u32 index = 0;
  char load[64] = "";
  char source[64] = "";
  EXPECT_EQ(readSwitchFromC(arguments[0].c_str(), &index, load, source), 0);
  EXPECT_EQ(index, 1U);
  EXPECT_STREQ(load, "ch0|ch1");
  EXPECT_STREQ(source, "ch5|ch6");
}

TEST(FlatSwitches, ACProgramConfiguresASwitchThatANewProcessReadsBack) {
  // Declared outside the block because the GUID text is all that is carried from the first session
  // to the C code and the child process.
  std::string device;
  {
    // The inner block closes this session before the C code starts, so the switch can reach that
    // code only through the saved configuration.
    const tHandle session(openFlat());
    device = makeSwitch(session);
    i32 status = 0;
    gxSaveConfiguration(session, &status);
    ASSERT_EQ(status, 0);
  }
  EXPECT_EQ(configureSwitchFromC(device.c_str()), 0);
  EXPECT_TRUE(succeedsInNewProcess(ReadsTheSwitchFromC, {device}));
}

}  // namespace
}  // namespace nQZTest
