#include "store/storeLoader.h"

#include <limits.h>
#include <qzplatform/module.h>
#include <qzplatform/registry.h>
#include <qzplatform/taskMemory.h>

#include <atomic>
#include <limits>
#include <mutex>
#include <string>

namespace nQZORVEX100 {
namespace {

using nQZPlatform::tImmortal;
using nQZPlatform::tModule;

struct tEntryPoints {
  tKSVInitialize* initialize = nullptr;
  tKSVGetConfiguration* getConfiguration = nullptr;
  tKSVGetConfigurationEx* getConfigurationEx = nullptr;
};

// A path that the system cannot take is not tried.
std::optional<std::filesystem::path> modulePath(const std::filesystem::path& folder, std::string_view file) {
  std::string path = folder.native();
  path += file;
  if (path.size() + 1 > PATH_MAX) return std::nullopt;
  return path;
}

tModule loadModule(const std::filesystem::path& folder, std::string_view file) {
  const std::optional<std::filesystem::path> path = modulePath(folder, file);
  return path ? tModule::load(*path) : tModule();
}

tStoreLocation readStoreLocation() {
  if (!nQZPlatform::registryHasKey(kStoreLocationKey)) return {};
  const auto read = [](std::string_view name) { return nQZPlatform::registryPath(kStoreLocationKey, name); };
  return {read("CurrentKsvPath"), read("SelfRegisteredKsvPath"), read("CurrentPath"), read("SelfRegisteredPath")};
}

// Loading, and the store's initialisation, happen once, under one lock. The modules are never unloaded, since
// configurations that they made may live as long as the process.
class tStoreLoader {
 public:
  tEntryPoints load() {
    const std::lock_guard hold(_lock);
    if (!_loadAttempted) {
      _loadAttempted = true;
      loadModules(chooseStoreFolder(readStoreLocation()));
    }
    return _entryPoints;
  }

  i32 initialize() {
    const std::lock_guard hold(_lock);
    if (_initialized) return 0;
    const tEntryPoints entryPoints = load();
    _initialized = true;
    return entryPoints.initialize != nullptr ? entryPoints.initialize(0) : 0;
  }

 private:
  void loadModules(const std::filesystem::path& folder) {
    if (folder.empty()) return;
    _store = loadModule(folder, "ksv.dll");
    _utilities = loadModule(folder, "ksvutils.dll");
    if (!_store || !_utilities) return;
    _entryPoints.initialize = _store.find<tKSVInitialize>("ksvInitialize");
    _entryPoints.getConfiguration = _store.find<tKSVGetConfiguration>("ksvGetConfiguration");
    _entryPoints.getConfigurationEx = _store.find<tKSVGetConfigurationEx>("ksvGetConfigurationEx");
  }

  std::recursive_mutex _lock;
  bool _loadAttempted = false;
  bool _initialized = false;
  tModule _store;
  tModule _utilities;
  tEntryPoints _entryPoints;
};

tStoreLoader& storeLoader() {
  static const tImmortal<tStoreLoader> loader;
  return *loader;
}

// The local configuration that the first open of one kind opened. It is held until the process ends; the flag is set
// before that open is tried, so that a failure is not tried again.
struct tHeldConfiguration {
  std::atomic<bool> tried{false};
  std::atomic<IksvConfiguration*> configuration{nullptr};

  bool isFirst() { return !tried.exchange(true); }
};

tHeldConfiguration& heldAfterURLOpen() {
  static const tImmortal<tHeldConfiguration> held;
  return *held;
}

tHeldConfiguration& heldAfterOptionsOpen() {
  static const tImmortal<tHeldConfiguration> held;
  return *held;
}

void holdLocalConfiguration(tHeldConfiguration& held, IksvConfiguration* local, HRESULT result) {
  if (result >= 0) {
    held.configuration = local;
  } else if (local != nullptr) {
    local->Release();
  }
}

// A store that succeeds without a configuration has failed.
IksvConfiguration* answer(HRESULT called, IksvConfiguration* configuration, HRESULT* result) {
  if (called >= 0 && configuration == nullptr) called = E_FAIL;
  if (result != nullptr) *result = called;
  return configuration;
}

void fill(tConfigurationHolder& holder, IksvConfiguration* configuration, HRESULT result, tStatus2& status) {
  *holder.out() = configuration;
  if (result >= 0) return;
  holder = {};
  status.setCode(result);
}

}  // namespace

std::filesystem::path chooseStoreFolder(const tStoreLocation& location) {
  const std::filesystem::path none;
  std::filesystem::path folder = location.selfRegisteredKsvPath.value_or(location.currentKsvPath.value_or(none));
  if (folder.empty()) folder = location.selfRegisteredPath.value_or(location.currentPath.value_or(none));
  return folder;
}

i32 storeInitialize() { return storeLoader().initialize(); }

IksvConfiguration* ksvGetConfigurationWrapped(const char16_t* url, u32 flags, HRESULT* result) {
  const tEntryPoints entryPoints = storeLoader().load();
  IksvConfiguration* configuration = nullptr;
  const HRESULT called =
      entryPoints.getConfiguration != nullptr ? entryPoints.getConfiguration(url, flags, &configuration) : E_FAIL;
  return answer(called, configuration, result);
}

IksvConfiguration* ksvGetConfigurationExWrapped(const _ksvStartupOptions* options, HRESULT* result) {
  if (options == nullptr) return answer(E_POINTER, nullptr, result);
  const tEntryPoints entryPoints = storeLoader().load();
  IksvConfiguration* configuration = nullptr;
  const HRESULT called =
      entryPoints.getConfigurationEx != nullptr ? entryPoints.getConfigurationEx(options, &configuration) : E_FAIL;
  return answer(called, configuration, result);
}

void openConfigurationByURL(tConfigurationHolder& holder, const char16_t* url, u32 flags, tStatus2& status) {
  holder = {};
  if (status.failed()) return;
  storeInitialize();

  HRESULT result = S_OK;
  IksvConfiguration* configuration = ksvGetConfigurationWrapped(url, flags | kLibraryOpenFlag, &result);
  if (result >= 0 && heldAfterURLOpen().isFirst()) {
    IksvConfiguration* local = ksvGetConfigurationWrapped(nullptr, kLibraryOpenFlag, &result);
    holdLocalConfiguration(heldAfterURLOpen(), local, result);
  }
  fill(holder, configuration, result, status);
}

void openConfigurationByOptions(tConfigurationHolder& holder, _ksvStartupOptions* options, tStatus2& status) {
  holder = {};
  if (status.failed()) return;
  storeInitialize();

  if (options != nullptr) options->flags |= kLibraryOpenFlag;
  HRESULT result = S_OK;
  IksvConfiguration* configuration = ksvGetConfigurationExWrapped(options, &result);
  if (result >= 0 && heldAfterOptionsOpen().isFirst()) {
    _ksvStartupOptions local;
    local.fields = _ksvStartupOptions::kHasFlags;
    local.flags = kLibraryOpenFlag;
    holdLocalConfiguration(heldAfterOptionsOpen(), ksvGetConfigurationExWrapped(&local, &result), result);
  }
  fill(holder, configuration, result, status);
}

void* taskMemAlloc(u64 size) noexcept {
  return size < std::numeric_limits<u32>::max() ? CoTaskMemAlloc(static_cast<size_t>(size)) : nullptr;
}

void taskMemFree(void* block) noexcept { CoTaskMemFree(block); }

}  // namespace nQZORVEX100
