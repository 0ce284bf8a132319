// The store's objects and storages with typed attributes and a status.
//
// Every operation does nothing, and answers zero or empty, once the status holds an error. So an operation that is
// made of them needs no checks between its steps. Failures are bare codes; see codeOfStoreResult. Any thread.
#pragma once

#include <qzplatform/guarded.h>
#include <qzplatform/ksv.h>

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

class IksvObjectEZPtr;

namespace nQZPlatform {

using tObjectList = std::vector<IksvObjectEZPtr>;
using tTextList = std::vector<std::u16string>;
using tBytes = std::vector<u8>;

constexpr i32 codeOfStoreResult(HRESULT result) {
  if (result == kKSVNoSuchObject) return kErrorObjectMissing;
  if (result == E_OUTOFMEMORY) return kErrorOutOfMemory;
  return result < 0 ? result : 0;
}

// Whether the identifier names an attribute of type T.
template <typename T>
constexpr bool holdsType(tKSVAttributeID id) {
  const std::optional<tKSVValueKind> kind = valueKindOf(id);
  if (std::is_same_v<T, i32>) return kind == tKSVValueKind::kI32;
  if (std::is_same_v<T, u32>) return kind == tKSVValueKind::kU32;
  if (std::is_same_v<T, std::u16string>) return kind == tKSVValueKind::kText;
  if (std::is_same_v<T, _GUID>) return kind == tKSVValueKind::kGUID;
  if (std::is_same_v<T, IksvObjectEZPtr>) return kind == tKSVValueKind::kReference;
  if (std::is_same_v<T, tObjectList>) return kind == tKSVValueKind::kList;
  if (std::is_same_v<T, tBytes>) return kind == tKSVValueKind::kBytes;
  if (std::is_same_v<T, std::vector<i32>>) return kind == tKSVValueKind::kI32s;
  if (std::is_same_v<T, std::vector<u32>>) return kind == tKSVValueKind::kU32s;
  if (std::is_same_v<T, std::vector<f64>>) return kind == tKSVValueKind::kF64s;
  return std::is_same_v<T, tTextList> && kind == tKSVValueKind::kTexts;
}

// An attribute whose values are of type T. An identifier of another type does not compile.
template <typename T>
struct tAttribute {
  consteval explicit tAttribute(tKSVAttributeID identifier) : id(identifier) {
    if (!holdsType<T>(identifier)) throw "the identifier is of another type";
  }
  tKSVAttributeID id;
};

using tTextAttribute = tAttribute<std::u16string>;
using tReferenceAttribute = tAttribute<IksvObjectEZPtr>;
using tListAttribute = tAttribute<tObjectList>;

// One equality that the matches of a query must meet.
struct tCondition {
  tCondition(tAttribute<i32> which, i32 wanted) : attribute(which.id), value(wanted) {}
  tCondition(tAttribute<u32> which, u32 wanted) : attribute(which.id), value(wanted) {}
  tCondition(tTextAttribute which, const std::u16string& wanted) : attribute(which.id), value(wanted.c_str()) {}

  tKSVAttributeID attribute;
  std::variant<i32, u32, const char16_t*> value;
};

}  // namespace nQZPlatform

// An object, a class object, or none. None is safe to call: it has no GUID and no class, and using one of its
// attributes gives kErrorObjectMissing.
class QZ_EXPORT IksvObjectEZPtr : public nQZPlatform::tRef<IksvObject> {
  using tStatus2 = nQZWELM100::tStatus2;
  template <typename T>
  using tAttribute = nQZPlatform::tAttribute<T>;

 public:
  using tRef::tRef;

  // The null GUID for no object.
  _GUID guid(tStatus2& status) const noexcept;
  _GUID classGUID(tStatus2& status) const noexcept;
  // Leaves `id` as it is when there is no object, or on an error.
  void copyGUIDTo(_GUID& id, tStatus2& status) const noexcept;
  // Whether the object is of that class or of one below it.
  bool isA(const _GUID& classID, tStatus2& status) const noexcept;

  template <typename T>
  T get(tAttribute<T> attribute, tStatus2& status) const noexcept;

  // Leaves `value` as it is on an error. It may be any type that can be made from the attribute's.
  template <typename T, typename Value>
  void read(tAttribute<T> attribute, Value& value, tStatus2& status) const noexcept {
    T stored = get(attribute, status);
    nQZPlatform::guarded(status, [&] {
      if constexpr (std::is_assignable_v<Value&, T>) {
        value = std::move(stored);
      } else {
        value.assign(stored.begin(), stored.end());
      }
    });
  }

  template <typename T>
  void set(tAttribute<T> attribute, const std::type_identity_t<T>& value, tStatus2& status) const noexcept;

  // The members of the list that are of that class or of one below it, in order.
  nQZPlatform::tObjectList getRelatedObjectsOfClass(nQZPlatform::tListAttribute list, const _GUID& classID,
                                                    tStatus2& status) const noexcept;
  void addToList(nQZPlatform::tListAttribute list, const IksvObjectEZPtr& member, tStatus2& status) const noexcept;
  // Fails when the list does not hold the member.
  void removeFromList(nQZPlatform::tListAttribute list, const IksvObjectEZPtr& member, tStatus2& status) const noexcept;

  // A new object with the same values and its own copy of everything that this one owns.
  IksvObjectEZPtr copy(tStatus2& status) const noexcept;
};

// A storage, or none. Using none gives kErrorNullArgument.
class QZ_EXPORT IksvStorageEZPtr : public nQZPlatform::tRef<IksvStorage> {
  using tStatus2 = nQZWELM100::tStatus2;
  using tConditions = std::initializer_list<nQZPlatform::tCondition>;

 public:
  using tRef::tRef;

  std::u16string url(tStatus2& status) const noexcept;

  IksvObjectEZPtr open(const _GUID& id, tStatus2& status) const noexcept;
  // Gives no object, and no error, for one that cannot be opened.
  IksvObjectEZPtr tryOpen(const _GUID& id, const tStatus2& status) const noexcept;
  IksvObjectEZPtr openClass(const _GUID& classID, tStatus2& status) const noexcept;
  // The object of that GUID if it can be opened, else the class object.
  IksvObjectEZPtr openObjectOrClass(const _GUID& id, tStatus2& status) const noexcept;

  IksvObjectEZPtr create(const _GUID& classID, tStatus2& status) const noexcept;
  // Deletes that one object, and not what it owns.
  void destroy(const _GUID& id, tStatus2& status) const noexcept;

  // The objects of the class and of those below it that meet all conditions, in order of creation.
  std::vector<_GUID> runQuery(const _GUID& classID, tConditions conditions, tStatus2& status) const noexcept;
  nQZPlatform::tObjectList runObjectQuery(const _GUID& classID, tConditions conditions,
                                          tStatus2& status) const noexcept;

  void commit(tStatus2& status) const noexcept;
  void revert(tStatus2& status) const noexcept;
};
