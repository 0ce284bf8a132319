// The small reference-counted things that a configuration hands out: objects, queries, enumerators, streams and
// attribute definitions. An object is only a GUID and its configuration, and every call asks the configuration; an
// object that a query found also knows where, which spares the question of its class a lookup.
#pragma once

#include <qzplatform/ksv.h>

#include <atomic>
#include <new>
#include <vector>

#include "mirror.h"
#include "values.h"

namespace nQZStore {

class tConfiguration;

// Where a query found an object: its committed record, and the mirror's erasures then. While the mirror has erased no
// record since, the record is still the object's, and its class can be read there without looking the object up.
struct tFoundAt {
  const tMirror::tRecord* record = nullptr;
  u64 erasures = 0;
};

// Runs a call that may allocate, and gives running out of memory, or any other exception, as its result: no exception
// leaves the store.
template <typename Run>
HRESULT guarded(Run run) noexcept {
  try {
    return run();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

// Carries one reference for the caller.
IksvClass* makeObject(tConfiguration& configuration, const _GUID& id, const tFoundAt& at = {});

// The GUID of an object that a caller hands in; the null GUID for none.
HRESULT guidOf(IksvObject* object, _GUID& id);

// Counts the references of the class that derives from it; Interface is the one that QueryInterface may give.
template <typename Self, typename... Interfaces>
class tCounted : public Interfaces... {
 public:
  HRESULT QueryInterface(const _GUID& iid, void** result) noexcept override {
    if (result == nullptr) return E_POINTER;
    *result = nullptr;
    if (iid == IUnknown::kIID) *result = static_cast<IUnknown*>(static_cast<First*>(this));
    ((iid == interfaceID<Interfaces>() && *result == nullptr ? (void)(*result = static_cast<Interfaces*>(this))
                                                             : (void)0),
     ...);
    if (*result == nullptr) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  u32 AddRef() noexcept override { return ++_references; }
  u32 Release() noexcept override {
    const u32 left = --_references;
    if (left == 0) delete static_cast<Self*>(this);
    return left;
  }

 protected:
  tCounted() = default;
  ~tCounted() = default;

 private:
  using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;

  template <typename Interface>
  static constexpr _GUID interfaceID() {
    if constexpr (requires { Interface::kIID; }) {
      return Interface::kIID;
    } else {
      // Reached only as the object's own type, never by QueryInterface.
      return _GUID{0xFFFFFFFF, 0xFFFF, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
    }
  }

  std::atomic<u32> _references{0};
};

// A query with its conditions. Only this store's queries can be run by it.
class tQuery final : public tCounted<tQuery, IksvQuery, IksvStringConditionQuery> {
 public:
  struct tCondition {
    tKSVAttributeID attribute = 0;
    tValue value;
  };

  tQuery(const _GUID& wanted, bool withDerived) : classID(wanted), derived(withDerived) {}

  HRESULT addI32Condition(tKSVAttributeID attribute, i32 value) noexcept override;
  HRESULT addU32Condition(tKSVAttributeID attribute, u32 value) noexcept override;
  HRESULT addStringCondition(tKSVAttributeID attribute, const char16_t* text) noexcept override;

  const _GUID classID;
  const bool derived;
  std::vector<tCondition> conditions;
};

// Hands out what it was made with, in order.
template <typename Element>
class tEnumerator final : public tCounted<tEnumerator<Element>, IksvEnumerator<Element>> {
 public:
  explicit tEnumerator(std::vector<Element> elements) : _elements(std::move(elements)) {}
  ~tEnumerator() {
    if constexpr (std::is_pointer_v<Element>) {
      for (size_t i = _next; i < _elements.size(); ++i) _elements[i]->Release();
    }
  }

  HRESULT next(u32 count, Element* elements, u32* fetched) noexcept override {
    if (elements == nullptr && count != 0) return E_POINTER;
    u32 given = 0;
    for (; given < count && _next < _elements.size(); ++given) elements[given] = _elements[_next++];
    if (fetched != nullptr) *fetched = given;
    return given == count ? S_OK : S_FALSE;
  }

 private:
  std::vector<Element> _elements;
  size_t _next = 0;
};

}  // namespace nQZStore
