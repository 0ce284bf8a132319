#include "tDeviceLoader.h"

#include <qzorvex/tStatDevCapHierarchyTable.h>
#include <qzplatform/immortal.h>
#include <qzplatform/traceLine.h>

#include <cstdlib>
#include <string>

namespace nQZORVEX100 {
namespace {

using nQZPlatform::guarded;
using nQZPlatform::iDeviceTree;
using nQZPlatform::tGuidSelector;
using nQZPlatform::tImmortal;
using nQZPlatform::traceLine;
using nQZPlatform::tSyncObject;

// The machine-wide lock around choosing a name and saving.
constexpr std::string_view kNamingMutexName = "QZORVEX_deviceLoaderNamingMutex";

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

}  // namespace

void traceFailure(std::string_view what, const tStatus2& status) {
  traceLine(kLoaderComponent, std::string(what) + ": status " + std::to_string(status.code()));
}

i32 tDeviceLoader::start() {
  tStatus2 status;
  guarded(status, [&] {
    _naming.emplace(kNamingMutexName);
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
    // The events are made only by a loader that runs, so that a caller who waits for one that did not start hears so
    // when it opens them, and never waits for a device that no loader makes.
    _notBusy = openEvent(kDeviceLoaderNotBusyEventName, 0, status);
    _alive = openEvent(kDeviceLoaderAliveEventName, 1, status);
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

}  // namespace nQZORVEX100

extern "C" QZ_EXPORT i32 qzStartDeviceLoader() { return nQZORVEX100::loader().start(); }
