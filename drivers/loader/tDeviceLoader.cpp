// The device loader: a driver of the process's device tree. It makes the device of a new simulated node in this
// computer's configuration, marks the device of a new node present and loaded, and gives the tree back the nodes of the
// simulated devices that it made, in a new process and when another process saves one.
//
// It runs on a thread of its own, in a session of its own on this computer's configuration, and takes its work from
// the tree's, the store's and the posters' threads through one queue. While that queue holds work the not-busy event
// is reset; waiting for a device that its caller has not saved yet is not work, because that caller may be waiting for
// the loader. Names are chosen and saved under a lock of the machine, so two processes never make the same Dev1.
#include <qzorvex/nameUtilities.h>
#include <qzorvex/tBexDeviceCreator.h>
#include <qzorvex/tDeviceConfiguration.h>
#include <qzorvex/tKVORConfiguration.h>
#include <qzorvex/tStatDevCapHierarchyTable.h>
#include <qzorvex/tTEDSConfiguration.h>
#include <qzorvex/tTrelConfiguration.h>
#include <qzorvex/tVELDConfiguration.h>
#include <qzplatform/deviceIdentifiers.h>
#include <qzplatform/deviceTree.h>
#include <qzplatform/immortal.h>
#include <qzplatform/machineWide.h>
#include <qzplatform/sync.h>
#include <qzplatform/traceLine.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace nQZORVEX100 {
namespace {

using nQZPlatform::guarded;
using nQZPlatform::iDeviceTree;
using nQZPlatform::tAttribute;
using nQZPlatform::tGuidSelector;
using nQZPlatform::tImmortal;
using nQZPlatform::tNamedMutex;
using nQZPlatform::traceLine;
using nQZPlatform::tSyncObject;

constexpr std::string_view kComponent = "device loader";

// The machine-wide lock around choosing a name and saving.
constexpr std::string_view kNamingMutexName = "QZORVEX_deviceLoaderNamingMutex";

// The store's base class of every device, and those of the compact chassis and their modules.
constexpr _GUID kDeviceCLSID = nQZPlatform::guid("FD0CEC60-8263-383F-D0AF-C3369715499C");
constexpr _GUID kKVORChassisCLSID = nQZPlatform::guid("B61D6721-60CE-3A6D-F25C-B3893E7CC9C5");
constexpr _GUID kKVORModuleCLSID = nQZPlatform::guid("08E33CD6-13DC-3A39-16CB-E1215A713FB9");

constexpr tClassAttribute<u32> kProductNumberClassAttribute{8989};
constexpr tAttribute<u32> kDriverLoadedAttribute{0x58C00023};
// The loader's own marks on the simulated devices that it made, and where their nodes said they sit.
constexpr tAttribute<u32> kMadeByLoaderAttribute{0x58C0F001};
constexpr tAttribute<u32> kLoaderChassisAttribute{0x58C0F002};
constexpr tAttribute<u32> kLoaderSlotAttribute{0x58C0F003};

constexpr char16_t kDevicePrefix[] = u"Dev";

struct tWork {
  enum class tKind { kNode, kSaved, kBlock };
  tKind kind;
  tDeviceRef node;
  _GUID device{};
  std::vector<u8> block;
};

std::u16string decimalText(u32 number) {
  const std::string digits = std::to_string(number);
  return {digits.begin(), digits.end()};
}

void traceFailure(std::string_view what, const tStatus2& status) {
  traceLine(kComponent, std::string(what) + ": status " + std::to_string(status.code()));
}

class tDeviceLoader final : public nQZPlatform::iDeviceObserver {
 public:
  i32 start();
  void stop();

  void deviceInserted(const tDeviceRef& node) override;
  void deviceRemoved(const tDeviceRef& node) override;
  void saved(const _GUID& device) { enqueue({.kind = tWork::tKind::kSaved, .device = device}); }
  void posted(std::vector<u8> block) { enqueue({.kind = tWork::tKind::kBlock, .block = std::move(block)}); }

 private:
  void enqueue(tWork work);
  void run();
  void handle(const tWork& work);
  void handleNode(const tDeviceRef& node, tStatus2& status);
  void handleSaved(const _GUID& device, tStatus2& status);
  void handlePostedBlock(const std::vector<u8>& block);
  void makeCompactChassisOrModule(const tDeviceRef& node, const _GUID& classID, tStatus2& status);
  tDeviceRef restoreCompactChassisOrModule(const IksvObjectEZPtr& device, const _GUID& classID, tStatus2& status);

  void makeSimulatedDevice(const tDeviceRef& node, tStatus2& status);
  void saveMadeDevice(const tDeviceRef& node, const _GUID& device, tStatus2& status);
  void markLoaded(const tDeviceRef& node, const _GUID& device, tStatus2& status);
  void restoreNodes(tStatus2& status);
  void restoreNode(const IksvObjectEZPtr& device, tStatus2& status);

  _GUID classOfProduct(u32 productNumber, tStatus2& status) const;
  tName nextDeviceName(tStatus2& status) const;
  // Saves, or drops what could not be saved so that the next work starts clean.
  void saveOrRevert(tStatus2& status);

  tDeviceConfiguration& devices() const { return _session->getDeviceConfiguration(); }

  // The thread that puts nodes back, while it does, so that the loader does not take them for new ones. Only one
  // thread does at a time: the one that starts the loader, then the loader's own.
  class tRestoring {
   public:
    explicit tRestoring(std::atomic<std::thread::id>& restoring) : _restoring(&restoring) {
      restoring = std::this_thread::get_id();
    }
    ~tRestoring() { *_restoring = std::thread::id(); }
    tRestoring(const tRestoring&) = delete;
    tRestoring& operator=(const tRestoring&) = delete;

   private:
    std::atomic<std::thread::id>* _restoring;
  };
  std::atomic<std::thread::id> _restoringThread;

  tTrelConfiguration* _session = nullptr;
  IksvStorageEZPtr _storage;
  std::optional<tNamedMutex> _naming;
  tSyncObject* _notBusy = nullptr;
  tSyncObject* _alive = nullptr;

  std::mutex _lock;
  std::condition_variable _changed;
  std::deque<tWork> _queue;
  // Nodes that name a device that nobody has saved yet.
  std::vector<std::pair<tDeviceRef, _GUID>> _waiting;
  bool _running = false;
  bool _working = false;
  bool _stopping = false;
};

tDeviceLoader& loader() {
  static tImmortal<tDeviceLoader> only;
  return *only;
}

// Hears of the devices that any process saves.
class tSaveObserver final : public IksvStorageObserver {
 public:
  HRESULT QueryInterface(const _GUID& iid, void** result) noexcept override {
    *result = iid == kIID || iid == IUnknown::kIID ? this : nullptr;
    return *result != nullptr ? S_OK : E_NOINTERFACE;
  }
  // It lives as long as the process.
  u32 AddRef() noexcept override { return 1; }
  u32 Release() noexcept override { return 1; }

  HRESULT onCommitBegin() noexcept override { return S_OK; }
  HRESULT onCommitEnd() noexcept override { return S_OK; }
  HRESULT onRevert() noexcept override { return S_OK; }
  HRESULT onObjectCreated(const _GUID& object) noexcept override {
    loader().saved(object);
    return S_OK;
  }
  HRESULT onObjectDeleted(const _GUID&) noexcept override { return S_OK; }
  HRESULT onObjectChanged(const _GUID&) noexcept override { return S_OK; }
  HRESULT onStorageClosed() noexcept override { return S_OK; }
};

// Takes the blocks that sessions post to this computer's configuration.
class tBlockReceiver final : public IksvBlockReceiver {
 public:
  HRESULT QueryInterface(const _GUID& iid, void** result) noexcept override {
    *result = iid == IUnknown::kIID ? this : nullptr;
    return *result != nullptr ? S_OK : E_NOINTERFACE;
  }
  u32 AddRef() noexcept override { return 1; }
  u32 Release() noexcept override { return 1; }

  HRESULT receive(u32, u32 size, const void* bytes) noexcept override {
    try {
      const auto* first = static_cast<const u8*>(bytes);
      loader().posted(std::vector<u8>(first, first + size));
      return S_OK;
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
  }
};

tSaveObserver gSaveObserver;
tBlockReceiver gBlockReceiver;

tSyncObject* openEvent(const char* name, u32 side, tStatus2& status) {
  return nQZPlatform::syncOpen({.name = name, .side = side}, status);
}

i32 tDeviceLoader::start() {
  tStatus2 status;
  guarded(status, [&] {
    _naming.emplace(kNamingMutexName);
    _notBusy = openEvent(kDeviceLoaderNotBusyEventName, 0, status);
    _alive = openEvent(kDeviceLoaderAliveEventName, 1, status);
    if (!status.ok()) return;
    _session = tTrelConfiguration::initialize(u"", 0, status);
    if (_session == nullptr) return;
    _storage = _session->getStorage(status);

    // Work that comes before the thread runs waits in the queue, so that no save is missed while the nodes go back.
    nQZPlatform::tRef<IksvBlockReceivers> receivers;
    status.setCode(nQZPlatform::codeOfStoreResult(_storage.queryInterface(receivers)));
    if (!status.ok()) return;
    status.setCode(
        nQZPlatform::codeOfStoreResult(receivers->setReceiver(IksvStorageExtension::kDeviceLoader, &gBlockReceiver)));
    status.setCode(nQZPlatform::codeOfStoreResult(
        _storage->addObserver(IksvStorageObserver::kCreated, kDeviceCLSID, &gSaveObserver)));
    if (!status.ok()) return;
    // What the process builds before the handler below is registered is torn down after it runs, so the thread is
    // stopped before the store and the capability table that it uses go.
    if (getStatDevCapHierarchyTableInstance(status) == nullptr) return;
    restoreNodes(status);
    if (!status.ok()) return;
    iDeviceTree::getDeviceTree()->addObserver(this);

    std::atexit([] { loader().stop(); });
    std::thread([this] { run(); }).detach();
    {
      const std::scoped_lock hold(_lock);
      _running = true;
      i32 word = 0;
      if (!_queue.empty()) _notBusy->reset(word);
      _changed.notify_all();
    }
    i32 word = 0;
    _alive->set(word);
  });
  if (!status.ok()) traceFailure("did not start", status);
  return status.code();
}

void tDeviceLoader::stop() {
  std::unique_lock hold(_lock);
  _stopping = true;
  _changed.notify_all();
  _changed.wait(hold, [&] { return !_working; });
}

void tDeviceLoader::deviceInserted(const tDeviceRef& node) {
  if (_restoringThread == std::this_thread::get_id() ||
      node->getCodeAttribute(kNodeProviderCode) == kBridgeProviderCode)
    return;
  const bool simulated = node->getCodeAttribute(kNodeSimulationCode) == kSimulatedCode;
  // A node that is not simulated and names no device is nothing that the loader could make.
  if (!simulated && node->getGuid(tGuidSelector::kDevice) == kNullGUID) return;
  enqueue({.kind = tWork::tKind::kNode, .node = node});
}

void tDeviceLoader::deviceRemoved(const tDeviceRef& node) {
  const std::scoped_lock hold(_lock);
  std::erase_if(_waiting, [&](const auto& waiting) { return waiting.first == node; });
}

void tDeviceLoader::enqueue(tWork work) {
  const std::scoped_lock hold(_lock);
  if (_stopping) return;
  _queue.push_back(std::move(work));
  // A loader whose thread never ran keeps nobody waiting.
  if (!_running) return;
  i32 word = 0;
  _notBusy->reset(word);
  _changed.notify_all();
}

void tDeviceLoader::run() {
  for (;;) {
    tWork work;
    {
      std::unique_lock hold(_lock);
      _changed.wait(hold, [&] { return _stopping || !_queue.empty(); });
      // The process is ending. A thread that ended now would race with what the end of the process does with the
      // threads that are left, so this one only waits to be taken down with it.
      if (_stopping) _changed.wait(hold, [] { return false; });
      work = std::move(_queue.front());
      _queue.pop_front();
      _working = true;
    }
    handle(work);
    const std::scoped_lock hold(_lock);
    _working = false;
    if (_queue.empty()) {
      i32 word = 0;
      _notBusy->set(word);
    }
    _changed.notify_all();
  }
}

void tDeviceLoader::handle(const tWork& work) {
  tStatus2 status;
  switch (work.kind) {
    case tWork::tKind::kNode:
      handleNode(work.node, status);
      break;
    case tWork::tKind::kSaved:
      handleSaved(work.device, status);
      break;
    case tWork::tKind::kBlock:
      handlePostedBlock(work.block);
      break;
  }
  if (!status.ok()) traceFailure("a device-tree node was not handled", status);
}

void tDeviceLoader::handleNode(const tDeviceRef& node, tStatus2& status) {
  // A node that went again meanwhile needs nothing.
  const u32 handle = node->getNumberAttribute(kNodeHandleNumber);
  if (iDeviceTree::getDeviceTree()->getDeviceByHandle(handle, status) != node) return;
  const _GUID device = node->getGuid(tGuidSelector::kDevice);
  if (device == kNullGUID) return makeSimulatedDevice(node, status);
  markLoaded(node, device, status);
}

void tDeviceLoader::handleSaved(const _GUID& device, tStatus2& status) {
  std::vector<tDeviceRef> nodes;
  {
    const std::scoped_lock hold(_lock);
    for (const auto& [node, waitedFor] : _waiting) {
      if (waitedFor == device) nodes.push_back(node);
    }
    std::erase_if(_waiting, [&](const auto& waiting) { return waiting.second == device; });
  }
  for (const tDeviceRef& node : nodes) markLoaded(node, device, status);
  if (!nodes.empty()) return;
  // Another process may have made a simulated device, whose node this process lacks.
  const IksvObjectEZPtr saved = _storage.tryOpen(device, status);
  if (saved && saved.get(kMadeByLoaderAttribute, status) == 1) {
    const tRestoring restoring(_restoringThread);
    restoreNode(saved, status);
  }
}

// A block that a session posted once its changes were saved. The nodes of a VELD chassis or of a carrier are made
// here, in this process.
void tDeviceLoader::handlePostedBlock(const std::vector<u8>& block) {
  tStatus2 status;
  i32 code = 0;
  const nQZQOB100::tClass* const blockClass = nQZQOB100::tClass::forName(kPLOVParamBlockClassName, code);
  status.setCode(code);
  iPLOVParamBlock* const parameters = blockClass != nullptr ? createPLOVParamBlock(*blockClass, status) : nullptr;
  u32 command = 0;
  _GUID configuration{};
  if (parameters != nullptr) {
    parameters->deserialize(block.data(), static_cast<u32>(block.size()), status);
    command = parameters->getField();
    parameters->readGUID(configuration, status);
  }
  destroyPLOVParamBlock(parameters, status);
  if (!status.ok()) return traceFailure("a posted block could not be read", status);
  switch (command) {
    case kPLOVCommandVELDChassis:
      _session->getVELDConfiguration().createVELDBexObjects(configuration, 1, status);
      if (!status.ok()) traceFailure("the nodes of a posted chassis were not made", status);
      break;
    case kPLOVCommandCarrier:
      _session->getTEDSConfiguration().createTEDSCarrierBexObjects(configuration, 1, status);
      if (!status.ok()) traceFailure("the nodes of a posted carrier were not made", status);
      break;
    default:
      traceLine(kComponent, "a posted block of command " + std::to_string(command) + " was not handled");
  }
}

// A compact chassis is made offline under the next free chassis name, a module in the slot of its node, in the chassis
// of the node above it, and named after that chassis and the slot counted from 1.
void tDeviceLoader::makeCompactChassisOrModule(const tDeviceRef& node, const _GUID& classID, tStatus2& status) {
  tKVORConfiguration& kvor = _session->getKVORConfiguration();
  _GUID device{};
  {
    const std::scoped_lock naming(*_naming);
    if (isType(classID, kKVORChassisCLSID, status) != 0) {
      tName name;
      kvor.getNextAvailableKVORChassisName(name, status);
      kvor.createKVORChassis(classID, 1, device, status);
      devices().setDeviceIdentifier(device, name, status);
    } else {
      const tDeviceRef parent = iDeviceTree::getDeviceTree()->getParent(node);
      const _GUID chassis = parent == nullptr ? kNullGUID : parent->getGuid(tGuidSelector::kDevice);
      if (chassis == kNullGUID) {
        traceLine(kComponent, "a compact-chassis module node sits below no chassis that the loader knows");
        return;
      }
      const u32 slot = node->getNumberAttribute(kNodeSlotNumber);
      tName chassisName;
      devices().getDeviceIdentifier(chassis, chassisName, status);
      kvor.addKVORModule(chassis, classID, slot, device, status);
      devices().setDeviceIdentifier(device, tName(chassisName.exact() + u"Mod" + decimalText(slot + 1)), status);
    }
    saveMadeDevice(node, device, status);
  }
  nQZGARN100::setGuidForDevice(node, tGuidSelector::kDevice, device, 0, status);
}

// The node of a compact chassis that the loader made, or of a module below its chassis's node, which is put back first
// since it was made first. Gives the node, or null.
tDeviceRef tDeviceLoader::restoreCompactChassisOrModule(const IksvObjectEZPtr& device, const _GUID& classID,
                                                        tStatus2& status) {
  tKVORConfiguration& kvor = _session->getKVORConfiguration();
  const IksvObjectEZPtr classObject = _storage.openClass(classID, status);
  u32 handle = 0;
  if (isType(classID, kKVORChassisCLSID, status) != 0) {
    tBexDeviceCreator::createKVORChassisNode(classObject, 1, handle, status);
  } else {
    _GUID chassis{};
    kvor.getKVORChassisGUIDFromKVORModule(device.guid(status), chassis, status);
    const tDeviceRef chassisNode = tBexDeviceCreator::getDeviceNodeByGuid(chassis, status);
    if (chassisNode == nullptr) return nullptr;
    tBexDeviceCreator::createKVORModuleNode(classObject, device.get(kLoaderSlotAttribute, status),
                                            chassisNode->getNumberAttribute(kNodeHandleNumber), handle, status);
  }
  if (!status.ok() || handle == 0) return nullptr;
  return iDeviceTree::getDeviceTree()->getDeviceByHandle(handle, status);
}

// Makes the device that the loader made for the node present, phantom and driver-loaded, marks it as the loader's with
// where its node sits, and saves. Under the naming lock.
void tDeviceLoader::saveMadeDevice(const tDeviceRef& node, const _GUID& device, tStatus2& status) {
  devices().setDevicePresentState(device, 1, status);
  devices().setPhantomDeviceState(device, 1, status);
  const IksvObjectEZPtr made = _storage.open(device, status);
  made.set(kDriverLoadedAttribute, 1, status);
  made.set(kMadeByLoaderAttribute, 1, status);
  made.set(kLoaderChassisAttribute, node->getNumberAttribute(kNodeChassisNumber), status);
  made.set(kLoaderSlotAttribute, node->getNumberAttribute(kNodeSlotNumber), status);
  saveOrRevert(status);
}

void tDeviceLoader::makeSimulatedDevice(const tDeviceRef& node, tStatus2& status) {
  const u32 productNumber = node->getNumberAttribute(kNodeProductNumber);
  const _GUID classID = classOfProduct(productNumber, status);
  if (!status.ok()) return;
  if (isType(classID, kKVORChassisCLSID, status) != 0 || isType(classID, kKVORModuleCLSID, status) != 0) {
    return makeCompactChassisOrModule(node, classID, status);
  }
  _GUID device{};
  {
    const std::scoped_lock naming(*_naming);
    const tName name = nextDeviceName(status);
    devices().createInstanceOfProduct(classID, device, status);
    devices().setDeviceIdentifier(device, name, status);
    saveMadeDevice(node, device, status);
  }
  nQZGARN100::setGuidForDevice(node, tGuidSelector::kDevice, device, 0, status);
}

void tDeviceLoader::markLoaded(const tDeviceRef& node, const _GUID& device, tStatus2& status) {
  const std::scoped_lock naming(*_naming);
  const IksvObjectEZPtr named = _storage.tryOpen(device, status);
  if (!named) {
    const std::scoped_lock hold(_lock);
    _waiting.emplace_back(node, device);
    return;
  }
  devices().setDevicePresentState(device, 1, status);
  named.set(kDriverLoadedAttribute, 1, status);
  saveOrRevert(status);
}

void tDeviceLoader::restoreNodes(tStatus2& status) {
  const tRestoring restoring(_restoringThread);
  for (const IksvObjectEZPtr& device : _storage.runObjectQuery(kDeviceCLSID, {{kMadeByLoaderAttribute, 1}}, status)) {
    restoreNode(device, status);
  }
}

void tDeviceLoader::restoreNode(const IksvObjectEZPtr& device, tStatus2& status) {
  const _GUID id = device.guid(status);
  if (!status.ok() || tBexDeviceCreator::getDeviceNodeByGuid(id, status) != nullptr) return;
  const _GUID classID = device.classGUID(status);
  if (isType(classID, kKVORChassisCLSID, status) != 0 || isType(classID, kKVORModuleCLSID, status) != 0) {
    const tDeviceRef node = restoreCompactChassisOrModule(device, classID, status);
    if (node != nullptr) nQZGARN100::setGuidForDevice(node, tGuidSelector::kDevice, id, 0, status);
    return;
  }
  const IksvObjectEZPtr classObject = _storage.openClass(classID, status);
  tBexDeviceCreator::createSimulatedDeviceNode(classObject, id, device.get(kLoaderChassisAttribute, status),
                                               device.get(kLoaderSlotAttribute, status), status);
}

_GUID tDeviceLoader::classOfProduct(u32 productNumber, tStatus2& status) const {
  std::vector<_GUID> classes;
  u32 count = 0;
  if (const tStatDevCapHierarchyTable* table = getStatDevCapHierarchyTableInstance(status)) {
    table->getClassGUIDsForU32Attribute(kDeviceCLSID, kProductNumberClassAttribute, productNumber, classes, count,
                                        status);
  }
  if (status.ok() && classes.size() != 1) status.setCode(kErrorNotFound);
  return status.ok() ? classes.front() : kNullGUID;
}

tName tDeviceLoader::nextDeviceName(tStatus2& status) const {
  std::vector<nQZSKEL120::tDeviceIdentifier> identifiers;
  nQZSKEL120::tDeviceIdentifierManager::getAllDeviceIdentifiers(_storage, identifiers, status);
  std::vector<tName> taken;
  tName name;
  guarded(status, [&] {
    for (const auto& identifier : identifiers) taken.emplace_back(identifier.getDeviceName());
    getNextAvailableName(taken, kDevicePrefix, 1, name, status);
  });
  return name;
}

void tDeviceLoader::saveOrRevert(tStatus2& status) {
  if (status.ok()) _session->saveConfiguration(status);
  if (status.ok()) return;
  tStatus2 dropped;
  _session->revertConfiguration(dropped);
}

}  // namespace
}  // namespace nQZORVEX100

extern "C" QZ_EXPORT i32 qzStartDeviceLoader() { return nQZORVEX100::loader().start(); }
