// Reference-counted interfaces, their results, and the pointer that holds one reference.
#pragma once

#include <qzplatform/guid.h>

#include <concepts>
#include <utility>

// Negative is a failure.
using HRESULT = i32;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
inline constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);

// No operation of these interfaces throws. An interface that comes back through a pointer carries a reference for the
// caller, and is null after a failure.
struct IUnknown {
  static constexpr _GUID kIID = nQZPlatform::guid("00000000-0000-0000-C000-000000000046");

  virtual HRESULT QueryInterface(const _GUID& iid, void** result) noexcept = 0;
  // Both give the new count.
  virtual u32 AddRef() noexcept = 0;
  virtual u32 Release() noexcept = 0;

 protected:
  ~IUnknown() = default;
};

namespace nQZPlatform {

// Holds one reference, or none.
template <typename Interface>
class tRef {
 public:
  tRef() = default;
  // Takes a reference of its own.
  tRef(Interface* pointer) : _pointer(pointer) {  // NOLINT(*-explicit-*): stands in for the pointer
    if (_pointer != nullptr) _pointer->AddRef();
  }
  tRef(const tRef& other) : tRef(other._pointer) {}
  tRef(tRef&& other) noexcept : _pointer(other.detach()) {}
  tRef& operator=(tRef other) noexcept {
    std::swap(_pointer, other._pointer);
    return *this;
  }
  ~tRef() {
    if (_pointer != nullptr) _pointer->Release();
  }

  explicit operator bool() const { return _pointer != nullptr; }
  Interface* operator->() const { return _pointer; }
  Interface* raw() const { return _pointer; }

  // Lets go, and gives the place for a call to put a new reference.
  Interface** out() {
    *this = {};
    return &_pointer;
  }

  // Hands the reference to the caller.
  Interface* detach() { return std::exchange(_pointer, nullptr); }

  template <typename Other>
  HRESULT queryInterface(tRef<Other>& other) const {
    if (_pointer == nullptr) return E_POINTER;
    void* found = nullptr;
    const HRESULT result = _pointer->QueryInterface(Other::kIID, &found);
    *other.out() = static_cast<Other*>(found);
    return result;
  }

 private:
  Interface* _pointer = nullptr;
};

}  // namespace nQZPlatform
