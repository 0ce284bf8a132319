/*
 * Reads numeric resources of devices through getDeviceResources. simulatedNodeOf creates a device
 * node under a fresh GUID with tBexDeviceCreator, and the first test reads such nodes by kind,
 * while the second asks a session that has no target.
 */
#include <qzorvex/tBexDeviceCreator.h>

#include "device/deviceFixture.h"

namespace nQZTest {
namespace {

using nQZORVEX100::tBexDeviceCreator;

_GUID simulatedNodeOf(tTrelConfiguration& session, const _GUID& classID) {
  tStatus2 status;
  const IksvStorageEZPtr storage = session.getStorage(status);
  const _GUID device = nQZPlatform::generateGUID();
  tBexDeviceCreator::createSimulatedDeviceNode(storage.openClass(classID, status), device, 3, 5, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  return device;
}

TEST(DeviceResources, ReadsTheNodeOfADeviceOnThisComputer) {
  const tSession session = openLocal();
  const _GUID inSlot = simulatedNodeOf(*session, kKetra64X);
  const _GUID standAlone = simulatedNodeOf(*session, kKetra16);
  // A kind without an answer and a device without a node both give 0 and no values, and neither is
  // an error. Kind 7 tells the two nodes apart, with 1 for inSlot and 0 for standAlone.
  const struct {
    _GUID device;
    u32 kind;
    u32 answer;
    std::vector<u32> values;
  } cases[] = {{standAlone, 0, 1, {0, 8191, 0, 8191, 0, 8191, 0, 8191}},
               {standAlone, 8, 1, {0, 4095, 0, 4095}},
               {standAlone, 6, 1, {15}},
               {inSlot, 7, 1, {1}},
               {standAlone, 7, 1, {0}},
               {standAlone, 9, 1, {0}},
               {standAlone, 11, 0, {}},
               {nQZPlatform::generateGUID(), 1, 0, {}}};
  for (const auto& c : cases) {
    // The 99 shows that the output is replaced: if it were left in place, even the rows that
    // expect no values would fail.
    std::vector<u32> values{99};
    tStatus2 status;
    EXPECT_EQ(session->getDeviceConfiguration().getDeviceResources(c.device, c.kind, values, status), c.answer)
        << c.kind;
    EXPECT_EQ(values, c.values) << c.kind;
    EXPECT_EQ(status.code(), 0) << originOf(status);
  }
}

TEST(DeviceResources, HasNoTreeToReadForASessionWithoutATarget) {
  const tSession offline = openOffline();
  std::vector<u32> values{99};
  tStatus2 status;
  EXPECT_EQ(offline->getDeviceConfiguration().getDeviceResources(nQZPlatform::generateGUID(), 1, values, status), 0U);
  // Unlike an unknown device, a missing target is reported as an error, though the output is still
  // emptied.
  EXPECT_EQ(status.code(), -50150);
  EXPECT_TRUE(values.empty());
}

}  // namespace
}  // namespace nQZTest
