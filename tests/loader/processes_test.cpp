#include <memory>
#include <set>

#include <qzorvex/tKVORConfiguration.h>
#include <qzplatform/deviceTree.h>

#include "loader/loaderFixture.h"
#include "support/process.h"

namespace nQZTest {
namespace {

using nQZORVEX100::kNodeProductNumber;
using nQZORVEX100::kNodeSimulationCode;
using nQZORVEX100::kNodeSlotNumber;
using nQZORVEX100::kSimulatedCode;
using nQZPlatform::tDeviceRef;

_GUID simulateKetra(tTrelConfiguration& session) { return simulate(session, kKetra16).device; }

std::set<std::u16string> identifiersIn(tTrelConfiguration& session, std::set<_GUID>& devices) {
  tStatus2 status;
  const IksvStorageEZPtr storage = session.getStorage(status);
  std::set<std::u16string> names;
  for (const IksvObjectEZPtr& device : storage.runObjectQuery(kDeviceCLSID, {}, status)) {
    names.insert(device.get(kDeviceIdentifier, status));
    devices.insert(device.guid(status));
  }
  EXPECT_EQ(status.code(), 0) << originOf(status);
  return names;
}

QZ_PROCESS(SimulatesWhenTold) {
  const tSession session = openLocal();
  tellParent("ready");
  ASSERT_TRUE(hearParent());
  tellParent(nQZPlatform::toString(simulateKetra(*session)));
}

TEST(DeviceLoaderProcesses, EightSimulatingAtOnceEndWithAllDevicesUnderDistinctNames) {
  constexpr size_t kProcesses = 8;
  std::vector<std::unique_ptr<tProcess>> processes;
  for (size_t i = 0; i < kProcesses; ++i) {
    processes.push_back(std::make_unique<tProcess>(SimulatesWhenTold.command()));
  }
  for (const auto& process : processes) ASSERT_EQ(process->readLine(), "ready");
  for (const auto& process : processes) process->writeLine("go");
  std::set<_GUID> made;
  for (const auto& process : processes) {
    const auto line = process->readLine();
    ASSERT_TRUE(line);
    made.insert(nQZPlatform::parseGuid(*line).value_or(kNullGUID));
    EXPECT_TRUE(process->succeeds());
  }
  EXPECT_EQ(made.size(), kProcesses);
  EXPECT_FALSE(made.contains(kNullGUID));

  const tSession session = openLocal();
  std::set<_GUID> saved;
  const std::set<std::u16string> names = identifiersIn(*session, saved);
  EXPECT_EQ(saved, made);
  EXPECT_EQ(names.size(), kProcesses);
  EXPECT_TRUE(names.contains(u"Dev1") && names.contains(u"Dev8"));
}

QZ_PROCESS(FindsTheNodeOfItsDevice) {
  const auto device = nQZPlatform::parseGuid(arguments.at(0));
  ASSERT_TRUE(device);
  tStatus2 status;
  const tDeviceRef node = tBexDeviceCreator::getDeviceNodeByGuid(*device, status);
  ASSERT_NE(node, nullptr) << "the loader puts the node in before the first use of the tree goes on";
  EXPECT_EQ(node->getCodeAttribute(kNodeSimulationCode), kSimulatedCode);
  EXPECT_EQ(node->getNumberAttribute(kNodeProductNumber), 0x7101U);
  _GUID found{};
  tBexDeviceCreator::getDeviceGuidFromDeviceHandle(node->getNumberAttribute(0), found, status);
  EXPECT_EQ(found, *device);
  const tSession session = openLocal();
  std::set<_GUID> saved;
  EXPECT_EQ(identifiersIn(*session, saved), std::set<std::u16string>{u"Dev1"});
}

QZ_PROCESS(SimulatesOne) {
  const tSession session = openLocal();
  tellParent(nQZPlatform::toString(simulateKetra(*session)));
}

TEST(DeviceLoaderProcesses, ARestartedProcessFindsItsSimulatedDevicesAndTheirNodes) {
  tProcess first(SimulatesOne.command());
  const auto device = first.readLine();
  ASSERT_TRUE(device);
  ASSERT_TRUE(first.succeeds());
  EXPECT_TRUE(succeedsInNewProcess(FindsTheNodeOfItsDevice, {*device}));
}

QZ_PROCESS(SimulatesACompactRig) {
  const tSession session = openLocal();
  tStatus2 status;
  const tCompactRig rig = simulateCompactRig(*session, status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  tellParent(nQZPlatform::toString(rig.chassis));
}

QZ_PROCESS(FindsItsCompactRig) {
  const auto chassis = nQZPlatform::parseGuid(arguments.at(0));
  ASSERT_TRUE(chassis);
  tStatus2 status;
  const tDeviceRef chassisNode = tBexDeviceCreator::getDeviceNodeByGuid(*chassis, status);
  ASSERT_NE(chassisNode, nullptr);
  const tSession session = openLocal();
  nQZORVEX100::tKVORConfiguration& kvor = session->getKVORConfiguration();
  for (const u32 slot : {0U, 2U}) {
    _GUID module = kNullGUID;
    kvor.getKVORModuleGUID(*chassis, slot, module, status);
    const tDeviceRef node = tBexDeviceCreator::getDeviceNodeByGuid(module, status);
    ASSERT_NE(node, nullptr) << "slot " << slot;
    EXPECT_EQ(nQZPlatform::iDeviceTree::getDeviceTree()->getParent(node), chassisNode);
    EXPECT_EQ(node->getNumberAttribute(kNodeSlotNumber), slot);
  }
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST(DeviceLoaderProcesses, ARestartedProcessFindsItsCompactChassisAndModulesUnderIt) {
  tProcess first(SimulatesACompactRig.command());
  const auto chassis = first.readLine();
  ASSERT_TRUE(chassis);
  ASSERT_TRUE(first.succeeds());
  EXPECT_TRUE(succeedsInNewProcess(FindsItsCompactRig, {*chassis}));
}

TEST(DeviceLoaderProcesses, GiveTheNodeOfADeviceThatAnotherProcessSimulates) {
  tStatus2 status;
  ASSERT_EQ(tBexDeviceCreator::getDeviceNodeByGuid(nQZPlatform::generateGUID(), status), nullptr);
  tProcess other(SimulatesOne.command());
  const auto line = other.readLine();
  ASSERT_TRUE(line);
  const _GUID device = nQZPlatform::parseGuid(*line).value_or(kNullGUID);
  EXPECT_TRUE(other.succeeds());
  EXPECT_TRUE(eventually([&] { return tBexDeviceCreator::getDeviceNodeByGuid(device, status) != nullptr; }));
}

QZ_PROCESS(ExitsWhileTheLoaderWorks) {
  // Sessions stay open, and the loader is left with a node to handle as main returns.
  tTrelConfiguration* kept = openLocal().release();
  tTrelConfiguration* other = openLocal().release();
  ASSERT_NE(simulateKetra(*kept), kNullGUID);
  tStatus2 status;
  const IksvStorageEZPtr storage = other->getStorage(status);
  tBexDeviceCreator::createSimulatedDeviceNode(storage.openClass(kKetra16, status), kNullGUID, 0, 0, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST(DeviceLoaderProcesses, AProcessThatExitsWithSessionsOpenAndTheLoaderRunningEndsCleanly) {
  EXPECT_TRUE(succeedsInNewProcess(ExitsWhileTheLoaderWorks));
  const tSession session = openLocal();
  std::set<_GUID> saved;
  EXPECT_TRUE(identifiersIn(*session, saved).contains(u"Dev1"));
}

}  // namespace
}  // namespace nQZTest
