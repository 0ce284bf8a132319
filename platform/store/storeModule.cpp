#include <qzplatform/home.h>
#include <qzplatform/immortal.h>
#include <qzplatform/module.h>
#include <qzplatform/registry.h>
#include <qzplatform/storeModule.h>

#include <mutex>
#include <string>

#include "storeFolder.h"

namespace nQZPlatform {
namespace {

tKSVGetConfiguration* loadEntryPoint() {
  // Loaded for the rest of the process: the configurations that it makes may live as long.
  static tImmortal<tModule> module(tModule::load(storeFolder() + "ksv.dll"));
  return module->find<tKSVGetConfiguration>("ksvGetConfiguration");
}

}  // namespace

// As the library reads the same value.
std::string storeFolder() {
  std::string folder = moduleDirectory().native() + "/";
  if (const auto named = registryPath(R"(Software\Qzarin\Pandrel)", "CurrentKsvPath")) folder = named->native();
  return folder;
}

HRESULT openStorage(const char16_t* url, tRef<IksvConfiguration>& configuration) noexcept {
  try {
    static tImmortal<std::once_flag> once;
    static tKSVGetConfiguration* entry = nullptr;
    std::call_once(*once, [] { entry = loadEntryPoint(); });
    if (entry == nullptr) return E_FAIL;
    return entry(url, 0, configuration.out());
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

}  // namespace nQZPlatform
