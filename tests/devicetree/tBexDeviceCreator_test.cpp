#include <qzorvex/tBexDeviceCreator.h>
#include <qzplatform/deviceTree.h>
#include <qzplatform/ksvEZPtr.h>

#include "device/deviceFixture.h"

namespace nQZTest {
namespace {

using nQZORVEX100::fourCC;
using nQZORVEX100::tBexDeviceCreator;
using nQZPlatform::iDeviceTree;
using nQZPlatform::tDeviceRef;
using nQZPlatform::tGuidSelector;
using nQZPlatform::tPairEntry;
using nQZPlatform::tRangeEntry;

constexpr _GUID kKetra64X = guid("2F6C1F79-A113-5C3D-B20F-86A4707A79A2");
constexpr _GUID kChangeCounterCLSID = guid("8546CB96-0764-389D-F5FB-F77B9F8F8BC5");
// The fixture classes of deviceTree.toml: a card with three simulated channels on the bus that hangs below a card
// bridge, and a class whose display name begins with the prefix in another case.
constexpr _GUID kQZCard = guid("0000CA70-0000-0000-0000-0000000000D1");
constexpr _GUID kQzLower = guid("0000CA70-0000-0000-0000-0000000000D2");

[[maybe_unused]] const bool gCatalogue = addToRegistry([] { return sharedFolderWith(QZ_TEST_SOURCE, {"deviceTree"}); });

// The maker's vendor numbers, as the nodes carry them.
constexpr u32 kUSBVendor = 0x5A51;
constexpr u32 kPCIVendor = 0x5A50;

class BexDeviceCreator : public testing::Test {
 protected:
  IksvObjectEZPtr classObject(const _GUID& classID) {
    tStatus2 status;
    return IksvStorageEZPtr(_session->getStorage(status)).openClass(classID, status);
  }

  // The node of a simulated device of the class, standing for a device that nobody saves.
  tDeviceRef simulated(const _GUID& classID, u32 chassis = 0, u32 slot = 0) {
    tStatus2 status;
    const u32 handle = tBexDeviceCreator::createSimulatedDeviceNode(classObject(classID), nQZPlatform::generateGUID(),
                                                                    chassis, slot, status);
    EXPECT_EQ(status.code(), 0) << originOf(status);
    return _tree.getDeviceByHandle(handle, status);
  }

  size_t bridgesOf(u32 number) {
    size_t found = 0;
    for (const tDeviceRef& node : _tree.getDevices()) {
      if (node->getCodeAttribute(6) == fourCC("  os") && node->getNumberAttribute(5) == number) ++found;
    }
    return found;
  }

  tSession _session = openLocal();
  iDeviceTree& _tree = *iDeviceTree::getDeviceTree();
};

TEST_F(BexDeviceCreator, WritesASimulatedNodeByTheBusOfItsClass) {
  const struct {
    _GUID classID;
    u32 bus;
    u32 vendor;
    u32 bridge;
    bool inSlot;
    u32 channels;
  } cases[] = {{kKetra16, fourCC(" pci"), kPCIVendor, 0, false, 0},
               {kPelta8U, fourCC(" usb"), kUSBVendor, 0, false, 0},
               {kLumioN4, fourCC("ipv4"), kUSBVendor, 0, false, 0},
               {kKetra64X, fourCC(" pci"), kPCIVendor, 0x7FFF3000, true, 0},
               {kQZCard, fourCC("pccd"), kPCIVendor, 0x7FFF1000, false, 3}};
  for (const auto& c : cases) {
    const tDeviceRef node = simulated(c.classID, 3, 5);
    ASSERT_NE(node, nullptr) << nQZPlatform::toString(c.classID);
    EXPECT_EQ(node->getCodeAttribute(0), fourCC("daqx"));
    EXPECT_EQ(node->getCodeAttribute(1), c.bus);
    EXPECT_EQ(node->getCodeAttribute(2), fourCC(" sim"));
    EXPECT_EQ(node->getCodeAttribute(3), fourCC("veld"));
    EXPECT_EQ(node->getCodeAttribute(5), fourCC("di00"));
    EXPECT_EQ(node->getCodeAttribute(6), fourCC("bex!"));
    EXPECT_EQ(node->getCodeAttribute(7), fourCC("bex!"));
    EXPECT_EQ(node->getNumberAttribute(23), c.vendor);
    EXPECT_EQ(node->getStringAttribute(7), "Qzarin");
    EXPECT_EQ(node->getNumberAttribute(4), c.bridge);
    EXPECT_EQ(node->getPairListAttribute(0), (std::vector<tPairEntry>{{0, 15}}));
    std::vector<tPairEntry> channels;
    for (u32 channel = 0; channel < c.channels; ++channel) channels.push_back({0, channel});
    EXPECT_EQ(node->getPairListAttribute(1), channels);
    EXPECT_EQ(node->getPairListAttribute(2), channels);
    EXPECT_EQ(node->getRangeListAttribute(0), (std::vector<tRangeEntry>{{0, 1, 0, 4096}, {0, 2, 0, 4096}}));
    EXPECT_EQ(node->getRangeListAttribute(1).size(), 4U);
    EXPECT_EQ(node->getNumberAttribute(9), c.inSlot ? 3U : 0U) << "only a device in a chassis slot keeps its chassis";
    EXPECT_EQ(node->getNumberAttribute(10), c.inSlot ? 5U : 0U);
    EXPECT_EQ(node->getRawAttribute(17730).size(), c.inSlot ? 12U : 0U);
  }
  EXPECT_EQ(simulated(kKetra16)->getStringAttribute(6), "QZ Ketra-16");
  EXPECT_EQ(simulated(kKetra16)->getNumberAttribute(2), 0x7101U);
}

TEST_F(BexDeviceCreator, InsertsABridgeOnlyWhenTheTreeHasNoneLikeIt) {
  const struct {
    _GUID classID;
    u32 bridge;
  } cases[] = {{kKetra64X, 0x7FFF3000}, {kQZCard, 0x7FFF1000}};
  for (const auto& c : cases) {
    simulated(c.classID);
    EXPECT_EQ(bridgesOf(c.bridge), 1U);
    const tDeviceRef second = simulated(c.classID);
    EXPECT_EQ(bridgesOf(c.bridge), 1U);
    EXPECT_EQ(second->getNumberAttribute(4), c.bridge);
  }
}

TEST_F(BexDeviceCreator, NamesAClassWithTheMakersPrefix) {
  const struct {
    _GUID classID;
    std::string name;
    i32 code;
  } cases[] = {{kKetra16, "QZ Ketra-16", 0},
               {kKVOR4, "QZ KVOR-4", 0},
               {kQZCard, "QZ Card", 0},
               {kQzLower, "QZ Qz Lower", 0},
               {kChangeCounterCLSID, "", -223835}};
  for (const auto& c : cases) {
    std::string name;
    tStatus2 status;
    tBexDeviceCreator::buildProductName(c.classID, name, status);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(status.code(), c.code);
  }
}

TEST_F(BexDeviceCreator, FindsTheDeviceOfASimulatedNodeOnly) {
  tStatus2 status;
  const _GUID device = nQZPlatform::generateGUID();
  const u32 handle = tBexDeviceCreator::createSimulatedDeviceNode(classObject(kPelta8U), device, 0, 0, status);
  _GUID found{};
  tBexDeviceCreator::getDeviceGuidFromDeviceHandle(handle, found, status);
  EXPECT_EQ(found, device);
  EXPECT_EQ(tBexDeviceCreator::getDeviceNodeByGuid(device, status)->getNumberAttribute(0), handle);

  tDeviceRef plain = _tree.createDevice();
  nQZGARN100::setGuidForDevice(plain, tGuidSelector::kDevice, nQZPlatform::generateGUID(), 0, status);
  _tree.insertDevice(plain, nullptr, status);
  const _GUID untouched = nQZPlatform::generateGUID();
  found = untouched;
  tBexDeviceCreator::getDeviceGuidFromDeviceHandle(plain->getNumberAttribute(0), found, status);
  tBexDeviceCreator::getDeviceGuidFromDeviceHandle(0, found, status);
  EXPECT_EQ(found, untouched) << "a node that is not simulated names no simulated device";
  EXPECT_EQ(status.code(), 0) << originOf(status);

  tBexDeviceCreator::removeDeviceNode(_tree.getDeviceByHandle(handle, status), status);
  EXPECT_EQ(tBexDeviceCreator::getDeviceNodeByGuid(device, status), nullptr);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST_F(BexDeviceCreator, BuildsCompactChassisAndModulesOnlyWhenSimulated) {
  tStatus2 status;
  u32 chassis = 0;
  tBexDeviceCreator::createKVORChassisNode(classObject(kKVOR4), 1, chassis, status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  const tDeviceRef chassisNode = _tree.getDeviceByHandle(chassis, status);
  EXPECT_EQ(chassisNode->getCodeAttribute(1), fourCC(" usb"));
  EXPECT_EQ(chassisNode->getCodeAttribute(3), fourCC("kvor"));
  EXPECT_EQ(chassisNode->getStringAttribute(6), "QZ KVOR-4");
  u32 module = 0;
  tBexDeviceCreator::createKVORModuleNode(classObject(kKVORAI4), 2, chassis, module, status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  const tDeviceRef moduleNode = _tree.getDeviceByHandle(module, status);
  EXPECT_EQ(_tree.getParent(moduleNode), chassisNode);
  EXPECT_EQ(moduleNode->getCodeAttribute(1), fourCC("kvor"));
  EXPECT_EQ(moduleNode->getNumberAttribute(10), 2U);
  EXPECT_EQ(moduleNode->getCodeAttribute(3), 0U);

  tDeviceRef real = _tree.createDevice();
  _tree.insertDevice(real, nullptr, status);
  const struct {
    bool isModule;
    _GUID classID;
    u32 argument;
    std::string origin;
  } refused[] = {{false, kKVORAI4, 1, "-50150 tBexDeviceCreator:901"},
                 {false, kKVOR4, 0, "-50256 tBexDeviceCreator:909"},
                 {true, kKVOR4, chassis, "-50150 tBexDeviceCreator:959"},
                 {true, kKVORAI4, real->getNumberAttribute(0), "-50256 tBexDeviceCreator:977"}};
  const size_t nodes = _tree.getDevices().size();
  for (const auto& c : refused) {
    tStatus2 failed;
    u32 handle = 7;
    if (c.isModule) {
      tBexDeviceCreator::createKVORModuleNode(classObject(c.classID), 0, c.argument, handle, failed);
    } else {
      tBexDeviceCreator::createKVORChassisNode(classObject(c.classID), c.argument, handle, failed);
    }
    EXPECT_EQ(originOf(failed), c.origin);
    EXPECT_EQ(handle, 0U);
  }
  tStatus2 failed;
  tBexDeviceCreator::createKVORChassisNode({}, 1, chassis, failed);
  EXPECT_EQ(originOf(failed), "-50004 tBexDeviceCreator:893");
  EXPECT_EQ(_tree.getDevices().size(), nodes) << "a refused node is never inserted";
}

TEST_F(BexDeviceCreator, WritesANetworkedNodeWithItsSerials) {
  tStatus2 status;
  const _GUID device = nQZPlatform::generateGUID();
  tBexDeviceCreator::createNetworkedDeviceNode(device, "QZ Lumio-N4", 0x7301, 11, 22, 0, status);
  const tDeviceRef node = tBexDeviceCreator::getDeviceNodeByGuid(device, status);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->getCodeAttribute(0), fourCC(" daq"));
  EXPECT_EQ(node->getCodeAttribute(1), fourCC("ipv4"));
  EXPECT_EQ(node->getCodeAttribute(2), 0U) << "not simulated";
  EXPECT_EQ(node->getCodeAttribute(3), fourCC("mbdc"));
  EXPECT_EQ(node->getNumberAttribute(12), 11U);
  EXPECT_EQ(node->getNumberAttribute(3), 22U);
  EXPECT_EQ(node->getNumberAttribute(23), kUSBVendor);
  EXPECT_EQ(node->getStringAttribute(6), "QZ Lumio-N4");
}

TEST_F(BexDeviceCreator, HangsADeviceNodeBelowItsParent) {
  tStatus2 status;
  tDeviceRef parent = _tree.createDevice();
  parent->setCodeAttribute(0, fourCC(" daq"), &status);
  _tree.insertDevice(parent, nullptr, status);
  const _GUID configuration = nQZPlatform::generateGUID();
  const tDeviceRef node =
      tBexDeviceCreator::createDeviceNode(nQZPlatform::generateGUID(), configuration, 0x7801, "QZ VELD-C5A",
                                          fourCC("veld"), fourCC("veld"), fourCC("veld"), 1, 2, parent, status);
  ASSERT_NE(node, nullptr) << originOf(status);
  EXPECT_EQ(_tree.getParent(node), parent);
  EXPECT_EQ(node->getCodeAttribute(0), fourCC(" daq"));
  EXPECT_EQ(node->getNumberAttribute(23), kPCIVendor);
  EXPECT_EQ(node->getGuid(tGuidSelector::kConfiguration), configuration);

  tBexDeviceCreator::removeDeviceNodeNoWait(parent, status);
  EXPECT_EQ(_tree.getDeviceByHandle(node->getNumberAttribute(0), status), nullptr) << "it went with its parent";
}

}  // namespace
}  // namespace nQZTest
