// The committed objects of one storage, mirrored in memory once per process, and what goes with the storage rather
// than with one opened configuration: its observers, its receivers of posted blocks, and its thread.
//
// The objects of a class come in when a query first asks for that class, and the values of each object when it is
// first read: a large storage holds many objects and far more values, and a caller that lists its devices needs
// neither the parts of the devices nor their values. Every object comes in at once when a caller first names one that
// the mirror does not know, when it first changes or deletes an object that was there before, and when an observer is
// added, since an observer hears of every object; a back end that cannot find the objects of one class alone gives
// them all at the start.
//
// A block of shared memory carries the newest revision that any process has committed, so that a read that finds it
// unchanged makes no system call. Committers wake those that wait on it, so observers hear of a commit at once and an
// idle store sleeps.
//
// Any thread. Readers hold data() shared while they look at records, and take no other hold of it meanwhile.
#pragma once

#include <qzplatform/ksv.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "backEnd.h"
#include "classes.h"
#include "readMostlyLock.h"
#include "sharedRevision.h"

namespace nQZStore {

class tConfiguration;

class tMirror {
 public:
  using tEntry = nQZStore::tEntry;
  struct tRecord {
    _GUID classID{};
    u64 sequence = 0;
    // Whether entries holds the values; until then they are in the back end only. Never false again once true.
    bool loaded = false;
    // By attribute. Changed only through set and assign, which keep the attributes beside them.
    std::vector<tEntry> entries;
    // The attributes of the entries, in the same order. A search reads these instead of the entries: an object has a
    // few dozen values, and their attributes fit in a line or two of the cache where the entries take many.
    std::vector<u32> attributes;

    const tEntry* find(u32 attribute) const;
    void set(u32 attribute, const tValue& value, u64 revision);
    // The values read from the back end, by attribute.
    void assign(std::vector<tEntry> values);
  };

  // The mirror of the storage in that file, shared by all its configurations in this process.
  static HRESULT open(const std::string& path, std::shared_ptr<tMirror>& mirror);
  // The same for a storage that `openBackEnd` reaches, known in this process by `key`.
  static HRESULT open(const std::string& key, const std::function<HRESULT(std::unique_ptr<tBackEnd>&)>& openBackEnd,
                      std::shared_ptr<tMirror>& mirror);

  tMirror(std::unique_ptr<tBackEnd> backEnd, const tClassTable& classes);
  tMirror(const tMirror&) = delete;
  tMirror& operator=(const tMirror&) = delete;
  ~tMirror();

  const tClassTable& classes() const { return _classes; }

  // Brings the mirror up to the newest commit of any process.
  void refresh();
  // Brings it up to what the storage itself holds, which for another host's storage means asking the host.
  HRESULT synchronize();

  tReadMostlyLock& data() { return _data; }
  // How many records have gone so far. Read with data() held: while it stays the same, every record is where it was.
  u64 erasures() const { return _erasures; }
  const tRecord* find(const _GUID& id) const;
  // One object of a class, with its record: a record stays where it is until its object is deleted, and that takes the
  // object out of its index too. So a reader that holds data() may follow it without looking the GUID up.
  struct tIndexed {
    u64 sequence = 0;
    _GUID id{};
    const tRecord* record = nullptr;

    bool operator<(const tIndexed& other) const { return sequence < other.sequence; }
  };
  // The objects of exactly one class, by order of creation.
  using tClassIndex = std::vector<tIndexed>;
  const tClassIndex* ofClass(const _GUID& classID) const;

  // Whether the records hold every object of the storage. Until they do, a record that is missing may only be that of
  // an object whose class no query asked for yet.
  bool complete() const { return _complete.load(std::memory_order_acquire); }
  // Makes the records hold every object of those classes, as a query needs, or of the storage, as a change needs to
  // tell what exists and what a list holds. Called with no lock of the data held.
  HRESULT know(const std::vector<_GUID>& classIDs);
  HRESULT knowAll();

  // Reads the values of those objects that are not loaded yet, in one batch. The mirror may move on to a newer commit
  // meanwhile, so the caller holds no lock of the data and looks again afterwards. An object that is gone is left out.
  HRESULT load(const std::vector<_GUID>& ids);

  // Applies the steps as one commit, atomically and durably. On a failure nothing has changed. `posted` is for a
  // storage that another host holds: it goes to that host's receivers with the commit.
  HRESULT commit(const std::vector<tStep>& steps, const std::vector<tBlock>& posted = {});

  HRESULT addObserver(u32 mask, const _GUID& classID, IksvStorageObserver* observer, const void* owner);
  HRESULT removeObserver(IksvStorageObserver* observer, u32 count);
  // Tells each observer that `owner` registered that its storage has closed, and drops it.
  void closeObservers(const void* owner);
  // Whether every commit so far has been seen and announced.
  bool isDone();

  void attach(tConfiguration* configuration);
  void detach(tConfiguration* configuration);
  void forEachConfiguration(const std::function<void(tConfiguration&)>& visit);

  void setReceiver(const _GUID& receiver, IksvBlockReceiver* target);
  nQZPlatform::tRef<IksvBlockReceiver> receiver(const _GUID& receiver);
  bool deliversHere() const { return _backEnd->deliversHere(); }

 private:
  struct tEvent {
    u32 kind = 0;
    _GUID object{};
    _GUID classID{};
  };
  struct tRegistration {
    u32 mask = 0;
    _GUID classID{};
    nQZPlatform::tRef<IksvStorageObserver> observer;
    const void* owner = nullptr;
  };

  HRESULT start();
  // With _writer held: takes in those objects, of those classes or of all, that the records do not hold yet.
  HRESULT learn(const std::vector<_GUID>* classIDs);
  // With _writer held: adds the records of those objects that are missing, and notes that the records now hold every
  // object of those classes, or of the storage.
  void takeIn(const std::vector<tCommitted::tCreated>& objects, const std::vector<_GUID>* classIDs);
  // With _writer held.
  void catchUp();
  void take(const tCommitted& commit, bool announce);
  void publish(u64 revision);
  void wake();
  void watch();
  void deliver();

  std::unique_ptr<tBackEnd> _backEnd;
  const tClassTable& _classes;

  // Serialises the back end and every change of the records.
  std::mutex _writer;
  tReadMostlyLock _data;
  std::unordered_map<_GUID, tRecord> _records;
  std::unordered_map<_GUID, tClassIndex> _byClass;
  u64 _erasures = 0;
  // Set once, with _writer and the data held; until then, the classes whose objects the records hold all of, with
  // those that commits have created since. Changed likewise.
  std::atomic<bool> _complete{false};
  std::unordered_set<_GUID> _knownClasses;
  std::atomic<u64> _revision{0};

  tSharedRevision* _shared = nullptr;
  tSharedRevision _local{};

  std::mutex _events;
  std::condition_variable _announced;
  std::vector<tRegistration> _observers;
  std::deque<std::vector<tEvent>> _queue;
  bool _delivering = false;
  bool _stopping = false;
  std::thread _thread;

  std::mutex _others;
  std::set<tConfiguration*> _configurations;
  std::map<_GUID, nQZPlatform::tRef<IksvBlockReceiver>> _receivers;
};

}  // namespace nQZStore
