#include <thread>

#include "device/deviceFixture.h"

namespace nQZTest {
namespace {

TEST(DeviceStates, FlagsAreStoredAsZeroOrOne) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const _GUID device = makeDevice(*session, kKetra16);
  tStatus2 status;
  devices.setPhantomDeviceState(device, 7, status);
  devices.setTemporaryPhantomDeviceState(device, 0xFFFFFFFF, status);
  devices.setDevicePresentState(device, 2, status);
  const IksvObjectEZPtr object = storageOf(*session).open(device, status);
  EXPECT_EQ(object.get(kPhantom, status), 1U);
  EXPECT_EQ(object.get(kTemporaryPhantom, status), 1U);
  EXPECT_EQ(object.get(kPresent, status), 1);

  object.set(kPhantom, 5, status);
  u32 phantom = 0;
  devices.getPhantomDeviceState(device, phantom, status);
  EXPECT_EQ(phantom, 1U);
  devices.setTemporaryPhantomDeviceState(device, 0, status);
  u32 temporary = 9;
  devices.getTemporaryPhantomDeviceState(device, temporary, status);
  EXPECT_EQ(temporary, 0U);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST(DeviceStates, ATemporaryPhantomOfAModuleCountsAsPresent) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const struct {
    _GUID classID;
    i32 present;
    u32 temporary;
    u32 phantom;
    u32 answer;
  } cases[] = {
      {kKetra16, 1, 0, 0, 1}, {kKetra16, 0, 0, 0, 0}, {kKetra16, 0, 1, 1, 0},
      {kVELDM7A, 0, 1, 1, 1}, {kVELDM7A, 0, 0, 1, 0}, {kZEBAI1, 0, 1, 0, 1},
  };
  for (const auto& c : cases) {
    const _GUID device = makeDevice(*session, c.classID);
    tStatus2 status;
    devices.setDevicePresentState(device, c.present, status);
    devices.setTemporaryPhantomDeviceState(device, c.temporary, status);
    devices.setPhantomDeviceState(device, c.phantom, status);
    EXPECT_EQ(devices.getDevicePresentState(device, status), c.answer) << testing::PrintToString(c.classID);
    EXPECT_EQ(status.code(), 0) << originOf(status);

    tStatus2 failed;
    failed.setCode(-1);
    EXPECT_EQ(devices.getDevicePresentState(device, failed), 0U);
  }
}

TEST(DeviceStates, TheCleanUpRemovesOnlyTemporaryPhantoms) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const _GUID temporary = makeDevice(*session, kKetra16);
  const _GUID phantom = makeDevice(*session, kPelta8U);
  const _GUID marked = makeDevice(*session, kLumioN4);
  tStatus2 status;
  devices.setPhantomDeviceState(temporary, 1, status);
  devices.setTemporaryPhantomDeviceState(temporary, 1, status);
  devices.setPhantomDeviceState(phantom, 1, status);
  devices.setTemporaryPhantomDeviceState(marked, 1, status);

  devices.destroyTemporaryPhantomDevices(status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  const IksvStorageEZPtr storage = storageOf(*session);
  EXPECT_FALSE(holds(storage.raw(), temporary));
  EXPECT_TRUE(holds(storage.raw(), phantom));
  EXPECT_TRUE(holds(storage.raw(), marked));
}

TEST(DeviceStates, OnlyDevicesOnTheNetworkAreNetworked) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  for (const auto& [classID, answer] : {std::pair{kLumioN4, 1U}, {kKetra16, 0U}, {kKVOR4, 0U}}) {
    u32 networked = 7;
    EXPECT_EQ(outcomeOf(devices, &tDeviceConfiguration::isNetworkDevice, makeDevice(*session, classID), networked),
              "0");
    EXPECT_EQ(networked, answer) << testing::PrintToString(classID);
  }
}

TEST(DeviceStates, WaitingForTheDriverEndsWhenItHasLoadedOrTheTimeIsUp) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const _GUID device = makeDevice(*session, kKetra16);
  EXPECT_EQ(outcomeOf(devices, &tDeviceConfiguration::waitForDeviceDriverToLoad, device, 0U),
            "-50550 tDeviceConfiguration:673");

  // A phantom that gets no driver has nothing to wait for.
  tStatus2 status;
  devices.setPhantomDeviceState(device, 1, status);
  EXPECT_EQ(outcomeOf(devices, &tDeviceConfiguration::waitForDeviceDriverToLoad, device, 0U), "0");
  devices.setPhantomDeviceState(device, 0, status);

  // The flag is set by the driver's side, in another session.
  session->saveConfiguration(status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  std::thread driver([&] {
    const tSession other = openLocal();
    tStatus2 local;
    storageOf(*other).open(device, local).set(kDriverLoaded, 1, local);
    other->saveConfiguration(local);
    EXPECT_EQ(local.code(), 0) << originOf(local);
  });
  devices.waitForDeviceDriverToLoad(device, 600000, status);
  driver.join();
  EXPECT_EQ(status.code(), 0) << originOf(status);
  EXPECT_EQ(outcomeOf(devices, &tDeviceConfiguration::waitForDeviceDriverToLoad,
                      guid("00000001-0000-0000-0000-000000000000"), 0U),
            "-50401");
}

}  // namespace
}  // namespace nQZTest
