#include <qzplatform/deviceTree.h>

#include <qzorvex/tKVORConfiguration.h>
#include <qzorvex/tVELDConfiguration.h>

#include "loader/loaderFixture.h"
#include "support/process.h"

namespace nQZTest {
namespace {

using nQZORVEX100::kSimulatedCode;
using nQZORVEX100::tDeviceConfiguration;
using nQZORVEX100::tKVORConfiguration;
using nQZPlatform::iDeviceTree;
using nQZPlatform::tDeviceRef;

IksvObjectEZPtr openIn(tTrelConfiguration& session, const _GUID& device) {
  const tStatus2 status;
  return storageOf(session).tryOpen(device, status);
}

std::u16string identifierOf(tTrelConfiguration& session, const _GUID& device) {
  tStatus2 status;
  return openIn(session, device).get(kDeviceIdentifier, status);
}

size_t countDevices(tTrelConfiguration& session) {
  tStatus2 status;
  return storageOf(session).runQuery(kDeviceCLSID, {}, status).size();
}

TEST(DeviceLoader, MakesTheDeviceOfANewSimulatedNodeBeforeTheCallerGoesOn) {
  const tSession session = openLocal();
  const tSimulated first = simulate(*session, kKetra16);
  const tSimulated second = simulate(*session, kPelta8U);
  ASSERT_NE(first.device, kNullGUID);
  ASSERT_NE(second.device, kNullGUID);

  tStatus2 status;
  const IksvObjectEZPtr device = openIn(*session, first.device);
  EXPECT_EQ(device.classGUID(status), kKetra16);
  EXPECT_EQ(identifierOf(*session, first.device), u"Dev1");
  EXPECT_EQ(identifierOf(*session, second.device), u"Dev2");
  EXPECT_EQ(device.get(kPresent, status), 1);
  EXPECT_EQ(device.get(kPhantom, status), 1U);
  EXPECT_EQ(device.get(kDriverLoaded, status), 1U);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  EXPECT_EQ(tBexDeviceCreator::getDeviceNodeByGuid(first.device, status)->getNumberAttribute(0), first.handle);
}

TEST(DeviceLoader, AvoidsANameThatItsCallerHasGivenButNotSaved) {
  const tSession session = openLocal();
  tStatus2 status;
  const IksvObjectEZPtr held = storageOf(*session).create(kPelta8U, status);
  held.set(kDeviceIdentifier, u"dev1", status);
  ASSERT_EQ(status.code(), 0) << originOf(status);

  const tSimulated made = simulate(*session, kKetra16);
  EXPECT_EQ(identifierOf(*session, made.device), u"Dev2");
  session->saveConfiguration(status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST(DeviceLoader, WaitsForTheSaveOfTheDeviceThatANodeNames) {
  const tSession session = openLocal();
  tStatus2 status;
  const IksvStorageEZPtr storage = session->getStorage(status);
  const IksvObjectEZPtr device = storage.create(kPelta8U, status);
  // The caller has not saved: the loader cannot see the device, and must not keep the caller waiting for it.
  const tSimulated made = simulate(*session, kPelta8U, device.guid(status));
  EXPECT_EQ(made.device, device.guid(status));
  EXPECT_EQ(device.get(kDriverLoaded, status), 0U);

  session->saveConfiguration(status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  const tSession other = openLocal();
  EXPECT_TRUE(eventually([&] {
    tStatus2 read;
    return openIn(*other, made.device).get(kDriverLoaded, read) == 1 &&
           openIn(*other, made.device).get(kPresent, read) == 1;
  }));
}

TEST(DeviceLoader, LeavesBridgeNodesAndNodesThatNameNothingAlone) {
  const tSession session = openLocal();
  iDeviceTree& tree = *iDeviceTree::getDeviceTree();
  tStatus2 status;
  // Each carries a product number that the loader could make a device of, were it to take the node for one.
  const auto insert = [&](bool simulated, bool bridge) {
    tDeviceRef node = tree.createDevice();
    node->setNumberAttribute(nQZORVEX100::kNodeProductNumber, 0x7101, &status);
    if (simulated) node->setCodeAttribute(nQZORVEX100::kNodeSimulationCode, kSimulatedCode, &status);
    if (bridge) node->setCodeAttribute(nQZORVEX100::kNodeProviderCode, nQZORVEX100::kBridgeProviderCode, &status);
    tree.insertDevice(node, nullptr, status);
  };
  insert(true, true);
  insert(false, false);
  tBexDeviceCreator::pingDeviceLoaderAndWait(status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  EXPECT_EQ(countDevices(*session), 0U);
  insert(true, false);
  tBexDeviceCreator::pingDeviceLoaderAndWait(status);
  EXPECT_EQ(countDevices(*session), 1U) << "a simulated node that names nothing is made a device";
}

TEST(DeviceLoader, TracesANodeThatItCannotMakeAndIsNotBusyAfterwards) {
  const tSession session = openLocal();
  iDeviceTree& tree = *iDeviceTree::getDeviceTree();
  tStatus2 status;
  tDeviceRef node = tree.createDevice();
  node->setCodeAttribute(nQZORVEX100::kNodeSimulationCode, kSimulatedCode, &status);
  node->setNumberAttribute(nQZORVEX100::kNodeProductNumber, 0x7FFF, &status);
  testing::internal::CaptureStderr();
  tree.insertDevice(node, nullptr, status);
  tBexDeviceCreator::pingDeviceLoaderAndWait(status);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("a device-tree node was not handled"));
  EXPECT_EQ(countDevices(*session), 0U);
  EXPECT_NE(simulate(*session, kPelta8U).device, kNullGUID) << "the loader goes on with the next node";
}

TEST(DeviceLoader, MakesASimulatedCompactChassisAndItsModulesFromTheirNodes) {
  const tSession session = openLocal();
  tStatus2 status;
  const tCompactRig rig = simulateCompactRig(*session, status);
  ASSERT_EQ(status.code(), 0) << originOf(status);

  tKVORConfiguration& kvor = session->getKVORConfiguration();
  std::vector<_GUID> chassis;
  kvor.getSavedKVORChassis(chassis, status);
  ASSERT_THAT(chassis, testing::ElementsAre(rig.chassis));
  EXPECT_EQ(identifierOf(*session, rig.chassis), u"kVOR1");
  EXPECT_EQ(kvor.isOfflineKVORChassis(rig.chassis, status), 1U);
  const struct {
    u32 slot;
    _GUID module;
    const char16_t* identifier;
  } cases[] = {{0, rig.modules[0], u"kVOR1Mod1"}, {2, rig.modules[1], u"kVOR1Mod3"}};
  for (const auto& c : cases) {
    _GUID inSlot = kNullGUID;
    kvor.getKVORModuleGUID(rig.chassis, c.slot, inSlot, status);
    EXPECT_EQ(inSlot, c.module);
    EXPECT_EQ(identifierOf(*session, c.module), c.identifier);
    EXPECT_EQ(openIn(*session, c.module).get(kDriverLoaded, status), 1U);
  }
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST(DeviceLoader, TakesTheBlocksThatSessionsPostOnceTheirChangesAreSaved) {
  const tSession session = openLocal();
  tStatus2 status;
  const IksvStorageEZPtr storage = session->getStorage(status);
  nQZPlatform::tRef<IksvStorageServices> services;
  nQZPlatform::tRef<IksvStorageExtension> extension;
  ASSERT_EQ(storage.queryInterface(services), S_OK);
  ASSERT_EQ(services.queryInterface(extension), S_OK);
  iDeviceTree::getDeviceTree();

  // A block of a command that the loader does not know.
  constexpr u32 kUnknownCommand = 9;
  i32 code = 0;
  const nQZQOB100::tClass* blockClass = nQZQOB100::tClass::forName(nQZORVEX100::kPLOVParamBlockClassName, code);
  ASSERT_NE(blockClass, nullptr);
  nQZORVEX100::iPLOVParamBlock* parameters = nQZORVEX100::createPLOVParamBlock(*blockClass, status);
  ASSERT_NE(parameters, nullptr);
  parameters->setField(kUnknownCommand);
  parameters->appendGUID(nQZPlatform::generateGUID());
  const u8* block = nullptr;
  u32 size = 0;
  parameters->serialize(block, size, status);

  testing::internal::CaptureStderr();
  storage.create(kPelta8U, status);
  ASSERT_EQ(extension->post(1, IksvStorageExtension::kDeviceLoader, size, block), S_OK);
  tBexDeviceCreator::pingDeviceLoaderAndWait(status);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the block waits for the poster's save";

  testing::internal::CaptureStderr();
  session->saveConfiguration(status);
  tBexDeviceCreator::pingDeviceLoaderAndWait(status);
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              testing::HasSubstr("a posted block of command 9 was not handled"));
  nQZORVEX100::destroyPLOVParamBlock(parameters, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST(DeviceLoader, MakesTheNodesOfAPostedChassisOnceItIsSaved) {
  const tSession session = openLocal();
  tStatus2 status;
  nQZORVEX100::tVELDConfiguration& veld = session->getVELDConfiguration();
  const _GUID communicator = simulate(*session, kKetra16).device;
  _GUID configuration{};
  _GUID module{};
  _GUID chassis{};
  veld.createChassis(kVELDC5A, 1, configuration, status);
  veld.setChassisCommunicator(configuration, communicator, status);
  veld.addModule(configuration, 1, kVELDM7A, module, status);
  veld.getChassisGUIDFromChassisConfiguration(configuration, chassis, status);
  veld.createVELDBexObjects(configuration, status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  tBexDeviceCreator::pingDeviceLoaderAndWait(status);
  EXPECT_EQ(tBexDeviceCreator::getDeviceNodeByGuid(chassis, status), nullptr) << "the block waits for the save";

  session->saveConfiguration(status);
  ASSERT_TRUE(eventually([&] { return tBexDeviceCreator::getDeviceNodeByGuid(module, status) != nullptr; }));
  const tDeviceRef chassisNode = tBexDeviceCreator::getDeviceNodeByGuid(chassis, status);
  const tDeviceRef moduleNode = tBexDeviceCreator::getDeviceNodeByGuid(module, status);
  ASSERT_NE(chassisNode, nullptr);
  iDeviceTree& tree = *iDeviceTree::getDeviceTree();
  EXPECT_EQ(tree.getParent(chassisNode), tBexDeviceCreator::getDeviceNodeByGuid(communicator, status));
  EXPECT_EQ(tree.getParent(moduleNode), chassisNode);
  EXPECT_EQ(moduleNode->getNumberAttribute(nQZORVEX100::kNodeSlotNumber), 2U);
  for (const tDeviceRef& node : {chassisNode, moduleNode}) {
    EXPECT_EQ(node->getGuid(nQZPlatform::tGuidSelector::kConfiguration), configuration);
    EXPECT_EQ(node->getCodeAttribute(nQZORVEX100::kNodeSimulationCode), kSimulatedCode) << "the chassis is offline";
  }
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST(DeviceLoader, TracesAPostedChassisThatIsNoChassis) {
  const tSession session = openLocal();
  tStatus2 status;
  const _GUID device = simulate(*session, kKetra16).device;
  tStatus2 posting;
  session->getVELDConfiguration().createVELDBexObjects(device, posting);
  EXPECT_EQ(posting.code(), -223807) << "the poster sees that the object is no chassis";

  // A block that names no chassis, as one posted for a chassis that is removed before the loader reads it.
  i32 code = 0;
  const nQZQOB100::tClass* blockClass = nQZQOB100::tClass::forName(nQZORVEX100::kPLOVParamBlockClassName, code);
  ASSERT_NE(blockClass, nullptr);
  nQZORVEX100::iPLOVParamBlock* parameters = nQZORVEX100::createPLOVParamBlock(*blockClass, status);
  ASSERT_NE(parameters, nullptr);
  parameters->setField(nQZORVEX100::kPLOVCommandVELDChassis);
  parameters->appendGUID(nQZPlatform::generateGUID());
  const u8* block = nullptr;
  u32 size = 0;
  parameters->serialize(block, size, status);
  const IksvStorageEZPtr storage = session->getStorage(status);
  nQZPlatform::tRef<IksvStorageServices> services;
  nQZPlatform::tRef<IksvStorageExtension> extension;
  ASSERT_EQ(storage.queryInterface(services), S_OK);
  ASSERT_EQ(services.queryInterface(extension), S_OK);

  testing::internal::CaptureStderr();
  storage.create(kPelta8U, status);
  ASSERT_EQ(extension->post(1, IksvStorageExtension::kDeviceLoader, size, block), S_OK);
  session->saveConfiguration(status);
  tBexDeviceCreator::pingDeviceLoaderAndWait(status);
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              testing::HasSubstr("the nodes of a posted chassis were not made"));
  nQZORVEX100::destroyPLOVParamBlock(parameters, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

// Nothing would ever make the device of a simulated node, so no call that needs the loader goes on, and no node is
// left behind.
QZ_PROCESS(FindsNoLoaderToSimulateWith) {
  const tSession session = openLocal();
  using tCreate = void (tDeviceConfiguration::*)(const _GUID&, const _GUID&, i32, i32, u32&, tStatus2&);
  for (const tCreate create :
       {&tDeviceConfiguration::createSimulatedDeviceAndWait, &tDeviceConfiguration::createSimulatedDevice}) {
    u32 handle = 7;
    tStatus2 status;
    (session->getDeviceConfiguration().*create)(kKetra16, kNullGUID, 0, 0, handle, status);
    EXPECT_EQ(status.code(), kErrorNotInitialized);
    EXPECT_EQ(handle, 7U);
  }
  EXPECT_TRUE(iDeviceTree::getDeviceTree()->getDevices().empty());
  EXPECT_EQ(codeOf(tBexDeviceCreator::pingDeviceLoaderAndWait), kErrorNotInitialized);
  EXPECT_EQ(codeOf(tBexDeviceCreator::waitForDeviceLoaderNotBusy), kErrorNotInitialized);
}

TEST(DeviceLoader, WhoseDriverCannotBeLoadedFailsTheCallsThatNeedIt) {
  ASSERT_EQ(setenv("LD_LIBRARY_PATH", libraryTreeWithout({"qzDeviceLoader.so"}).c_str(), 1), 0);
  EXPECT_TRUE(succeedsInNewProcess(FindsNoLoaderToSimulateWith));
}

TEST(DeviceLoader, ThatCannotStartFailsTheCallsThatNeedIt) {
  // A module that the loader once made, out of any chassis: a new process's loader cannot put its node back.
  constexpr nQZPlatform::tAttribute<u32> kMadeByLoader{0x58C0F001};
  {
    const tSession session = openLocal();
    tStatus2 status;
    storageOf(*session).create(kKVORAI4, status).set(kMadeByLoader, 1, status);
    session->saveConfiguration(status);
    ASSERT_EQ(status.code(), 0) << originOf(status);
  }
  EXPECT_TRUE(succeedsInNewProcess(FindsNoLoaderToSimulateWith));
}

}  // namespace
}  // namespace nQZTest
