#include <qzorvex/tBexDeviceCreator.h>
#include <qzorvex/tZEBConfiguration.h>
#include <qzplatform/deviceTree.h>

#include <atomic>

#include "loader/loaderFixture.h"
#include "support/process.h"
#include "teds/tedsFixture.h"

namespace nQZTest {
namespace {

using nQZORVEX100::fourCC;
using nQZPlatform::iDeviceTree;
using nQZPlatform::tDeviceRef;
using nQZPlatform::tGuidSelector;

// The nodes of one device that the tree holds, counted as they come and go, and the most that it held at once.
class tNodeCounter final : public nQZPlatform::iDeviceObserver {
 public:
  explicit tNodeCounter(const _GUID& device) : _device(device) { iDeviceTree::getDeviceTree()->addObserver(this); }
  ~tNodeCounter() { iDeviceTree::getDeviceTree()->removeObserver(this); }
  tNodeCounter(const tNodeCounter&) = delete;
  tNodeCounter& operator=(const tNodeCounter&) = delete;

  void deviceInserted(const tDeviceRef& node) override {
    if (node->getGuid(tGuidSelector::kDevice) != _device) return;
    const int now = ++_present;
    for (int most = _most; now > most && !_most.compare_exchange_weak(most, now);) {
    }
    ++inserted;
  }
  void deviceRemoved(const tDeviceRef& node) override {
    if (node->getGuid(tGuidSelector::kDevice) == _device) --_present;
  }

  std::atomic<int> inserted = 0;
  int most() const { return _most; }

 private:
  _GUID _device;
  std::atomic<int> _present = 0;
  std::atomic<int> _most = 0;
};

class TedsNodes : public TedsTest {
 protected:
  // A carrier on a simulated Ketra-16, whose node the loader made, at that number.
  _GUID carrierOnSimulatedDevice(u32 offline, u32 number) {
    _communicator = simulate(*_session, kKetra16).device;
    const _GUID carrier = makeCarrier(offline);
    tStatus2 status;
    teds().setTEDSCarrierParameters(carrier, _communicator, u"TEDS1", number, status);
    _session->saveConfiguration(status);
    EXPECT_EQ(status.code(), 0) << originOf(status);
    return carrier;
  }

  tDeviceRef nodeOf(const _GUID& device) {
    tStatus2 status;
    return tBexDeviceCreator::getDeviceNodeByGuid(device, status);
  }

  _GUID _communicator{};
};

TEST_F(TedsNodes, TheDeviceLoaderHangsAPostedCarrierBelowItsCommunicator) {
  const _GUID carrier = carrierOnSimulatedDevice(0, 3);
  tStatus2 status;
  teds().createTEDSCarrierBexObjects(carrier, status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  const _GUID product = productOf(carrier);
  ASSERT_TRUE(eventually([&] { return nodeOf(product) != nullptr; }));
  const tDeviceRef node = nodeOf(product);
  EXPECT_EQ(iDeviceTree::getDeviceTree()->getParent(node), nodeOf(_communicator));
  EXPECT_EQ(node->getGuid(tGuidSelector::kConfiguration), carrier);
  EXPECT_EQ(node->getNumberAttribute(nQZORVEX100::kNodeChassisNumber), 3U);
  EXPECT_EQ(node->getNumberAttribute(nQZORVEX100::kNodeProductNumber), 0x7A01U);
  EXPECT_EQ(node->getCodeAttribute(nQZORVEX100::kNodeSimulationCode), fourCC("veld"));
  EXPECT_EQ(node->getStringAttribute(nQZORVEX100::kNodeProductNameString), "QZ TEDS-C8");
}

TEST_F(TedsNodes, ReplacesTheNodeOfACarrierOneThreadAfterTheOther) {
  const _GUID carrier = carrierOnSimulatedDevice(1, 0);
  const _GUID product = productOf(carrier);
  const tNodeCounter counter(product);
  constexpr int kRuns = 4;
  tStatus2 status;
  for (int run = 0; run < kRuns; ++run) teds().createTEDSCarrierBexObjects(carrier, 1, status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  ASSERT_TRUE(eventually([&] { return counter.inserted == kRuns; }));
  EXPECT_EQ(counter.most(), 1) << "each thread removed the node of the one before";
  EXPECT_EQ(nodeOf(product)->getCodeAttribute(nQZORVEX100::kNodeSimulationCode), nQZORVEX100::kSimulatedCode);
}

TEST_F(TedsNodes, HangsAConnectorBlockBelowItsDigitizerAtNumberZero) {
  constexpr _GUID kZEBC17 = guid("D02E377A-4F43-5817-B93B-DC7095B0C579");
  _communicator = simulate(*_session, kKetra16).device;
  nQZORVEX100::tZEBConfiguration& zeb = _session->getZEBConfiguration();
  tStatus2 status;
  _GUID block{};
  zeb.createZEBConnectorBlock(kZEBC17, block, status);
  zeb.setZEBConnectorBlockDigitizer(block, _communicator, status);
  _session->saveConfiguration(status);
  _GUID carrier{};
  teds().getTEDSCarrierFromCarrierConfiguration(block, carrier, status);
  teds().createTEDSCarrierBexObjects(block, 1, status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  ASSERT_NE(carrier, kNullGUID);

  ASSERT_TRUE(eventually([&] { return nodeOf(carrier) != nullptr; }));
  const tDeviceRef node = nodeOf(carrier);
  EXPECT_EQ(iDeviceTree::getDeviceTree()->getParent(node), nodeOf(_communicator));
  EXPECT_EQ(node->getNumberAttribute(nQZORVEX100::kNodeChassisNumber), 0U);
  EXPECT_EQ(node->getGuid(tGuidSelector::kConfiguration), block);
}

TEST_F(TedsNodes, MakesNoNodeWithoutACommunicator) {
  const _GUID carrier = makeCarrier();
  tStatus2 status;
  _session->saveConfiguration(status);
  teds().createTEDSCarrierBexObjects(carrier, 1, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  EXPECT_EQ(codeOf(static_cast<void (tTEDSConfiguration::*)(const _GUID&, u32, tStatus2&)>(
                       &tTEDSConfiguration::createTEDSCarrierBexObjects),
                   teds(), _device, 1U),
            0)
      << "an object of another class is passed over";
  EXPECT_EQ(nodeOf(productOf(carrier)), nullptr);
}

TEST_F(TedsNodes, GivesAChassisANodeAndEachModuleThatHasNoneOfItsOwn) {
  constexpr _GUID kVELDChassisConfiguration = guid("642EAEB9-AA16-3A36-A6E3-F7ABEE2FD50D");
  constexpr nQZPlatform::tReferenceAttribute kChassisProduct{0x20C00021};
  constexpr nQZPlatform::tReferenceAttribute kChassisCommunicator{0x20C00023};
  constexpr nQZPlatform::tAttribute<u32> kChassisAddress{0x58C0001F};
  constexpr nQZPlatform::tListAttribute kModuleSlots{0xEEC00022};
  _communicator = simulate(*_session, kKetra16).device;
  tStatus2 status;
  const auto product = [&](const _GUID& classID) {
    _GUID made{};
    _session->getDeviceConfiguration().createInstanceOfProduct(classID, made, status);
    return storage().open(made, status);
  };
  const IksvObjectEZPtr chassis = product(kVELDC5A);
  const IksvObjectEZPtr module = product(kVELDM7A);
  const IksvObjectEZPtr temporary = product(kVELDM7A);
  temporary.set(kTemporaryPhantom, 1, status);
  const IksvObjectEZPtr digitizing = product(kVELDD16);
  const IksvObjectEZPtr last = product(kVELDM7A);
  const IksvObjectEZPtr configuration = storage().create(kVELDChassisConfiguration, status);
  configuration.set(kChassisProduct, chassis, status);
  configuration.set(kChassisCommunicator, storage().open(_communicator, status), status);
  configuration.set(kChassisAddress, 4, status);
  configuration.set(kModuleSlots, {storage().create(kEmptySlotCLSID, status), module, temporary, digitizing, last},
                    status);
  _session->saveConfiguration(status);
  tBexDeviceCreator::createVELDChassisNodes(configuration, 1, status);
  ASSERT_EQ(status.code(), 0) << originOf(status);

  ASSERT_TRUE(eventually([&] { return nodeOf(last.guid(status)) != nullptr; }));
  const tDeviceRef chassisNode = nodeOf(chassis.guid(status));
  ASSERT_NE(chassisNode, nullptr);
  iDeviceTree& tree = *iDeviceTree::getDeviceTree();
  EXPECT_EQ(tree.getParent(chassisNode), nodeOf(_communicator));
  EXPECT_EQ(chassisNode->getNumberAttribute(nQZORVEX100::kNodeChassisNumber), 4U);
  EXPECT_EQ(chassisNode->getCodeAttribute(nQZORVEX100::kNodeSimulationCode), nQZORVEX100::kSimulatedCode);
  const struct {
    IksvObjectEZPtr module;
    u32 slot;  // 0 for none
  } cases[] = {{module, 2}, {temporary, 0}, {digitizing, 0}, {last, 5}};
  for (const auto& c : cases) {
    const tDeviceRef node = nodeOf(c.module.guid(status));
    if (c.slot == 0) {
      EXPECT_EQ(node, nullptr);
      continue;
    }
    ASSERT_NE(node, nullptr) << c.slot;
    EXPECT_EQ(tree.getParent(node), chassisNode);
    EXPECT_EQ(node->getNumberAttribute(nQZORVEX100::kNodeSlotNumber), c.slot);
    EXPECT_EQ(node->getCodeAttribute(nQZORVEX100::kNodeFamilyCode), fourCC("????"));
    EXPECT_EQ(node->getGuid(tGuidSelector::kConfiguration), configuration.guid(status));
  }
}

// The process ends while the thread that makes the carrier's node may still run.
QZ_PROCESS(EndsWhileACreatorThreadRuns) {
  const tSession session = openLocal();
  tStatus2 status;
  const _GUID communicator = simulate(*session, kKetra16).device;
  _GUID carrier{};
  tTEDSConfiguration& teds = session->getTEDSConfiguration();
  teds.createTEDSCarrierConfiguration(kTEDSC8, 1, carrier, status);
  teds.setTEDSCarrierParameters(carrier, communicator, u"TEDS1", 0, status);
  teds.createTEDSCarrierBexObjects(carrier, 1, status);
  teds.createTEDSCarrierBexObjects(carrier, 1, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST(TedsProcesses, AProcessMayEndWhileACreatorThreadRuns) {
  EXPECT_TRUE(succeedsInNewProcess(EndsWhileACreatorThreadRuns));
}

}  // namespace
}  // namespace nQZTest
