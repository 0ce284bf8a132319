#include <qzplatform/deviceTree.h>

#include <set>
#include <string>
#include <thread>

#include "device/deviceFixture.h"
#include "support/process.h"

namespace nQZTest {
namespace {

using tTexts = std::vector<std::u16string>;

tTexts catalogueOf(tTrelConfiguration& session) {
  tStatus2 status;
  tTexts list{u"left over"};
  session.getDeviceConfiguration().getDevicesSupportingSimulation(list, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  return list;
}

TEST(SimulationCatalogue, GroupsTheSimulatableProductsByFamily) {
  const tSession session = openLocal();
  EXPECT_EQ(catalogueOf(*session), (tTexts{u"Switches",
                                           u"1",
                                           u"SW-32",
                                           u"Network DAQ",
                                           u"1",
                                           u"Lumio-N4",
                                           u"RF Measurement Devices",
                                           u"2",
                                           u"RQ-6",
                                           u"TN-3",
                                           u"KVOR Chassis",
                                           u"1",
                                           u"KVOR-4",
                                           u"USB DAQ",
                                           u"1",
                                           u"Pelta-8U",
                                           u"Ketra DAQ",
                                           u"3",
                                           u"Ketra-16",
                                           u"Ketra-64X",
                                           u"VELD-D16",
                                           u"Zarvo DAQ",
                                           u"1",
                                           u"Zarvo-1"}));
}

TEST(SimulationCatalogue, WithoutATargetOnThisComputerLeavesOutWhatOnlyThisComputerCanSimulate) {
  const tSession offline = openOffline();
  const tTexts list = catalogueOf(*offline);
  EXPECT_THAT(list, testing::Not(testing::Contains(u"Network DAQ")));
  EXPECT_THAT(list, testing::Not(testing::Contains(u"KVOR Chassis")));
  EXPECT_THAT(list, testing::Contains(u"Ketra-16"));
  EXPECT_THAT(list, testing::Not(testing::Contains(u"Pelta-8U"))) << "targets simulate nothing on USB";

  tStatus2 status;
  u32 changed = 0;
  offline->setOfflineStorageComputingDeviceHostname(u"127.0.0.1", changed, status);
  EXPECT_THAT(catalogueOf(*offline), testing::Contains(u"KVOR Chassis"));
}

TEST(SimulationCatalogue, FindsTheClassOfADisplayNameThatCanBeSimulated) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const struct {
    std::u16string name;
    u32 anySupported;
    std::string outcome;
    _GUID classID;
  } cases[] = {
      {u"pelta-8u", 0, "0", kPelta8U},
      {u"Zarvo-1", 0, "0", kZarvo1},
      {u"VELD-M7A", 0, "-223807 tDeviceConfiguration:799", kNullGUID},
      {u"VELD-M7A", 1, "0", kVELDM7A},
      {u"TB-68", 1, "-223807 tDeviceConfiguration:799", kNullGUID},
  };
  for (const auto& c : cases) {
    _GUID classID = kNullGUID;
    tStatus2 status;
    devices.getDeviceClassGuidFromProductDisplayNameForSimulation(c.name, classID, c.anySupported, status);
    EXPECT_EQ(originOf(status), c.outcome) << printable(c.name);
    EXPECT_EQ(classID, c.classID) << printable(c.name);
  }

  std::vector<_GUID> classes{kKetra16};
  tStatus2 status;
  devices.getClassIDsFromJEVProductDisplayName(u"KVOR-4", classes, status);
  EXPECT_EQ(classes, std::vector<_GUID>{kKVOR4});
}

QZ_PROCESS(FindsTheSimulatedDevice) {
  const tSession session = openLocal();
  tStatus2 status;
  _GUID found = kNullGUID;
  session->getDeviceConfiguration().getDeviceGuidByDeviceIdentifier(tName(u"Bench"), found, status);
  EXPECT_EQ(nQZPlatform::toString(found), arguments[0]);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST(SimulatedDevices, AreInTheConfigurationWhenTheCallReturnsAndGoWithTheirNodes) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  tStatus2 status;
  u32 handle = 0;
  devices.createSimulatedDeviceAndWait(kPelta8U, kNullGUID, 0, 0, handle, status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  _GUID device = kNullGUID;
  devices.getDeviceGuidFromDeviceHandle(handle, device, status);
  ASSERT_NE(device, kNullGUID);

  tName identifier;
  devices.getDeviceIdentifier(device, identifier, status);
  EXPECT_EQ(identifier.exact(), u"Dev1");
  EXPECT_EQ(devices.getDevicePresentState(device, status), 1U);
  devices.setDeviceIdentifier(device, u"Bench", status);
  session->saveConfiguration(status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  EXPECT_TRUE(succeedsInNewProcess(FindsTheSimulatedDevice, {nQZPlatform::toString(device)}));

  devices.deleteSimulatedDevice(device, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  EXPECT_FALSE(holds(storageOf(*session).raw(), device));
  EXPECT_EQ(devices.getBEXDeviceFromDeviceGuid(device, status), nullptr) << "its node went with it";
  _GUID gone = guid("00000001-0000-0000-0000-000000000000");
  devices.getDeviceGuidFromDeviceHandle(handle, gone, status);
  EXPECT_EQ(gone, kNullGUID);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST(SimulatedDevices, AreMadeNamedSavedAndDeletedByThreadsWithASessionEach) {
  constexpr int kThreads = 4;
  std::vector<_GUID> made(kThreads, kNullGUID);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&made, i] {
      const tSession session = openLocal();
      tDeviceConfiguration& devices = session->getDeviceConfiguration();
      tStatus2 status;
      u32 handle = 0;
      devices.createSimulatedDeviceAndWait(kPelta8U, kNullGUID, 0, 0, handle, status);
      _GUID device = kNullGUID;
      devices.getDeviceGuidFromDeviceHandle(handle, device, status);
      const std::string rig = "Rig" + std::to_string(i);
      devices.setDeviceIdentifier(device, tName(std::u16string(rig.begin(), rig.end())), status);
      session->saveConfiguration(status);
      made[i] = device;
      devices.deleteSimulatedDevice(device, status);
      session->saveConfiguration(status);
      EXPECT_EQ(status.code(), 0) << originOf(status);
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(std::set<_GUID>(made.begin(), made.end()).size(), size_t{kThreads});
  const tSession session = openLocal();
  for (const _GUID& device : made) EXPECT_FALSE(holds(storageOf(*session).raw(), device));
}

TEST(SimulatedDevices, TakeNoNameThatTheCallerHasGivenButNotSaved) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  makeDevice(*session, kKetra16, u"Dev1");
  tStatus2 status;
  u32 handle = 0;
  devices.createSimulatedDeviceAndWait(kPelta8U, kNullGUID, 0, 0, handle, status);
  _GUID device = kNullGUID;
  devices.getDeviceGuidFromDeviceHandle(handle, device, status);
  tName identifier;
  devices.getDeviceIdentifier(device, identifier, status);
  EXPECT_EQ(identifier.exact(), u"Dev2");
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST(SimulatedDevices, AnOfflineSessionWithoutAComputingDeviceHasNoTarget) {
  const tSession offline = openOffline();
  tDeviceConfiguration& devices = offline->getDeviceConfiguration();
  const size_t nodes = nQZPlatform::iDeviceTree::getDeviceTree()->getDevices().size();
  u32 handle = 7;
  EXPECT_EQ(outcomeOf(devices, &tDeviceConfiguration::createSimulatedDeviceAndWait, kPelta8U, kNullGUID, 0, 0, handle)
                .substr(0, 6),
            "-50150");
  EXPECT_EQ(handle, 7U);
  EXPECT_EQ(nQZPlatform::iDeviceTree::getDeviceTree()->getDevices().size(), nodes) << "no node was inserted";
  const tSession local = openLocal();
  std::vector<_GUID> found;
  tStatus2 status;
  local->getDeviceConfiguration().getDevices(found, 0, status);
  EXPECT_TRUE(found.empty()) << "nothing went into this computer's configuration";

  // Deleting works on the offline storage itself, and leaves this computer's tree alone, even where a node there
  // names the same device.
  const _GUID device = makeDevice(*offline, kPelta8U, u"Dev1");
  devices.setPhantomDeviceState(device, 1, status);
  const nQZPlatform::tDeviceRef node = nQZPlatform::iDeviceTree::getDeviceTree()->createDevice();
  nQZGARN100::setGuidForDevice(node, nQZPlatform::tGuidSelector::kDevice, device, 0, status);
  nQZPlatform::iDeviceTree::getDeviceTree()->insertDevice(node, nullptr, status);
  devices.deleteSimulatedDevice(device, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  EXPECT_FALSE(holds(storageOf(*offline).raw(), device));
  EXPECT_EQ(devices.getBEXDeviceFromDeviceGuid(device, status), node);
  nQZPlatform::iDeviceTree::getDeviceTree()->removeDevice(node);
}

TEST(SimulatedDevices, FollowAnOfflineSessionToItsComputingDevice) {
  const tSession offline = openOffline();
  tDeviceConfiguration& devices = offline->getDeviceConfiguration();
  tStatus2 status;
  u32 changed = 0;
  offline->setOfflineStorageComputingDeviceHostname(u"127.0.0.1", changed, status);
  u32 handle = 0;
  devices.createSimulatedDeviceAndWait(kKetra16, kNullGUID, 0, 0, handle, status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  _GUID device = kNullGUID;
  devices.getDeviceGuidFromDeviceHandle(handle, device, status);
  const tSession local = openLocal();
  EXPECT_TRUE(holds(storageOf(*local).raw(), device)) << "in the computing device's configuration";
  EXPECT_FALSE(holds(offline->getPrimaryStorage(status), device));
}

}  // namespace
}  // namespace nQZTest
