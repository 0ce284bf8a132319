// Accessories connected to devices, with their settings: the sample products and the fixture classes of
// accessories.toml.
#include <algorithm>

#include "device/deviceFixture.h"

namespace nQZTest {
namespace {

constexpr _GUID kTwoConnectors = guid("0000ACC0-0000-0000-0000-000000000001");
constexpr _GUID kOneConnector = guid("0000ACC0-0000-0000-0000-000000000002");
constexpr _GUID kNoConnectors = guid("0000ACC0-0000-0000-0000-000000000003");
constexpr _GUID kUnlisted = guid("0000ACC0-0000-0000-0000-000000000004");
constexpr _GUID kA1 = guid("0000ACC0-0000-0000-0000-0000000000A1");
constexpr _GUID kA2 = guid("0000ACC0-0000-0000-0000-0000000000A2");
constexpr _GUID kB = guid("0000ACC0-0000-0000-0000-0000000000B1");
constexpr _GUID kConnectionPointCLSID = guid("B252B297-445C-3E50-7816-F8B36E10F7BE");
constexpr _GUID kGainSettingCLSID = guid("9FD97BD8-E50D-3DDC-5953-FCB75E57D0B7");
constexpr _GUID kCJCSettingCLSID = guid("F217FAF1-4D84-3FD9-39E8-CF0AF3A0EE83");
constexpr nQZPlatform::tListAttribute kSubObjects{0xEEC00033};
constexpr nQZPlatform::tListAttribute kSettings{0xEEC00020};
constexpr nQZPlatform::tAttribute<u32> kConnector{0x58C00021};

[[maybe_unused]] const bool gCatalogue =
    addToRegistry([] { return sharedFolderWith(QZ_TEST_SOURCE, {"accessories"}); });

struct tConnection {
  _GUID accessory{};
  _GUID configuration{};
};

tConnection connect(tDeviceConfiguration& devices, const _GUID& device, const _GUID& accessoryClass) {
  tConnection made;
  tStatus2 status;
  devices.connectAccessoryToDevice(device, accessoryClass, made.accessory, made.configuration, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  return made;
}

// Every object of the storage that a query can find.
std::vector<_GUID> everything(const IksvStorageEZPtr& storage) {
  tStatus2 status;
  std::vector<_GUID> all = storage.runQuery(kParentsDeclaringGUID, {}, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  std::ranges::sort(all);
  return all;
}

std::vector<_GUID> classesOf(const nQZPlatform::tObjectList& objects) {
  std::vector<_GUID> classes;
  tStatus2 status;
  for (const IksvObjectEZPtr& object : objects) classes.push_back(object.classGUID(status));
  return classes;
}

TEST(AccessoryLists, GiveTheClassesOfEachNameInTheOrderOfTheNames) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const struct {
    _GUID device;
    std::vector<_GUID> classes;
  } cases[] = {{kKetra16, {kTB68, kTBTEDS}}, {kTwoConnectors, {kA1, kA2, kB}}, {kPelta8U, {}}};
  for (const auto& c : cases) {
    const _GUID device = makeDevice(*session, c.device);
    // The second answer comes from the cache and must be the same.
    for (int round = 0; round < 2; ++round) {
      std::vector<_GUID> classes{kNullGUID};
      tStatus2 status;
      devices.getAccessoryListForDevice(device, classes, status);
      EXPECT_EQ(status.code(), 0) << originOf(status);
      EXPECT_EQ(classes, c.classes) << testing::PrintToString(c.device) << " round " << round;
    }
  }
}

TEST(AccessoryLists, KeepNoListWhoseComputationFailed) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  tStatus2 opened;
  const _GUID device = createIn(session->getStorage(opened), kUnlisted);
  for (int round = 0; round < 2; ++round) {
    std::vector<_GUID> classes;
    EXPECT_EQ(outcomeOf(devices, &tDeviceConfiguration::getAccessoryListForDevice, device, classes),
              "-223835 tStatDevCapHierarchyTable:572")
        << "round " << round;
  }
}

TEST(AccessoryLists, OfAConnectorComeFromTheConnectorOnlyWhenTheDeviceHasSeveral) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const struct {
    _GUID device;
    u32 connector;
    std::string outcome;
    std::vector<_GUID> classes;
  } cases[] = {
      {kKetra16, 0, "0", {kTB68, kTBTEDS}},
      {kKetra16, 1, "-223829 tDeviceConfiguration:1828", {}},
      {kPelta8U, 0, "0", {}},
      {kPelta8U, 1, "-223829 tDeviceConfiguration:1828", {}},
      {kOneConnector, 0, "0", {kA1, kA2}},
      {kTwoConnectors, 0, "0", {kA1, kA2}},
      {kTwoConnectors, 1, "0", {kB, kTB68}},
      {kTwoConnectors, 2, "-223829 tDeviceConfiguration:1828", {}},
      {kNoConnectors, 0, "-223829 tDeviceConfiguration:1848", {}},
      {kNoConnectors, 5, "-223829 tDeviceConfiguration:1848", {}},
  };
  for (const auto& c : cases) {
    const _GUID device = makeDevice(*session, c.device);
    std::vector<_GUID> classes;
    EXPECT_EQ(
        outcomeOf(devices, &tDeviceConfiguration::getAccessoryListForDeviceConnector, device, c.connector, classes),
        c.outcome)
        << testing::PrintToString(c.device) << " connector " << c.connector;
    EXPECT_EQ(classes, c.classes) << testing::PrintToString(c.device) << " connector " << c.connector;
  }
}

TEST(AccessoryConnections, CopyTheConnectionPointsAndRecordTheConnector) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const IksvStorageEZPtr storage = storageOf(*session);
  const _GUID device = makeDevice(*session, kTwoConnectors);
  tConnection made;
  tStatus2 status;
  devices.connectAccessoryToDeviceConnector(device, 1, kB, made.accessory, made.configuration, status);
  ASSERT_EQ(status.code(), 0) << originOf(status);

  const nQZPlatform::tObjectList points = storage.open(made.accessory, status).get(kSubObjects, status);
  const nQZPlatform::tObjectList copies = storage.open(made.configuration, status).get(kSettings, status);
  EXPECT_EQ(classesOf(copies), (std::vector<_GUID>{kCJCSettingCLSID, kGainSettingCLSID, kConnectionPointCLSID}));
  EXPECT_EQ(classesOf(copies), classesOf(points));
  for (const _GUID& copy : guidsOf(copies, status)) EXPECT_EQ(std::ranges::count(guidsOf(points, status), copy), 0);
  EXPECT_EQ(storage.open(made.configuration, status).get(kConnector, status), 1U);

  _GUID linked = kNullGUID;
  devices.getAccessoryConfigurationAccessory(made.configuration, linked, status);
  EXPECT_EQ(linked, made.accessory);
  devices.getAccessoryConfigurationConnectedDevice(made.configuration, linked, status);
  EXPECT_EQ(linked, device);
  u32 connector = 9;
  devices.getAccessoryConfigurationConnector(made.configuration, connector, status);
  EXPECT_EQ(connector, 1U);

  std::vector<_GUID> accessories;
  std::vector<_GUID> configurations;
  devices.getConnectedAccessoriesForDevice(device, accessories, configurations, status);
  EXPECT_EQ(accessories, std::vector<_GUID>{made.accessory});
  EXPECT_EQ(configurations, std::vector<_GUID>{made.configuration});

  tConnection found;
  devices.getConnectedAccessoryForDeviceConnector(device, 1, found.accessory, found.configuration, status);
  EXPECT_EQ(found.accessory, made.accessory);
  EXPECT_EQ(found.configuration, made.configuration);
  tConnection none{guid("00000001-0000-0000-0000-000000000000"), guid("00000002-0000-0000-0000-000000000000")};
  devices.getConnectedAccessoryForDeviceConnector(device, 0, none.accessory, none.configuration, status);
  EXPECT_EQ(none.accessory, guid("00000001-0000-0000-0000-000000000000")) << "no accessory leaves the outputs";
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST(AccessoryConnections, CheckTheConnectorAgainstTheCountWithItsWrapForAnEmptyList) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const IksvStorageEZPtr storage = storageOf(*session);
  const _GUID two = makeDevice(*session, kTwoConnectors);
  const _GUID empty = makeDevice(*session, kNoConnectors);
  const std::vector<_GUID> before = everything(storage);
  tConnection made;
  EXPECT_EQ(outcomeOf(devices, &tDeviceConfiguration::connectAccessoryToDeviceConnector, two, 2U, kTB68, made.accessory,
                      made.configuration),
            "-223829 tDeviceConfiguration:2121");
  EXPECT_EQ(everything(storage), before) << "nothing is made for a connector that is not there";

  EXPECT_EQ(outcomeOf(devices, &tDeviceConfiguration::connectAccessoryToDeviceConnector, empty, 7U, kTB68,
                      made.accessory, made.configuration),
            "0");
  tConnection onSeven;
  tStatus2 status;
  devices.getConnectedAccessoryForDeviceConnector(empty, 7, onSeven.accessory, onSeven.configuration, status);
  EXPECT_EQ(onSeven.accessory, made.accessory);
}

TEST(AccessoryConnections, OfTwoOnOneConnectorTheQueryGivesTheLast) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const _GUID device = makeDevice(*session, kTwoConnectors);
  tConnection first;
  tConnection second;
  tStatus2 status;
  devices.connectAccessoryToDeviceConnector(device, 0, kA1, first.accessory, first.configuration, status);
  devices.connectAccessoryToDeviceConnector(device, 0, kA2, second.accessory, second.configuration, status);
  tConnection found;
  devices.getConnectedAccessoryForDeviceConnector(device, 0, found.accessory, found.configuration, status);
  EXPECT_EQ(found.accessory, second.accessory);
  EXPECT_EQ(found.configuration, second.configuration);
  std::vector<_GUID> accessories;
  std::vector<_GUID> configurations;
  devices.getConnectedAccessoriesForDevice(device, accessories, configurations, status);
  EXPECT_EQ(accessories, (std::vector<_GUID>{first.accessory, second.accessory}));
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST(AccessoryConnections, DisconnectingLeavesTheStorageAsItWasBeforeTheConnection) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const IksvStorageEZPtr storage = storageOf(*session);
  const _GUID device = makeDevice(*session, kTwoConnectors);
  const _GUID other = makeDevice(*session, kTwoConnectors);
  const std::vector<_GUID> before = everything(storage);

  const tConnection made = connect(devices, device, kB);
  EXPECT_EQ(outcomeOf(devices, &tDeviceConfiguration::disconnectAccessoryFromDevice, other, made.accessory), "0")
      << "a pair that is not connected is nothing to do";
  EXPECT_EQ(
      outcomeOf(devices, &tDeviceConfiguration::disconnectAccessoryFromDeviceConnector, device, 2U, made.accessory),
      "-223829 tDeviceConfiguration:2137");
  EXPECT_TRUE(holds(storage.raw(), made.configuration));
  // Connector 1 is in range; the accessory goes whichever connector it is on.
  EXPECT_EQ(
      outcomeOf(devices, &tDeviceConfiguration::disconnectAccessoryFromDeviceConnector, device, 1U, made.accessory),
      "0");
  EXPECT_EQ(everything(storage), before);
}

TEST(AccessoryConnections, AnAccessoryThatIsADeviceIsTheDevicesChildWhileConnected) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const IksvStorageEZPtr storage = storageOf(*session);
  const _GUID device = makeDevice(*session, kKetra16, u"Dev1");
  const tConnection first = connect(devices, device, kTBTEDS);
  tStatus2 status;
  storage.open(first.accessory, status).set(kDeviceIdentifier, u"Dev9", status);
  const tConnection second = connect(devices, device, kTBTEDS);

  EXPECT_EQ(guidsOf(storage.open(device, status).get(kChildren, status), status),
            (std::vector<_GUID>{second.accessory, first.accessory}))
      << "sorted by identifier, and the empty one first";
  EXPECT_EQ(guidsOf(storage.open(first.accessory, status).get(kParents, status), status), std::vector<_GUID>{device});
  EXPECT_EQ(storage.open(first.accessory, status).get(kInstanceInUse, status), 1);
  const tConnection plain = connect(devices, device, kTB68);
  EXPECT_EQ(storage.open(plain.accessory, status).get(kInstanceInUse, status), 0) << "only devices are in use";

  devices.disconnectAccessoryFromDevice(device, first.accessory, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  EXPECT_EQ(guidsOf(storage.open(device, status).get(kChildren, status), status), std::vector<_GUID>{second.accessory});
  EXPECT_FALSE(holds(storage.raw(), first.accessory));
  EXPECT_TRUE(holds(storage.raw(), device));
}

TEST(AccessoryConnections, AFailedDisconnectionLeavesTheDevice) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const IksvStorageEZPtr storage = storageOf(*session);
  const struct {
    const char* fault;
    std::string outcome;
  } cases[] = {{"a setting missing", "-223805 tDeviceConfiguration:2069"},
               {"settings that are the accessory's own points", "-50401"}};
  for (const auto& c : cases) {
    const _GUID device = makeDevice(*session, kTwoConnectors);
    const tConnection made = connect(devices, device, kB);
    tStatus2 status;
    const IksvObjectEZPtr configuration = storage.open(made.configuration, status);
    const nQZPlatform::tObjectList copies = configuration.get(kSettings, status);
    if (c.outcome == "-50401") {
      // Deleting a point then deletes the setting too, and deleting the setting fails.
      configuration.set(kSettings, storage.open(made.accessory, status).get(kSubObjects, status), status);
    } else {
      storage.destroy(copies.back().guid(status), status);
    }
    ASSERT_EQ(status.code(), 0) << originOf(status);

    EXPECT_EQ(outcomeOf(devices, &tDeviceConfiguration::disconnectAccessoryFromDevice, device, made.accessory),
              c.outcome)
        << c.fault;
    EXPECT_TRUE(holds(storage.raw(), device)) << c.fault;
    EXPECT_TRUE(holds(storage.raw(), made.configuration)) << c.fault;
  }
}

TEST(AccessoryConnections, LiveInTheSecondaryStorageOfAnOfflineSession) {
  const tSession session = openOffline();
  tStatus2 status;
  u32 changed = 0;
  session->setOfflineStorageComputingDeviceHostname(u"127.0.0.1", changed, status);
  ASSERT_NE(session->getStorage(status), session->getPrimaryStorage(status));
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const IksvStorageEZPtr secondary = storageOf(*session);
  const IksvStorageEZPtr offline(session->getPrimaryStorage(status));
  const std::vector<_GUID> offlineBefore = everything(offline);
  const _GUID device = makeDevice(*session, kKetra16);
  const std::vector<_GUID> before = everything(secondary);

  const tConnection made = connect(devices, device, kTB68);
  EXPECT_TRUE(holds(secondary.raw(), made.accessory));
  EXPECT_TRUE(holds(secondary.raw(), made.configuration));
  devices.setAccessoryCJCSetting(made.configuration, 3, status);
  devices.disconnectAccessoryFromDevice(device, made.accessory, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  EXPECT_EQ(everything(secondary), before);
  EXPECT_EQ(everything(offline), offlineBefore);
}

TEST(AccessoryConnections, DestroyingTheDeviceTakesItsAccessoriesWithIt) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const IksvStorageEZPtr storage = storageOf(*session);
  // Saved once first, so that the storage holds its change counter before and after.
  tStatus2 status;
  session->saveConfiguration(status);
  const std::vector<_GUID> before = everything(storage);
  const _GUID device = makeDevice(*session, kKetra16, u"Dev1");
  connect(devices, device, kTB68);
  connect(devices, device, kTBTEDS);
  session->saveConfiguration(status);

  devices.destroyProductInstance(device, status);
  session->saveConfiguration(status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  EXPECT_EQ(everything(storage), before);
  EXPECT_EQ(everything(storageOf(*openLocal())), before) << "as saved";
}

TEST(AccessoryClasses, AreFoundByDisplayNameWithoutRegardToCase) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const _GUID unchanged = guid("00000001-0000-0000-0000-000000000000");
  const struct {
    std::u16string name;
    std::string outcome;
    _GUID first;
    std::vector<_GUID> all;
  } cases[] = {{u"tb-68", "0", kTB68, {kTB68}},
               {u"TWIN", "-223805 tDeviceConfiguration:2217", kA1, {kA1, kA2}},
               {u"Ketra-16", "0", unchanged, {}},
               {u"none", "0", unchanged, {}}};
  for (const auto& c : cases) {
    _GUID first = unchanged;
    EXPECT_EQ(outcomeOf(devices, &tDeviceConfiguration::getAccessoryCLSIDFromProductDisplayName, tName(c.name), first),
              c.outcome)
        << printable(c.name);
    EXPECT_EQ(first, c.first) << printable(c.name);
    std::vector<_GUID> all{unchanged};
    tStatus2 status;
    devices.getAccessoryClassIDsFromProductDisplayName(c.name, all, status);
    all.erase(all.begin());
    EXPECT_EQ(all, c.all) << printable(c.name) << ": appended after what the list held";
  }
}

TEST(AccessorySettings, KeepTheChosenValuesBesideTheAccessorysOwn) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const _GUID device = makeDevice(*session, kKetra16);
  const tConnection made = connect(devices, device, kTB68);
  tStatus2 status;
  u32 cjc = 99;
  devices.getAccessoryCJCSetting(made.configuration, cjc, status);
  EXPECT_EQ(cjc, 0U);
  devices.setAccessoryCJCSetting(made.configuration, 4000000000U, status);
  devices.getAccessoryCJCSetting(made.configuration, cjc, status);
  EXPECT_EQ(cjc, 4000000000U);

  const std::vector<std::vector<f64>> choices = {{10.0, 1.0}, {3.5}, {}};
  for (const std::vector<f64>& chosen : choices) {
    devices.setAccessoryGainSettings(made.configuration, chosen, status);
    std::vector<f64> gains{-1};
    devices.getAccessoryGainSettings(made.configuration, gains, status);
    EXPECT_EQ(gains, chosen) << "stored in order and unchecked";
    devices.getAccessoryGainSettingPossibilities(made.configuration, gains, status);
    EXPECT_EQ(gains, (std::vector<f64>{1, 10, 100}));
  }
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST(AccessorySettings, ThatTheAccessoryLacksGiveNoSuchSetting) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const _GUID device = makeDevice(*session, kKetra16);
  const tConnection made = connect(devices, device, kTBTEDS);
  u32 cjc = 99;
  std::vector<f64> gains{-1};
  EXPECT_EQ(outcomeOf(devices, &tDeviceConfiguration::getAccessoryCJCSetting, made.configuration, cjc),
            "-223832 tDeviceConfiguration:2298");
  EXPECT_EQ(cjc, 99U);
  EXPECT_EQ(outcomeOf(devices, &tDeviceConfiguration::setAccessoryCJCSetting, made.configuration, 1U),
            "-223832 tDeviceConfiguration:2322");
  EXPECT_EQ(outcomeOf(devices, &tDeviceConfiguration::getAccessoryGainSettingPossibilities, made.configuration, gains),
            "-223832 tDeviceConfiguration:2348");
  EXPECT_EQ(outcomeOf(devices, &tDeviceConfiguration::setAccessoryGainSettings, made.configuration, gains),
            "-223832 tDeviceConfiguration:2373");
  EXPECT_EQ(outcomeOf(devices, &tDeviceConfiguration::getAccessoryGainSettings, made.configuration, gains),
            "-223832 tDeviceConfiguration:2398");
  EXPECT_EQ(gains, std::vector<f64>{-1});
}

TEST(AccessorySettings, ClassQuestionsFallBackWhenTheClassDoesNotSay) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const struct {
    _GUID accessoryClass;
    u32 simulates;
    i32 code;
  } simulation[] = {{kB, 0, 0}, {kTB68, 1, -223835}, {guid("0000BAD0-0000-0000-0000-000000000001"), 1, -201274}};
  for (const auto& c : simulation) {
    tStatus2 status;
    EXPECT_EQ(devices.getAccessoryClassSupportsSimulation(c.accessoryClass, status), c.simulates);
    EXPECT_EQ(status.code(), c.code) << testing::PrintToString(c.accessoryClass);
  }
  const struct {
    _GUID object;
    u32 detects;
    i32 code;
  } detection[] = {{makeDevice(*session, kTwoConnectors), 1, 0},
                   {makeDevice(*session, kKetra16), 0, -223835},
                   {guid("0000BAD0-0000-0000-0000-000000000002"), 0, -50401}};
  for (const auto& c : detection) {
    tStatus2 status;
    EXPECT_EQ(devices.getSupportsAccessoryAutoDetect(c.object, status), c.detects);
    EXPECT_EQ(status.code(), c.code) << testing::PrintToString(c.object);
  }
}

}  // namespace
}  // namespace nQZTest
