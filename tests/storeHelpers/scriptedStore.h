// Store objects that answer from a script, for the failures that a real store gives only by chance: a text that does
// not come back, a list that cannot be read in the middle of a walk. Whatever a script does not name fails.
#pragma once

#include <qzplatform/ksv.h>
#include <qzplatform/taskMemory.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/counted.h"

namespace nQZTest {

class tScriptedDefinition final : public tCounted<IksvAttributeDefinition> {
 public:
  tScriptedDefinition(u32 kind, u32 ownership) : _kind(kind), _ownership(ownership) {}
  HRESULT getKind(u32* kind) noexcept override { return *kind = _kind, S_OK; }
  HRESULT getOwnership(u32* ownership) noexcept override { return *ownership = _ownership, S_OK; }

 private:
  u32 _kind;
  u32 _ownership;
};

class tScriptedAttributes final : public tCounted<IksvEnumerator<tKSVAttributeID>> {
 public:
  explicit tScriptedAttributes(std::vector<tKSVAttributeID> attributes) : _attributes(std::move(attributes)) {}
  HRESULT next(u32 count, tKSVAttributeID* elements, u32* fetched) noexcept override {
    *fetched = 0;
    while (*fetched < count && _next < _attributes.size()) elements[(*fetched)++] = _attributes[_next++];
    return *fetched == count ? S_OK : S_FALSE;
  }

 private:
  std::vector<tKSVAttributeID> _attributes;
  size_t _next = 0;
};

// An object, and the class object that it is an instance of, in one type. Objects are made with new and live as long as
// a reference does; a test holds them in IksvObjectEZPtr.
class tScriptedObject final : public tCounted<IksvClass> {
 public:
  struct tDeclared {
    tKSVAttributeID attribute;
    u32 kind;
    u32 ownership;
  };

  explicit tScriptedObject(const _GUID& id) : _id(id) {}

  // The script.
  tScriptedObject* classObject = nullptr;
  tScriptedObject* base = nullptr;
  std::vector<tDeclared> declared;
  std::map<tKSVAttributeID, tScriptedObject*> references;
  std::map<tKSVAttributeID, std::vector<tScriptedObject*>> lists;
  // No value stands for a store that gives no text.
  std::map<tKSVAttributeID, std::optional<std::u16string>> texts;
  std::map<tKSVAttributeID, HRESULT> listFailures;
  // What was written.
  std::map<tKSVAttributeID, std::vector<IksvObject*>> writtenLists;

  HRESULT getGUID(_GUID* id) noexcept override { return *id = _id, S_OK; }
  HRESULT getClassObject(IksvClass** out) noexcept override { return handOut(classObject, out); }
  HRESULT testClass(u32, const _GUID&, u32*) noexcept override { return E_FAIL; }

  HRESULT setI32(tKSVAttributeID, i32) noexcept override { return E_FAIL; }
  HRESULT setU32(tKSVAttributeID, u32) noexcept override { return E_FAIL; }
  HRESULT set16ByteValue(tKSVAttributeID, const _GUID&) noexcept override { return E_FAIL; }
  HRESULT setString(tKSVAttributeID, const char16_t*) noexcept override { return E_FAIL; }
  HRESULT setObjectReference(tKSVAttributeID, IksvObject*) noexcept override { return E_FAIL; }
  HRESULT setI32Array(tKSVAttributeID, u32, const i32*) noexcept override { return E_FAIL; }
  HRESULT setU32Array(tKSVAttributeID, u32, const u32*) noexcept override { return E_FAIL; }
  HRESULT setF64Array(tKSVAttributeID, u32, const f64*) noexcept override { return E_FAIL; }
  HRESULT setStringArray(tKSVAttributeID, u32, const char16_t* const*) noexcept override { return E_FAIL; }
  HRESULT setReferenceList(tKSVAttributeID attribute, u32 count, IksvObject* const* objects) noexcept override {
    writtenLists[attribute].assign(objects, objects + count);
    return S_OK;
  }

  HRESULT getI32(tKSVAttributeID, i32*) noexcept override { return E_FAIL; }
  HRESULT getU32(tKSVAttributeID, u32*) noexcept override { return E_FAIL; }
  HRESULT get16ByteValue(tKSVAttributeID, _GUID*) noexcept override { return E_FAIL; }
  HRESULT getString(tKSVAttributeID attribute, char16_t** text) noexcept override {
    const auto found = texts.find(attribute);
    if (found == texts.end()) return E_FAIL;
    *text = found->second ? nQZPlatform::copyToTaskMemory(*found->second) : nullptr;
    return S_OK;
  }
  HRESULT openByteStream(tKSVAttributeID, IksvByteStream**) noexcept override { return E_FAIL; }
  HRESULT getObjectReference(tKSVAttributeID attribute, IksvObject** object) noexcept override {
    const auto found = references.find(attribute);
    return handOut(found == references.end() ? nullptr : found->second, object);
  }
  HRESULT getI32Array(tKSVAttributeID, u32, i32*, u32*) noexcept override { return E_FAIL; }
  HRESULT getU32Array(tKSVAttributeID, u32, u32*, u32*) noexcept override { return E_FAIL; }
  HRESULT getF64Array(tKSVAttributeID, u32, f64*, u32*) noexcept override { return E_FAIL; }
  HRESULT getStringArray(tKSVAttributeID, u32, char16_t**, u32*) noexcept override { return E_FAIL; }
  HRESULT getReferenceList(tKSVAttributeID attribute, u32 capacity, IksvObject** objects,
                           u32* count) noexcept override {
    if (const auto failure = listFailures.find(attribute); failure != listFailures.end()) return failure->second;
    const std::vector<tScriptedObject*>& members = lists[attribute];
    *count = static_cast<u32>(members.size());
    if (capacity == 0) return S_OK;
    *count = std::min(capacity, *count);
    for (u32 i = 0; i < *count; ++i) handOut(members[i], &objects[i]);
    return S_OK;
  }
  HRESULT addToReferenceList(tKSVAttributeID, IksvObject*) noexcept override { return E_FAIL; }
  HRESULT removeFromReferenceList(tKSVAttributeID, IksvObject*) noexcept override { return E_FAIL; }
  HRESULT copy(u32, IksvObject**) noexcept override { return E_FAIL; }

  HRESULT getClassGUID(_GUID* classID) noexcept override { return *classID = _id, S_OK; }
  HRESULT getBaseClass(IksvClass** out) noexcept override { return handOut(base, out); }
  HRESULT getAttributeDefinition(tKSVAttributeID attribute, IksvAttributeDefinition** definition) noexcept override {
    for (const tDeclared& d : declared) {
      if (d.attribute == attribute) return *definition = new tScriptedDefinition(d.kind, d.ownership), S_OK;
    }
    return E_FAIL;
  }
  HRESULT enumerateAttributes(IksvEnumerator<tKSVAttributeID>** attributes) noexcept override {
    std::vector<tKSVAttributeID> ids;
    for (const tDeclared& d : declared) ids.push_back(d.attribute);
    *attributes = new tScriptedAttributes(std::move(ids));
    return S_OK;
  }

 private:
  template <typename Out>
  static HRESULT handOut(tScriptedObject* object, Out** out) {
    if (object != nullptr) object->AddRef();
    *out = object;
    return S_OK;
  }

  _GUID _id;
};

// Deletes nothing; notes what it is asked to delete, and refuses the GUIDs that it is told to.
class tScriptedStorage final : public tCounted<IksvStorage> {
 public:
  std::vector<_GUID> deleted;
  std::map<_GUID, HRESULT> refused;

  HRESULT getURL(char16_t**) noexcept override { return E_FAIL; }
  HRESULT createQuery(const _GUID&, u32, u32, IksvQuery**) noexcept override { return E_FAIL; }
  HRESULT getClassObject(const _GUID&, IksvClass**) noexcept override { return E_FAIL; }
  HRESULT addObserver(u32, const _GUID&, IksvStorageObserver*) noexcept override { return E_FAIL; }
  HRESULT commit(u32, IUnknown**) noexcept override { return E_FAIL; }
  HRESULT revert() noexcept override { return E_FAIL; }
  HRESULT createObject(const _GUID&, u32, IksvObject**) noexcept override { return E_FAIL; }
  HRESULT deleteObject(const _GUID& id, IUnknown**) noexcept override {
    deleted.push_back(id);
    const auto refusal = refused.find(id);
    return refusal == refused.end() ? S_OK : refusal->second;
  }
  HRESULT openObject(const _GUID&, IksvObject**) noexcept override { return E_FAIL; }
  HRESULT executeQuery(IksvQuery*, IksvEnumerator<_GUID>**) noexcept override { return E_FAIL; }
};

}  // namespace nQZTest
