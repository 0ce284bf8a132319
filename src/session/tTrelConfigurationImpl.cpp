#include "session/tTrelConfigurationImpl.h"

#include <qzplatform/timebase.h>

#include "session/componentListCache.h"
#include "session/tSessionTokenManager.h"
#include "store/storeHelpers.h"
#include "store/storeLoader.h"
#include "store/storeURL.h"

namespace nQZORVEX100 {

namespace {

constexpr tErrorUnit kUnit{"tTrelConfigurationImpl"};
constexpr const char* kSharedDataMutexName = "kQZORVEX_sharedDataProtectionMutexName";

// The storages that answer one of these can name their URL.
constexpr _GUID kNamesItsURL = guid("9119CF1D-57B8-4B79-B7BB-6BEFB90DA970");

bool namesItsURL(IksvStorage* storage) {
  for (const _GUID& iid : {kNamesItsURL, IksvPendingChanges::kIID}) {
    void* found = nullptr;
    if (storage->QueryInterface(iid, &found) >= 0 && found != nullptr) {
      static_cast<IUnknown*>(found)->Release();
      return true;
    }
  }
  return false;
}

void commitStorage(const IksvStorageEZPtr& storage, tStatus2& status) { storage.commit(status); }
void revertStorage(const IksvStorageEZPtr& storage, tStatus2& status) { storage.revert(status); }

}  // namespace

tTrelConfigurationImpl::tTrelConfigurationImpl(const tStoreSource& source, tTrelConfiguration& owner, tStatus2& status)
    : _owner(&owner), _operations(std::make_unique<tAsyncTokenManager>(status)) {
  guarded(status, [&] { _namedMutex.emplace(kSharedDataMutexName); });
  if (status.ok()) {
    makeProcessGUID(status);
    if (source.storage != nullptr) {
      _primary = source.storage;
    } else {
      if (source.options != nullptr) {
        _ksvStartupOptions options = *source.options;
        openConfigurationByOptions(_configuration, &options, status);
      } else {
        openConfigurationByURL(_configuration, source.url, source.flags, status);
      }
      if (!status.ok()) {
        _configuration = {};
        return;
      }
      _primary = _configuration.raw();
    }
    decideHostname(source, status);
    // Without memory for a retriever the session goes on: without the primary one it falls back on its storage, and
    // without the secondary one it works as a session without offline storage.
    guarded(status, [&] { _primaryRetriever = std::make_unique<tKSVStorageRetriever>(_primary); });
    if (findOfflineMarker(_hostname) != std::u16string_view::npos) {
      tStatus2 local;
      guarded(local, [&] {
        _secondaryRetriever =
            std::make_unique<tKSVStorageRetrieverLazySecondary>(perProcessMutex(), _primary, &sharedChangeCounter());
      });
    }
  }
  _token = tSessionTokenManager::instance().issue(&owner, status);
  if (!status.ok()) _token = kInvalidToken;
}

void tTrelConfigurationImpl::decideHostname(const tStoreSource& source, tStatus2& status) {
  guarded(status, [&] {
    if (source.storage == nullptr) {
      const char16_t* named =
          source.options != nullptr
              ? ((source.options->fields & _ksvStartupOptions::kHasHost) != 0 ? source.options->hostOrURL : nullptr)
              : source.url;
      if (named != nullptr) _hostname = std::u16string(named);
      return;
    }
    if (!namesItsURL(source.storage)) return;
    const std::u16string url = _primary.url(status);
    std::u16string host;
    sessionHostnameFromStorageURL(url, host, status);
    if (status.ok()) _hostname = host;
  });
}

tTrelConfigurationImpl::~tTrelConfigurationImpl() {
  // The workers of the asynchronous operations use the store through this session.
  _operations.reset();
  clearPluginCache();
  if (tKSVChangeDetector* detector = _detector.load(); detector != nullptr) {
    tStatus2 local;
    detector->unregisterFromStorage(local);
    detector->Release();
  }
  _secondaryRetriever.reset();
  _primaryRetriever.reset();
  _primary = {};
  _configuration = {};
  _namedMutex.reset();
  if (_token != kInvalidToken) {
    tStatus2 local;
    tSessionTokenManager::instance().release<tTrelConfiguration>(_token, local);
  }
}

void tTrelConfigurationImpl::clearPluginCache() {
  for (auto& [name, plugin] : _plugins) {
    i32 code = 0;
    const nQZQOB100::tClass* pluginClass = plugin->getClass(code);
    if (pluginClass != nullptr) pluginClass->deleteInstance(plugin, code);
  }
  _plugins.clear();
}

i32 tTrelConfigurationImpl::invalidateCachesIfChanged(tStatus2& status) {
  if (!status.ok()) return 1;
  if (_changeValueSeen == sharedChangeCounter().value()) return 0;
  guarded(status, [&] {
    const std::lock_guard hold(*_namedMutex);
    componentListCache().clear();
    clearPluginCache();
    _changeValueSeen = sharedChangeCounter().value();
  });
  return 1;
}

void tTrelConfigurationImpl::getCurrentStorage(IksvStorageEZPtr& out) const {
  if (_secondaryRetriever) {
    tStatus2 local;
    _secondaryRetriever->retrieve(out, local);
    if (out) return;
  }
  out = _primary;
}

IksvStorageEZPtr tTrelConfigurationImpl::getStorageForMode(tStorageMode mode) const {
  if (mode == tStorageMode::kPrimary || mode == tStorageMode::kSession) return _primary;
  return currentStorage();
}

std::optional<tName> tTrelConfigurationImpl::getTargetHostname(tStorageMode mode) const {
  if (mode == tStorageMode::kSession || !_secondaryRetriever) return _hostname;
  // The host and the storage must come from the same retrieval.
  const std::lock_guard hold(perProcessMutex().mutex());
  tStatus2 local;
  IksvStorageEZPtr secondary;
  _secondaryRetriever->retrieve(secondary, local);
  if (!local.ok()) return _hostname;
  // Without its configuration the computing device's host names nothing that the session could work on: the empty
  // host would take this computer's configuration for it, and "0.0.0.0" no computer at all.
  if (!secondary) return std::nullopt;
  return _secondaryRetriever->computingDeviceHostname();
}

bool tTrelConfigurationImpl::addressesThisComputer(tStatus2& status) const {
  const std::optional<tName> target = getTargetHostname(tStorageMode::kCurrent);
  return target && isLocalHost(target->exact(), status) != 0 && status.ok();
}

tName tTrelConfigurationImpl::cacheHostname() const {
  // An offline session without a target works on its offline storage, which the session's own host names.
  return getTargetHostname(tStorageMode::kCurrent).value_or(_hostname);
}

void tTrelConfigurationImpl::commit(tStatus2& status) {
  commitStorage(_primary, status);
  const IksvStorageEZPtr current = currentStorage();
  if (current.raw() != _primary.raw() && status.ok()) commitStorage(current, status);
}

void tTrelConfigurationImpl::revert(tStatus2& status) {
  revertStorage(_primary, status);
  const IksvStorageEZPtr current = currentStorage();
  if (current.raw() != _primary.raw() && status.ok()) revertStorage(current, status);
}

void tTrelConfigurationImpl::enableChangeDetection(tStatus2& status) {
  if (!status.ok()) return;
  // Threads that enable it at once make one detector between them.
  const std::lock_guard hold(perProcessMutex().mutex());
  if (_detector.load() != nullptr) return;
  tKSVChangeDetector* detector = nullptr;
  kUnit.guarded(status, 347, [&] {
    detector = new tKSVChangeDetector(_primary.raw(), &sharedChangeCounter());
    detector->AddRef();
  });
  if (detector == nullptr) return;
  _detector.store(detector);
  detector->registerWithStorage(status);
  if (_secondaryRetriever) _secondaryRetriever->enableChangeDetection(status);
}

namespace {

u32 answerChange(u32 value, u32& seen) {
  if (value == seen) return 0;
  seen = value;
  return 1;
}

}  // namespace

u32 tTrelConfigurationImpl::isChanged(u32& seen, tStatus2& status) {
  const tKSVChangeDetector* detector = _detector.load();
  if (detector == nullptr) kUnit.raise(status, kErrorNotInitialized, 362);
  if (!status.ok()) return 0;
  if (_secondaryRetriever) {
    const tKSVChangeDetector* secondary = _secondaryRetriever->detector();
    // Nothing watches the secondary storage yet, so nobody can say that it did not change.
    if (secondary == nullptr) return 1;
    return answerChange(secondary->value(), seen);
  }
  return answerChange(detector->value(), seen);
}

u32 tTrelConfigurationImpl::isOfflineChanged(u32& seen, tStatus2& status) {
  if (!_secondaryRetriever || !status.ok()) return 0;
  const tKSVChangeDetector* detector = _detector.load();
  if (detector == nullptr) {
    kUnit.raise(status, kErrorNotInitialized, 362);
    return 0;
  }
  return answerChange(detector->value(), seen);
}

void tTrelConfigurationImpl::notifyOfChange(tStatus2& status) {
  guarded(status, [&] {
    const std::lock_guard hold(*_namedMutex);
    sharedChangeCounter().increment();
  });
}

void tTrelConfigurationImpl::incrementChangeNumbers(tStatus2& status) {
  if (!status.ok()) return;
  incrementChangeCounter(_primary, status);
  const IksvStorageEZPtr current = currentStorage();
  if (current.raw() != _primary.raw()) incrementChangeCounter(current, status);
}

namespace {

// How long to wait between asking the store whether the commits of others have all arrived.
constexpr u32 kPendingChangesPollMs = 10;

void waitForPendingStorageChanges(const IksvStorageEZPtr& storage, tStatus2& status) {
  if (!status.ok()) return;
  nQZPlatform::tRef<IksvPendingChanges> pending;
  const HRESULT found = storage.queryInterface(pending);
  if (found < 0) return status.setCode(found);
  for (;;) {
    u32 done = 0;
    status.setCode(nQZPlatform::codeOfStoreResult(pending->isDone(&done)));
    if (done != 0 || !status.ok()) break;
    nQZPlatform::tThreadUtility::sleep(kPendingChangesPollMs);
  }
  if (status.ok()) status.setCode(nQZPlatform::codeOfStoreResult(pending->complete()));
}

}  // namespace

void tTrelConfigurationImpl::waitForPendingChanges(tStatus2& status) {
  waitForPendingStorageChanges(_primary, status);
  const IksvStorageEZPtr current = currentStorage();
  if (current.raw() != _primary.raw()) waitForPendingStorageChanges(current, status);
}

}  // namespace nQZORVEX100
