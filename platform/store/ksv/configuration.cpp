/*
 * Gives one caller's view of a storage: its uncommitted changes laid over the shared mirror, with
 * the catalogue's read-only nodes beneath. Calls on objects resolve a GUID through look and a
 * value through valueOf; when something is not in memory yet, they let the locks go, have the
 * mirror load it and try again. Changes gather in _pending and _createdOrder until commit turns
 * them into steps or revert drops them. Where both locks are needed, _lock is taken before the
 * mirror's data lock, and new code has to keep that order.
 */
#include "configuration.h"

#include <qzplatform/taskMemory.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <set>

#include "objects.h"

namespace nQZStore {
namespace {

// Replays additions and removals in the order in which they were made. An addition of a held
// member and a removal of an absent one do nothing: {A, B} with add C, remove A, add B gives {B,
// C}. The value must hold a list, or std::get throws.
void applyListSteps(tValue& value, const std::vector<std::pair<bool, _GUID>>& steps) {
  auto& list = std::get<tList>(value);
  for (const auto& [add, member] : steps) {
    const auto held = std::find(list.begin(), list.end(), member);
    if (add && held == list.end()) list.push_back(member);
    if (!add && held != list.end()) list.erase(held);
  }
}

// Compares without regard to case, by Unicode case folding. Texts that ICU fails to compare count
// as different.
bool sameText(const std::u16string& a, const std::u16string& b) {
  UErrorCode error = U_ZERO_ERROR;
  return u_strCaseCompare(a.data(), static_cast<int32_t>(a.size()), b.data(), static_cast<int32_t>(b.size()),
                          U_FOLD_CASE_DEFAULT, &error) == 0 &&
         U_SUCCESS(error);
}

}  // namespace

tConfiguration::tConfiguration(std::shared_ptr<tMirror> mirror, std::u16string url)
    : _mirror(std::move(mirror)), _url(std::move(url)) {
  _mirror->attach(this);
}

tConfiguration::~tConfiguration() {
  // The mirror outlives this object when others share it, so it must keep neither the pointer to
  // it nor the observers registered through it.
  _mirror->detach(this);
  _mirror->closeObservers(this);
}

HRESULT tConfiguration::QueryInterface(const _GUID& iid, void** result) noexcept {
  if (result == nullptr) return E_POINTER;
  *result = nullptr;
  // Each interface is a base of its own with its own address, hence the cast for each. IUnknown is
  // answered through one fixed base, since COM tells objects apart by that pointer.
  if (iid == IUnknown::kIID || iid == IksvConfiguration::kIID) *result = static_cast<IksvConfiguration*>(this);
  if (iid == IksvObjectQueryRunner::kIID) *result = static_cast<IksvObjectQueryRunner*>(this);
  if (iid == IksvPendingChanges::kIID) *result = static_cast<IksvPendingChanges*>(this);
  if (iid == IksvObserverRegistry::kIID) *result = static_cast<IksvObserverRegistry*>(this);
  if (iid == IksvUnsavedValues::kIID) *result = static_cast<IksvUnsavedValues*>(this);
  if (iid == IksvStorageServices::kIID) *result = static_cast<IksvStorageServices*>(this);
  if (iid == IksvStorageExtension::kIID) *result = static_cast<IksvStorageExtension*>(this);
  if (iid == IksvBlockReceivers::kIID) *result = static_cast<IksvBlockReceivers*>(this);
  if (*result == nullptr) return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

u32 tConfiguration::AddRef() noexcept { return ++_references; }

u32 tConfiguration::Release() noexcept {
  // The count is kept in a local because the member is gone after the delete.
  const u32 left = --_references;
  if (left == 0) delete this;
  return left;
}

HRESULT tConfiguration::getURL(char16_t** url) noexcept {
  if (url == nullptr) return E_POINTER;
  *url = nQZPlatform::copyToTaskMemory(_url);
  return *url != nullptr ? S_OK : E_OUTOFMEMORY;
}

// Finds what a GUID stands for, in order of precedence: pending changes, the mirror's record, the
// catalogue's node. The view only points into these, so the caller holds the mirror's data lock,
// and _lock too when pending changes count, for as long as it uses the view. False means deleted
// here, or not known to the mirror so far.
bool tConfiguration::look(const _GUID& id, tView& view, bool withPending) const {
  view = {};
  const auto pending = withPending ? _pending.find(id) : _pending.end();
  if (pending != _pending.end()) {
    if (pending->second.deleted) return false;
    view.pending = &pending->second;
    // An object created here is in no mirror yet, so its view has neither record nor node.
    if (pending->second.created) {
      view.classID = pending->second.classID;
      return true;
    }
  }
  view.record = _mirror->find(id);
  if (view.record != nullptr) {
    view.classID = view.record->classID;
    return true;
  }
  // Pending changes to an object whose record has gone no longer count. A catalogue object is
  // read-only and has none.
  view.pending = nullptr;
  view.node = classes().node(id);
  if (view.node != nullptr) {
    view.classID = view.node->classID;
    return true;
  }
  return false;
}

bool tConfiguration::look(const _GUID& id, const tFoundAt& at, tView& view, bool withPending) const {
  // The record found earlier may be used only while the mirror has erased nothing since, as its
  // count of erasures shows; after that the pointer may dangle. Pending changes also force the
  // full search, because the record does not show them.
  if (at.record == nullptr || withPending || _mirror->erasures() != at.erasures) return look(id, view, withPending);
  view = {};
  view.record = at.record;
  view.classID = at.record->classID;
  return true;
}

// Only a record can lack its values: a created object has them in its pending entry, and a node
// has them in the catalogue.
bool tConfiguration::hasValues(const tView& view) { return view.record == nullptr || view.record->loaded; }

// Lists the objects whose values must be loaded before copyFrom can copy this one. What an object
// owns is known only from its values, so the walk stops at one without them, and copyObject asks
// again after loading: if A owns B and B owns C, with none loaded, three rounds give A, then B,
// then C.
std::vector<_GUID> tConfiguration::withoutValues(const _GUID& id) const {
  std::vector<_GUID> missing;
  std::set<_GUID> seen;
  std::vector<_GUID> next{id};
  while (!next.empty()) {
    const _GUID at = next.back();
    next.pop_back();
    tView view;
    // The set of objects seen ends the walk when objects own each other in a circle. Nodes are
    // skipped, as their values need no loading.
    if (!seen.insert(at).second || !look(at, view) || view.node != nullptr) continue;
    if (!hasValues(view)) {
      missing.push_back(at);
      continue;
    }
    // What a copy copies too: the objects that this one owns.
    std::set<u32> attributes;
    if (view.record != nullptr) {
      for (const auto& entry : view.record->entries) attributes.insert(entry.attribute);
    }
    if (view.pending != nullptr) {
      for (const auto& [attribute, value] : view.pending->values) attributes.insert(attribute);
    }
    for (const u32 attribute : attributes) {
      if (!classes().owns(view.classID, attribute)) continue;
      const tList owned = referencesIn(valueOf(view, attribute));
      next.insert(next.end(), owned.begin(), owned.end());
    }
  }
  return missing;
}

bool tConfiguration::exists(const _GUID& id, bool withPending) const {
  tView view;
  return look(id, view, withPending);
}

// Makes the entry when there is none, so callers check that the change is allowed first; an entry
// made too early would itself be a change to commit. Call it with _lock held.
tConfiguration::tPendingObject& tConfiguration::pendingOf(const _GUID& id) {
  _hasPending.store(true, std::memory_order_release);
  return _pending[id];
}

void tConfiguration::dropPending() {
  _pending.clear();
  _createdOrder.clear();
  _hasPending.store(false, std::memory_order_release);
}

// Works out the value as this caller sees it. For a node, its own value comes first, then its
// parts, then the default of its class. For other objects, a pending value comes before the stored
// one, and the class default is last. The result is a copy, and it may still name deleted objects,
// which read takes out.
tValue tConfiguration::valueOf(const tView& view, u32 attribute) const {
  const tKind kind = kindOf(attribute);
  if (view.node != nullptr) {
    if (view.node->values != nullptr) {
      tValue value;
      const auto own = view.node->values->find(attribute);
      if (own != view.node->values->end() && toValue(own->second, kind, value)) return value;
    }
    const auto parts = view.node->parts.find(attribute);
    if (parts != view.node->parts.end() && (kind == tKind::kReference || kind == tKind::kList)) {
      tList members;
      for (const tNode* part : parts->second) members.push_back(part->id);
      if (kind == tKind::kList) return members;
      // A reference can show one part only, so the first stands for the list, and an empty list
      // reads as a null reference.
      return tReference{members.empty() ? _GUID{} : members.front()};
    }
    return classes().defaultValue(view.node->classID, attribute);
  }

  const tPendingValue* pending = pendingValue(view, attribute);
  // Only lists have changes that must be worked into another value. Other kinds are replaced
  // whole, which storedValue already covers.
  if (pending == nullptr || kind != tKind::kList) {
    if (const tValue* stored = storedValue(view, attribute)) return *stored;
    return classes().defaultValue(view.classID, attribute);
  }
  tValue value;
  // At most one of the two is in use: write clears the steps when it sets a whole list, and later
  // additions and removals then go into that list directly.
  if (pending->whole) {
    value = *pending->whole;
  } else if (const tMirror::tEntry* entry = view.record != nullptr ? view.record->find(attribute) : nullptr) {
    value = entry->value;
  } else {
    value = classes().defaultValue(view.classID, attribute);
  }
  applyListSteps(value, pending->listSteps);
  return value;
}

const tConfiguration::tPendingValue* tConfiguration::pendingValue(const tView& view, u32 attribute) {
  if (view.pending == nullptr) return nullptr;
  const auto found = view.pending->values.find(attribute);
  return found != view.pending->values.end() ? &found->second : nullptr;
}

// Gives the value in place, without a copy, or null when it has to be worked out by valueOf: for a
// node, for a list with pending steps, and for an attribute that only the class gives a value. The
// pointer is good only while the locks behind the view are held.
const tValue* tConfiguration::storedValue(const tView& view, u32 attribute) {
  if (view.node != nullptr) return nullptr;
  const tPendingValue* pending = pendingValue(view, attribute);
  if (pending != nullptr && pending->whole) return &*pending->whole;
  if (pending != nullptr && kindOf(attribute) == tKind::kList) return nullptr;
  const tMirror::tEntry* entry = view.record != nullptr ? view.record->find(attribute) : nullptr;
  return entry != nullptr ? &entry->value : nullptr;
}

std::optional<_GUID> tConfiguration::classOf(const _GUID& id, const tFoundAt& at) {
  _mirror->refresh();
  for (;;) {
    {
      const tReading reading(*this);
      std::shared_lock data(_mirror->data());
      tView view;
      if (look(id, at, view, reading.withPending)) return view.classID;
      // Absence is final only once the mirror knows every object. Until then the inner scope ends,
      // which frees the locks, the mirror takes in the rest, and the search is made again.
      if (_mirror->complete()) return std::nullopt;
    }
    // A mirror that cannot take in every object leaves the object missing to this caller.
    if (guarded([&] { return _mirror->knowAll(); }) < 0) return std::nullopt;
  }
}

// Hands the value to `use`, loading first what is missing. `use` may run with the locks held, so
// it must be brief and must not call back into the configuration. An attribute of another kind
// than the caller asks for is refused before anything is read.
HRESULT tConfiguration::read(const _GUID& id, tKSVAttributeID attribute, tKind kind,
                             const std::function<HRESULT(const tValue&)>& use, const tFoundAt& at) {
  if (kindOf(attribute) != kind) return E_INVALIDARG;
  return guarded([&] {
    _mirror->refresh();
    // What was deleted is out of every reference and list, which only a mirror that knows every object can tell.
    if (kind == tKind::kReference || kind == tKind::kList) {
      if (const HRESULT known = _mirror->knowAll(); known < 0) return known;
    }
    tValue value;
    for (;;) {
      bool unknown = false;
      {
        const tReading reading(*this);
        std::shared_lock data(_mirror->data());
        tView view;
        if (!look(id, at, view, reading.withPending)) {
          if (_mirror->complete()) return kKSVNoSuchObject;
          unknown = true;
        } else if (hasValues(view)) {
          // Most reads are of a value that lies there as it is, which is handed over without a copy.
          const tValue* stored = storedValue(view, attribute);
          // References and lists do not take this short way, since deleted objects must first be
          // removed from them, and that needs a copy.
          if (stored != nullptr && kind != tKind::kReference && kind != tKind::kList) return use(*stored);
          value = valueOf(view, attribute);
          // What was deleted is out of every reference and list.
          const auto gone = [&](const _GUID& member) { return !exists(member, reading.withPending); };
          if (auto* reference = std::get_if<tReference>(&value); reference != nullptr && gone(reference->id)) {
            reference->id = {};
          }
          if (auto* list = std::get_if<tList>(&value)) std::erase_if(*list, gone);
          break;
        }
      }
      // Reached with the locks free, when the object is unknown or its values are not loaded. The
      // loop then looks again from the start, as the object may have been deleted meanwhile.
      if (const HRESULT loaded = unknown ? _mirror->knowAll() : _mirror->load({id}); loaded < 0) return loaded;
    }
    return use(value);
  });
}

// Records a whole new value as pending; nothing reaches the storage before commit. Catalogue
// objects refuse it with E_ACCESSDENIED, and an object deleted here counts as missing.
HRESULT tConfiguration::write(const _GUID& id, tKSVAttributeID attribute, tKind kind, tValue value) {
  if (kindOf(attribute) != kind) return E_INVALIDARG;
  return guarded([&] {
    _mirror->refresh();
    if (const HRESULT known = _mirror->knowAll(); known < 0) return known;
    // A list keeps the revision of what it replaces, which comes with the values.
    if (kind == tKind::kList) {
      if (const HRESULT loaded = _mirror->load({id}); loaded < 0) return loaded;
    }
    std::lock_guard lock(_lock);
    std::shared_lock data(_mirror->data());
    tView view;
    if (!look(id, view)) return kKSVNoSuchObject;
    if (view.node != nullptr) return E_ACCESSDENIED;
    tPendingValue& pending = pendingOf(id).values[attribute];
    // The revision is noted at the first replacement only. If the list was at revision 7 then and
    // another writer brings it to 9, a second write here still carries 7, so the commit meets the
    // conflict instead of hiding it. An attribute that was not stored gets 0.
    if (kind == tKind::kList && !pending.replacesList) {
      pending.replacesList = true;
      const tMirror::tEntry* entry = view.record != nullptr ? view.record->find(attribute) : nullptr;
      pending.seenRevision = entry != nullptr ? entry->revision : 0;
    }
    pending.whole = std::move(value);
    // Earlier additions and removals were meant for the list that is now replaced.
    pending.listSteps.clear();
    return S_OK;
  });
}

// Adds a member at the end of the list. Both objects must exist in this view, and a member that
// the list holds already gives S_OK without a pending change.
HRESULT tConfiguration::addToList(const _GUID& id, tKSVAttributeID attribute, const _GUID& member) {
  if (kindOf(attribute) != tKind::kList) return E_INVALIDARG;
  return guarded([&] {
    _mirror->refresh();
    if (const HRESULT known = _mirror->knowAll(); known < 0) return known;
    if (const HRESULT loaded = _mirror->load({id}); loaded < 0) return loaded;
    std::lock_guard lock(_lock);
    std::shared_lock data(_mirror->data());
    tView view;
    if (!look(id, view) || !exists(member)) return kKSVNoSuchObject;
    if (view.node != nullptr) return E_ACCESSDENIED;
    tList current = std::get<tList>(valueOf(view, attribute));
    std::erase_if(current, [&](const _GUID& held) { return !exists(held); });
    if (std::find(current.begin(), current.end(), member) != current.end()) return S_OK;
    tPendingValue& pending = pendingOf(id).values[attribute];
    // A list already replaced here takes the member directly. Otherwise only the operation is
    // kept, so that at the commit it merges with what others did to the same list.
    if (pending.whole) {
      std::get<tList>(*pending.whole).push_back(member);
    } else {
      pending.listSteps.emplace_back(true, member);
    }
    return S_OK;
  });
}

// The counterpart of addToList, with one difference: a member that is not in the list gives
// E_INVALIDARG, not a silent S_OK.
HRESULT tConfiguration::removeFromList(const _GUID& id, tKSVAttributeID attribute, const _GUID& member) {
  if (kindOf(attribute) != tKind::kList) return E_INVALIDARG;
  return guarded([&] {
    _mirror->refresh();
    if (const HRESULT known = _mirror->knowAll(); known < 0) return known;
    if (const HRESULT loaded = _mirror->load({id}); loaded < 0) return loaded;
    std::lock_guard lock(_lock);
    std::shared_lock data(_mirror->data());
    tView view;
    if (!look(id, view)) return kKSVNoSuchObject;
    if (view.node != nullptr) return E_ACCESSDENIED;
    tList current = std::get<tList>(valueOf(view, attribute));
    if (!exists(member) || std::find(current.begin(), current.end(), member) == current.end()) return E_INVALIDARG;
    tPendingValue& pending = pendingOf(id).values[attribute];
    if (pending.whole) {
      std::erase(std::get<tList>(*pending.whole), member);
    } else {
      // The removal is kept even when it undoes a pending addition. The steps are replayed in
      // order, so add X followed by remove X still ends without X.
      pending.listSteps.emplace_back(false, member);
    }
    return S_OK;
  });
}

// Creates a pending object from a catalogue node, together with new objects for its parts.
// `copyValues` is false for a class object, whose values the new object sees as defaults anyway;
// parts get theirs copied, since they can differ from the defaults of their class. Call it with
// _lock held.
_GUID tConfiguration::createFrom(const tNode& node, bool copyValues) {
  const _GUID id = nQZPlatform::generateGUID();
  tPendingObject& object = pendingOf(id);
  object.created = true;
  object.classID = node.classID;
  _createdOrder.push_back(id);
  if (copyValues && node.values != nullptr) {
    for (const auto& [attribute, stored] : *node.values) {
      tValue value;
      if (toValue(stored, kindOf(attribute), value)) object.values[attribute].whole = std::move(value);
    }
  }
  for (const auto& [attribute, parts] : node.parts) {
    tList members;
    // The recursion adds entries to _pending while `object` is still in use, so that container has
    // to keep references valid across insertions.
    for (const tNode* part : parts) members.push_back(createFrom(*part, true));
    if (kindOf(attribute) == tKind::kReference) {
      object.values[attribute].whole = tReference{members.empty() ? _GUID{} : members.front()};
    } else if (kindOf(attribute) == tKind::kList) {
      object.values[attribute].whole = std::move(members);
    }
  }
  return id;
}

// Copies an object and, by recursion, what it owns; other references go on naming the original. If
// A owns B and refers to D, the copy A' owns a new B' and refers to the same D. The caller holds
// both locks and has made sure through withoutValues that the values are loaded.
_GUID tConfiguration::copyFrom(const _GUID& id, std::map<_GUID, _GUID>& copies) {
  if (const auto done = copies.find(id); done != copies.end()) return done->second;
  tView view;
  look(id, view);
  // A node that is a class object yields a fresh object of that class; any other node is copied
  // with its own values.
  if (view.node != nullptr) return copies[id] = createFrom(*view.node, !view.node->isClass);

  std::set<u32> attributes;
  if (view.record != nullptr) {
    for (const auto& entry : view.record->entries) attributes.insert(entry.attribute);
  }
  if (view.pending != nullptr) {
    for (const auto& [attribute, value] : view.pending->values) attributes.insert(attribute);
  }
  std::vector<std::pair<u32, tValue>> values;
  values.reserve(attributes.size());
  // Read in full before the copy gets its entry, so the view is not used while _pending grows.
  // Only attributes stored or pending are copied; the rest still come from the class.
  for (const u32 attribute : attributes) values.emplace_back(attribute, valueOf(view, attribute));

  const _GUID made = nQZPlatform::generateGUID();
  // Entered before the recursion, so that objects owning each other in a circle come to an end and
  // one owned twice is copied once.
  copies[id] = made;
  {
    tPendingObject& object = pendingOf(made);
    object.created = true;
    object.classID = view.classID;
    _createdOrder.push_back(made);
  }
  for (auto& [attribute, value] : values) {
    const bool owning = classes().owns(view.classID, attribute);
    if (auto* reference = std::get_if<tReference>(&value)) {
      // A deleted object must not be carried into the copy, nor handed to copyFrom, which relies
      // on finding what it is given.
      if (!exists(reference->id)) reference->id = {};
      if (owning && reference->id != _GUID{}) reference->id = copyFrom(reference->id, copies);
    }
    if (auto* list = std::get_if<tList>(&value)) {
      std::erase_if(*list, [&](const _GUID& member) { return !exists(member); });
      if (owning) {
        for (_GUID& member : *list) member = copyFrom(member, copies);
      }
    }
    tPendingValue& pending = pendingOf(made).values[attribute];
    pending.replacesList = std::holds_alternative<tList>(value);
    pending.whole = std::move(value);
  }
  return made;
}

// Looks for missing values and copies under one hold of the locks, so nothing can change between
// the two. While values are missing it lets the locks go, loads them and starts over.
HRESULT tConfiguration::copyObject(const _GUID& id, _GUID& copy) {
  return guarded([&] {
    _mirror->refresh();
    if (const HRESULT known = _mirror->knowAll(); known < 0) return known;
    for (;;) {
      std::vector<_GUID> missing;
      {
        std::lock_guard lock(_lock);
        std::shared_lock data(_mirror->data());
        if (!exists(id)) return kKSVNoSuchObject;
        missing = withoutValues(id);
        if (missing.empty()) {
          std::map<_GUID, _GUID> copies;
          copy = copyFrom(id, copies);
          return S_OK;
        }
      }
      if (const HRESULT loaded = _mirror->load(missing); loaded < 0) return loaded;
    }
  });
}

HRESULT tConfiguration::createQuery(const _GUID& classID, u32 derived, u32, IksvQuery** query) noexcept {
  if (query == nullptr) return E_POINTER;
  *query = nullptr;
  if (classes().find(classID) == nullptr) return kKSVUnknownClass;
  return guarded([&] {
    *query = new tQuery(classID, derived != 0);
    (*query)->AddRef();
    return S_OK;
  });
}

HRESULT tConfiguration::getClassObject(const _GUID& classID, IksvClass** classObject) noexcept {
  if (classObject == nullptr) return E_POINTER;
  *classObject = nullptr;
  // A class object has the GUID of its class as its own, so the class ID serves as the object's
  // ID.
  if (classes().find(classID) == nullptr) return kKSVUnknownClass;
  *classObject = makeObject(*this, classID);
  return *classObject != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT tConfiguration::addObserver(u32 eventMask, const _GUID& classID, IksvStorageObserver* observer) noexcept {
  // The mirror learns which configuration registered the observer, so that the destructor can
  // close those left over.
  return guarded([&] { return _mirror->addObserver(eventMask, classID, observer, this); });
}

HRESULT tConfiguration::removeObserver(IksvStorageObserver* observer, u32 count) noexcept {
  return guarded([&] { return _mirror->removeObserver(observer, count); });
}

// Writes the pending changes as steps, in an order that the back end can apply one by one:
// creations, values of the created objects, changes to existing ones, deletions. With the
// creations first, a value may refer to any new object, even one created later, as when two new
// objects refer to each other. Each ID in _createdOrder must have an entry in _pending, or at()
// throws.
std::vector<tStep> tConfiguration::steps() const {
  std::vector<tStep> steps;
  for (const _GUID& id : _createdOrder) {
    tStep& step = steps.emplace_back();
    step.what = tStep::kCreate;
    step.object = id;
    step.classID = _pending.at(id).classID;
  }
  const auto addValues = [&](const _GUID& id, const tPendingObject& object) {
    for (const auto& [attribute, pending] : object.values) {
      if (pending.whole) {
        tStep& step = steps.emplace_back();
        // Only a list replaced on an existing object can conflict with another writer. Nobody else
        // has seen a new object, so its lists are simply set.
        step.what = pending.replacesList && !object.created ? tStep::kReplaceList : tStep::kSet;
        step.object = id;
        step.attribute = attribute;
        step.value = *pending.whole;
        step.seenRevision = pending.seenRevision;
      }
      for (const auto& [add, member] : pending.listSteps) {
        tStep& step = steps.emplace_back();
        step.what = add ? tStep::kAdd : tStep::kRemove;
        step.object = id;
        step.attribute = attribute;
        step.member = member;
      }
    }
  };
  for (const _GUID& id : _createdOrder) addValues(id, _pending.at(id));
  for (const auto& [id, object] : _pending) {
    if (!object.created && !object.deleted) addValues(id, object);
  }
  for (const auto& [id, object] : _pending) {
    if (object.deleted) {
      tStep& step = steps.emplace_back();
      step.what = tStep::kDelete;
      step.object = id;
    }
  }
  return steps;
}

// Sends the pending changes as one commit. When that fails, the changes and the waiting blocks
// stay as they are, so the caller may commit again or revert.
HRESULT tConfiguration::commit(u32, IUnknown** result) noexcept {
  if (result != nullptr) *result = nullptr;
  std::vector<tBlock> blocks;
  const HRESULT outcome = guarded([&] {
    // Held through the whole commit, so that no change can slip in between the making of the steps
    // and dropPending, which would lose it.
    std::lock_guard lock(_lock);
    // The host of another host's storage takes the blocks with the commit, so that they reach it after the changes.
    const bool here = _mirror->deliversHere();
    if (!_pending.empty()) {
      if (const HRESULT written = _mirror->commit(steps(), here ? std::vector<tBlock>{} : _blocks); written < 0) {
        return written;
      }
    }
    dropPending();
    if (here) blocks = std::move(_blocks);
    _blocks.clear();
    return S_OK;
  });
  // Done after _lock is released, so a receiver that calls back into this configuration does not
  // find it held. After a failure there is nothing in `blocks`.
  deliver(blocks);
  return outcome;
}

// Objects created since the last commit vanish with this, and calls on pointers to them then find
// no such object.
HRESULT tConfiguration::revert() noexcept {
  std::lock_guard lock(_lock);
  dropPending();
  // A block waits for changes that will now never be committed.
  _blocks.clear();
  return S_OK;
}

HRESULT tConfiguration::createObject(const _GUID& classID, u32, IksvObject** object) noexcept {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  const tClassInfo* info = classes().find(classID);
  if (info == nullptr) return kKSVUnknownClass;
  return guarded([&] {
    _GUID id{};
    {
      std::lock_guard lock(_lock);
      // _lock is enough here, since the class node comes from the catalogue, which does not
      // change, and the mirror is not read.
      id = createFrom(*info->node, false);
    }
    *object = makeObject(*this, id);
    return *object != nullptr ? S_OK : E_OUTOFMEMORY;
  });
}

// Marks the object as deleted until the commit. References to it elsewhere are left alone: read
// leaves out members that no longer exist in this view.
HRESULT tConfiguration::deleteObject(const _GUID& id, IUnknown** result) noexcept {
  if (result != nullptr) *result = nullptr;
  return guarded([&] {
    _mirror->refresh();
    if (const HRESULT known = _mirror->knowAll(); known < 0) return known;
    std::lock_guard lock(_lock);
    std::shared_lock data(_mirror->data());
    tView view;
    if (!look(id, view)) return kKSVNoSuchObject;
    if (view.node != nullptr) return E_ACCESSDENIED;
    // The storage has never heard of this object, so there is nothing to delete there. It must
    // leave both containers together, because steps looks up each created ID in _pending.
    if (view.pending != nullptr && view.pending->created) {
      _pending.erase(id);
      std::erase(_createdOrder, id);
      return S_OK;
    }
    tPendingObject& object = pendingOf(id);
    // Earlier changes to the object would be pointless steps before its deletion.
    object.values.clear();
    object.deleted = true;
    return S_OK;
  });
}

HRESULT tConfiguration::openObject(const _GUID& id, IksvObject** object) noexcept {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  _mirror->refresh();
  tFoundAt at;
  for (;;) {
    {
      const tReading reading(*this);
      std::shared_lock data(_mirror->data());
      tView view;
      // An object created here or a node has no record, and its later reads then search by GUID.
      if (look(id, view, reading.withPending)) {
        // A class object is reached through getClassObject.
        if (view.node != nullptr && view.node->isClass) return kKSVNoSuchObject;
        // Its reads then start from its record, as those of an object that a query found do.
        at = {view.record, _mirror->erasures()};
        break;
      }
      if (_mirror->complete()) return kKSVNoSuchObject;
    }
    if (const HRESULT known = guarded([&] { return _mirror->knowAll(); }); known < 0) return known;
  }
  *object = makeObject(*this, id, at);
  return *object != nullptr ? S_OK : E_OUTOFMEMORY;
}

namespace {

// Merges the sorted runs that end at the given places (the first place is 0) into one sorted whole, pairwise.
void mergeRuns(tMirror::tClassIndex& items, std::vector<size_t>& ends) {
  // Ends {0, 3, 5, 9} mark three runs. The first round merges the first two and gives {0, 5, 9};
  // the second gives {0, 9}, one sorted whole. With one run or none there is nothing to do.
  while (ends.size() > 2) {
    std::vector<size_t> merged{0};
    for (size_t i = 2; i < ends.size(); i += 2) {
      const auto begin = items.begin();
      std::inplace_merge(begin + static_cast<ptrdiff_t>(ends[i - 2]), begin + static_cast<ptrdiff_t>(ends[i - 1]),
                         begin + static_cast<ptrdiff_t>(ends[i]));
      merged.push_back(ends[i]);
    }
    // An even number of ends means an odd number of runs, so the last had no partner and goes on
    // to the next round as it is.
    if (ends.size() % 2 == 0) merged.push_back(ends.back());
    ends = std::move(merged);
  }
}

}  // namespace

// Finds the objects that meet a query. Only the classes asked for are made known to the mirror,
// not the whole storage. The records in `found` are good for as long as the mirror's count of
// erasures equals `erasures`.
HRESULT tConfiguration::matches(tQuery& query, tMirror::tClassIndex& found, u64& erasures) {
  const tClassInfo* info = classes().find(query.classID);
  if (info == nullptr) return kKSVUnknownClass;
  const std::vector<_GUID> only{query.classID};
  const std::vector<_GUID>& family = query.derived ? info->family : only;

  _mirror->refresh();
  if (const HRESULT known = _mirror->know(family); known < 0) return known;
  for (;;) {
    std::vector<_GUID> missing;
    // S_OK with something in `missing` is not a result yet: those values are loaded and the whole
    // test is made again, on whatever the storage holds by then.
    if (const HRESULT result = matchesAsLoaded(query, family, found, erasures, missing);
        result < 0 || missing.empty()) {
      return result;
    }
    if (const HRESULT loaded = _mirror->load(missing); loaded < 0) return loaded;
  }
}

// One attempt at the query with what is in memory. It either fills `found` or names in `missing`
// the objects whose values the conditions need; it loads nothing itself, as it holds the data
// lock.
HRESULT tConfiguration::matchesAsLoaded(tQuery& query, const std::vector<_GUID>& family, tMirror::tClassIndex& found,
                                        u64& erasures, std::vector<_GUID>& missing) {
  found.clear();
  const tReading reading(*this);
  std::shared_lock data(_mirror->data());
  // Read under the same lock as the records, so that the count belongs to just these pointers.
  erasures = _mirror->erasures();
  tMirror::tClassIndex candidates;
  // Each class keeps its objects in order of creation, so the runs of the classes are merged, not sorted: a family
  // whose objects are mostly of one class costs what it holds.
  std::vector<size_t> runs{0};
  for (const _GUID& classID : family) {
    const auto* objects = _mirror->ofClass(classID);
    if (objects == nullptr || objects->empty()) continue;
    candidates.insert(candidates.end(), objects->begin(), objects->end());
    runs.push_back(candidates.size());
  }
  mergeRuns(candidates, runs);
  // Without pending changes nothing is created, and a committed object without conditions is a match as it is: so
  // such a query costs what it finds, and nothing for each object that it passes.
  const bool unconditional = query.conditions.empty();
  if (!reading.withPending && unconditional) {
    found = std::move(candidates);
    return S_OK;
  }
  if (reading.withPending) {
    for (const _GUID& id : _createdOrder) {
      const _GUID& classID = _pending.at(id).classID;
      if (query.derived ? classes().isDerived(classID, query.classID) : classID == query.classID) {
        // Objects not committed have no sequence yet. The highest number and a place after the
        // merged runs keep them last, in the order of their creation, and the null record sends
        // `see` to the search by GUID.
        candidates.push_back({~u64{0}, id, nullptr});
      }
    }
  }
  // A committed object is seen through its record, which the index leads to, unless something may be pending for it:
  // looking each candidate up by GUID, in a table of every object of the storage, would cost more than testing it.
  const auto see = [&](const tMirror::tIndexed& candidate, tView& view) {
    if (reading.withPending || candidate.record == nullptr) return look(candidate.id, view, reading.withPending);
    view = {};
    view.record = candidate.record;
    view.classID = candidate.record->classID;
    return true;
  };
  // The conditions need the values of every candidate, so those not loaded yet are read in one batch first.
  if (!unconditional) {
    for (const tMirror::tIndexed& candidate : candidates) {
      tView view;
      if (see(candidate, view) && !hasValues(view)) missing.push_back(candidate.id);
    }
    if (!missing.empty()) return S_OK;
  }
  for (const tMirror::tIndexed& candidate : candidates) {
    tView view;
    // Drops the objects that this caller has deleted but not committed.
    if (!see(candidate, view)) continue;
    const bool meets = std::all_of(query.conditions.begin(), query.conditions.end(), [&](const auto& condition) {
      // valueOf falls back on the class, so an object that stores nothing for the attribute is
      // still matched by its default. Texts are compared without regard to case, other kinds
      // exactly.
      const tValue value = valueOf(view, condition.attribute);
      if (const auto* text = std::get_if<std::u16string>(&value)) {
        return sameText(*text, std::get<std::u16string>(condition.value));
      }
      return value == condition.value;
    });
    if (meets) found.push_back(candidate);
  }
  return S_OK;
}

HRESULT tConfiguration::executeQuery(IksvQuery* query, IksvEnumerator<_GUID>** matches) noexcept {
  if (matches == nullptr) return E_POINTER;
  *matches = nullptr;
  // The conditions can be read only from this store's own query class. A null pointer or a foreign
  // implementation gives null here and is refused.
  auto* ours = dynamic_cast<tQuery*>(query);
  if (ours == nullptr) return E_INVALIDARG;
  return guarded([&] {
    tMirror::tClassIndex found;
    u64 erasures = 0;
    if (const HRESULT result = this->matches(*ours, found, erasures); result < 0) return result;
    // The enumerator gets a list of its own, so later changes to the storage do not alter a result
    // already given.
    std::vector<_GUID> ids(found.size());
    std::transform(found.begin(), found.end(), ids.begin(), [](const tMirror::tIndexed& one) { return one.id; });
    *matches = new tEnumerator<_GUID>(std::move(ids));
    (*matches)->AddRef();
    return S_OK;
  });
}

HRESULT tConfiguration::run(IksvQuery* query, IksvEnumerator<IksvObject*>** matches) noexcept {
  if (matches == nullptr) return E_POINTER;
  *matches = nullptr;
  auto* ours = dynamic_cast<tQuery*>(query);
  if (ours == nullptr) return E_INVALIDARG;
  return guarded([&] {
    tMirror::tClassIndex found;
    u64 erasures = 0;
    if (const HRESULT result = this->matches(*ours, found, erasures); result < 0) return result;
    std::vector<IksvObject*> objects;
    objects.reserve(found.size());
    const auto releaseMade = [&] {
      // NOLINTNEXTLINE(clang-analyzer-cplusplus.Move): only called where the objects were not moved
      for (IksvObject* made : objects) made->Release();
      return E_OUTOFMEMORY;
    };
    for (const tMirror::tIndexed& one : found) {
      // Each object takes along its record and the count of erasures, so its reads can skip the
      // search by GUID while both still hold.
      IksvObject* object = makeObject(*this, one.id, {one.record, erasures});
      if (object == nullptr) return releaseMade();
      objects.push_back(object);
    }
    // The objects are the caller's only once the enumerator holds them. When no memory is had for it, its
    // constructor is not called, so the objects were not moved and are released here.
    *matches = new (std::nothrow) tEnumerator<IksvObject*>(std::move(objects));
    if (*matches == nullptr) return releaseMade();
    (*matches)->AddRef();
    return S_OK;
  });
}

HRESULT tConfiguration::isDone(u32* done) noexcept {
  if (done == nullptr) return E_POINTER;
  return guarded([&] {
    *done = _mirror->isDone() ? 1 : 0;
    return S_OK;
  });
}

HRESULT tConfiguration::complete() noexcept {
  return guarded([&] { return _mirror->synchronize(); });
}

// Collects this configuration's uncommitted texts for the attribute. It takes _lock itself, so
// getUnsavedStrings, which calls it for its own configuration too, must not hold that lock.
void tConfiguration::addUnsavedStrings(tKSVAttributeID attribute, std::vector<std::u16string>& texts) {
  std::lock_guard lock(_lock);
  for (const auto& [id, object] : _pending) {
    if (object.deleted) continue;
    const auto found = object.values.find(attribute);
    if (found == object.values.end() || !found->second.whole) continue;
    if (const auto* text = std::get_if<std::u16string>(&*found->second.whole)) texts.push_back(*text);
  }
}

// Gives the uncommitted texts of the configurations that share this mirror. Capacity 0 asks only
// for their number, and `texts` may then be null. Otherwise as many as fit are copied, each to be
// freed by the caller with CoTaskMemFree.
HRESULT tConfiguration::getUnsavedStrings(tKSVAttributeID attribute, u32 capacity, char16_t** texts,
                                          u32* count) noexcept {
  if (count == nullptr || (texts == nullptr && capacity != 0)) return E_POINTER;
  if (kindOf(attribute) != tKind::kText) return E_INVALIDARG;
  return guarded([&] {
    std::vector<std::u16string> all;
    _mirror->forEachConfiguration(
        [&](tConfiguration& configuration) { configuration.addUnsavedStrings(attribute, all); });
    if (capacity == 0) {
      *count = static_cast<u32>(all.size());
      return S_OK;
    }
    *count = 0;
    for (u32 i = 0; i < capacity && i < all.size(); ++i) {
      texts[i] = nQZPlatform::copyToTaskMemory(all[i]);
      if (texts[i] == nullptr) {
        for (u32 j = 0; j < i; ++j) CoTaskMemFree(texts[j]);
        return E_OUTOFMEMORY;
      }
      *count = i + 1;
    }
    // Three texts and a capacity of 2 give a count of 2 and S_FALSE. That can happen even after
    // asking for the number, as other callers may write in between.
    return *count == all.size() ? S_OK : S_FALSE;
  });
}

// Sends a block to a receiver, at once when nothing is pending here, else with the next commit. A
// revert drops the blocks that wait.
HRESULT tConfiguration::post(u32 flags, const _GUID& receiver, u32 size, const void* bytes) noexcept {
  if (bytes == nullptr && size != 0) return E_POINTER;
  return guarded([&] {
    // The receivers of another host's storage are that host's, so only the host can tell whether one takes it.
    const bool here = _mirror->deliversHere();
    // With nobody to take it, a block is dropped.
    if (here && !_mirror->receiver(receiver)) return S_OK;
    const auto* first = static_cast<const u8*>(bytes);
    std::vector<tBlock> now;
    {
      std::lock_guard lock(_lock);
      // The receiver cannot see this configuration's pending changes, so the block waits for their commit.
      auto& queue = _pending.empty() ? now : _blocks;
      queue.push_back({flags, receiver, std::vector<u8>(first, first + size)});
    }
    // A commit without steps carries the block to the other host at once. An empty `now` means
    // that the block was queued.
    if (!here) return now.empty() ? S_OK : _mirror->commit({}, now);
    deliver(now);
    return S_OK;
  });
}

void tConfiguration::deliver(const std::vector<tBlock>& blocks) {
  for (const tBlock& block : blocks) {
    // Looked up at the moment of delivery, because the receiver may have been changed or removed
    // while the block waited; without one the block is dropped.
    if (const auto target = _mirror->receiver(block.receiver)) {
      target->receive(block.flags, static_cast<u32>(block.bytes.size()), block.bytes.data());
    }
  }
}

HRESULT tConfiguration::setReceiver(const _GUID& receiver, IksvBlockReceiver* targetOrNull) noexcept {
  return guarded([&] {
    _mirror->setReceiver(receiver, targetOrNull);
    return S_OK;
  });
}

}  // namespace nQZStore
