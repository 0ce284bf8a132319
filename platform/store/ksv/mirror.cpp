#include "mirror.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <unordered_set>

#include "configuration.h"
#include "storeCatalogue.h"

namespace nQZStore {
namespace {

// Without shared memory the mirror cannot tell that nothing changed, so it asks the file now and then.
constexpr std::chrono::milliseconds kPollWithoutSharedMemory{20};
// A wake is never lost, but a thread that waits for one looks again after this, whatever happens.
constexpr std::chrono::milliseconds kLongestSleep{1000};
// The most objects whose values are read in one batch: enough that a listing pays one transaction for many objects,
// few enough that reading one object stays cheap.
constexpr size_t kLoadTogether = 256;

// Gathers the objects that a back end hands out, to be taken in at once.
class tCollector final : public tLoader {
 public:
  void expect(size_t objects) override { found.reserve(objects); }
  void object(const _GUID& id, const _GUID& classID, u64 sequence) override {
    found.push_back({id, classID, sequence});
  }

  std::vector<tCommitted::tCreated> found;
};

std::mutex gMirrorsLock;
std::map<std::string, std::weak_ptr<tMirror>>& mirrors() {
  static auto* opened = new std::map<std::string, std::weak_ptr<tMirror>>;
  return *opened;
}

}  // namespace

const tMirror::tEntry* tMirror::tRecord::find(u32 attribute) const {
  const auto found = std::lower_bound(attributes.begin(), attributes.end(), attribute);
  return found != attributes.end() && *found == attribute ? &entries[static_cast<size_t>(found - attributes.begin())]
                                                          : nullptr;
}

void tMirror::tRecord::set(u32 attribute, const tValue& value, u64 revision) {
  const auto place = std::lower_bound(attributes.begin(), attributes.end(), attribute);
  const auto at = place - attributes.begin();
  if (place != attributes.end() && *place == attribute) {
    entries[static_cast<size_t>(at)].value = value;
    entries[static_cast<size_t>(at)].revision = revision;
    return;
  }
  entries.insert(entries.begin() + at, {attribute, value, revision});
  attributes.insert(place, attribute);
}

void tMirror::tRecord::assign(std::vector<tEntry> values) {
  std::vector<u32> kept(values.size());
  std::transform(values.begin(), values.end(), kept.begin(), [](const tEntry& entry) { return entry.attribute; });
  entries = std::move(values);
  attributes = std::move(kept);
}

HRESULT tMirror::open(const std::string& path, std::shared_ptr<tMirror>& mirror) {
  std::error_code failure;
  const std::string key = std::filesystem::weakly_canonical(path, failure).string();
  return open(
      failure ? path : key, [&](std::unique_ptr<tBackEnd>& backEnd) { return openSQLiteBackEnd(path, backEnd); },
      mirror);
}

HRESULT tMirror::open(const std::string& key, const std::function<HRESULT(std::unique_ptr<tBackEnd>&)>& openBackEnd,
                      std::shared_ptr<tMirror>& mirror) {
  std::lock_guard lock(gMirrorsLock);
  auto& known = mirrors()[key];
  mirror = known.lock();
  if (mirror) return S_OK;

  std::unique_ptr<tBackEnd> backEnd;
  if (const HRESULT result = openBackEnd(backEnd); result < 0) return result;
  auto made = std::make_shared<tMirror>(std::move(backEnd), storeClasses());
  if (const HRESULT result = made->start(); result < 0) return result;
  known = mirror = made;
  return S_OK;
}

tMirror::tMirror(std::unique_ptr<tBackEnd> backEnd, const tClassTable& classes)
    : _backEnd(std::move(backEnd)), _classes(classes) {}

tMirror::~tMirror() {
  {
    std::lock_guard lock(_events);
    _stopping = true;
  }
  wake();
  // An observer may let go of the last configuration from within a notification.
  if (_thread.joinable() && _thread.get_id() == std::this_thread::get_id()) _thread.detach();
  if (_thread.joinable()) _thread.join();
}

HRESULT tMirror::start() {
  _shared = openSharedRevision(_backEnd->identity());
  u64 revision = 0;
  HRESULT result = _backEnd->revision(revision);
  if (result != E_NOTIMPL) {
    if (result >= 0) _revision = revision;
    return result;
  }
  // A back end that cannot find the objects of one class alone gives them all now.
  tCollector collector;
  if (result = _backEnd->load(collector, revision); result < 0) return result;
  _revision = revision;
  takeIn(collector.found, nullptr);
  return S_OK;
}

HRESULT tMirror::know(const std::vector<_GUID>& classIDs) {
  if (complete()) return S_OK;
  {
    std::shared_lock data(_data);
    if (std::all_of(classIDs.begin(), classIDs.end(), [&](const _GUID& id) { return _knownClasses.contains(id); })) {
      return S_OK;
    }
  }
  std::lock_guard writer(_writer);
  std::vector<_GUID> wanted;
  std::copy_if(classIDs.begin(), classIDs.end(), std::back_inserter(wanted),
               [&](const _GUID& id) { return !_knownClasses.contains(id); });
  return complete() || wanted.empty() ? S_OK : learn(&wanted);
}

HRESULT tMirror::knowAll() {
  if (complete()) return S_OK;
  std::lock_guard writer(_writer);
  return complete() ? S_OK : learn(nullptr);
}

HRESULT tMirror::learn(const std::vector<_GUID>* classIDs) {
  tCollector collector;
  std::vector<tCommitted> caughtUp;
  if (const HRESULT result = _backEnd->objectsOf(classIDs, _revision, caughtUp, collector); result < 0) return result;
  // The objects are those of the newest of these commits, so the mirror moves there first.
  for (const tCommitted& commit : caughtUp) take(commit, true);
  takeIn(collector.found, classIDs);
  return S_OK;
}

void tMirror::takeIn(const std::vector<tCommitted::tCreated>& objects, const std::vector<_GUID>* classIDs) {
  std::unique_lock lock(_data);
  // Room first, so that running out of memory leaves no record that its class does not index: the next call takes in
  // whatever this one did not.
  std::unordered_map<_GUID, size_t> added;
  for (const auto& object : objects) ++added[object.classID];
  _records.reserve(_records.size() + objects.size());
  for (const auto& [classID, count] : added) {
    tClassIndex& index = _byClass[classID];
    index.reserve(index.size() + count);
  }
  // Whatever ends the loop, each class index that it added to is in order again: sorting allocates nothing.
  struct tSortAdded {
    std::unordered_map<_GUID, tClassIndex>& byClass;
    const std::unordered_map<_GUID, size_t>& added;
    ~tSortAdded() {
      for (const auto& [classID, count] : added) {
        tClassIndex& index = byClass.find(classID)->second;
        if (!std::is_sorted(index.begin(), index.end())) std::sort(index.begin(), index.end());
      }
    }
  } sortAdded{_byClass, added};
  tClassIndex* index = nullptr;
  _GUID indexed{};
  for (const auto& object : objects) {
    const auto [place, made] = _records.try_emplace(object.id);
    // One that a commit created is there already.
    if (!made) continue;
    place->second.classID = object.classID;
    place->second.sequence = object.sequence;
    // The objects of a class most often come one after the other.
    if (index == nullptr || indexed != object.classID) {
      indexed = object.classID;
      index = &_byClass[object.classID];
    }
    index->push_back({object.sequence, object.id, &place->second});
  }
  if (classIDs == nullptr) {
    _complete.store(true, std::memory_order_release);
  } else {
    _knownClasses.insert(classIDs->begin(), classIDs->end());
  }
}

void tMirror::refresh() {
  if (_shared != nullptr && _shared->revision.load(std::memory_order_acquire) <= _revision.load()) return;
  std::lock_guard writer(_writer);
  catchUp();
}

void tMirror::catchUp() {
  if (_shared != nullptr && _shared->revision.load(std::memory_order_acquire) <= _revision.load()) return;
  std::vector<tCommitted> commits;
  // A failure to read leaves the mirror as it was; the next read tries again.
  if (_backEnd->changesSince(_revision, commits) < 0) return;
  for (const tCommitted& commit : commits) take(commit, true);
}

HRESULT tMirror::synchronize() {
  std::lock_guard writer(_writer);
  std::vector<tCommitted> commits;
  if (const HRESULT result = _backEnd->changesAtSource(_revision, commits); result < 0) return result;
  for (const tCommitted& commit : commits) take(commit, true);
  publish(_revision);
  return S_OK;
}

const tMirror::tRecord* tMirror::find(const _GUID& id) const {
  const auto found = _records.find(id);
  return found == _records.end() ? nullptr : &found->second;
}

const tMirror::tClassIndex* tMirror::ofClass(const _GUID& classID) const {
  const auto found = _byClass.find(classID);
  return found == _byClass.end() ? nullptr : &found->second;
}

void tMirror::take(const tCommitted& commit, bool announce) {
  if (commit.revision <= _revision) return;
  std::vector<tEvent> events;
  // A commit may make thousands of objects, so whether one is new, or already counted as changed, is looked up.
  std::unordered_set<_GUID> announced;
  {
    std::unique_lock lock(_data);
    for (const auto& created : commit.created) {
      announced.insert(created.id);
      tRecord& record = _records[created.id];
      record.classID = created.classID;
      record.sequence = created.sequence;
      // A new object has no values but those of this commit and later ones.
      record.loaded = true;
      tClassIndex& index = _byClass[created.classID];
      // Newer objects come last, so this is an append. A commit that was taken in part before memory ran out is taken
      // again whole, so the object may be there already.
      const tIndexed indexed{created.sequence, created.id, &record};
      const auto place = std::upper_bound(index.begin(), index.end(), indexed);
      if (place == index.begin() || std::prev(place)->sequence != created.sequence) index.insert(place, indexed);
      events.push_back({IksvStorageObserver::kCreated, created.id, created.classID});
    }
    for (const auto& write : commit.writes) {
      const auto found = _records.find(write.object);
      if (found == _records.end()) continue;
      if (announced.insert(write.object).second) {
        events.push_back({IksvStorageObserver::kChanged, write.object, found->second.classID});
      }
      // The values of an object not loaded yet are read when it is, and then they include this write.
      if (!found->second.loaded) continue;
      found->second.set(write.attribute, write.value, commit.revision);
    }
    // Each index of a class is rewritten once, however many of its objects go.
    std::unordered_map<_GUID, std::unordered_set<u64>> gone;
    for (const auto& deleted : commit.deleted) {
      const auto found = _records.find(deleted.id);
      if (found == _records.end()) continue;
      gone[found->second.classID].insert(found->second.sequence);
      _records.erase(found);
      ++_erasures;
      events.push_back({IksvStorageObserver::kDeleted, deleted.id, deleted.classID});
    }
    for (const auto& [classID, sequences] : gone) {
      std::erase_if(_byClass[classID], [&](const tIndexed& entry) { return sequences.contains(entry.sequence); });
    }
    _revision = commit.revision;
  }
  if (!announce || events.empty()) return;
  {
    std::lock_guard lock(_events);
    if (_observers.empty()) return;
    _queue.push_back(std::move(events));
  }
  wake();
}

HRESULT tMirror::load(const std::vector<_GUID>& ids) {
  {
    // Most often all of them are loaded, and then the back end, and a commit that holds it, are not waited for.
    std::shared_lock data(_data);
    if (std::all_of(ids.begin(), ids.end(), [&](const _GUID& id) {
          const tRecord* record = find(id);
          return record == nullptr || record->loaded;
        })) {
      return S_OK;
    }
  }
  std::lock_guard writer(_writer);
  // Only a holder of _writer changes the records, so they can be read here without the data lock.
  std::vector<_GUID> wanted;
  std::vector<u64> sequences;
  std::unordered_set<_GUID> seen;
  const auto want = [&](const _GUID& id, const tRecord& record) {
    if (record.loaded || !seen.insert(id).second) return;
    wanted.push_back(id);
    sequences.push_back(record.sequence);
  };
  for (const _GUID& id : ids) {
    if (const tRecord* record = find(id)) want(id, *record);
  }
  if (wanted.empty()) return S_OK;
  // Objects of one class are most often read one after the other, as a listing reads them, so the next ones of the
  // same class come along in the same batch.
  for (size_t i = 0, asked = wanted.size(); i < asked && wanted.size() < kLoadTogether; ++i) {
    const tRecord& record = *find(wanted[i]);
    const tClassIndex& index = _byClass.at(record.classID);
    const auto after = std::upper_bound(index.begin(), index.end(), tIndexed{record.sequence, wanted[i], &record});
    const auto end = after + std::min<ptrdiff_t>(index.end() - after, kLoadTogether);
    for (auto next = after; next != end && wanted.size() < kLoadTogether; ++next) want(next->id, *next->record);
  }

  std::vector<tCommitted> caughtUp;
  std::vector<std::vector<tEntry>> values;
  if (const HRESULT result = _backEnd->valuesOf(_revision, sequences, caughtUp, values); result < 0) return result;
  // The values belong to the newest of these commits, so the mirror moves there first.
  for (const tCommitted& commit : caughtUp) take(commit, true);
  std::unique_lock lock(_data);
  for (size_t i = 0; i < wanted.size(); ++i) {
    const auto found = _records.find(wanted[i]);
    if (found == _records.end() || found->second.loaded) continue;
    found->second.assign(std::move(values[i]));
    found->second.loaded = true;
  }
  return S_OK;
}

HRESULT tMirror::commit(const std::vector<tStep>& steps, const std::vector<tBlock>& posted) {
  std::lock_guard writer(_writer);
  std::vector<tCommitted> caughtUp;
  tCommitted mine;
  const HRESULT result = _backEnd->apply(_revision, steps, posted, caughtUp, mine);
  if (result < 0) {
    for (const tCommitted& commit : caughtUp) take(commit, true);
    return result;
  }
  // The commit is in the file now, so it has succeeded whatever happens here. Should memory run out while the mirror
  // takes it in, the mirror stays at the revision that it reached, and the next read catches up from the file.
  const bool changed = mine.revision > std::max(_revision.load(), caughtUp.empty() ? 0 : caughtUp.back().revision);
  try {
    for (const tCommitted& commit : caughtUp) take(commit, true);
    if (changed) take(mine, true);
  } catch (const std::bad_alloc&) {
    // Reported by the next read that cannot catch up, if memory is still short then.
  }
  if (changed) publish(mine.revision);
  return S_OK;
}

void tMirror::publish(u64 revision) {
  if (_shared != nullptr) publishRevision(*_shared, revision);
}

void tMirror::wake() { wakeWaiters(_shared != nullptr ? *_shared : _local); }

HRESULT tMirror::addObserver(u32 mask, const _GUID& classID, IksvStorageObserver* observer, const void* owner) {
  if (observer == nullptr) return E_POINTER;
  if (_classes.find(classID) == nullptr) return kKSVUnknownClass;
  // An observer hears of every object of its classes, which the mirror can tell only of the objects that it knows.
  if (const HRESULT result = knowAll(); result < 0) return result;
  std::lock_guard lock(_events);
  _observers.push_back({mask, classID, observer, owner});
  if (!_thread.joinable()) _thread = std::thread([this] { watch(); });
  return S_OK;
}

HRESULT tMirror::removeObserver(IksvStorageObserver* observer, u32 count) {
  std::vector<tRegistration> removed;
  std::lock_guard lock(_events);
  for (auto place = _observers.begin(); count != 0 && place != _observers.end();) {
    if (place->observer.raw() == observer) {
      removed.push_back(std::move(*place));
      place = _observers.erase(place);
      --count;
    } else {
      ++place;
    }
  }
  return removed.empty() ? E_INVALIDARG : S_OK;
}

void tMirror::closeObservers(const void* owner) {
  std::vector<tRegistration> closed;
  {
    std::lock_guard lock(_events);
    for (auto place = _observers.begin(); place != _observers.end();) {
      if (place->owner == owner) {
        closed.push_back(std::move(*place));
        place = _observers.erase(place);
      } else {
        ++place;
      }
    }
  }
  for (const tRegistration& registration : closed) registration.observer->onStorageClosed();
}

bool tMirror::isDone() {
  refresh();
  std::lock_guard lock(_events);
  return _queue.empty() && !_delivering;
}

void tMirror::watch() {
  tSharedRevision& shared = _shared != nullptr ? *_shared : _local;
  for (;;) {
    const u32 wakes = shared.wakes.load();
    {
      std::lock_guard lock(_events);
      if (_stopping) return;
    }
    refresh();
    deliver();
    waitForWake(shared, wakes, _shared != nullptr ? kLongestSleep : kPollWithoutSharedMemory);
  }
}

void tMirror::deliver() {
  for (;;) {
    std::vector<tEvent> events;
    std::vector<tRegistration> observers;
    {
      std::lock_guard lock(_events);
      if (_queue.empty()) {
        _delivering = false;
        return;
      }
      events = std::move(_queue.front());
      _queue.pop_front();
      _delivering = true;
      observers = _observers;
    }
    for (const tRegistration& registration : observers) {
      bool begun = false;
      for (const tEvent& event : events) {
        if ((registration.mask & event.kind) == 0 || !_classes.isDerived(event.classID, registration.classID)) continue;
        if (!begun) registration.observer->onCommitBegin();
        begun = true;
        if (event.kind == IksvStorageObserver::kCreated) registration.observer->onObjectCreated(event.object);
        if (event.kind == IksvStorageObserver::kDeleted) registration.observer->onObjectDeleted(event.object);
        if (event.kind == IksvStorageObserver::kChanged) registration.observer->onObjectChanged(event.object);
      }
      if (begun) registration.observer->onCommitEnd();
    }
  }
}

void tMirror::attach(tConfiguration* configuration) {
  std::lock_guard lock(_others);
  _configurations.insert(configuration);
}

void tMirror::detach(tConfiguration* configuration) {
  std::lock_guard lock(_others);
  _configurations.erase(configuration);
}

void tMirror::forEachConfiguration(const std::function<void(tConfiguration&)>& visit) {
  // Held throughout, so that none of them goes away meanwhile.
  std::lock_guard lock(_others);
  for (tConfiguration* configuration : _configurations) visit(*configuration);
}

void tMirror::setReceiver(const _GUID& receiver, IksvBlockReceiver* target) {
  std::lock_guard lock(_others);
  if (target == nullptr) {
    _receivers.erase(receiver);
  } else {
    _receivers[receiver] = target;
  }
}

nQZPlatform::tRef<IksvBlockReceiver> tMirror::receiver(const _GUID& receiver) {
  std::lock_guard lock(_others);
  const auto found = _receivers.find(receiver);
  return found == _receivers.end() ? nullptr : found->second;
}

}  // namespace nQZStore
