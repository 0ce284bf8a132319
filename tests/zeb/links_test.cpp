// What the device area and the session do with connector blocks: destroying a device that one holds or that digitizes
// one, a module's digitizer, and the clean-up of temporary phantoms.
#include "zeb/zebFixture.h"

namespace nQZTest {
namespace {

TEST_F(ZEB, DestroyingTheDigitizerLeavesAPlaceholderForNone) {
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const _GUID device = makeDevice(*session, kKetra16, u"Dev1");
  const _GUID other = makeDevice(*session, kKetra16, u"Dev2");
  const _GUID digitized = makeBlock();
  const _GUID elsewhere = makeBlock();
  zeb().setZEBConnectorBlockDigitizer(digitized, device, status);
  zeb().setZEBConnectorBlockDigitizer(elsewhere, other, status);

  devices.destroyProductInstance(device, status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  EXPECT_FALSE(exists(device));
  _GUID digitizer = kNullGUID;
  zeb().getZEBConnectorBlockDigitizer(digitized, digitizer, status);
  EXPECT_EQ(classOf(digitizer), kEmptySlotCLSID);
  zeb().getZEBConnectorBlockDigitizer(elsewhere, digitizer, status);
  EXPECT_EQ(digitizer, other);
}

TEST_F(ZEB, DestroyingAModuleEmptiesItsSlotInPlace) {
  const _GUID block = makeBlock(1);
  const _GUID first = addModule(block, kZEBAI1, 0);
  const _GUID second = addModule(block, kZEBAI2, 1);
  session->getDeviceConfiguration().destroyProductInstance(second, status);
  ASSERT_EQ(status.code(), 0) << originOf(status);

  const std::vector<_GUID> slots = slotsOf(block);
  ASSERT_EQ(slots.size(), 17U);
  EXPECT_EQ(slots[0], first);
  EXPECT_FALSE(exists(second));
  const IksvObjectEZPtr placeholder = storage().open(slots[1], status);
  EXPECT_EQ(placeholder.classGUID(status), kEmptySlotCLSID);
  EXPECT_EQ(placeholder.get(kDisplayName, status), u"2");
  EXPECT_EQ(placeholder.get(kPhantom, status), 1U);
  EXPECT_EQ(guidsOf(storage().open(block, status).get(kChildren, status), status), slots);
}

TEST_F(ZEB, AModuleIsDigitizedByWhatDigitizesItsConnectorBlock) {
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const _GUID device = makeDevice(*session, kKetra16, u"Dev1");
  const _GUID block = makeBlock();
  const _GUID module = addModule(block, kZEBAI1, 2);
  zeb().setZEBConnectorBlockDigitizer(block, device, status);
  _GUID digitizer = kNullGUID;
  devices.getDigitizerForDevice(module, digitizer, status);
  EXPECT_EQ(digitizer, device);
  EXPECT_EQ(status.code(), 0) << originOf(status);

  // A block without a digitizer keeps a placeholder for none, which digitizes nothing.
  zeb().setZEBConnectorBlockDigitizer(block, kNullGUID, status);
  _GUID placeholder = kNullGUID;
  zeb().getZEBConnectorBlockDigitizer(block, placeholder, status);
  EXPECT_EQ(classOf(placeholder), kEmptySlotCLSID);
  devices.getDigitizerForDevice(module, digitizer, status);
  EXPECT_EQ(digitizer, kNullGUID);
  EXPECT_EQ(status.code(), 0) << originOf(status);

  // A module that no connector block holds has no connector block to ask.
  digitizer = kNullGUID;
  EXPECT_EQ(outcomeOf(devices, &tDeviceConfiguration::getDigitizerForDevice, makeDevice(*session, kZEBAI1), digitizer),
            "-50401");
  EXPECT_EQ(digitizer, kNullGUID);
}

TEST_F(ZEB, CleanUpRemovesTemporaryConnectorBlocks) {
  const std::vector<_GUID> before = storage().runQuery(kParentsDeclaringGUID, {}, status);
  const _GUID temporary = makeBlock(1);
  addModule(temporary, kZEBAI1, 0);
  _GUID carrier = kNullGUID;
  zeb().getConnectorBlockGUIDFromConfig(temporary, carrier, status);
  storage().open(carrier, status).set(kTemporaryPhantom, 1U, status);
  const _GUID kept = makeBlock(1);

  session->getDeviceConfiguration().destroyTemporaryPhantomDevices(status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  EXPECT_FALSE(exists(temporary));
  EXPECT_TRUE(exists(kept));
  zeb().removeZEBConnectorBlock(kept, status);
  EXPECT_EQ(storage().runQuery(kParentsDeclaringGUID, {}, status), before);
}

}  // namespace
}  // namespace nQZTest
