// An opened configuration: its own pending changes laid over the mirror of its storage. Several threads may use one
// at once; a mutex of its own serialises them.
#pragma once

#include <qzplatform/ksv.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "mirror.h"
#include "objects.h"

namespace nQZStore {

class tQuery;

class tConfiguration final : public IksvConfiguration,
                             public IksvObjectQueryRunner,
                             public IksvPendingChanges,
                             public IksvObserverRegistry,
                             public IksvUnsavedValues,
                             public IksvStorageServices,
                             public IksvStorageExtension,
                             public IksvBlockReceivers {
 public:
  tConfiguration(std::shared_ptr<tMirror> mirror, std::u16string url);
  ~tConfiguration();

  HRESULT QueryInterface(const _GUID& iid, void** result) noexcept override;
  u32 AddRef() noexcept override;
  u32 Release() noexcept override;

  HRESULT getURL(char16_t** url) noexcept override;
  HRESULT createQuery(const _GUID& classID, u32 derived, u32 flags, IksvQuery** query) noexcept override;
  HRESULT getClassObject(const _GUID& classID, IksvClass** classObject) noexcept override;
  HRESULT addObserver(u32 eventMask, const _GUID& classID, IksvStorageObserver* observer) noexcept override;
  HRESULT commit(u32 flags, IUnknown** result) noexcept override;
  HRESULT revert() noexcept override;
  HRESULT createObject(const _GUID& classID, u32 flags, IksvObject** object) noexcept override;
  HRESULT deleteObject(const _GUID& id, IUnknown** result) noexcept override;
  HRESULT openObject(const _GUID& id, IksvObject** object) noexcept override;
  HRESULT executeQuery(IksvQuery* query, IksvEnumerator<_GUID>** matches) noexcept override;

  HRESULT run(IksvQuery* query, IksvEnumerator<IksvObject*>** matches) noexcept override;
  HRESULT isDone(u32* done) noexcept override;
  HRESULT complete() noexcept override;
  HRESULT removeObserver(IksvStorageObserver* observer, u32 count) noexcept override;
  HRESULT getUnsavedStrings(tKSVAttributeID attribute, u32 capacity, char16_t** texts, u32* count) noexcept override;
  HRESULT post(u32 flags, const _GUID& receiver, u32 size, const void* bytes) noexcept override;
  HRESULT setReceiver(const _GUID& receiver, IksvBlockReceiver* targetOrNull) noexcept override;

  // What the objects ask of their configuration.
  const tClassTable& classes() const { return _mirror->classes(); }
  // The class of the object as this configuration sees it; nothing for one that is gone.
  std::optional<_GUID> classOf(const _GUID& id, const tFoundAt& at = {});
  // Whether the object is one of the catalogue's, which nobody may change.
  bool isReadOnly(const _GUID& id) const { return classes().node(id) != nullptr; }
  // Calls `use` with the value as this configuration sees it; references to objects that are gone left out. `use` may
  // run with the mirror's data held, so it only copies the value out and never calls the configuration. `at` is where
  // the object was found, if anywhere.
  HRESULT read(const _GUID& id, tKSVAttributeID attribute, tKind kind, const std::function<HRESULT(const tValue&)>& use,
               const tFoundAt& at = {});
  HRESULT write(const _GUID& id, tKSVAttributeID attribute, tKind kind, tValue value);
  HRESULT addToList(const _GUID& id, tKSVAttributeID attribute, const _GUID& member);
  HRESULT removeFromList(const _GUID& id, tKSVAttributeID attribute, const _GUID& member);
  HRESULT copyObject(const _GUID& id, _GUID& copy);
  // Adds the texts of that attribute that this configuration has written and not committed.
  void addUnsavedStrings(tKSVAttributeID attribute, std::vector<std::u16string>& texts);

 private:
  struct tPendingValue {
    std::optional<tValue> whole;
    // Of a list written whole: the revision of the committed list when it was first replaced.
    bool replacesList = false;
    u64 seenRevision = 0;
    // Additions (true) and removals (false) to merge with what other commits do.
    std::vector<std::pair<bool, _GUID>> listSteps;
  };
  struct tPendingObject {
    bool created = false;
    bool deleted = false;
    _GUID classID{};
    std::map<u32, tPendingValue> values;
  };
  // What this configuration sees of one object. Valid while _lock and the mirror's data are held.
  struct tView {
    _GUID classID{};
    const tNode* node = nullptr;
    const tMirror::tRecord* record = nullptr;
    const tPendingObject* pending = nullptr;
  };
  // What a reader holds: the configuration's lock, when it has pending changes to look at.
  class tReading {
   public:
    explicit tReading(tConfiguration& configuration)
        : withPending(configuration._hasPending.load(std::memory_order_acquire)),
          _lock(configuration._lock, std::defer_lock) {
      if (withPending) _lock.lock();
    }
    const bool withPending;

   private:
    std::unique_lock<std::recursive_mutex> _lock;
  };
  // A reader that holds no lock passes withPending false, and then nothing here touches the pending changes.
  bool look(const _GUID& id, tView& view, bool withPending = true) const;
  // The same for an object found at `at`: while nothing is pending and no record has gone since, the record found
  // there is still the object's, and the lookup by GUID, in a table of every object of the storage, is spared.
  bool look(const _GUID& id, const tFoundAt& at, tView& view, bool withPending) const;
  // Whether valueOf may look at the view: the committed values of an object are loaded when it is first read. A reader
  // that finds them missing lets go of its locks, has the mirror load them, and looks again.
  static bool hasValues(const tView& view);
  // The object and what it owns, as far as it can tell, whose values are not loaded yet.
  std::vector<_GUID> withoutValues(const _GUID& id) const;
  tValue valueOf(const tView& view, u32 attribute) const;
  static const tPendingValue* pendingValue(const tView& view, u32 attribute);
  // The value as it is held, pending or committed, where no list steps apply to it; else nothing.
  static const tValue* storedValue(const tView& view, u32 attribute);
  bool exists(const _GUID& id, bool withPending = true) const;
  // The place for the object's changes. Any change is made through it, with _lock held.
  tPendingObject& pendingOf(const _GUID& id);
  void dropPending();
  std::vector<tStep> steps() const;
  _GUID createFrom(const tNode& node, bool copyValues);
  _GUID copyFrom(const _GUID& id, std::map<_GUID, _GUID>& copies);
  // The objects that the query finds, with their records (none for an object not committed yet) and the mirror's
  // erasures when they were found.
  HRESULT matches(tQuery& query, tMirror::tClassIndex& found, u64& erasures);
  // Gives in `missing` the candidates whose values the conditions need and are not loaded, and then finds nothing.
  HRESULT matchesAsLoaded(tQuery& query, const std::vector<_GUID>& family, tMirror::tClassIndex& found, u64& erasures,
                          std::vector<_GUID>& missing);
  void deliver(const std::vector<tBlock>& blocks);

  std::atomic<u32> _references{0};
  std::shared_ptr<tMirror> _mirror;
  const std::u16string _url;

  std::recursive_mutex _lock;
  // False while nothing is pending. Then no thread reads or changes _pending, so a reader sees only what is committed
  // and needs no lock of the configuration's.
  std::atomic<bool> _hasPending{false};
  std::unordered_map<_GUID, tPendingObject> _pending;
  std::vector<_GUID> _createdOrder;
  std::vector<tBlock> _blocks;
};

}  // namespace nQZStore
