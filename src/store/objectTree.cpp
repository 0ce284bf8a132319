// The cascade delete: an object goes together with everything that it owns.

#include <new>
#include <unordered_set>

#include "store/attributes.h"
#include "store/classes.h"
#include "store/storeHelpers.h"

namespace nQZORVEX100 {
namespace {

using nQZPlatform::tRef;

// Collects in pre-order, each object once, so that a ring of owners ends. It stops at the first failure, which it keeps
// as the store gave it.
class tOwnershipWalk {
 public:
  explicit tOwnershipWalk(std::vector<_GUID>& collected) : _collected(collected) {
    _seen.insert(collected.begin(), collected.end());
  }

  HRESULT failure() const { return _failure; }

  void visit(IksvObject* object) {
    if (object == nullptr || _failure < 0) return;
    _GUID id{};
    if (!succeeds(object->getGUID(&id)) || !_seen.insert(id).second) return;
    _collected.push_back(id);

    tRef<IksvClass> classObject;
    succeeds(object->getClassObject(classObject.out()));
    while (classObject && _failure >= 0) {
      visitDeclaredReferences(*object, *classObject.raw());
      tRef<IksvClass> base;
      succeeds(classObject->getBaseClass(base.out()));
      classObject = base;
    }
  }

 private:
  void visitDeclaredReferences(IksvObject& object, IksvClass& classObject) {
    _GUID classID{};
    tRef<IksvEnumerator<tKSVAttributeID>> attributes;
    if (!succeeds(classObject.getClassGUID(&classID)) || !succeeds(classObject.enumerateAttributes(attributes.out())))
      return;
    while (attributes && _failure >= 0) {
      tKSVAttributeID attribute = 0;
      u32 fetched = 0;
      const HRESULT result = attributes->next(1, &attribute, &fetched);
      if (!succeeds(result) || result != S_OK || fetched == 0) return;
      // A child points back at its parents through a list that the root declares. Following it would delete them.
      if (classID == kParentsDeclaringGUID && attribute == kParentsAttribute.id) continue;
      visitIfOwned(object, classObject, attribute);
    }
  }

  void visitIfOwned(IksvObject& object, IksvClass& classObject, tKSVAttributeID attribute) {
    tRef<IksvAttributeDefinition> definition;
    u32 kind = 0;
    u32 ownership = 0;
    if (!succeeds(classObject.getAttributeDefinition(attribute, definition.out())) || !definition ||
        !succeeds(definition->getKind(&kind)))
      return;
    if (kind != IksvAttributeDefinition::kReference && kind != IksvAttributeDefinition::kReferenceList) return;
    if (!succeeds(definition->getOwnership(&ownership)) || ownership != IksvAttributeDefinition::kOwning) return;

    if (kind == IksvAttributeDefinition::kReference) {
      IksvObjectEZPtr target;
      if (succeeds(object.getObjectReference(attribute, target.out()))) visit(target.raw());
      return;
    }
    for (const IksvObjectEZPtr& member : listMembers(object, attribute)) visit(member.raw());
  }

  // Which lists a class owns is known only during the walk, so this reads one by its number. Another commit may
  // lengthen the list between the two calls, so only an answer with room to spare is whole.
  tObjectList listMembers(IksvObject& object, tKSVAttributeID attribute) {
    tObjectList members;
    try {
      for (u32 count = 0;;) {
        if (!succeeds(object.getReferenceList(attribute, 0, nullptr, &count)) || count == 0) return {};
        std::vector<IksvObject*> raw(size_t{count} + 1, nullptr);
        members.clear();
        members.reserve(raw.size());
        const HRESULT result = object.getReferenceList(attribute, static_cast<u32>(raw.size()), raw.data(), &count);
        // The references that came back have an owner before anything else can fail.
        for (u32 i = 0; i < count && i < raw.size(); ++i) *members.emplace_back().out() = raw[i];
        if (!succeeds(result)) return {};
        if (count < raw.size()) return members;
      }
    } catch (const std::bad_alloc&) {
      succeeds(E_OUTOFMEMORY);
      return {};
    }
  }

  bool succeeds(HRESULT result) {
    if (result < 0 && _failure >= 0) _failure = result;
    return result >= 0;
  }

  std::vector<_GUID>& _collected;
  std::unordered_set<_GUID> _seen;
  HRESULT _failure = S_OK;
};

HRESULT collect(IksvObject* object, std::vector<_GUID>& collected) noexcept {
  try {
    tOwnershipWalk walk(collected);
    walk.visit(object);
    return walk.failure();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace

void collectOwnedObjects(const IksvObjectEZPtr& object, std::vector<_GUID>& collected, tStatus2& status) {
  guarded(status, [&] { status.setCode(nQZPlatform::codeOfStoreResult(collect(object.raw(), collected))); });
}

HRESULT deleteObjectTree(const IksvStorageEZPtr& storage, const IksvObjectEZPtr& object) noexcept {
  if (!object) return S_OK;
  if (!storage) return E_POINTER;

  std::vector<_GUID> collected;
  const HRESULT walked = collect(object.raw(), collected);
  HRESULT deleted = S_OK;
  for (const _GUID& id : collected) {
    if (const HRESULT result = storage->deleteObject(id, nullptr); result < 0) deleted = result;
  }
  // What could not be found is still in the storage, and the caller must hear of it.
  return walked < 0 ? walked : deleted;
}

}  // namespace nQZORVEX100
