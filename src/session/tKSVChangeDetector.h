// A store observer that counts the commits of a storage into the shared change counter. Reference counted; the store
// may hold it beyond the session. Its notifications arrive on the store's threads and touch only its flag and the
// counter.
#pragma once

#include <qzplatform/ksvEZPtr.h>

#include <array>
#include <atomic>

#include "session/processState.h"

namespace nQZORVEX100 {

class tKSVChangeDetector final : public IksvStorageObserver {
 public:
  // The classes that it observes. Every class of the store lies at or below one of them.
  static constexpr std::array<_GUID, 10> kWatchedClasses{
      guid("B07C464C-8061-3B1B-DFA6-8AD0BA3E0183"), guid("11A44823-F54C-3F2A-14E1-BD40367B5988"),
      guid("BC977C97-1833-3D51-4EF6-D82E6838A8F3"), guid("09D6A476-DE90-4503-A500-58F1B673AAFD"),
      guid("8B04F8C0-24B7-3EAD-499E-9B937190412E"), guid("4861B1BE-BFA3-3A27-BB54-C9FAA2C28C12"),
      guid("FAD58BD6-7C81-3FA5-892D-F57D8D08E76C"), guid("DC48BD6A-84B5-3E1E-7094-E6BE17B7B290"),
      guid("291A27E9-F917-3E4C-7A86-E006A9EB67C9"), guid("7A369E0B-5FA0-38CD-1586-DC1229D97F5C")};

  // Starts with no reference; the creator takes the first. Without a counter it counts into its own.
  tKSVChangeDetector(IksvStorage* watched, tSharedChangeCounter* counter) : _watched(watched), _counter(counter) {}

  HRESULT QueryInterface(const _GUID& iid, void** result) noexcept override;
  u32 AddRef() noexcept override { return ++_references; }
  u32 Release() noexcept override;

  HRESULT onCommitBegin() noexcept override { return S_OK; }
  HRESULT onCommitEnd() noexcept override {
    _counted = 0;
    return S_OK;
  }
  HRESULT onRevert() noexcept override { return S_OK; }
  HRESULT onObjectCreated(const _GUID&) noexcept override { return countChange(); }
  HRESULT onObjectDeleted(const _GUID&) noexcept override { return countChange(); }
  HRESULT onObjectChanged(const _GUID&) noexcept override { return countChange(); }
  HRESULT onStorageClosed() noexcept override { return S_OK; }

  // Observes each watched class of the watched storage, and stops at the first failure.
  void registerWithStorage(tStatus2& status);
  void unregisterFromStorage(tStatus2& status);

  IksvStorage* watched() const { return _watched; }
  void setWatched(IksvStorage* storage) { _watched = storage; }

  // The counter's value, or its own count.
  u32 value() const { return _counter != nullptr ? _counter->value() : _ownCount.load(); }
  // Counts one change that no notification brought.
  void addOne();

 private:
  ~tKSVChangeDetector() = default;
  HRESULT countChange() noexcept;

  std::atomic<u32> _ownCount{0};
  std::atomic<u32> _references{0};
  IksvStorage* _watched;
  // One commit counts once: the first of its notifications sets this, and the end of the commit clears it.
  std::atomic<u32> _counted{0};
  tSharedChangeCounter* _counter;
};

}  // namespace nQZORVEX100
