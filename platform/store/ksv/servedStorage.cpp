// The storages that this host's daemon serves to other hosts. A commit of a client is applied as the commit of a local
// configuration would be, and published to this machine's readers; what the client sends is checked first, since it
// comes from outside.
#include <algorithm>
#include <mutex>
#include <thread>

#include "backEnd.h"
#include "sharedRevision.h"
#include "storeCatalogue.h"

namespace nQZStore {
namespace {

// Without shared memory nobody can tell when a commit comes, so a waiter looks again after this.
constexpr std::chrono::milliseconds kPollWithoutSharedMemory{20};

// Whether the object exists is not asked here, as the SQLite back end passes over a step whose
// object it does not find. An object whose GUID is a node of the class table is refused for every
// kind of step.
bool isWellFormed(const tStep& step, const tClassTable& classes) {
  const tKind kind = kindOf(step.attribute);
  switch (step.what) {
    case tStep::kCreate:
      return classes.find(step.classID) != nullptr && step.object != _GUID{} && classes.node(step.object) == nullptr;
    case tStep::kSet:
      return kind != tKind::kInvalid && kindOf(step.value) == kind && classes.node(step.object) == nullptr;
    case tStep::kReplaceList:
      return kind == tKind::kList && kindOf(step.value) == kind && classes.node(step.object) == nullptr;
    case tStep::kAdd:
    case tStep::kRemove:
      return kind == tKind::kList && classes.node(step.object) == nullptr;
    case tStep::kDelete:
      return classes.node(step.object) == nullptr;
  }
  // A `what` that matches no case is refused.
  return false;
}

// One lock serialises the calls to the back end, whose SQLite connection is opened with
// SQLITE_OPEN_NOMUTEX and so does no locking of its own. A wait on the shared block takes no lock
// and holds up no commit.
class tServed final : public tServedStorage {
 public:
  explicit tServed(std::unique_ptr<tBackEnd> backEnd)
      : _backEnd(std::move(backEnd)), _shared(openSharedRevision(_backEnd->identity())) {}

  HRESULT load(tLoader& loader, u64& revision) override {
    std::lock_guard lock(_lock);
    return _backEnd->load(loader, revision);
  }

  HRESULT valuesOf(u64 revision, const std::vector<u64>& sequences, std::vector<tCommitted>& caughtUp,
                   std::vector<std::vector<tEntry>>& values) override {
    std::lock_guard lock(_lock);
    return _backEnd->valuesOf(revision, sequences, caughtUp, values);
  }

  HRESULT changesSince(u64 revision, std::vector<tCommitted>& commits) override {
    std::lock_guard lock(_lock);
    return _backEnd->changesSince(revision, commits);
  }

  HRESULT apply(const _GUID& key, u64 revision, const std::vector<tStep>& steps, std::vector<tCommitted>& caughtUp,
                tCommitted& mine, const std::function<void(const tCommitted& mine)>& applied) override {
    caughtUp.clear();
    mine = {};
    const tClassTable& classes = storeClasses();
    // All steps are checked before the first is applied, so one malformed step refuses the whole
    // commit with nothing written.
    for (const tStep& step : steps) {
      if (!isWellFormed(step, classes)) return E_INVALIDARG;
    }
    std::lock_guard lock(_lock);
    const HRESULT result = _backEnd->applyOnce(key, revision, steps, caughtUp, mine);
    // A key that was applied before gives S_FALSE, which passes here too: for a client at revision
    // 10 and a storage at 12, `mine` has revision 12 and empty lists. `applied` runs under the
    // lock, so in commit order and before this commit is published, and must not call back into a
    // method that locks.
    if (result >= 0 && applied) applied(mine);
    if (result >= 0 && _shared != nullptr) publishRevision(*_shared, mine.revision);
    return result;
  }

  u64 waitForRevision(u64 seen, std::chrono::milliseconds limit) override {
    if (_shared == nullptr) {
      std::this_thread::sleep_for(std::min(limit, kPollWithoutSharedMemory));
      return newestCommitted();
    }
    // Read before the revision: a commit published after that read has changed `wakes` by the time
    // of the wait, which then returns at once instead of sleeping through it.
    const u32 wakes = _shared->wakes.load();
    if (const u64 newest = _shared->revision.load(); newest > seen) return newest;
    waitForWake(*_shared, wakes, limit);
    // After a timeout this may still be `seen`, so the caller has to compare.
    return _shared->revision.load();
  }

 private:
  u64 newestCommitted() {
    std::vector<tCommitted> commits;
    std::lock_guard lock(_lock);
    // Commits come in ascending order, so the last is the newest. Keeping it makes the next poll
    // read only what came later; a failed read gives the revision known before.
    if (_backEnd->changesSince(_polled, commits) >= 0 && !commits.empty()) _polled = commits.back().revision;
    return _polled;
  }

  std::mutex _lock;
  std::unique_ptr<tBackEnd> _backEnd;
  tSharedRevision* _shared;
  u64 _polled = 0;
};

}  // namespace
}  // namespace nQZStore

extern "C" QZ_EXPORT HRESULT ksvServeStorage(const char* path, u32 create, nQZStore::tServedStorage** storage) {
  if (path == nullptr || storage == nullptr) return E_POINTER;
  *storage = nullptr;
  try {
    std::unique_ptr<nQZStore::tBackEnd> backEnd;
    if (const HRESULT result = nQZStore::openSQLiteBackEnd(path, backEnd, create != 0); result < 0) return result;
    *storage = new nQZStore::tServed(std::move(backEnd));
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}
