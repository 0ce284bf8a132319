#include <qzplatform/ksvEZPtr.h>
#include <qzplatform/taskMemory.h>

#include "storeCalls.h"

using namespace nQZPlatform;

namespace {

// Reads an array through `fetch(capacity, elements, &count)`. Another commit may lengthen it at any time, so only an
// answer that leaves room to spare is known to be whole.
template <typename Owned, typename Raw, typename Fetch>
HRESULT fetchArray(std::vector<Owned>& elements, Fetch fetch) {
  for (;;) {
    u32 count = 0;
    HRESULT result = fetch(0, static_cast<Raw*>(nullptr), &count);
    elements.clear();
    if (result < 0 || count == 0) return result;

    std::vector<Raw> raw(size_t{count} + 1);
    elements.reserve(raw.size());
    result = fetch(static_cast<u32>(raw.size()), raw.data(), &count);
    if (result < 0) return result;
    for (u32 i = 0; i < count; ++i) elements.push_back(adopt(raw[i]));
    if (count < raw.size()) return result;
  }
}

template <typename Owned, typename Raw>
HRESULT fetchAttribute(IksvObject& object, HRESULT (IksvObject::*getter)(tKSVAttributeID, u32, Raw*, u32*) noexcept,
                       tKSVAttributeID id, std::vector<Owned>& elements) {
  return fetchArray<Owned, Raw>(
      elements, [&](u32 capacity, Raw* raw, u32* count) { return (object.*getter)(id, capacity, raw, count); });
}

template <typename Vector>
u32 countOf(const Vector& elements) {
  return static_cast<u32>(elements.size());
}

HRESULT getValue(IksvObject& object, tKSVAttributeID id, i32& value) { return object.getI32(id, &value); }

HRESULT getValue(IksvObject& object, tKSVAttributeID id, u32& value) { return object.getU32(id, &value); }

HRESULT getValue(IksvObject& object, tKSVAttributeID id, _GUID& value) { return object.get16ByteValue(id, &value); }

HRESULT getValue(IksvObject& object, tKSVAttributeID id, IksvObjectEZPtr& value) {
  return object.getObjectReference(id, value.out());
}

HRESULT getValue(IksvObject& object, tKSVAttributeID id, std::u16string& value) {
  char16_t* text = nullptr;
  const HRESULT result = object.getString(id, &text);
  value = textOf(adopt(text));
  return result;
}

HRESULT getValue(IksvObject& object, tKSVAttributeID id, tBytes& value) {
  tRef<IksvByteStream> stream;
  if (const HRESULT result = object.openByteStream(id, stream.out()); result < 0) return result;
  return fetchArray<u8, u8>(value, [&](u32 size, u8* bytes, u32* count) { return stream->read(size, bytes, count); });
}

HRESULT getValue(IksvObject& object, tKSVAttributeID id, std::vector<i32>& value) {
  return fetchAttribute(object, &IksvObject::getI32Array, id, value);
}

HRESULT getValue(IksvObject& object, tKSVAttributeID id, std::vector<u32>& value) {
  return fetchAttribute(object, &IksvObject::getU32Array, id, value);
}

HRESULT getValue(IksvObject& object, tKSVAttributeID id, std::vector<f64>& value) {
  return fetchAttribute(object, &IksvObject::getF64Array, id, value);
}

HRESULT getValue(IksvObject& object, tKSVAttributeID id, tObjectList& value) {
  return fetchAttribute(object, &IksvObject::getReferenceList, id, value);
}

HRESULT getValue(IksvObject& object, tKSVAttributeID id, tTextList& value) {
  std::vector<tTaskText> texts;
  const HRESULT result = fetchAttribute(object, &IksvObject::getStringArray, id, texts);
  for (const tTaskText& text : texts) value.push_back(textOf(text));
  return result;
}

HRESULT setValue(IksvObject& object, tKSVAttributeID id, i32 value) { return object.setI32(id, value); }

HRESULT setValue(IksvObject& object, tKSVAttributeID id, u32 value) { return object.setU32(id, value); }

HRESULT setValue(IksvObject& object, tKSVAttributeID id, const _GUID& value) {
  return object.set16ByteValue(id, value);
}

HRESULT setValue(IksvObject& object, tKSVAttributeID id, const IksvObjectEZPtr& value) {
  return object.setObjectReference(id, value.raw());
}

HRESULT setValue(IksvObject& object, tKSVAttributeID id, const std::u16string& value) {
  return object.setString(id, value.c_str());
}

HRESULT setValue(IksvObject& object, tKSVAttributeID id, const tBytes& value) {
  tRef<IksvByteStream> stream;
  if (const HRESULT result = object.openByteStream(id, stream.out()); result < 0) return result;
  return stream->write(countOf(value), value.data());
}

HRESULT setValue(IksvObject& object, tKSVAttributeID id, const std::vector<i32>& value) {
  return object.setI32Array(id, countOf(value), value.data());
}

HRESULT setValue(IksvObject& object, tKSVAttributeID id, const std::vector<u32>& value) {
  return object.setU32Array(id, countOf(value), value.data());
}

HRESULT setValue(IksvObject& object, tKSVAttributeID id, const std::vector<f64>& value) {
  return object.setF64Array(id, countOf(value), value.data());
}

HRESULT setValue(IksvObject& object, tKSVAttributeID id, const tObjectList& value) {
  std::vector<IksvObject*> members;
  members.reserve(value.size());
  for (const IksvObjectEZPtr& member : value) members.push_back(member.raw());
  return object.setReferenceList(id, countOf(members), members.data());
}

HRESULT setValue(IksvObject& object, tKSVAttributeID id, const tTextList& value) {
  std::vector<const char16_t*> texts;
  texts.reserve(value.size());
  for (const std::u16string& text : value) texts.push_back(text.c_str());
  return object.setStringArray(id, countOf(texts), texts.data());
}

}  // namespace

_GUID IksvObjectEZPtr::guid(tStatus2& status) const noexcept {
  if (!*this) return kNullGUID;
  return ask<_GUID>(*this, status, [&](IksvObject& object, _GUID& id) { return object.getGUID(&id); });
}

_GUID IksvObjectEZPtr::classGUID(tStatus2& status) const noexcept {
  if (!*this) return kNullGUID;
  return ask<_GUID>(*this, status, [&](IksvObject& object, _GUID& id) {
    tRef<IksvClass> classObject;
    const HRESULT result = object.getClassObject(classObject.out());
    return result < 0 ? result : classObject->getClassGUID(&id);
  });
}

void IksvObjectEZPtr::copyGUIDTo(_GUID& id, tStatus2& status) const noexcept {
  const _GUID own = guid(status);
  if (*this && status.ok()) id = own;
}

bool IksvObjectEZPtr::isA(const _GUID& classID, tStatus2& status) const noexcept {
  return *this && ask<bool>(*this, status, [&](IksvObject& object, bool& matches) {
    u32 mismatch = 1;
    const HRESULT result = object.testClass(1, classID, &mismatch);
    matches = mismatch == 0;
    return result;
  });
}

template <typename T>
T IksvObjectEZPtr::get(tAttribute<T> attribute, tStatus2& status) const noexcept {
  return ask<T>(*this, status, [&](IksvObject& object, T& value) { return getValue(object, attribute.id, value); });
}

template <typename T>
void IksvObjectEZPtr::set(tAttribute<T> attribute, const std::type_identity_t<T>& value,
                          tStatus2& status) const noexcept {
  tell(*this, status, [&](IksvObject& object) { return setValue(object, attribute.id, value); });
}

// Exported by name: clang gives an instantiation no more visibility than its argument has, and _GUID states none.
#define QZ_ATTRIBUTE_TYPE(T)                                                          \
  template QZ_EXPORT T IksvObjectEZPtr::get(tAttribute<T>, tStatus2&) const noexcept; \
  template QZ_EXPORT void IksvObjectEZPtr::set(tAttribute<T>, const std::type_identity_t<T>&, tStatus2&) const noexcept
QZ_ATTRIBUTE_TYPE(i32);
QZ_ATTRIBUTE_TYPE(u32);
QZ_ATTRIBUTE_TYPE(_GUID);
QZ_ATTRIBUTE_TYPE(std::u16string);
QZ_ATTRIBUTE_TYPE(IksvObjectEZPtr);
QZ_ATTRIBUTE_TYPE(tBytes);
QZ_ATTRIBUTE_TYPE(std::vector<i32>);
QZ_ATTRIBUTE_TYPE(std::vector<u32>);
QZ_ATTRIBUTE_TYPE(std::vector<f64>);
QZ_ATTRIBUTE_TYPE(tTextList);
QZ_ATTRIBUTE_TYPE(tObjectList);
#undef QZ_ATTRIBUTE_TYPE

tObjectList IksvObjectEZPtr::getRelatedObjectsOfClass(tListAttribute list, const _GUID& classID,
                                                      tStatus2& status) const noexcept {
  return ask<tObjectList>(*this, status, [&](IksvObject&, tObjectList& members) {
    tRef<IksvRelationQuery> relation;
    if (const HRESULT result = queryInterface(relation); result < 0) return result;
    return fetchArray<IksvObjectEZPtr, IksvObject*>(members, [&](u32 capacity, IksvObject** raw, u32* count) {
      return relation->getRelatedObjects(list.id, capacity, classID, raw, count);
    });
  });
}

void IksvObjectEZPtr::addToList(tListAttribute list, const IksvObjectEZPtr& member, tStatus2& status) const noexcept {
  tell(*this, status, [&](IksvObject& object) { return object.addToReferenceList(list.id, member.raw()); });
}

void IksvObjectEZPtr::removeFromList(tListAttribute list, const IksvObjectEZPtr& member,
                                     tStatus2& status) const noexcept {
  tell(*this, status, [&](IksvObject& object) { return object.removeFromReferenceList(list.id, member.raw()); });
}

IksvObjectEZPtr IksvObjectEZPtr::copy(tStatus2& status) const noexcept {
  return ask<IksvObjectEZPtr>(*this, status,
                              [](IksvObject& object, IksvObjectEZPtr& copy) { return object.copy(0, copy.out()); });
}
