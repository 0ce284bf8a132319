#include <qzorvex/tBexDeviceCreator.h>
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
