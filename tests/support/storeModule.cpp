/*
 * Opens store configurations through an entry point that is looked up once per process.
 */
#include "support/storeModule.h"

#include <qzplatform/module.h>
#include <qzplatform/registry.h>

#include <string>

namespace nQZTest {
namespace {

tKSVGetConfiguration* entryPoint() {
  // The result is kept even when it is null: a module registered after the first call is not
  // found.
  static tKSVGetConfiguration* const found = [] {
    const auto folder = nQZPlatform::registryPath(R"(Software\Qzarin\Pandrel)", "CurrentKsvPath");
    if (!folder) return static_cast<tKSVGetConfiguration*>(nullptr);
    const nQZPlatform::tModule module = nQZPlatform::tModule::load(folder->native() + "ksv.dll");
    return module ? module.find<tKSVGetConfiguration>("ksvGetConfiguration") : nullptr;
  }();
  return found;
}

}  // namespace

HRESULT openConfiguration(std::u16string_view url, u32 flags, IksvStorageEZPtr& storage) {
  // Emptied first, so that a caller's earlier storage is not left in place when E_FAIL is
  // returned.
  storage = {};
  if (entryPoint() == nullptr) return E_FAIL;
  const std::u16string text(url);
  IksvConfiguration* configuration = nullptr;
  const HRESULT result = entryPoint()(text.c_str(), flags, &configuration);
  *storage.out() = configuration;
  return result;
}

}  // namespace nQZTest
