// The nodes of saved VELD chassis and carriers. Replacing a node must wait for the device loader, so the store is read
// on the caller's thread and the node work runs on a thread of its own, which nobody joins.
#include <qzorvex/tBexDeviceCreator.h>
#include <qzorvex/tStatDevCapHierarchyTable.h>
#include <qzorvex/tTrelConfiguration.h>

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/operation.h"
#include "store/attributes.h"
#include "store/classes.h"
#include "store/storeHelpers.h"

namespace nQZORVEX100 {
namespace {

using nQZPlatform::iDeviceTree;

constexpr tErrorUnit kUnit{"tBexDeviceCreator"};

constexpr u32 kVeldCode = fourCC("veld");
constexpr u32 kUnknownFamilyCode = fourCC("????");
// What the loader numbers a chassis node with; its modules carry it as their chassis.
constexpr u32 kNodeLoaderChassisNumber = 7;

// Of a module's in-chassis digitizer capability: the module digitizes inside its chassis and has a node of its own.
constexpr tAttribute<u32> kSupportedAttribute{0x58C00014};

struct tModuleNode {
  _GUID module{};
  u32 productNumber = 0;
  std::string productName;
  u32 slot = 0;  // its place in the slot list, from 1
};

// What a thread needs of the store, copied, so that it depends on no session.
struct tNodeWork {
  _GUID product{};
  _GUID configuration{};
  _GUID communicator{};
  u32 offline = 0;
  u32 productNumber = 0;
  std::string productName;
  u32 address = 0;
  std::vector<tModuleNode> modules;
};

// The work of each chassis or carrier, by product, that waits or runs. The first work of a product starts a thread,
// which runs what comes for that product meanwhile before it ends. It lives as long as the process, since a process
// may end while a thread works.
struct tNodeQueues {
  std::mutex lock;
  std::map<_GUID, std::deque<tNodeWork>> pending;
};

tNodeQueues& queues() {
  static const tImmortal<tNodeQueues> only;
  return *only;
}

void replaceNodes(const tNodeWork& work) {
  tStatus2 status;
  iDeviceTree* const tree = iDeviceTree::getDeviceTree();
  if (tree == nullptr) return;
  const tDeviceRef old = tBexDeviceCreator::getDeviceNodeByGuid(work.product, status);
  if (old != nullptr) {
    tBexDeviceCreator::pingDeviceLoaderAndWait(status);
    // Without the loader's events the old node stays, and no new one is made.
    if (!status.ok()) return;
    tBexDeviceCreator::removeDeviceNode(old, status);
  }
  const tDeviceRef communicator = tBexDeviceCreator::getDeviceNodeByGuid(work.communicator, status);
  if (communicator == nullptr) return;
  const u32 simulation = work.offline != 0 ? kSimulatedCode : kVeldCode;
  const tDeviceRef node =
      tBexDeviceCreator::createDeviceNode(work.product, work.configuration, work.productNumber, work.productName,
                                          kVeldCode, simulation, kVeldCode, work.address, 0, communicator, status);
  if (node == nullptr) return;
  for (const tModuleNode& module : work.modules) {
    tBexDeviceCreator::createDeviceNode(module.module, work.configuration, module.productNumber, module.productName,
                                        kVeldCode, simulation, kUnknownFamilyCode,
                                        node->getNumberAttribute(kNodeLoaderChassisNumber), module.slot, node, status);
  }
}

void drain(const _GUID& product) {
  tNodeQueues& all = queues();
  for (;;) {
    const tNodeWork* work = nullptr;
    {
      const std::scoped_lock hold(all.lock);
      work = &all.pending.at(product).front();
    }
    // The front stays in place while it runs, so that later work of the product waits for it.
    replaceNodes(*work);
    const std::scoped_lock hold(all.lock);
    auto& waiting = all.pending.at(product);
    waiting.pop_front();
    if (waiting.empty()) {
      all.pending.erase(product);
      return;
    }
  }
}

// Queues the work, and starts a thread for it unless one runs for that product. A thread that cannot start takes its
// work with it, unreported.
void start(tNodeWork work) {
  tNodeQueues& all = queues();
  const _GUID product = work.product;
  const std::scoped_lock hold(all.lock);
  auto& waiting = all.pending[product];
  waiting.push_back(std::move(work));
  if (waiting.size() > 1) return;
  try {
    std::thread([product] { drain(product); }).detach();
  } catch (const std::system_error&) {
    all.pending.erase(product);
  }
}

bool hasDeviceTree(u32 line, tStatus2& status) {
  if (iDeviceTree::getDeviceTree() != nullptr) return true;
  kUnit.raise(status, kErrorInconsistent, line);
  return false;
}

// The modules that get nodes: every slot but the empty ones, those that digitize inside the chassis and have a node
// of their own, and temporary phantoms.
void collectModules(const IksvObjectEZPtr& configuration, std::vector<tModuleNode>& modules, tStatus2& status) {
  tObjectList slots;
  getRelatedObjectsOfClass(configuration, kVELDSlotsAttribute, kDeviceCLSID, slots, status);
  u32 position = 0;
  for (IksvObjectEZPtr& module : slots) {
    ++position;
    const u32 productNumber = module.get(kProductNumberAttribute, status);
    if (!status.ok()) return;
    if (productNumber == 0) continue;
    IksvObjectEZPtr digitizer;
    if (tTrelConfiguration::getCapabilityByCLSID(module, kInChassisDigitizerCapabilityCLSID, digitizer, status) != 0 &&
        digitizer.get(kSupportedAttribute, status) == 1) {
      continue;
    }
    if (module.get(kTemporaryPhantomAttribute, status) != 0) continue;
    tModuleNode node{.module = module.guid(status), .productNumber = productNumber, .slot = position};
    tBexDeviceCreator::buildProductName(module.classGUID(status), node.productName, status);
    if (!status.ok()) return;
    modules.push_back(std::move(node));
  }
}

// The product and the communicator that the configuration refers to, and what the nodes say of the product. False
// when it lacks either, which is no error, or on a failure.
bool readProductAndCommunicator(const IksvObjectEZPtr& configuration, tReferenceAttribute productReference,
                                tReferenceAttribute communicatorReference, tNodeWork& work, tStatus2& status) {
  const IksvObjectEZPtr product = configuration.get(productReference, status);
  const IksvObjectEZPtr communicator = configuration.get(communicatorReference, status);
  if (!status.ok() || !product || !communicator) return false;
  work.configuration = configuration.guid(status);
  work.product = product.guid(status);
  work.communicator = communicator.guid(status);
  work.productNumber = product.get(kProductNumberAttribute, status);
  tBexDeviceCreator::buildProductName(product.classGUID(status), work.productName, status);
  return status.ok();
}

}  // namespace

void tBexDeviceCreator::createVELDChassisNodes(IksvObjectEZPtr configuration, u32 offline, tStatus2& status) {
  guarded(status, [&] {
    if (isType(configuration.classGUID(status), kVELDChassisConfigurationCLSID, status) == 0) return;
    if (!hasDeviceTree(448, status)) return;
    tNodeWork work{.offline = offline};
    if (!readProductAndCommunicator(configuration, kVELDChassisProductAttribute, kVELDCommunicatorAttribute, work,
                                    status)) {
      return;
    }
    work.address = configuration.get(kChassisAddressAttribute, status);
    collectModules(configuration, work.modules, status);
    if (status.ok()) start(std::move(work));
  });
}

void tBexDeviceCreator::createTEDSCarrierNodes(IksvObjectEZPtr configuration, u32 offline, tStatus2& status) {
  guarded(status, [&] {
    const _GUID classID = configuration.classGUID(status);
    tReferenceAttribute productReference = kTEDSCarrierProductAttribute;
    tReferenceAttribute communicatorReference = kTEDSCommunicatorAttribute;
    tNodeWork work{.offline = offline};
    if (isType(classID, kTEDSCarrierConfigurationCLSID, status) != 0) {
      work.address = configuration.get(kChassisAddressAttribute, status);
    } else if (isType(classID, kCarrierConfigurationCLSID, status) != 0) {
      productReference = kConnectorBlockCarrierAttribute;
      communicatorReference = kConnectorBlockDigitizerAttribute;
    } else {
      return;
    }
    if (!hasDeviceTree(844, status)) return;
    if (readProductAndCommunicator(configuration, productReference, communicatorReference, work, status)) {
      start(std::move(work));
    }
  });
}

iPLOVParamBlock* createPLOVParamBlock(const nQZQOB100::tClass& blockClass, tStatus2& status) {
  if (status.failed()) return nullptr;
  i32 code = 0;
  nQZQOB100::tObject* const instance = blockClass.newInstance(code);
  status.setCode(code);
  auto* const block = nQZQOB100::cast<iPLOVParamBlock>(instance);
  if (status.ok() && block != nullptr) return block;
  if (status.ok()) kUnit.raise(status, kErrorWrongInterface);
  if (instance != nullptr) {
    i32 deleting = 0;
    blockClass.deleteInstance(instance, deleting);
    status.setCode(deleting);
  }
  return nullptr;
}

void destroyPLOVParamBlock(iPLOVParamBlock* block, tStatus2& status) {
  if (block == nullptr) return;
  nQZQOB100::tObject* const object = block;
  i32 code = 0;
  const nQZQOB100::tClass* const blockClass = object->getClass(code);
  if (blockClass != nullptr) blockClass->deleteInstance(object, code);
  status.setCode(code);
}

void postPLOVCommand(const IksvStorageEZPtr& storage, u32 command, const _GUID& configuration, tStatus2& status) {
  guarded(status, [&] {
    i32 code = 0;
    const nQZQOB100::tClass* const blockClass = nQZQOB100::tClass::forName(kPLOVParamBlockClassName, code);
    status.setCode(code);
    if (blockClass == nullptr) {
      // An object library that finds no such class may give no reason; the block is not posted all the same.
      if (status.ok()) kUnit.raise(status, kErrorWrongInterface);
      return;
    }
    iPLOVParamBlock* const block = createPLOVParamBlock(*blockClass, status);
    if (block == nullptr) return;
    block->setField(command);
    block->appendGUID(configuration);
    const u8* data = nullptr;
    u32 size = 0;
    block->serialize(data, size, status);
    postToDeviceLoader(storage, nQZPlatform::tBytes(data, data + size), status);
    destroyPLOVParamBlock(block, status);
  });
}

}  // namespace nQZORVEX100
