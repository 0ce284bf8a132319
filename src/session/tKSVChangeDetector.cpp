#include "session/tKSVChangeDetector.h"

namespace nQZORVEX100 {

HRESULT tKSVChangeDetector::QueryInterface(const _GUID& iid, void** result) noexcept {
  if (result == nullptr) return E_POINTER;
  if (iid == IUnknown::kIID || iid == IksvStorageObserver::kIID) {
    AddRef();
    *result = static_cast<IksvStorageObserver*>(this);
    return S_OK;
  }
  *result = nullptr;
  return E_NOINTERFACE;
}

u32 tKSVChangeDetector::Release() noexcept {
  const u32 left = --_references;
  if (left == 0) delete this;
  return left;
}

HRESULT tKSVChangeDetector::countChange() noexcept {
  if (_counted.exchange(1) == 0) addOne();
  return S_OK;
}

void tKSVChangeDetector::addOne() {
  if (_counter != nullptr) {
    _counter->increment();
  } else {
    ++_ownCount;
  }
}

void tKSVChangeDetector::registerWithStorage(tStatus2& status) {
  const nQZPlatform::tRef<IksvStorage> storage(_watched);
  for (const _GUID& watchedClass : kWatchedClasses) {
    if (!status.ok()) return;
    if (!storage) return status.setCode(kErrorNullArgument);
    status.setCode(nQZPlatform::codeOfStoreResult(storage->addObserver(
        IksvStorageObserver::kCreated | IksvStorageObserver::kDeleted | IksvStorageObserver::kChanged, watchedClass,
        this)));
  }
}

void tKSVChangeDetector::unregisterFromStorage(tStatus2& status) {
  const nQZPlatform::tRef<IksvStorage> storage(_watched);
  for (size_t i = 0; i < kWatchedClasses.size() && status.ok(); ++i) {
    nQZPlatform::tRef<IksvObserverRegistry> registry;
    const HRESULT found = storage.queryInterface(registry);
    if (found < 0) return status.setCode(found);
    status.setCode(nQZPlatform::codeOfStoreResult(registry->removeObserver(this, 1)));
  }
}

}  // namespace nQZORVEX100
