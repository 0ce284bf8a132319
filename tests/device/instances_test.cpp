#include "device/deviceFixture.h"
#include "support/process.h"

namespace nQZTest {
namespace {

TEST(ProductInstances, AreInUseAndTopLevelUnlessTheyLiveInsideAnother) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const struct {
    _GUID classID;
    i32 topLevel;
  } cases[] = {{kKetra16, 1}, {kKVOR4, 1}, {kVELDM7A, 0}, {kZEBAI1, 0}, {kKVORAI4, 0}, {kVELDC5A, 0}};
  for (const auto& c : cases) {
    tStatus2 status;
    _GUID instance = kNullGUID;
    devices.createInstanceOfProduct(c.classID, instance, status);
    const IksvObjectEZPtr object = storageOf(*session).open(instance, status);
    EXPECT_EQ(object.get(kInstanceInUse, status), 1) << testing::PrintToString(c.classID);
    EXPECT_EQ(object.get(kTopLevelObject, status), c.topLevel) << testing::PrintToString(c.classID);
    EXPECT_EQ(object.get(kPhantom, status), 0U);
    EXPECT_EQ(status.code(), 0) << originOf(status);
  }

  _GUID instance = guid("00000001-0000-0000-0000-000000000000");
  EXPECT_EQ(outcomeOf(devices, &tDeviceConfiguration::createInstanceOfProduct,
                      guid("0000BAD0-0000-0000-0000-0000000000C1"), instance),
            "-2147220735");
  EXPECT_EQ(instance, kNullGUID);
}

TEST(ProductInstances, DestroyTakesTheDeviceWithWhatItOwns) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const IksvStorageEZPtr storage = storageOf(*session);
  const _GUID device = makeDevice(*session, kKetra16, u"Dev1");
  tStatus2 status;
  const std::vector<_GUID> owned =
      guidsOf(storage.open(device, status).get(nQZPlatform::tListAttribute{0xEEC00014}, status), status);
  ASSERT_GT(owned.size(), 5U);

  devices.destroyProductInstance(device, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  for (const _GUID& id : owned) EXPECT_FALSE(holds(storage.raw(), id)) << testing::PrintToString(id);
  devices.destroyProductInstance(device, status);
  EXPECT_EQ(originOf(status), "-50401");
}

TEST(ProductInstances, DestroyGoesThroughTheAccessoryConfigurationsThatOwnTheDevice) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const IksvStorageEZPtr storage = storageOf(*session);
  const _GUID device = makeDevice(*session, kKetra16);
  const _GUID other = makeDevice(*session, kPelta8U);
  tStatus2 status;
  std::vector<_GUID> configurations;
  std::vector<_GUID> accessories;
  for (const _GUID& cabled : {device, device, other}) {
    const IksvObjectEZPtr configuration = storage.create(kAccessoryConfigurationCLSID, status);
    const IksvObjectEZPtr accessory = storage.create(kTB68, status);
    configuration.set(kAccessoryDevice, storage.open(cabled, status), status);
    configuration.set(kAccessory, accessory, status);
    configurations.push_back(configuration.guid(status));
    accessories.push_back(accessory.guid(status));
  }
  std::vector<_GUID> foundAccessories;
  std::vector<_GUID> foundConfigurations;
  devices.getConnectedAccessoriesForDevice(device, foundAccessories, foundConfigurations, status);
  EXPECT_EQ(foundAccessories, (std::vector<_GUID>{accessories[0], accessories[1]}));
  EXPECT_EQ(foundConfigurations, (std::vector<_GUID>{configurations[0], configurations[1]}));

  devices.destroyProductInstance(device, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  const struct {
    _GUID id;
    bool kept;
  } cases[] = {{device, false},         {configurations[0], false}, {configurations[1], false}, {accessories[0], false},
               {accessories[1], false}, {configurations[2], true},  {accessories[2], true},     {other, true}};
  for (const auto& c : cases) EXPECT_EQ(holds(storage.raw(), c.id), c.kept) << testing::PrintToString(c.id);
}

TEST(ProductInstances, AnErrorEndsTheDestroyAndIsReported) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const IksvStorageEZPtr storage = storageOf(*session);
  const _GUID device = makeDevice(*session, kKetra16, u"Dev1");
  tStatus2 status;
  devices.destroyProductInstance(kNowhere, status);
  EXPECT_EQ(status.code(), -50401) << originOf(status);
  EXPECT_TRUE(holds(storage.raw(), device)) << "reported as failed, and nothing else is destroyed";

  status = tStatus2();
  status.setCode(-1);
  devices.destroyProductInstance(device, status);
  EXPECT_EQ(status.code(), -1);
  EXPECT_TRUE(holds(storage.raw(), device)) << "an incoming error does nothing";
}

TEST(ProductInstances, BackPointersAreNotOffered) {
  const tSession session = openLocal();
  EXPECT_EQ(outcomeOf(session->getDeviceConfiguration(), &tDeviceConfiguration::populateDeviceBackPointers, kKetra16),
            "-50254 tDeviceConfiguration:188");
}

QZ_PROCESS(ReadsTheSavedDevice) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  tStatus2 status;
  _GUID found = kNullGUID;
  devices.getDeviceGuidByDeviceIdentifier(tName(u"Bench"), found, status);
  EXPECT_EQ(nQZPlatform::toString(found), arguments[0]);
  tName name;
  devices.getDevicePandrelDisplayName(found, name, status);
  EXPECT_EQ(name.exact(), u"Left bench");
  EXPECT_EQ(status.code(), 0) << originOf(status);
  if (arguments.size() > 1) {
    devices.destroyProductInstance(found, status);
    session->saveConfiguration(status);
    EXPECT_EQ(status.code(), 0) << originOf(status);
  }
}

TEST(ProductInstances, ASavedDeviceIsReadAndDeletedByAnotherProcessAndARevertDropsTheUnsaved) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const _GUID device = makeDevice(*session, kKetra16, u"Dev1");
  tStatus2 status;
  devices.setDeviceIdentifier(device, u"Bench", status);
  devices.setDevicePandrelDisplayName(device, u"Left bench", status);
  session->saveConfiguration(status);
  ASSERT_EQ(status.code(), 0) << originOf(status);

  const _GUID unsaved = makeDevice(*session, kPelta8U, u"Dev2");
  devices.setDevicePandrelDisplayName(device, u"Right bench", status);
  session->revertConfiguration(status);
  EXPECT_FALSE(holds(storageOf(*session).raw(), unsaved));
  tName name;
  devices.getDevicePandrelDisplayName(device, name, status);
  EXPECT_EQ(name.exact(), u"Left bench");

  const std::string id = nQZPlatform::toString(device);
  EXPECT_TRUE(succeedsInNewProcess(ReadsTheSavedDevice, {id}));
  EXPECT_TRUE(succeedsInNewProcess(ReadsTheSavedDevice, {id, "and delete it"}));
  EXPECT_TRUE(eventually([&] { return !holds(storageOf(*session).raw(), device); }));
}

}  // namespace
}  // namespace nQZTest
