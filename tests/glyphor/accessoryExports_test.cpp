/*
 * Drives the flat functions for accessories, product classes and object lookups with char buffers
 * and a status pointer, as a C caller would. Lists are read in two steps: a length query, then a
 * call that fills a buffer of that size. Many outputs start with a marker such as "x" or 9, so a
 * result that was not written shows up. The status carries an error on into the next call, so a
 * test sets it back to 0 before it goes on after an expected failure.
 */
#include <cstring>

#include "glyphor/flatFixture.h"
#include "support/process.h"

extern "C" i32 connectTB68FromC(tConfigHandle session, const char* device, char* configuration);

namespace nQZTest {
namespace {

constexpr _GUID kKetra16 = nQZPlatform::guid("AF8FA9EB-77DC-50B2-B37A-70874B86BA19");
constexpr char kKetra16Text[] = "af8fa9eb-77dc-50b2-b37a-70874b86ba19";
constexpr char kTB68Text[] = "9931cfa0-4fc7-53f1-bccf-8f77a947bad2";
constexpr char kNullText[] = "00000000-0000-0000-0000-000000000000";

struct tMade {
  std::string accessory;
  std::string configuration;
};

// Connects one more accessory to the device on each call and returns the GUID texts of the
// accessory and of its configuration, which are two separate objects.
tMade connectTB68(tConfigHandle session, const std::string& device) {
  char accessory[kGuidTextSize];
  char configuration[kGuidTextSize];
  i32 status = 0;
  gxConnectAccessoryToDevice(session, device.c_str(), kTB68Text, accessory, configuration, &status);
  EXPECT_EQ(status, 0);
  return {accessory, configuration};
}

// The two lists of a device's accessories, sized as a caller sizes them.
std::pair<std::string, std::string> connectedTo(tConfigHandle session, const std::string& device) {
  u32 length = 0;
  i32 status = 0;
  // One length serves both lists, because each accessory has one configuration and their GUID
  // texts are equally long. The length counts the terminating zero, so it is 1 even for a device
  // without accessories and data() is a readable string.
  gxGetConnectedAccessoriesForDeviceStringLength(session, device.c_str(), &length, &status);
  std::vector<char> accessories(length);
  std::vector<char> configurations(length);
  gxGetConnectedAccessoriesForDevice(session, device.c_str(), accessories.data(), configurations.data(), &status);
  EXPECT_EQ(status, 0);
  return {accessories.data(), configurations.data()};
}

// With possible set this reads the gains the accessory offers, otherwise those chosen for this
// configuration. Both ways use the same pair of calls, a count and then the values.
std::vector<double> gainsOf(tConfigHandle session, const std::string& configuration, bool possible) {
  u32 count = 0;
  i32 status = 0;
  (possible ? gxGetAccessoryGainSettingPossibilitiesArrayLength : gxGetAccessoryGainSettingsArrayLength)(
      session, configuration.c_str(), &count, &status);
  std::vector<double> gains(count);
  (possible ? gxGetAccessoryGainSettingPossibilities : gxGetAccessoryGainSettings)(session, configuration.c_str(),
                                                                                   gains.data(), &status);
  EXPECT_EQ(status, 0);
  return gains;
}

// Runs in a process of its own with the device and the configuration as arguments. Its session
// knows nothing of the parent's, so it can find just what connectTB68FromC has saved.
QZ_PROCESS(ReadsTheAccessoryBack) {
  const tHandle session(openFlat());
  const std::string& device = arguments[0];
  const std::string& configuration = arguments[1];
  const auto [accessories, configurations] = connectedTo(session, device);
  EXPECT_EQ(configurations, configuration);
  // A length of 36 is one GUID text without a separator, so the list can be passed on as an
  // object's GUID below.
  EXPECT_EQ(accessories.size(), 36U);
  char classGuid[kGuidTextSize];
  i32 status = 0;
  gxGetObjectClass(session, accessories.c_str(), classGuid, &status);
  EXPECT_STREQ(classGuid, kTB68Text);
  // The chosen gains come back in the order they were set, 10 before 1, and are not sorted like
  // the possible ones.
  EXPECT_EQ(gainsOf(session, configuration, false), (std::vector<double>{10, 1}));
  EXPECT_EQ(gainsOf(session, configuration, true), (std::vector<double>{1, 10, 100}));
  u32 cjc = 0;
  gxGetAccessoryCJCSetting(session, configuration.c_str(), &cjc, &status);
  EXPECT_EQ(cjc, 2U);
  EXPECT_EQ(status, 0);
}

TEST(FlatAccessories, ConnectedFromCAreReadBackInANewProcess) {
  const tHandle session(openFlat());
  const std::string device = createObject(session, kKetra16);
  char configuration[kGuidTextSize] = {};
  // The C function saves the session as its last step, and the new process depends on that. One
  // status runs through its calls, so the 0 covers the lookup by name, the connection, both
  // settings and the save.
  ASSERT_EQ(connectTB68FromC(session, device.c_str(), configuration), 0);
  EXPECT_TRUE(succeedsInNewProcess(ReadsTheAccessoryBack, {device, configuration}));
}

TEST(FlatAccessories, ListTheirConfigurationsFortyBytesEach) {
  const tHandle session(openFlat());
  u32 length = 0;
  i32 status = 0;
  char list[kLargeBuffer];
  gxGetAllAccessoryConfigurationsStringLength(session, &length, &status);
  gxGetAllAccessoryConfigurations(session, list, &status);
  EXPECT_EQ(length, 1U);
  EXPECT_EQ(written(list), "");

  const std::string device = createObject(session, kKetra16);
  std::string expected;
  for (int i = 0; i < 3; ++i) expected += (i == 0 ? "" : "|") + connectTB68(session, device).configuration;
  gxGetAllAccessoryConfigurationsStringLength(session, &length, &status);
  gxGetAllAccessoryConfigurations(session, list, &status);
  // The length reserves 40 bytes for each configuration and one for the terminator: 3 * 40 + 1 =
  // 121. The text itself is shorter, with three GUIDs of 36 characters and two separators: 3 * 36
  // + 2 = 110.
  EXPECT_EQ(length, 121U);
  EXPECT_EQ(written(list), expected);
  EXPECT_EQ(expected.size(), 110U);
  EXPECT_EQ(status, 0);
}

// With an error coming in the calls do no work, yet they still write their outputs. GUIDs become
// the null text, counts become 0 and a string length becomes 1 for the terminator, so a caller
// that ignores the status reads defined values.
TEST(FlatAccessories, GiveNullGuidsAndEmptyResultsAfterAnIncomingError) {
  const tHandle session(openFlat());
  const std::string device = createObject(session, kKetra16);
  const tMade made = connectTB68(session, device);
  char accessory[kGuidTextSize] = "x";
  char configuration[kGuidTextSize] = "x";
  i32 status = -1;
  gxConnectAccessoryToDevice(session, device.c_str(), kTB68Text, accessory, configuration, &status);
  EXPECT_EQ(status, -1);
  EXPECT_STREQ(accessory, kNullText);
  EXPECT_STREQ(configuration, kNullText);
  u32 count = 9;
  gxGetAccessoryGainSettingPossibilitiesArrayLength(session, made.configuration.c_str(), &count, &status);
  EXPECT_EQ(count, 0U);
  u32 length = 9;
  gxGetConnectedAccessoriesForDeviceStringLength(session, device.c_str(), &length, &status);
  EXPECT_EQ(length, 1U);
  u32 found = 9;
  gxGetProductCLSIDFromProductNumber(session, 0x7101, &found, accessory, &status);
  EXPECT_EQ(found, 0U);
  EXPECT_STREQ(accessory, kNullText);
  EXPECT_EQ(status, -1);
  // connectedTo starts with a status of its own, so this query does run. It finds the one
  // configuration made before the error.
  EXPECT_EQ(connectedTo(session, device).second, made.configuration) << "nothing was made";
}

TEST(FlatAccessories, DisconnectFromAConnectorAfterCheckingItsNumber) {
  const tHandle session(openFlat());
  const std::string device = createObject(session, kKetra16);
  const tMade made = connectTB68(session, device);
  i32 status = 0;
  // The device has a connector 0 but no connector 1. The number is checked before anything is
  // changed, so the accessory is still connected afterwards.
  gxDisconnectAccessoryFromDeviceConnector(session, device.c_str(), 1, made.accessory.c_str(), &status);
  EXPECT_EQ(status, kErrorNoSuchConnector);
  EXPECT_EQ(connectedTo(session, device).first, made.accessory);
  status = 0;
  gxDisconnectAccessoryFromDeviceConnector(session, device.c_str(), 0, made.accessory.c_str(), &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(connectedTo(session, device).first, "");

  char accessory[kGuidTextSize] = "x";
  char configuration[kGuidTextSize] = "x";
  // Asking for the accessory of an empty connector is no error. The null GUIDs alone tell the
  // caller that nothing is connected.
  gxGetConnectedAccessoryForDeviceConnector(session, device.c_str(), 0, accessory, configuration, &status);
  EXPECT_STREQ(accessory, kNullText);
  EXPECT_STREQ(configuration, kNullText);
  EXPECT_EQ(status, 0);
}

TEST(FlatAccessories, EmptyGainListsNeedNoArray) {
  const tHandle session(openFlat());
  const tMade made = connectTB68(session, createObject(session, kKetra16));
  i32 status = 0;
  const double gains[] = {100};
  gxSetAccessoryGainSettings(session, made.configuration.c_str(), gains, 1, &status);
  EXPECT_EQ(gainsOf(session, made.configuration, false), std::vector<double>{100});
  // A null array is accepted together with the count 0 and clears the chosen gains. With the count
  // 1 the same null pointer is kErrorNullArgument.
  gxSetAccessoryGainSettings(session, made.configuration.c_str(), nullptr, 0, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(gainsOf(session, made.configuration, false), std::vector<double>{});
  gxSetAccessoryGainSettings(session, made.configuration.c_str(), nullptr, 1, &status);
  EXPECT_EQ(status, kErrorNullArgument);
}

TEST(FlatProductClasses, AreFoundByDisplayNameAndNumber) {
  const tHandle session(openFlat());
  const struct {
    const char* name;
    // The name is matched without regard to case. Ketra-16 is the name of a device and not of an
    // accessory, so it gives the null GUID just as an unknown name does, and the status stays 0.
    const char* classGuid;
  } names[] = {{"tb-68", kTB68Text}, {"Ketra-16", kNullText}, {"nothing", kNullText}};
  for (const auto& c : names) {
    char classGuid[kGuidTextSize] = "x";
    i32 status = 0;
    gxGetAccessoryCLSIDFromProductDisplayName(session, c.name, classGuid, &status);
    EXPECT_STREQ(classGuid, c.classGuid) << c.name;
    EXPECT_EQ(status, 0) << c.name;
  }
  const struct {
    u32 number;
    u32 found;
    // The found flag separates a hit from a miss, since an unknown number is not reported through
    // the status either.
    const char* classGuid;
  } numbers[] = {{0, 0, kNullText}, {0x7101, 1, kKetra16Text}, {0x7FFF, 0, kNullText}};
  for (const auto& c : numbers) {
    char classGuid[kGuidTextSize] = "x";
    u32 found = 9;
    i32 status = 0;
    gxGetProductCLSIDFromProductNumber(session, c.number, &found, classGuid, &status);
    EXPECT_EQ(found, c.found) << c.number;
    EXPECT_STREQ(classGuid, c.classGuid) << c.number;
    EXPECT_EQ(status, 0) << c.number;
  }
}

TEST(FlatObjects, GiveTheirClassProductNameAndDeviceByIdentifier) {
  const tHandle session(openFlat());
  const std::string device = createObject(session, kKetra16);
  i32 status = 0;
  gxSetDeviceIdentifier(session, device.c_str(), "Dev7", &status);
  char text[kLargeBuffer];
  gxGetObjectClass(session, device.c_str(), text, &status);
  EXPECT_STREQ(text, kKetra16Text);
  u32 length = 0;
  gxGetProductNameStringLength(session, device.c_str(), &length, &status);
  gxGetProductName(session, device.c_str(), text, &status);
  EXPECT_EQ(written(text), "Ketra-16");
  // "Ketra-16" has eight characters, and the ninth is the terminating zero.
  EXPECT_EQ(length, 9U);
  gxGetDeviceGuidByDeviceIdentifier(session, "dev7", text, &status);
  EXPECT_EQ(written(text), device);
  EXPECT_EQ(status, 0);
  // Unlike the product lookups above, an unknown device identifier is an error. The buffer still
  // holds the GUID of the last call, so the null text shows that it was overwritten.
  gxGetDeviceGuidByDeviceIdentifier(session, "Dev8", text, &status);
  EXPECT_EQ(status, kErrorUnknownDevice);
  EXPECT_STREQ(text, kNullText);
}

}  // namespace
}  // namespace nQZTest
