// Making the nodes of the process's device tree: simulated devices, networked devices, compact chassis and their
// modules, with the product names and vendor attributes that they carry.
#include <qzorvex/tBexDeviceCreator.h>
#include <qzorvex/tStatDevCapHierarchyTable.h>
#include <qzorvex/tTrelConfiguration.h>

#include <vector>

#include "foundation/operation.h"
#include "foundation/qznesk/stringUtilities.h"
#include "store/attributes.h"
#include "store/classes.h"

namespace nQZORVEX100 {
namespace {

using nQZPlatform::iDeviceTree;
using nQZPlatform::tGuidSelector;
using nQZPlatform::tPairEntry;
using nQZPlatform::tRangeEntry;

constexpr tErrorUnit kUnit{"tBexDeviceCreator"};

// The maker's vendor numbers on USB and on PCI, and its name.
constexpr u32 kMakerUSBVendorID = 0x5A51;
constexpr u32 kMakerPCIVendorID = 0x5A50;
constexpr char kMakerName[] = "Qzarin";

// How many simulated channels the class's simulation capability offers.
constexpr tAttribute<i32> kSimulatedChannelCountAttribute{0x5AC00015};

constexpr u32 kVendorNumber = 23;
constexpr u32 kBridgeNumber = 4;
constexpr u32 kNetworkNumber = 5;
constexpr u32 kUnusedNumber = 8;
constexpr u32 kModuleSerialNumber = 3;
constexpr u32 kSleeveSerialNumber = 12;
constexpr u32 kVendorString = 7;
constexpr u32 kDriverCode = 7;
constexpr u32 kInChassisRaw = 17730;

constexpr u32 kDaqCode = fourCC(" daq");
constexpr u32 kDaqxCode = fourCC("daqx");
constexpr u32 kProviderCode = fourCC("bex!");
constexpr u32 kDi00Code = fourCC("di00");
constexpr u32 kUsbCode = fourCC(" usb");
constexpr u32 kPciCode = fourCC(" pci");
constexpr u32 kPccdCode = fourCC("pccd");
constexpr u32 k1394Code = fourCC("1394");
constexpr u32 kIpv4Code = fourCC("ipv4");
constexpr u32 kKvorCode = fourCC("kvor");
constexpr u32 kVeldCode = fourCC("veld");
constexpr u32 kNetworkFamilyCode = fourCC("mbdc");

// The bus classes that decide a simulated node's bus code, and its bridge.
constexpr _GUID kUsbBusCLSID = guid("D8F64DB0-308C-3BA6-78EA-EEB3080182CF");
constexpr _GUID kUsbHighSpeedBusCLSID = guid("3B276D59-97BC-3EF3-0DE0-C717C1894AC3");
constexpr _GUID kPccdBusCLSID = guid("25469C35-DC34-3EE8-6669-A6AEAA599368");
constexpr _GUID k1394BusCLSID = guid("B6C379DE-F991-3D0D-8D15-A674078AFBA5");
constexpr _GUID kChassisSlotBusCLSID = guid("88041E50-656C-3C10-2D87-A37CC765AEED");
constexpr _GUID kChassisSlotExpressBusCLSID = guid("725A0A11-A816-3D83-D9B5-C62D1D21BEB1");

constexpr u32 kPccdBridgeNumber = 0x7FFF1000;
constexpr u32 kChassisSlotBridgeNumber = 0x7FFF3000;

struct tBus {
  u32 code = kPciCode;
  // A bus that hangs below a bridge of the system: its family code and number.
  u32 bridgeFamily = 0;
  u32 bridgeNumber = 0;
  bool inChassisSlot = false;
};

bool derives(const _GUID& classID, const _GUID& base, tStatus2& status) { return isType(classID, base, status) != 0; }

// The class of the object that the class object names as its bus; the null GUID when it names none.
_GUID busClassOf(const IksvObjectEZPtr& classObject, tStatus2& status) {
  return classObject.get(kBusObjectAttribute, status).classGUID(status);
}

tBus busOf(const IksvObjectEZPtr& classObject, tStatus2& status) {
  const _GUID bus = busClassOf(classObject, status);
  const auto is = [&](const _GUID& base) { return bus != kNullGUID && derives(bus, base, status); };
  if (is(kUsbBusCLSID) || is(kUsbHighSpeedBusCLSID)) return {.code = kUsbCode};
  if (is(kPccdBusCLSID)) return {.code = kPccdCode, .bridgeFamily = kPccdCode, .bridgeNumber = kPccdBridgeNumber};
  if (is(k1394BusCLSID)) return {.code = k1394Code};
  if (is(kChassisSlotBusCLSID) || is(kChassisSlotExpressBusCLSID)) {
    return {
        .code = kPciCode, .bridgeFamily = kPciCode, .bridgeNumber = kChassisSlotBridgeNumber, .inChassisSlot = true};
  }
  if (is(kNetworkDeviceCLSID)) return {.code = kIpv4Code};
  return {};
}

// A new node of the process's tree, or null when there is none.
tDeviceRef newNode(iDeviceTree*& tree) {
  tree = iDeviceTree::getDeviceTree();
  return tree != nullptr ? tree->createDevice() : nullptr;
}

// Inserts the node, or gives it up when the status holds an error. Gives whether it went in.
bool insertOrRelease(iDeviceTree& tree, tDeviceRef& node, const tDeviceRef& parent, tStatus2& status) {
  tree.insertDevice(node, parent, status);
  if (status.ok()) return true;
  tree.releaseDevice(node);
  return false;
}

void setGuid(const tDeviceRef& node, tGuidSelector selector, const _GUID& id, tStatus2& status) {
  _GUID platformID{};
  nQZGARN100::convertGUIDToKPGUID(id, platformID, status);
  nQZGARN100::setGuidForDevice(node, selector, platformID, 0, status);
}

void setProductNameAttribute(const IksvObjectEZPtr& classObject, const tDeviceRef& node, tStatus2& status) {
  std::string name;
  tBexDeviceCreator::buildProductName(classObject.guid(status), name, status);
  node->setStringAttribute(kNodeProductNameString, name, &status);
}

// Every simulated node offers the same interrupt lines.
void setBasePairList(const tDeviceRef& node, tStatus2& status) { node->setPairListAttribute(0, {{0, 15}}, &status); }

void setSimulationPairLists(const tDeviceRef& node, IksvObjectEZPtr classObject, tStatus2& status) {
  IksvObjectEZPtr capability;
  if (tTrelConfiguration::getCapabilityByCLSID(classObject, kSimulationCapabilityCLSID, capability, status) == 0) {
    return;
  }
  const i32 channels = capability.get(kSimulatedChannelCountAttribute, status);
  if (!status.ok() || channels <= 0) return;
  std::vector<tPairEntry> entries;
  guarded(status, [&] {
    for (i32 i = 0; i < channels; ++i) entries.push_back({0, static_cast<u32>(i)});
  });
  node->setPairListAttribute(1, entries, &status);
  node->setPairListAttribute(2, entries, &status);
}

void setSimulatedRangeLists(const tDeviceRef& node, tStatus2& status) {
  kUnit.guarded(status, 1100, [&] {
    std::vector<tRangeEntry> memory{{0, 1, 0, 4096}, {0, 2, 0, 4096}};
    std::vector<tRangeEntry> ports{{0, 1, 0, 8192}, {0, 2, 0, 8192}, {0, 3, 0, 8192}, {0, 4, 0, 8192}};
    node->setRangeListAttribute(0, std::move(memory), &status);
    node->setRangeListAttribute(1, std::move(ports), &status);
  });
}

// The code 0 'daqx' and code 2 ' sim' that every simulated node begins with; null when there is no tree or node.
tDeviceRef createSimulatedBaseNode(iDeviceTree*& tree, tStatus2& status) {
  tDeviceRef node = newNode(tree);
  if (node == nullptr) return nullptr;
  node->setCodeAttribute(kNodeParentKindCode, kDaqxCode, &status);
  node->setCodeAttribute(kNodeSimulationCode, kSimulatedCode, &status);
  return node;
}

void setKVORChassisAttributes(const tDeviceRef& node, const IksvObjectEZPtr& classObject, tStatus2& status) {
  tStatus2 busStatus = status;
  const _GUID bus = busClassOf(classObject, busStatus);
  const bool networked = busStatus.ok() && bus != kNullGUID && derives(bus, kNetworkDeviceCLSID, busStatus);
  const u32 code = networked ? kIpv4Code : kUsbCode;
  node->setCodeAttribute(kNodeBusCode, code, &status);
  node->setNumberAttribute(kBridgeNumber, 0, &status);
  tBexDeviceCreator::setVendorAttributes(node, code);
  node->setCodeAttribute(kNodeProviderCode, kProviderCode, &status);
  node->setCodeAttribute(kDriverCode, kProviderCode, &status);
  node->setCodeAttribute(kNodeFamilyCode, kKvorCode, &status);
  node->setNumberAttribute(kUnusedNumber, 0, &status);
  node->setNumberAttribute(kNodeProductNumber, classObject.get(kProductNumberAttribute, status), &status);
  node->setCodeAttribute(kNodeInterfaceCode, kDi00Code, &status);
  setGuid(node, tGuidSelector::kDevice, kNullGUID, status);
  setGuid(node, tGuidSelector::kConfiguration, kNullGUID, status);
  node->setNumberAttribute(kNodeChassisNumber, 0, &status);
  node->setNumberAttribute(kNodeSlotNumber, 0, &status);
}

// Inserts the bridge of the family at the top, unless a node like it is there already.
void insertBridge(iDeviceTree& tree, const tBus& bus, tStatus2& status) {
  tDeviceRef bridge = tree.createDevice();
  if (bridge == nullptr) return;
  bridge->setNumberAttribute(kBridgeNumber, 0, &status);
  bridge->setCodeAttribute(kNodeBusCode, kPciCode, &status);
  bridge->setCodeAttribute(kNodeProviderCode, kBridgeProviderCode, &status);
  bridge->setNumberAttribute(kNetworkNumber, bus.bridgeNumber, &status);
  bridge->setCodeAttribute(kNodeFamilyCode, bus.bridgeFamily, &status);
  bridge->setCodeAttribute(kDriverCode, kProviderCode, &status);
  bridge->setCodeAttribute(kNodeInterfaceCode, kDi00Code, &status);
  bridge->setCodeAttribute(kNodeSimulationCode, kSimulatedCode, &status);
  const auto matching = tree.findMatchingDevices(iDeviceTree::kMatchCodesAndNumbers, bridge, nullptr, status);
  if (status.ok() && matching.empty()) {
    insertOrRelease(tree, bridge, nullptr, status);
  } else {
    tree.releaseDevice(bridge);
  }
}

}  // namespace

u32 tBexDeviceCreator::createSimulatedDeviceNode(IksvObjectEZPtr classObject, const _GUID& device, u32 chassis,
                                                 u32 slot, tStatus2& status) {
  return guardedOr(0U, status, [&]() -> u32 {
    const u32 productNumber = classObject.get(kProductNumberAttribute, status);
    iDeviceTree* tree = nullptr;
    tDeviceRef node = newNode(tree);
    if (node == nullptr) return 0;
    node->setCodeAttribute(kNodeParentKindCode, kDaqxCode, &status);
    const tBus bus = busOf(classObject, status);
    node->setCodeAttribute(kNodeBusCode, bus.code, &status);
    if (bus.bridgeFamily != 0) insertBridge(*tree, bus, status);
    setVendorAttributes(node, node->getCodeAttribute(kNodeBusCode));
    node->setCodeAttribute(kNodeSimulationCode, kSimulatedCode, &status);
    setBasePairList(node, status);
    setSimulationPairLists(node, classObject, status);
    setSimulatedRangeLists(node, status);
    node->setNumberAttribute(kBridgeNumber, bus.bridgeNumber, &status);
    node->setCodeAttribute(kNodeProviderCode, kProviderCode, &status);
    node->setCodeAttribute(kDriverCode, kProviderCode, &status);
    node->setCodeAttribute(kNodeFamilyCode, kVeldCode, &status);
    node->setNumberAttribute(kUnusedNumber, 0, &status);
    node->setNumberAttribute(kNodeProductNumber, productNumber, &status);
    setProductNameAttribute(classObject, node, status);
    node->setCodeAttribute(kNodeInterfaceCode, kDi00Code, &status);
    setGuid(node, tGuidSelector::kDevice, device, status);
    if (bus.inChassisSlot) {
      node->setNumberAttribute(kNodeChassisNumber, chassis, &status);
      node->setNumberAttribute(kNodeSlotNumber, slot, &status);
      node->setRawAttribute(kInChassisRaw, {0, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0}, &status);
    }
    if (bus.code == kIpv4Code) node->setNumberAttribute(kNetworkNumber, 0, &status);
    if (!insertOrRelease(*tree, node, nullptr, status)) return 0;
    return node->getNumberAttribute(kNodeHandleNumber);
  });
}

void tBexDeviceCreator::createNetworkedDeviceNode(const _GUID& device, const std::string& productName,
                                                  u32 productNumber, u32 sleeveSerial, u32 moduleSerial, u32 simulated,
                                                  tStatus2& status) {
  guarded(status, [&] {
    iDeviceTree* tree = iDeviceTree::getDeviceTree();
    if (tree == nullptr) return kUnit.raise(status, kErrorSystemResource, 1256);
    tDeviceRef node = tree->createDevice();
    if (node == nullptr) return kUnit.raise(status, kErrorSystemResource, 1262);
    node->setCodeAttribute(kNodeParentKindCode, kDaqCode, &status);
    node->setCodeAttribute(kNodeBusCode, kIpv4Code, &status);
    setVendorAttributes(node, kIpv4Code);
    node->setNumberAttribute(kBridgeNumber, 0, &status);
    node->setCodeAttribute(kNodeFamilyCode, kNetworkFamilyCode, &status);
    node->setNumberAttribute(kNetworkNumber, 0, &status);
    node->setNumberAttribute(kSleeveSerialNumber, sleeveSerial, &status);
    node->setNumberAttribute(kModuleSerialNumber, moduleSerial, &status);
    node->setNumberAttribute(kNodeProductNumber, productNumber, &status);
    node->setStringAttribute(kVendorString, kMakerName, &status);
    node->setStringAttribute(kNodeProductNameString, productName, &status);
    if (simulated != 0) node->setCodeAttribute(kNodeSimulationCode, kSimulatedCode, &status);
    setGuid(node, tGuidSelector::kDevice, device, status);
    insertOrRelease(*tree, node, nullptr, status);
  });
}

void tBexDeviceCreator::createKVORChassisNode(IksvObjectEZPtr classObject, u32 simulated, u32& handle,
                                              tStatus2& status) {
  handle = 0;
  guarded(status, [&] {
    if (!classObject) return kUnit.raise(status, kErrorNullArgument, 893);
    if (!derives(classObject.guid(status), kKVORChassisCLSID, status)) {
      if (status.ok()) kUnit.raise(status, kErrorUnsupported, 901);
      return;
    }
    if (simulated == 0) return kUnit.raise(status, kErrorNotApplicable, 909);
    iDeviceTree* tree = nullptr;
    tDeviceRef node = createSimulatedBaseNode(tree, status);
    if (node == nullptr) return;
    setBasePairList(node, status);
    setSimulationPairLists(node, classObject, status);
    setProductNameAttribute(classObject, node, status);
    setSimulatedRangeLists(node, status);
    setKVORChassisAttributes(node, classObject, status);
    if (insertOrRelease(*tree, node, nullptr, status)) handle = node->getNumberAttribute(kNodeHandleNumber);
  });
}

void tBexDeviceCreator::createKVORModuleNode(IksvObjectEZPtr classObject, u32 slot, u32 chassisHandle, u32& handle,
                                             tStatus2& status) {
  handle = 0;
  guarded(status, [&] {
    if (!classObject) return kUnit.raise(status, kErrorNullArgument, 953);
    if (!derives(classObject.guid(status), kKVORModuleCLSID, status)) {
      if (status.ok()) kUnit.raise(status, kErrorUnsupported, 959);
      return;
    }
    const u32 productNumber = classObject.get(kProductNumberAttribute, status);
    iDeviceTree* tree = iDeviceTree::getDeviceTree();
    if (tree == nullptr || !status.ok()) return;
    const tDeviceRef chassis = tree->getDeviceByHandle(chassisHandle, status);
    if (chassis == nullptr) return;
    if (chassis->getCodeAttribute(kNodeSimulationCode) != kSimulatedCode) {
      return kUnit.raise(status, kErrorNotApplicable, 977);
    }
    tDeviceRef node = tree->createDevice();
    if (node == nullptr) return;
    const bool underDaq = chassis->getCodeAttribute(kNodeParentKindCode) == kDaqCode;
    node->setCodeAttribute(kNodeParentKindCode, underDaq ? kDaqCode : kDaqxCode, &status);
    node->setCodeAttribute(kNodeBusCode, kKvorCode, &status);
    setVendorAttributes(node, kKvorCode);
    node->setCodeAttribute(kNodeSimulationCode, kSimulatedCode, &status);
    node->setNumberAttribute(kBridgeNumber, 0, &status);
    node->setCodeAttribute(kNodeProviderCode, kProviderCode, &status);
    node->setNumberAttribute(kNodeChassisNumber, chassis->getNumberAttribute(kNodeChassisNumber), &status);
    node->setNumberAttribute(kNodeSlotNumber, slot, &status);
    node->setNumberAttribute(kUnusedNumber, 0, &status);
    node->setNumberAttribute(kNodeProductNumber, productNumber, &status);
    setProductNameAttribute(classObject, node, status);
    node->setNumberAttribute(kUnusedNumber, 0, &status);
    setGuid(node, tGuidSelector::kDevice, kNullGUID, status);
    setGuid(node, tGuidSelector::kConfiguration, kNullGUID, status);
    setBasePairList(node, status);
    setSimulatedRangeLists(node, status);
    if (insertOrRelease(*tree, node, chassis, status)) handle = node->getNumberAttribute(kNodeHandleNumber);
  });
}

tDeviceRef tBexDeviceCreator::createDeviceNode(const _GUID& device, const _GUID& configuration, u32 productNumber,
                                               const std::string& productName, u32 busCode, u32 simulationCode,
                                               u32 familyCode, u32 chassisNumber, u32 slotNumber,
                                               const tDeviceRef& parent, tStatus2& status) {
  return guarded(status, [&]() -> tDeviceRef {
    iDeviceTree* tree = nullptr;
    tDeviceRef node = newNode(tree);
    if (node == nullptr) return nullptr;
    const bool underDaq = parent != nullptr && parent->getCodeAttribute(kNodeParentKindCode) == kDaqCode;
    node->setCodeAttribute(kNodeParentKindCode, underDaq ? kDaqCode : kDaqxCode, &status);
    node->setCodeAttribute(kNodeBusCode, busCode, &status);
    setVendorAttributes(node, busCode);
    node->setCodeAttribute(kNodeSimulationCode, simulationCode, &status);
    node->setNumberAttribute(kBridgeNumber, 0, &status);
    node->setCodeAttribute(kNodeProviderCode, kProviderCode, &status);
    node->setCodeAttribute(kNodeFamilyCode, familyCode, &status);
    node->setCodeAttribute(kDriverCode, kProviderCode, &status);
    node->setNumberAttribute(kNodeChassisNumber, chassisNumber, &status);
    node->setNumberAttribute(kNodeSlotNumber, slotNumber, &status);
    node->setNumberAttribute(kUnusedNumber, 0, &status);
    node->setNumberAttribute(kNodeProductNumber, productNumber, &status);
    node->setStringAttribute(kNodeProductNameString, productName, &status);
    setGuid(node, tGuidSelector::kDevice, device, status);
    setGuid(node, tGuidSelector::kConfiguration, configuration, status);
    if (!insertOrRelease(*tree, node, parent, status)) return nullptr;
    return node;
  });
}

void tBexDeviceCreator::buildProductName(const _GUID& classID, std::string& name, tStatus2& status) {
  guarded(status, [&] {
    const tStatDevCapHierarchyTable* table = getStatDevCapHierarchyTableInstance(status);
    if (table == nullptr) return;
    tName display;
    table->getClassStringAttribute(classID, kDisplayNameClassAttribute, display, status);
    if (!status.ok()) return;
    kUnit.guarded(status, 59, [&] {
      if (!display.exact().starts_with(u"QZ")) display.insert(0, u"QZ ");
      wideToNarrowString(display, name, status);
    });
  });
}

void tBexDeviceCreator::setVendorAttributes(const tDeviceRef& node, u32 busCode) {
  const bool usbVendor = busCode == fourCC(" 802") || busCode == kUsbCode || busCode == kIpv4Code;
  node->setNumberAttribute(kVendorNumber, usbVendor ? kMakerUSBVendorID : kMakerPCIVendorID, nullptr);
  node->setStringAttribute(kVendorString, kMakerName, nullptr);
}

}  // namespace nQZORVEX100
