// A reference count for the store objects that a test makes itself, to stand in for the store's own or to wrap them.
// They are made with new and live as long as a reference does; the first reference is the maker's. Their
// QueryInterface gives nothing unless they override it.
#pragma once

#include <qzplatform/ksv.h>

#include <atomic>

namespace nQZTest {

template <typename Interface>
class tCounted : public Interface {
 public:
  HRESULT QueryInterface(const _GUID&, void** result) noexcept override {
    *result = nullptr;
    return E_NOINTERFACE;
  }
  u32 AddRef() noexcept override { return ++_references; }
  u32 Release() noexcept override {
    const u32 left = --_references;
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual ~tCounted() = default;

 private:
  std::atomic<u32> _references{1};
};

}  // namespace nQZTest
