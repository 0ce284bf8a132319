#include "storeAccess.h"

#include <qzplatform/home.h>
#include <qzplatform/module.h>
#include <qzplatform/registry.h>

#include "support/testing.h"

namespace nQZTest {
namespace {

tKSVGetConfiguration* entryPoint() {
  static tKSVGetConfiguration* const found = [] {
    const auto folder = nQZPlatform::registryPath(R"(Software\Qzarin\Pandrel)", "CurrentKsvPath");
    if (!folder) return static_cast<tKSVGetConfiguration*>(nullptr);
    const nQZPlatform::tModule module = nQZPlatform::tModule::load(folder->native() + "ksv.dll");
    return module ? module.find<tKSVGetConfiguration>("ksvGetConfiguration") : nullptr;
  }();
  return found;
}

}  // namespace

HRESULT openConfiguration(std::u16string_view url, IksvStorageEZPtr& storage) {
  storage = {};
  if (entryPoint() == nullptr) return E_FAIL;
  const std::u16string text(url);
  IksvConfiguration* configuration = nullptr;
  const HRESULT result = entryPoint()(text.c_str(), 0x40, &configuration);
  *storage.out() = configuration;
  return result;
}

IksvStorageEZPtr openStorage(std::u16string_view url) {
  IksvStorageEZPtr storage;
  const HRESULT result = openConfiguration(url, storage);
  EXPECT_EQ(result, S_OK) << printable(url);
  EXPECT_TRUE(storage) << printable(url);
  return storage;
}

std::u16string offlineURL(const std::filesystem::path& file) {
  const std::string path = file.string();
  return u"KSVOFFLINESTORAGE=" + std::u16string(path.begin(), path.end());
}

std::filesystem::path localStorageFile() { return nQZPlatform::homeDirectory() / "config.db"; }

i32 codeOfResult(HRESULT result) { return nQZPlatform::codeOfStoreResult(result); }

}  // namespace nQZTest
