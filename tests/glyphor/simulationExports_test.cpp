/*
 * Reads the catalogue of simulated products in two steps and makes, names, deletes and saves
 * simulated devices. The first catalogue call parks a snapshot in the library and returns its
 * length and a token; the second copies it out or, given a null buffer, drops it, and either way
 * the token is spent. Devices are created from a class GUID looked up by product name and come
 * back as a node handle, which is turned into a GUID text before the other exports can use it.
 */
#include <qzorvex/tDeviceConfiguration.h>

#include <cstring>

#include "glyphor/flatFixture.h"
#include "support/process.h"

namespace nQZTest {
namespace {

constexpr char kNullText[] = "00000000-0000-0000-0000-000000000000";

// The catalogue as the simulation dialog reads it: the token and length, then the texts.
struct tCatalogue {
  // The 77s are arbitrary starting values that make it visible whether a call wrote the length and
  // the token.
  u32 length = 77;
  u32 token = 77;
  i32 status = 0;
};

// The status that the export receives is the caller's choice, so the same helper also shows what
// happens when an error is already present.
tCatalogue parkCatalogue(tConfigHandle session, i32 before = 0) {
  tCatalogue parked;
  parked.status = before;
  gxGetDevicesSupportingSimulationStringLength(session, &parked.length, &parked.token, &parked.status);
  return parked;
}

// Splits texts that are each closed by a NUL, where the length counts every NUL. For "SW-32"
// followed by "Switches" the length is 15: the position goes from 0 to 6 to 15 and the loop ends.
std::vector<std::string> textsOf(const std::vector<char>& buffer, size_t length) {
  std::vector<std::string> texts;
  for (size_t at = 0; at < length; at += texts.back().size() + 1) texts.emplace_back(&buffer[at]);
  return texts;
}

std::string classOf(tConfigHandle session, const char* product) {
  char text[kLargeBuffer];
  i32 status = 0;
  gxGetDeviceClassGuidFromProductDisplayNameForSimulation(session, product, text, &status);
  EXPECT_EQ(status, 0) << product;
  return text;
}

std::string identifierOf(tConfigHandle session, const std::string& device) {
  char text[kLargeBuffer];
  i32 status = 0;
  gxGetDeviceIdentifier(session, device.c_str(), text, &status);
  EXPECT_EQ(status, 0);
  return text;
}

// The status must be 0 even for a node that does not exist: such a node is answered with the null
// GUID text, not with an error, so callers have to compare the text.
std::string deviceOfNode(tConfigHandle session, u32 node) {
  char text[kLargeBuffer];
  i32 status = 0;
  gxGetDeviceGuidFromDeviceHandle(session, node, text, &status);
  EXPECT_EQ(status, 0);
  return text;
}

// With a single device the list is just its GUID text without a separator, so the tests can use it
// directly as a device name.
std::string allDevices(tConfigHandle session) {
  char list[kLargeBuffer];
  i32 status = 0;
  gxGetDevices(session, 0, list, &status);
  EXPECT_EQ(status, 0);
  return list;
}

TEST(FlatSimulationCatalogue, IsParkedUntilItIsCopiedOnce) {
  const tHandle session(openFlat());
  const tCatalogue parked = parkCatalogue(session);
  ASSERT_EQ(parked.status, 0);
  // One byte more than the reported length, filled with 'x', to catch a copy that runs past the
  // end. The last byte within the length has to be the NUL of the final text.
  std::vector<char> buffer(parked.length + 1, 'x');
  i32 status = 0;
  gxGetDevicesSupportingSimulation(session, buffer.data(), parked.token, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(buffer[parked.length - 1], '\0');
  EXPECT_EQ(buffer[parked.length], 'x') << "exactly the length that the first call gave";
  const std::vector<std::string> texts = textsOf(buffer, parked.length);
  // A superset match, so further products in the catalogue do not break the test.
  EXPECT_THAT(texts, testing::IsSupersetOf({"Ketra DAQ", "Ketra-16", "Ketra-64X", "Switches", "SW-32"}));

  // The buffer is filled again so that the refused second copy can be seen to write nothing.
  std::memset(buffer.data(), 'x', buffer.size());
  gxGetDevicesSupportingSimulation(session, buffer.data(), parked.token, &status);
  EXPECT_EQ(status, kErrorUnknownToken);
  EXPECT_EQ(buffer[0], 'x');
}

TEST(FlatSimulationCatalogue, IsReleasedByANullBufferAndNotParkedAfterAnError) {
  const tHandle session(openFlat());
  tCatalogue parked = parkCatalogue(session);
  i32 status = 0;
  // A caller that has parked a catalogue but no longer wants it gives it back this way; the next
  // use of the token then fails just as after a copy.
  gxGetDevicesSupportingSimulation(session, nullptr, parked.token, &status);
  EXPECT_EQ(status, 0);
  char buffer[kLargeBuffer];
  gxGetDevicesSupportingSimulation(session, buffer, parked.token, &status);
  EXPECT_EQ(status, kErrorUnknownToken);

  // With an error coming in nothing is parked. The length is 0 and the token takes a fixed marker,
  // so neither keeps the 77 it started with.
  parked = parkCatalogue(session, -1);
  EXPECT_EQ(parked.status, -1);
  EXPECT_EQ(parked.token, 0xBAADF00DU);
  EXPECT_EQ(parked.length, 0U);

  status = 0;
  // The session handle is passed where a token belongs. It has to be refused without closing the
  // session, which the save below confirms.
  gxGetDevicesSupportingSimulation(session, buffer, session, &status);
  EXPECT_EQ(status, kErrorUnknownToken) << "a session is no parked catalogue";
  status = 0;
  gxSaveConfiguration(session, &status);
  EXPECT_EQ(status, 0) << "and stays open";
}

TEST(FlatSimulationCatalogue, ReportsItsProgressToTheObserver) {
  // Records what it is told, so the announced count can be compared with the sum of the reported
  // steps. It is declared before the session and therefore outlives it.
  struct tCounting : nQZORVEX100::iProgressObserver {
    void beginProgress(u32 first, u32 count) override { begun.emplace_back(first, count); }
    void reportProgress(u32, u32 step) override { steps += step; }
    std::vector<std::pair<u32, u32>> begun;
    u32 steps = 0;
  } observer;
  const tHandle session(openFlat());
  tCatalogue parked;
  gxGetDevicesSupportingSimulationStringLengthWithProgress(session, &observer, &parked.length, &parked.token,
                                                           &parked.status);
  ASSERT_EQ(observer.begun.size(), 1U);
  EXPECT_EQ(observer.begun[0].first, 0U);
  EXPECT_EQ(observer.steps, observer.begun[0].second) << "one report for each class";
  EXPECT_GT(observer.steps, 0U);
  i32 status = 0;
  // Releases the parked catalogue, as this test never copies it.
  gxGetDevicesSupportingSimulation(session, nullptr, parked.token, &status);
}

TEST(FlatSimulatedDevices, AreMadeNamedAndDeleted) {
  const tHandle session(openFlat());
  u32 node = 0;
  i32 status = 0;
  gxCreateSimulatedDevice(session, classOf(session, "Ketra-16").c_str(), 0, 0, &node, &status);
  ASSERT_EQ(status, 0);
  const std::string device = deviceOfNode(session, node);
  ASSERT_NE(device, kNullText);
  // The whole list equals the one GUID, which also shows that the session started without devices.
  EXPECT_EQ(allDevices(session), device) << "the session sees the device as soon as the call returns";
  EXPECT_EQ(identifierOf(session, device), "Dev1");

  u32 count = 0;
  // The flag returned says whether the attribute could be read, while the count gives the number
  // of values. One value means that the single i32 below is a large enough buffer.
  EXPECT_EQ(gxGetDeviceResourcesLength(session, device.c_str(), 7, &count, &status), 1U);
  EXPECT_EQ(count, 1U) << "its place in a chassis";
  i32 place = -1;
  EXPECT_EQ(gxGetDeviceResources(session, device.c_str(), 7, &place, &status), 1U);
  EXPECT_EQ(status, 0);

  gxDeleteSimulatedDevice(session, device.c_str(), &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(allDevices(session), "");
  // The node handle outlives its device, but after the deletion it names nothing and gives the
  // same answer as a number that was never a handle.
  EXPECT_EQ(deviceOfNode(session, node), kNullText);
  EXPECT_EQ(deviceOfNode(session, 12345), kNullText) << "a handle that names no node";
}

TEST(FlatSimulatedDevices, NeedATarget) {
  const std::u16string wide = offlineURL("offline.db");
  const std::string url(wide.begin(), wide.end());
  i32 status = 0;
  const tHandle session(gxInitializeSessionWithURL(url.c_str(), &status));
  // The 77 must turn into 0, so a caller that overlooks the status does not go on with an old node
  // handle.
  u32 node = 77;
  // Looking up the class works in an offline session too; it is the creation that needs a target.
  gxCreateSimulatedDevice(session, classOf(session, "Ketra-16").c_str(), 0, 0, &node, &status);
  EXPECT_EQ(status, kErrorUnsupported) << "an offline storage without a computing device has no target";
  EXPECT_EQ(node, 0U);
  EXPECT_EQ(allDevices(session), "");
}

// Runs in a process of its own and sees only what was saved. It uses the whole device list as one
// GUID, so the saved configuration must hold exactly one device.
QZ_PROCESS(PrintsTheSavedRig) {
  const tHandle session(openFlat());
  const std::string device = allDevices(session);
  tellParent(identifierOf(session, device));
}

TEST(FlatSimulatedDevices, AreFoundByAnotherProcessOnceSaved) {
  const tHandle session(openFlat());
  u32 node = 0;
  i32 status = 0;
  // One status runs through creating, naming and saving, and it is checked once, before the other
  // process starts.
  gxCreateSimulatedDevice(session, classOf(session, "Pelta-8U").c_str(), 0, 0, &node, &status);
  gxSetDeviceIdentifier(session, deviceOfNode(session, node).c_str(), "rig", &status);
  gxSaveConfiguration(session, &status);
  ASSERT_EQ(status, 0);

  tProcess other(PrintsTheSavedRig.command());
  EXPECT_EQ(other.readLine(), "rig");
  EXPECT_TRUE(other.succeeds());
}

}  // namespace
}  // namespace nQZTest
