// Custom scales as objects: making, saving and destroying them, their names, and which of them this process sees.
#include <qzorvex/tScaleConfiguration.h>
#include <qzorvex/tStatDevCapHierarchyTable.h>

#include <mutex>
#include <unordered_map>

#include "foundation/qznesk/stringUtilities.h"
#include "scales/scaleRecords.h"
#include "session/processState.h"
#include "session/tTrelConfigurationImpl.h"
#include "store/attributes.h"
#include "store/classes.h"
#include "store/storeHelpers.h"

namespace nQZORVEX100 {

namespace {

// Two stored classes serve four kinds: linear goes with polynomial and map-ranges with table, so
// the class alone does not tell the kind and createCustomScale stores that as well. Null stands
// for a value outside the four.
const _GUID* classOfKind(tScaleKind kind) {
  switch (kind) {
    case kScaleKindLinear:
    case kScaleKindPolynomial:
      return &kPolynomialScaleCLSID;
    case kScaleKindMapRanges:
    case kScaleKindTable:
      return &kTableScaleCLSID;
    default:
      return nullptr;
  }
}

bool isCustomScale(const IksvObjectEZPtr& object, tStatus2& status) {
  return isType(object.classGUID(status), kCustomScaleCLSID, status) != 0;
}

bool isTemporary(const IksvObjectEZPtr& scale, tStatus2& status) {
  return scale.get(kScaleTemporaryAttribute, status) != 0;
}

// The listed scales by name, filled from the scale list on the first lookup.
struct tListedScale {
  _GUID scale;
  std::string narrowName;
};

// One index serves the whole process, so it is used under the per-process mutex. An empty map
// means that the list has still to be read.
std::unordered_map<tName, tListedScale>& scaleNameIndex() {
  static const tImmortal<std::unordered_map<tName, tListedScale>> index(100);
  return *index;
}

bool findScaleInNameIndex(const IksvStorageEZPtr& storage, const tName& name, _GUID& scale, std::string& narrowName,
                          tStatus2& status) {
  return guardedOr(false, status, [&] {
    const std::lock_guard hold(perProcessMutex().mutex());
    auto& index = scaleNameIndex();
    if (const auto hit = index.find(name); hit != index.end()) {
      if (storage.tryOpen(hit->second.scale, status)) {
        scale = hit->second.scale;
        narrowName = hit->second.narrowName;
        return true;
      }
      // The list has changed since the index was filled.
      index.clear();
    }
    // A miss in a filled index is final and does not read the list again. The map is empty here on
    // the first lookup or right after the clearing above.
    if (!index.empty()) return false;
    tObjectList listed;
    getObjectListAttribute(storage.openClass(kScaleListCLSID, status), kListedScalesAttribute, listed, status);
    bool found = false;
    for (const IksvObjectEZPtr& object : listed) {
      std::u16string key;
      std::u16string narrow;
      object.read(kScaleNameAttribute, key, status);
      object.read(kScaleNarrowNameAttribute, narrow, status);
      const _GUID id = object.guid(status);
      if (!status.ok()) return false;
      tListedScale entry{id, lowBytesOf(narrow)};
      // The loop goes on after a match, because the index must hold the whole list before a miss
      // in it can count as an answer.
      if (name == key) {
        found = true;
        scale = entry.scale;
        narrowName = entry.narrowName;
      }
      index.try_emplace(tName(std::move(key)), std::move(entry));
    }
    return found;
  });
}

// Whether a scale, listed or custom, has the name.
bool findHolder(tScaleConfiguration& scales, const tName& name, _GUID& holder, tStatus2& status) {
  return guardedOr(false, status, [&] {
    tStatus2 lookup = status;
    std::string narrow;
    scales.getScaleByName(name, holder, narrow, lookup);
    // Only "no scale has it" makes the name free; any other failure leaves that unknown.
    if (lookup.failed() && lookup.code() != kErrorUnknownScale) status.merge(lookup);
    return lookup.ok();
  });
}

// Destroys the temporary scale that holds the name, so that `self` (or a new scale, for the null GUID) may take it.
// Any other holder gives kErrorScaleNameTaken, naming it when `describe` is set.
void makeRoomForName(tScaleConfiguration& scales, const IksvStorageEZPtr& storage, const tName& name, const _GUID& self,
                     bool describe, tStatus2& status) {
  guarded(status, [&] {
    _GUID holder = kNullGUID;
    // A free name and a failed lookup both end here, the latter with its failure in the status. A
    // scale that already holds the name itself needs no room made.
    if (!findHolder(scales, name, holder, status) || holder == self) return;
    const IksvObjectEZPtr object = storage.open(holder, status);
    const bool temporary = isCustomScale(object, status) && isTemporary(object, status);
    tName held;
    // This is the name in the edits, when there are some. A temporary scale created as A and
    // renamed B may be found as A, but it holds B, so the request for A is refused and the scale
    // stays.
    if (temporary) scales.getScaleName(holder, held, status);
    if (!status.ok()) return;
    // A temporary scale gives way only under the name that it goes by now; one found by the name it is stored under
    // has been renamed, and keeps its edits.
    if (temporary && held == name) return scales.destroyCustomScale(holder, status);
    if (describe) return raiseNamingScale(status, kErrorScaleNameTaken, name);
    kScaleUnit.raise(status, kErrorScaleNameTaken);
  });
}

}  // namespace

// The new scale is temporary and belongs to this process until it is saved. Name and kind are
// checked first, so that bad arguments destroy no holder of the name.
void tScaleConfiguration::createCustomScale(const tName& name, tScaleKind kind, _GUID& scale, tStatus2& status) {
  guarded(status, [&] {
    validateName(name.exact(), kScaleName, status);
    if (!status.ok()) return;
    const _GUID* const classID = classOfKind(kind);
    if (classID == nullptr) return kScaleUnit.raise(status, kErrorUnknownScaleKind);
    makeRoomForName(*this, _session->primaryStorage(), name, kNullGUID, true, status);
    if (!status.ok()) return;

    const IksvObjectEZPtr created = _session->primaryStorage().create(*classID, status);
    created.set(kScaleTemporaryAttribute, 1, status);
    created.set(kScaleCreatorAttribute, processGUID(), status);
    created.copyGUIDTo(scale, status);
    // Must be stored before the values are set below, since the setters read the kind back and
    // refuse a mismatch.
    created.set(kScaleKindAttribute, kind, status);
    created.set(kScaleNameAttribute, name.exact(), status);
    created.set(kDisplayNameAttribute, name.exact(), status);
    {
      const std::lock_guard hold(perProcessMutex().mutex());
      // Starts the edits from the attributes just stored, so it has to come after them.
      scaleRecordOf(created, status);
    }
    // The defaults go into the edits and reach the store with a save. Slope 1 and intercept 0 turn
    // 3 into 3, and both map ranges run from -10 to 10. Polynomial and table scales get no values
    // here.
    if (kind == kScaleKindLinear) setLinearScaleAttributes(scale, 1.0, 0.0, status);
    if (kind == kScaleKindMapRanges) setMapRangesScaleAttributes(scale, -10.0, 10.0, -10.0, 10.0, status);
  });
}

// Keeps the current name and overwrites, but also stores an empty author and sets both pandrel
// states to 0, since the full save takes these as given.
void tScaleConfiguration::saveCustomScale(const _GUID& scale, tStatus2& status) {
  saveCustomScale(scale, {}, {}, 0, 0, 1, 1, status);
}

void tScaleConfiguration::saveCustomScale(const _GUID& scale, const tName& name, const tName& author, u32 lockState,
                                          u32 deleteState, u32 overwrite, tStatus2& status) {
  saveCustomScale(scale, name, author, lockState, deleteState, overwrite, 1, status);
}

// Under its own name the scale is written in place. Under another name a new scale is made, filled
// from the edits of this one and written instead. An empty name means the current one.
void tScaleConfiguration::saveCustomScale(const _GUID& scale, const tName& name, const tName& author, u32 lockState,
                                          u32 deleteState, u32 overwrite, u32 reset, tStatus2& status) {
  guarded(status, [&] {
    const IksvStorageEZPtr& storage = _session->primaryStorage();
    const IksvObjectEZPtr object = storage.open(scale, status);
    if (!isCustomScale(object, status)) {
      if (status.ok()) kScaleUnit.raise(status, kErrorNotACustomScale);
      return;
    }
    // Held to the end, so that no other thread changes the edits while they are written and
    // dropped. getScaleName, createCustomScale and destroyCustomScale lock the same mutex again,
    // so it must let its owner re-enter.
    const std::lock_guard hold(perProcessMutex().mutex());
    tName current;
    getScaleName(scale, current, status);
    const tName target = name.empty() ? current : name;
    if (!status.ok()) return;
    _GUID holder = kNullGUID;
    const bool taken = findHolder(*this, target, holder, status);
    const bool renamed = target != current;
    // A scale finds itself as the holder of its unchanged name. With overwrite 0 a temporary scale
    // may still be saved that way; once saved it is no longer temporary, and a second such save
    // gives kErrorScaleNameTaken.
    if (taken && overwrite == 0 && (renamed || !isTemporary(object, status))) {
      if (status.ok()) raiseNamingScale(status, kErrorScaleNameTaken, target);
      return;
    }

    IksvObjectEZPtr written = object;
    const tCustomScaleRecord* source = nullptr;
    if (renamed) {
      if (taken) {
        // Only a scale that goes by the name now gives way; one found by the name it is stored under keeps its edits.
        tName held;
        getScaleName(holder, held, status);
        if (status.ok() && held != target) return raiseNamingScale(status, kErrorScaleNameTaken, target);
        // The holder goes before the new scale is made, since createCustomScale would refuse a
        // name held by a saved scale.
        destroyCustomScale(holder, status);
      }
      // This pointer is used after createCustomScale has added a record, so adding or dropping
      // other records must not move this one.
      source = scaleRecordOf(object, status);
      if (!status.ok()) return;
      _GUID copy = kNullGUID;
      createCustomScale(target, source->kind, copy, status);
      written = storage.open(copy, status);
    }
    tCustomScaleRecord* const record = scaleRecordOf(written, status);
    if (!status.ok()) return;
    if (source != nullptr) copyCustomScaleRecord(*record, *source);
    record->author = author.exact();
    record->pandrelLockState = lockState;
    record->pandrelDeleteState = deleteState;

    writeCustomScaleRecord(*record, written, status);
    if (reset == 1) written.set(kScaleStateStreamAttribute, nQZPlatform::tBytes{0}, status);
    // Cleared after the values are written, because getAllScales shows the scale to other
    // processes once this is 0. The creator then no longer matters.
    written.set(kScaleTemporaryAttribute, 0, status);
    written.set(kScaleCreatorAttribute, kNullGUID, status);
    // A save that failed on the way keeps the edits, so that the caller can try again.
    if (status.ok()) dropScaleRecord(record->scale);
  });
}

// Takes saved and temporary scales alike. The edits are dropped only after the store has destroyed
// the scale, so a failed attempt loses none of them.
void tScaleConfiguration::destroyCustomScale(const _GUID& scale, tStatus2& status) {
  guarded(status, [&] {
    const IksvStorageEZPtr& storage = _session->primaryStorage();
    if (!isCustomScale(storage.open(scale, status), status)) {
      if (status.ok()) kScaleUnit.raise(status, kErrorNotACustomScale);
      return;
    }
    storage.destroy(scale, status);
    if (!status.ok()) return;
    const std::lock_guard hold(perProcessMutex().mutex());
    dropScaleRecord(scale);
  });
}

// Asks the listed scales, then the edits, then the session's name cache, which it rebuilds once
// before it gives up with kErrorUnknownScale. findHolder depends on that code to tell a free name
// from a failure.
void tScaleConfiguration::getScaleByName(const tName& name, _GUID& scale, std::string& narrowName, tStatus2& status) {
  guarded(status, [&] {
    const IksvStorageEZPtr& storage = _session->primaryStorage();
    if (findScaleInNameIndex(storage, name, scale, narrowName, status) || !status.ok()) return;
    const std::lock_guard hold(perProcessMutex().mutex());
    // A renamed scale carries its new name in the edits alone until it is saved, so they are asked
    // before the session's cache.
    if (const tCustomScaleRecord* record = findCachedScaleByName(storage, name, status)) {
      std::u16string narrow;
      storage.open(record->scale, status).read(kScaleNarrowNameAttribute, narrow, status);
      if (!status.ok()) return;
      narrowName = lowBytesOf(narrow);
      scale = record->scale;
      return;
    }
    _GUID found = kNullGUID;
    std::string text;
    if (_session->lookupScaleGuidByName(name, found, text, status) != 0) {
      // The cache is shared by the sessions of the process, and another may have renamed or destroyed the scale.
      tStatus2 check = status;
      tName current;
      getScaleName(found, current, check);
      if (check.ok() && current == name) {
        scale = found;
        narrowName = std::move(text);
        return;
      }
    }
    _session->rebuildScaleNameCache(status);
    // This answer is taken without the check above, so a stored name may still lead to a scale
    // renamed in its edits. makeRoomForName and saveCustomScale compare the current name for that
    // reason.
    if (_session->lookupScaleGuidByName(name, found, text, status) != 0) {
      scale = found;
      narrowName = std::move(text);
      return;
    }
    if (status.ok()) raiseNamingScale(status, kErrorUnknownScale, name);
  });
}

// Changes only the edits; the store keeps the old name until a save.
void tScaleConfiguration::setScaleName(const _GUID& scale, const tName& name, tStatus2& status) {
  guarded(status, [&] {
    validateName(name.exact(), kScaleName, status);
    if (!status.ok()) return;
    // The scale is checked before anything is made room for, so that a refused rename destroys nothing.
    tStatus2 check = status;
    const IksvObjectEZPtr object = _session->primaryStorage().open(scale, check);
    if (!isCustomScale(object, check)) return kScaleUnit.raise(status, kErrorCannotRenameScale);
    makeRoomForName(*this, _session->primaryStorage(), name, scale, false, status);
    if (!status.ok()) return;
    const std::lock_guard hold(perProcessMutex().mutex());
    if (tCustomScaleRecord* const record = scaleRecordOf(object, status)) record->name = name.exact();
  });
}

// A name in the edits wins over the stored one, but the scale has to open first in either case. A
// failure leaves `name` alone.
void tScaleConfiguration::getScaleName(const _GUID& scale, tName& name, tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr object = _session->primaryStorage().open(scale, status);
    if (!status.ok()) return;
    const std::lock_guard hold(perProcessMutex().mutex());
    if (const tCustomScaleRecord* record = findCachedScaleRecord(scale)) {
      name = record->name;
      return;
    }
    std::u16string stored;
    getStringAttribute(object, kScaleNameAttribute, stored, status);
    if (status.ok()) name = std::move(stored);
  });
}

void tScaleConfiguration::getAllScales(u32 includeListed, std::vector<_GUID>& scales, tStatus2& status) {
  guarded(status, [&] {
    const IksvStorageEZPtr& storage = _session->primaryStorage();
    std::vector<_GUID> found;
    runQuery(storage, kCustomScaleCLSID, {}, found, status);
    std::vector<_GUID> visible;
    const _GUID thisProcess = processGUID();
    for (const _GUID& id : found) {
      const IksvObjectEZPtr object = storage.open(id, status);
      // Another process's temporary scale is its own until it is saved.
      const bool seen = !isTemporary(object, status) || object.get(kScaleCreatorAttribute, status) == thisProcess;
      if (!status.ok()) return;
      if (seen) visible.push_back(id);
    }
    if (includeListed != 0) {
      tObjectList listed;
      getObjectListAttribute(storage.openClass(kScaleListCLSID, status), kListedScalesAttribute, listed, status);
      for (const IksvObjectEZPtr& object : listed) visible.push_back(object.guid(status));
    }
    if (status.ok()) scales = std::move(visible);
  });
}

}  // namespace nQZORVEX100
