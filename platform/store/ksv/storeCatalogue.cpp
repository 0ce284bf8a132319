#include "storeCatalogue.h"

#include <mutex>

namespace nQZStore {
namespace {

std::mutex gLock;
const std::vector<nQZPlatform::tCatalogueFile>* gGiven = nullptr;
const tClassTable* gClasses = nullptr;

}  // namespace

const tClassTable& storeClasses() {
  std::lock_guard lock(gLock);
  // Storages keep it until the process ends.
  if (gClasses == nullptr) gClasses = new tClassTable(gGiven != nullptr ? *gGiven : nQZPlatform::installedCatalogue());
  return *gClasses;
}

}  // namespace nQZStore

extern "C" QZ_EXPORT HRESULT ksvUseCatalogue(const std::vector<nQZPlatform::tCatalogueFile>* files) {
  std::lock_guard lock(nQZStore::gLock);
  if (nQZStore::gClasses != nullptr || files == nullptr) return E_FAIL;
  nQZStore::gGiven = new std::vector<nQZPlatform::tCatalogueFile>(*files);
  return S_OK;
}
