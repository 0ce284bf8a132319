// The physical channels of all devices one token each, the usage types they serve, and the capability texts, as a C
// program reads them.
#include "glyphor/flatFixture.h"

namespace nQZTest {
namespace {

constexpr char kKetra16Text[] = "af8fa9eb-77dc-50b2-b37a-70874b86ba19";
constexpr char kKetra64XText[] = "2f6c1f79-a113-5c3d-b20f-86a4707a79a2";
constexpr char kPelta8UText[] = "ac076f54-3f63-591d-b22f-c4b41bf2f272";
constexpr i32 kAnalogInput = 1000010322;
constexpr i32 kAnalogOutput = 1000010325;
constexpr i32 kDigitalPort = 1000010324;

// A simulated device: present, and supported by the driver API, as the channel queries over all devices want it.
std::string simulate(tConfigHandle session, const char* classText, const char* identifier) {
  i32 status = 0;
  u32 node = 0;
  // The call returns a numeric device handle, while the other functions want a GUID text, so the
  // handle is translated before the device gets its identifier. One status runs through the three
  // calls and is checked once at the end.
  gxCreateSimulatedDevice(session, classText, 0, 0, &node, &status);
  char device[kGuidTextSize];
  gxGetDeviceGuidFromDeviceHandle(session, node, device, &status);
  gxSetDeviceIdentifier(session, device, identifier, &status);
  EXPECT_EQ(status, 0);
  return device;
}

// The channel tokens of the usage types, in the two steps of a caller.
std::vector<u32> channelTokens(tConfigHandle session, const std::vector<i32>& usage) {
  // The query keeps its result list in the session and returns a token for it together with the
  // count. The second call copies the channel tokens out and drops the list.
  i32 status = 0;
  u32 token = 0;
  u32 count = 99;
  gxQueryPhysicalChannelsGetVector(session, usage.data(), static_cast<u32>(usage.size()), &token, &count, &status);
  std::vector<u32> tokens(count, 77);
  gxQueryPhysicalChannelsGetVectorContents(session, token, tokens.data(), &status);
  EXPECT_EQ(status, 0);
  // The status is 0 here, so the error comes from this second attempt alone. The tokens from the
  // first one must stay in the array, because callers go on to use them.
  gxQueryPhysicalChannelsGetVectorContents(session, token, tokens.data(), &status);
  EXPECT_EQ(status, kErrorUnknownToken) << "a list is redeemed once";
  return tokens;
}

struct tChannel {
  std::string name;
  // The value 77 marks a locality that was not written. A failed query leaves this field alone,
  // while the texts and the list of terminal configurations come out empty.
  i32 locality = 77;
  std::vector<i32> terminalConfigurations;
  std::string device;
};

// Reads what the tests compare of one channel, with the caller's status running through the calls.
// An unknown token or an incoming error therefore skips the later queries as well, and the caller
// finds the first error in the status.
tChannel channelOf(tConfigHandle session, u32 token, i32& status) {
  tChannel found;
  u32 length = 0;
  gxGetPhysicalChannelNameLength(session, token, &length, &status);
  // The spare character and the 'x' filling make a wrong length visible. The reported length
  // counts the terminator, so "ai0" needs 4, and an empty text after an error must still report 1.
  std::vector<char> name(length + 1, 'x');
  gxGetPhysicalChannelNameString(session, token, name.data(), &status);
  found.name = name.data();
  EXPECT_EQ(found.name.size() + 1, length);
  gxGetPhysicalChannelGetLocality(session, token, &found.locality, &status);
  u32 count = 99;
  gxGetPhysicalChannelNumberOfTerminalConfigurationTypes(session, token, &count, &status);
  found.terminalConfigurations.assign(count, 77);
  gxGetPhysicalChannelTerminalConfigurationTypes(session, token, found.terminalConfigurations.data(), &status);
  gxGetPhysicalChannelGetDeviceStringLength(session, token, &length, &status);
  std::vector<char> device(length + 1, 'x');
  gxGetPhysicalChannelGetDeviceString(session, token, device.data(), &status);
  found.device = device.data();
  EXPECT_EQ(found.device.size() + 1, length);
  return found;
}

TEST(FlatChannelTokens, GiveEachChannelOfAllDevicesThatServesTheUsageTypes) {
  const tHandle session(openFlat());
  simulate(session, kKetra16Text, "Dev1");
  simulate(session, kPelta8UText, "Dev2");
  const std::vector<u32> tokens = channelTokens(session, {kAnalogInput});
  // The channels come device by device in the order the devices were made. Dev1 takes the indexes
  // 0 to 16 with its internal channel last, and Dev2 takes 17 to 24, so index 24 is its eighth
  // channel, ai7.
  ASSERT_EQ(tokens.size(), 25U) << "16 channels, one internal, and 8";
  const struct {
    size_t index;
    std::string name;
    i32 locality;
    std::vector<i32> terminalConfigurations;
    std::string device;
  } cases[] = {
      {0, "ai0", 0, {10083, 10078, 10106}, "Dev1"},
      {16, "_aignd_internal", 1, {}, "Dev1"},
      {24, "ai7", 0, {}, "Dev2"},
  };
  for (const auto& c : cases) {
    i32 status = 0;
    const tChannel channel = channelOf(session, tokens[c.index], status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(channel.name, c.name);
    EXPECT_EQ(channel.locality, c.locality);
    EXPECT_EQ(channel.terminalConfigurations, c.terminalConfigurations);
    EXPECT_EQ(channel.device, c.device);
  }
  // A channel needs to serve just one of the given types. No channel here serves 123, and the two
  // output channels are still found; with no types at all the list is empty.
  EXPECT_EQ(channelTokens(session, {kAnalogOutput, 123}).size(), 2U);
  EXPECT_TRUE(channelTokens(session, {}).empty());
}

TEST(FlatChannelTokens, NameTheDeviceAsItIsNowAndEndWhenReleased) {
  const tHandle session(openFlat());
  const std::string device = simulate(session, kKetra16Text, "Dev1");
  const std::vector<u32> tokens = channelTokens(session, {kDigitalPort});
  ASSERT_EQ(tokens.size(), 1U);
  i32 status = 0;
  // The token refers to the device itself and not to its name, so a rename after the query shows
  // up in the device text.
  gxSetDeviceIdentifier(session, device.c_str(), "Bench", &status);
  EXPECT_EQ(channelOf(session, tokens[0], status).device, "Bench");
  EXPECT_EQ(status, 0);

  gxReleasePhysicalChannelHandle(session, tokens[0], &status);
  EXPECT_EQ(status, 0);
  // The first query inside channelOf already fails with kErrorUnknownToken. The others run with
  // that error in the status, which is why the first error is still the one seen here.
  const tChannel gone = channelOf(session, tokens[0], status);
  EXPECT_EQ(status, kErrorUnknownToken);
  EXPECT_EQ(gone.name, "");
  EXPECT_EQ(gone.locality, 77) << "without a channel the locality is not written";
  EXPECT_TRUE(gone.terminalConfigurations.empty());
  // Without this reset the second release would enter with an error, and its own answer would not
  // show.
  status = 0;
  gxReleasePhysicalChannelHandle(session, tokens[0], &status);
  EXPECT_EQ(status, kErrorUnknownToken);
}

TEST(FlatChannelTokens, AreNeitherParkedNorReadWithAnIncomingError) {
  const tHandle session(openFlat());
  simulate(session, kKetra16Text, "Dev1");
  i32 status = -7;
  u32 token = 77;
  u32 count = 77;
  const i32 usage[] = {kAnalogInput};
  gxQueryPhysicalChannelsGetVector(session, usage, 1, &token, &count, &status);
  // A fixed value replaces the old 77 in the token, so a caller never goes on with what was in the
  // variable before. The count becomes 0, which keeps a following loop from running.
  EXPECT_EQ(token, 0xBAADF00DU);
  EXPECT_EQ(count, 0U);
  EXPECT_EQ(status, -7);

  // channelTokens uses a status of its own, so it succeeds although the one in this test is still
  // -7.
  const std::vector<u32> tokens = channelTokens(session, {kAnalogInput});
  ASSERT_FALSE(tokens.empty());
  // Reading with the error in place gives empty texts for a valid token. The read after the reset
  // below shows that this has not used up or released the token.
  const tChannel unread = channelOf(session, tokens[0], status);
  EXPECT_EQ(unread.name, "");
  EXPECT_EQ(unread.device, "");
  EXPECT_EQ(status, -7);
  status = 0;
  EXPECT_EQ(channelOf(session, tokens[0], status).name, "ai0") << "the token is still registered";
}

TEST(FlatUsageTypes, AreThoseOfAllChannelsInAscendingOrderEachOnce) {
  const tHandle session(openFlat());
  simulate(session, kPelta8UText, "Dev1");
  simulate(session, kKetra16Text, "Dev2");
  i32 status = 0;
  u32 token = 0;
  u32 count = 99;
  gxGetSystemSupportedUsageTypesVector(session, &token, &count, &status);
  std::vector<i32> types(count, 77);
  gxGetSystemSupportedUsageTypesVectorContents(session, token, types.data(), &status);
  EXPECT_EQ(status, 0);
  // Both devices serve analog input, which appears once. The order is that of the numbers, ending
  // in 322, 324 and 325, and not that of the devices or their channels.
  EXPECT_EQ(types, (std::vector<i32>{kAnalogInput, kDigitalPort, kAnalogOutput}));
  gxGetSystemSupportedUsageTypesVectorContents(session, token, types.data(), &status);
  EXPECT_EQ(status, kErrorUnknownToken);
}

// The fourteen lines of a capability without programs or triggers.
std::string plainCapability(const std::string& kind, const std::string& flags) {
  return kind + "\n" + flags + "\n\n\nstart\n\n\n\n\nstop\n\n\n\n\n";
}

// The number changes just the first two lines. After the width of 32 come seven lists of terminals
// with a comma after each name, and then seven single terminals, each the first name of the list
// in the same place.
std::string counterText(int number) {
  const std::string n = std::to_string(number);
  return "ctr" + n + "\nCounter " + n +
         "\n32\nPFI0,PFI1,\nPFI2,\nPFI3,\nPFI5,\nPFI6,\nPFI7,\nPFI4,\nPFI0\nPFI2\nPFI3\nPFI5\nPFI6\nPFI7\nPFI4\n";
}

TEST(FlatCapabilityTexts, ListEachCapabilityAndCounterLineByLine) {
  const tHandle session(openFlat());
  const std::string ketra16 = createObject(session, nQZPlatform::parseGuid(kKetra16Text).value());
  const std::string ketra64X = createObject(session, nQZPlatform::parseGuid(kKetra64XText).value());
  const std::string ketraAI =
      "AI\n1,0\nKetra AI Channel\nKetra AI Task\nstart\nAPFI0,\nAPFI0,\nPFI0,PFI1,\nport0,\nstop\n\n\nPFI0,PFI1,\n\n";
  // A device lists its capabilities in the fixed order AI, AO, DIO, CIO and leaves out those it
  // lacks. The second device has a plain AI entry alone, and without counters its counter text is
  // empty with no error.
  const struct {
    const std::string* device;
    tTextLength length;
    tTextGetter getter;
    std::string text;
  } cases[] = {
      {&ketra16, gxGetDeviceCapabilitiesLength, gxGetDeviceCapabilitiesString,
       ketraAI + plainCapability("AO", "1,0") + plainCapability("DIO", "1,1") + plainCapability("CIO", "0,0")},
      {&ketra64X, gxGetDeviceCapabilitiesLength, gxGetDeviceCapabilitiesString, plainCapability("AI", "0,0")},
      {&ketra16, gxGetDeviceCounterCapabilitiesLength, gxGetDeviceCounterCapabilitiesString,
       counterText(0) + counterText(1)},
      {&ketra64X, gxGetDeviceCounterCapabilitiesLength, gxGetDeviceCounterCapabilitiesString, ""},
  };
  for (const auto& c : cases) {
    i32 status = 0;
    EXPECT_EQ(textOf(session, c.length, c.getter, *c.device, status), c.text);
    EXPECT_EQ(status, 0);
  }
}

TEST(FlatCapabilityTexts, AreEmptyForADeviceThatIsNotThereAndAfterAnIncomingError) {
  const tHandle session(openFlat());
  const std::string ketra16 = createObject(session, nQZPlatform::parseGuid(kKetra16Text).value());
  // Two ways lead to an empty text. The first device was never created, so the function itself
  // reports kErrorObjectMissing; the second exists, but the incoming -7 stops the query and must
  // come back unchanged.
  const struct {
    std::string device;
    i32 incoming;
    i32 outgoing;
  } cases[] = {{"0000c4a7-0000-0000-0000-0000000000ee", 0, kErrorObjectMissing}, {ketra16, -7, -7}};
  const struct {
    tTextLength length;
    tTextGetter getter;
  } pairs[] = {{gxGetDeviceCapabilitiesLength, gxGetDeviceCapabilitiesString},
               {gxGetDeviceCounterCapabilitiesLength, gxGetDeviceCounterCapabilitiesString}};
  for (const auto& c : cases) {
    for (const auto& pair : pairs) {
      i32 status = c.incoming;
      EXPECT_EQ(textOf(session, pair.length, pair.getter, c.device, status), "");
      EXPECT_EQ(status, c.outgoing);
    }
  }
}

}  // namespace
}  // namespace nQZTest
