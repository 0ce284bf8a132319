// Storage retrievers: a storage on demand, so that a caller need not know which storage is current.
//
// A session holds one retriever over its primary storage and, when that is an offline storage, one that opens the
// remote configuration of the offline storage's computing device as its secondary storage, and drops and reopens it
// whenever that device's host changes. Any thread; the secondary retriever serialises its own operations.
#pragma once

#include <qzorvex/common.h>
#include <qzplatform/ksvEZPtr.h>

namespace nQZORVEX100 {

class tPerProcessMutexCreator;
class tSharedChangeCounter;
class tKSVChangeDetector;

class QZ_EXPORT iKSVStorageRetriever {
 public:
  virtual ~iKSVStorageRetriever();
  // Gives `out` the storage with a reference of its own, or no storage, and returns `out`.
  virtual IksvStorageEZPtr& retrieve(IksvStorageEZPtr& out, tStatus2& status) = 0;
};

// Always the one storage that it was made with. It does not look at the status.
class QZ_EXPORT tKSVStorageRetriever : public iKSVStorageRetriever {
 public:
  explicit tKSVStorageRetriever(const IksvStorageEZPtr& storage);
  ~tKSVStorageRetriever() override;
  IksvStorageEZPtr& retrieve(IksvStorageEZPtr& out, tStatus2& status) override;

 private:
  IksvStorageEZPtr _storage;
};

// The secondary storage of an offline storage. The primary storage holds at most one computing-device object, which
// names the host whose configuration the offline storage describes; "0.0.0.0" names none, and the empty host is this
// computer. The host's configuration is opened lazily, by the first retrieval after the device's change number moved.
// Failures to open it are not reported: there is then no secondary storage. Nor is there one once the computing-device
// object is gone, for instance after a revert took back its creation.
class QZ_EXPORT tKSVStorageRetrieverLazySecondary : public iKSVStorageRetriever {
 public:
  tKSVStorageRetrieverLazySecondary(tPerProcessMutexCreator& lock, const IksvStorageEZPtr& primary,
                                    tSharedChangeCounter* counter);
  ~tKSVStorageRetrieverLazySecondary() override;
  tKSVStorageRetrieverLazySecondary(const tKSVStorageRetrieverLazySecondary&) = delete;
  tKSVStorageRetrieverLazySecondary& operator=(const tKSVStorageRetrieverLazySecondary&) = delete;

  // The secondary storage, or none. With an error in the status it gives the one open now and does nothing else.
  IksvStorageEZPtr& retrieve(IksvStorageEZPtr& out, tStatus2& status) override;

  // The computing-device object, or none; failures are not reported.
  void getComputingDeviceObject(IksvObjectEZPtr& out);
  // A new one, with the host "0.0.0.0" and the change number 0.
  void createComputingDeviceObject(IksvObjectEZPtr& out, tStatus2& status);
  // 0 without a computing-device object.
  u32 getChangeNumber(tStatus2& status);
  void bumpChangeNumber(tStatus2& status);

  // Writes the host when it differs, without regard to case, from the one stored, and moves the change number;
  // `changed` is then 1, and also when the object had to be created. The secondary storage follows at the next
  // retrieval.
  void setComputingDeviceHostname(const tName& hostname, u32& changed, tStatus2& status);
  // Counts changes of the secondary storage into the shared change counter from now on.
  void enableChangeDetection(tStatus2& status);

  // The host read at the last retrieval that saw the change number move; empty before.
  tName computingDeviceHostname() const;
  // Null until change detection is enabled. The retriever holds it until it is destroyed.
  tKSVChangeDetector* detector() const;

 private:
  QZ_HIDDEN void dropSecondary();
  // Drops the secondary storage and what followed the computing device, as when there never was one.
  QZ_HIDDEN void forgetComputingDevice();
  // The computing-device object and its change number, found again when the one followed has gone.
  QZ_HIDDEN IksvObjectEZPtr liveComputingDevice(u32& number, tStatus2& status);
  QZ_HIDDEN void unregisterDetector();

  tPerProcessMutexCreator& _lock;
  IksvObjectEZPtr _computingDevice;
  tName _hostname;
  IksvStorageEZPtr _primary;
  nQZPlatform::tRef<IksvConfiguration> _remote;
  IksvStorageEZPtr _secondary;
  u32 _changeNumberSeen = 0;
  tKSVChangeDetector* _detector = nullptr;
  u32 _registered = 0;
  tSharedChangeCounter* _counter;
};

}  // namespace nQZORVEX100
