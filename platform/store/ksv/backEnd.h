// What a storage's back end does: it gives the commits since a revision, and it applies a set of changes atomically.
// The local back end is a SQLite file; the remote one speaks to the daemon of the host that holds the file. A back end
// belongs to one thread at a time: its mirror serialises the calls.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "values.h"

namespace nQZStore {

// What one commit did, as every process learns it.
struct tCommitted {
  struct tCreated {
    _GUID id{};
    _GUID classID{};
    // The order of creation.
    u64 sequence = 0;
  };
  struct tWrite {
    _GUID object{};
    u32 attribute = 0;
    tValue value;
  };
  struct tDeleted {
    _GUID id{};
    _GUID classID{};
  };

  u64 revision = 0;
  std::vector<tCreated> created;
  std::vector<tWrite> writes;
  std::vector<tDeleted> deleted;
};

// One step of a commit. The back end applies the steps in order, on the newest state of the storage, so that
// commits merge by attribute and lists merge by operation.
struct tStep {
  enum tWhat : u8 { kCreate, kSet, kAdd, kRemove, kReplaceList, kDelete };

  tWhat what = kSet;
  _GUID object{};
  // Of kCreate.
  _GUID classID{};
  u32 attribute = 0;
  // Of kSet and kReplaceList.
  tValue value;
  // Of kAdd and kRemove.
  _GUID member{};
  // Of kReplaceList: the revision of the list that the writer saw. A newer one is a conflict.
  u64 seenRevision = 0;
};

// A block posted for a receiver, such as the device loader.
struct tBlock {
  u32 flags = 0;
  _GUID receiver{};
  std::vector<u8> bytes;
};

// One stored value, with the revision of the commit that wrote it.
struct tEntry {
  u32 attribute = 0;
  tValue value;
  u64 revision = 0;
};

// Takes objects of a storage for a mirror, in order of creation, or of creation within each class when they come by
// class. Their values are not read then: a large storage holds many times more values than objects, and most of them
// are never asked for.
class tLoader {
 public:
  // Comes first: how many objects follow.
  virtual void expect(size_t objects) = 0;
  virtual void object(const _GUID& id, const _GUID& classID, u64 sequence) = 0;

 protected:
  ~tLoader() = default;
};

class tBackEnd {
 public:
  virtual ~tBackEnd() = default;

  // Names the storage among all that the machine may open, for the block of shared memory that carries its revision.
  virtual std::string identity() const = 0;
  // Whether the receivers of this process take the blocks posted on the storage: not where another host holds it, and
  // then apply carries them to that host.
  virtual bool deliversHere() const { return true; }
  // Hands every object to `loader` and gives the revision that it has reached. On a failure the loader has been
  // handed part of them.
  virtual HRESULT load(tLoader& loader, u64& revision) = 0;
  // For a back end that finds the objects of one class without reading all the others: the revision that it has
  // reached, so that a mirror may start with no objects and ask for those of a class when it first needs them.
  // E_NOTIMPL from one that cannot; its mirror loads every object at the start.
  virtual HRESULT revision(u64& /*revision*/) { return E_NOTIMPL; }
  // Of such a back end: hands `loader` the objects of those classes, or every object when `classes` is null, and gives
  // in `caughtUp` the commits after `revision`, all read at one moment: so the objects are those of the newest of those
  // commits. On a failure the loader has been handed part of them.
  virtual HRESULT objectsOf(const std::vector<_GUID>* /*classes*/, u64 /*revision*/,
                            std::vector<tCommitted>& /*caughtUp*/, tLoader& /*loader*/) {
    return E_NOTIMPL;
  }
  // The stored values of the objects with these sequences, each by attribute, and in `caughtUp` the commits after
  // `revision`, all read at one moment: so the values are those of the newest of those commits. An object that is
  // gone has none.
  virtual HRESULT valuesOf(u64 revision, const std::vector<u64>& sequences, std::vector<tCommitted>& caughtUp,
                           std::vector<std::vector<tEntry>>& values) = 0;
  // The commits after `revision`, oldest first.
  virtual HRESULT changesSince(u64 revision, std::vector<tCommitted>& commits) = 0;
  // The same, as the storage itself holds them, for a back end that may know them from elsewhere first.
  virtual HRESULT changesAtSource(u64 revision, std::vector<tCommitted>& commits) {
    return changesSince(revision, commits);
  }
  // Applies the steps as one commit. `caughtUp` gets the commits after `revision` that came before it, and `mine` what
  // this one did; its revision is that of the newest commit when nothing changed. On a failure nothing is applied.
  // `posted` goes to the receivers of the host that holds the storage once the steps are applied there, and with no
  // steps at once; only a back end that does not deliver here is given any.
  virtual HRESULT apply(u64 revision, const std::vector<tStep>& steps, const std::vector<tBlock>& posted,
                        std::vector<tCommitted>& caughtUp, tCommitted& mine) = 0;
  // As apply, for a commit that a client sends again when it lost the reply: one whose key the storage has applied
  // already is not applied again, and gives S_FALSE with the commits after `revision`, that one among them. Only a back
  // end that holds the storage itself keeps keys; another gives E_NOTIMPL.
  virtual HRESULT applyOnce(const _GUID& /*key*/, u64 /*revision*/, const std::vector<tStep>& /*steps*/,
                            std::vector<tCommitted>& /*caughtUp*/, tCommitted& /*mine*/) {
    return E_NOTIMPL;
  }
};

// The local back end. Creates the file when it is missing, unless `create` is false, and refuses one that is damaged,
// foreign or newer, with a trace line that names it; such a file is never written.
HRESULT openSQLiteBackEnd(const std::string& path, std::unique_ptr<tBackEnd>& backEnd, bool create = true);

// A storage of this host as its daemon serves it to other hosts. Its commits reach the readers of this machine as
// their own do. Any thread.
class tServedStorage {
 public:
  virtual ~tServedStorage() = default;

  virtual HRESULT load(tLoader& loader, u64& revision) = 0;
  virtual HRESULT valuesOf(u64 revision, const std::vector<u64>& sequences, std::vector<tCommitted>& caughtUp,
                           std::vector<std::vector<tEntry>>& values) = 0;
  virtual HRESULT changesSince(u64 revision, std::vector<tCommitted>& commits) = 0;
  // As tBackEnd::applyOnce, S_FALSE for a commit applied before. Steps that no configuration could have made (an
  // unknown class, a value of another type than its attribute's, a change to a read-only object) refuse the commit
  // whole with E_INVALIDARG. `applied` hears of a commit that succeeded before any reader of the machine does, and
  // before any other call on the storage can see it.
  virtual HRESULT apply(const _GUID& key, u64 revision, const std::vector<tStep>& steps,
                        std::vector<tCommitted>& caughtUp, tCommitted& mine,
                        const std::function<void(const tCommitted& mine)>& applied) = 0;
  // The newest revision that the machine knows of, once it is newer than `seen` or `limit` has passed.
  virtual u64 waitForRevision(u64 seen, std::chrono::milliseconds limit) = 0;
};

}  // namespace nQZStore

// The entry point "ksvServeStorage" of ksv.dll: the storage in that file, which is created when missing only with
// `create`. Gives the result of opening it.
using tKSVServeStorage = HRESULT(const char* path, u32 create, nQZStore::tServedStorage** storage);

namespace nQZStore {

// The result of a commit that could not be written because the disk or the file is full.
inline constexpr HRESULT kKSVStorageFull = static_cast<HRESULT>(0x80030070);

}  // namespace nQZStore
