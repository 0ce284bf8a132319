#include <qzorvex/iKSVStorageRetriever.h>

#include "session/processState.h"
#include "session/tKSVChangeDetector.h"
#include "store/attributes.h"
#include "store/classes.h"
#include "store/storeLoader.h"

namespace nQZORVEX100 {

namespace {

// Of the computing-device object.
constexpr tTextAttribute kComputingDeviceHostnameAttribute{0xB8C00028};
constexpr tAttribute<u32> kComputingDeviceChangeNumberAttribute{0x58C00029};

// The host of no computing device.
constexpr std::u16string_view kNoComputingDevice = u"0.0.0.0";
// The host of this computer, when the computing device's host is empty.
constexpr std::u16string_view kThisComputer = u"127.0.0.1";

// How the secondary storage is opened: the flags of a remote open for reading and writing, with the log and the client
// named as the remote hosts expect.
constexpr u32 kRemoteOpenFlags = 0x1840;
constexpr char16_t kRemoteLogName[] = u"ksvout";
constexpr char16_t kRemoteClientName[] = u"Zentri";

}  // namespace

iKSVStorageRetriever::~iKSVStorageRetriever() = default;

tKSVStorageRetriever::tKSVStorageRetriever(const IksvStorageEZPtr& storage) : _storage(storage) {}
tKSVStorageRetriever::~tKSVStorageRetriever() = default;

IksvStorageEZPtr& tKSVStorageRetriever::retrieve(IksvStorageEZPtr& out, tStatus2&) {
  out = _storage;
  return out;
}

tKSVStorageRetrieverLazySecondary::tKSVStorageRetrieverLazySecondary(tPerProcessMutexCreator& lock,
                                                                     const IksvStorageEZPtr& primary,
                                                                     tSharedChangeCounter* counter)
    : _lock(lock), _primary(primary), _counter(counter) {}

tKSVStorageRetrieverLazySecondary::~tKSVStorageRetrieverLazySecondary() {
  unregisterDetector();
  if (_detector != nullptr) _detector->Release();
  _computingDevice = {};
  _secondary = {};
  _remote = {};
  _primary = {};
}

void tKSVStorageRetrieverLazySecondary::unregisterDetector() {
  if (_registered == 0) return;
  tStatus2 local;
  _detector->unregisterFromStorage(local);
  _registered = 0;
}

tName tKSVStorageRetrieverLazySecondary::computingDeviceHostname() const {
  const std::lock_guard hold(_lock.mutex());
  return _hostname;
}

tKSVChangeDetector* tKSVStorageRetrieverLazySecondary::detector() const {
  const std::lock_guard hold(_lock.mutex());
  return _detector;
}

void tKSVStorageRetrieverLazySecondary::dropSecondary() {
  // The detector holds no reference to what it watches.
  if (_detector != nullptr && _detector->watched() == _secondary.raw()) _detector->setWatched(nullptr);
  _computingDevice = {};
  _secondary = {};
  _remote = {};
}

void tKSVStorageRetrieverLazySecondary::getComputingDeviceObject(IksvObjectEZPtr& out) {
  tStatus2 local;
  guarded(local, [&] {
    const std::lock_guard hold(_lock.mutex());
    if (!_computingDevice) {
      const std::vector<_GUID> found = _primary.runQuery(kComputingDeviceCLSID, {}, local);
      if (!found.empty()) _computingDevice = _primary.open(found.front(), local);
    }
    out = _computingDevice;
  });
}

void tKSVStorageRetrieverLazySecondary::createComputingDeviceObject(IksvObjectEZPtr& out, tStatus2& status) {
  guarded(status, [&] {
    const std::lock_guard hold(_lock.mutex());
    IksvObjectEZPtr created = _primary.create(kComputingDeviceCLSID, status);
    if (!status.ok()) return;
    _computingDevice = created;
    created.set(kComputingDeviceHostnameAttribute, std::u16string(kNoComputingDevice), status);
    created.set(kComputingDeviceChangeNumberAttribute, 0, status);
    out = created;
  });
}

u32 tKSVStorageRetrieverLazySecondary::getChangeNumber(tStatus2& status) {
  IksvObjectEZPtr device;
  getComputingDeviceObject(device);
  if (!device) return 0;
  return device.get(kComputingDeviceChangeNumberAttribute, status);
}

void tKSVStorageRetrieverLazySecondary::bumpChangeNumber(tStatus2& status) {
  IksvObjectEZPtr device;
  getComputingDeviceObject(device);
  const u32 number = getChangeNumber(status);
  device.set(kComputingDeviceChangeNumberAttribute, number + 1, status);
}

void tKSVStorageRetrieverLazySecondary::forgetComputingDevice() {
  _computingDevice = {};
  // Start again as a storage that never had one, so that a computing device found later is followed from its first
  // change number, whatever number the one that went had reached.
  if (!_secondary && !_remote && _changeNumberSeen == 0) return;
  unregisterDetector();
  dropSecondary();
  _hostname.clear();
  _changeNumberSeen = 0;
  if (_detector != nullptr) _detector->addOne();
}

IksvObjectEZPtr tKSVStorageRetrieverLazySecondary::liveComputingDevice(u32& number, tStatus2& status) {
  number = 0;
  IksvObjectEZPtr device;
  getComputingDeviceObject(device);
  if (!device) return device;
  tStatus2 read;
  number = device.get(kComputingDeviceChangeNumberAttribute, read);
  if (read.code() != kErrorObjectMissing) {
    status.merge(read);
    return device;
  }
  // A revert took back the creation of the object that was followed, or another process deleted it: what followed it
  // goes with it. Another computing-device object may stand in its place.
  forgetComputingDevice();
  getComputingDeviceObject(device);
  number = getChangeNumber(status);
  return device;
}

IksvStorageEZPtr& tKSVStorageRetrieverLazySecondary::retrieve(IksvStorageEZPtr& out, tStatus2& status) {
  // Held until `out` has its reference, since another thread may drop the secondary storage the moment it is free.
  const std::lock_guard hold(_lock.mutex());
  guarded(status, [&] {
    u32 number = 0;
    const IksvObjectEZPtr device = liveComputingDevice(number, status);
    if (!status.ok()) return;
    // Without a computing device there is no host to work on, and so no secondary storage.
    if (!device) return forgetComputingDevice();
    if (number == _changeNumberSeen) return;

    _changeNumberSeen = number;
    if (_detector != nullptr) {
      _detector->addOne();
      unregisterDetector();
    }
    std::u16string hostname;
    device.read(kComputingDeviceHostnameAttribute, hostname, status);
    _hostname = hostname;
    dropSecondary();
    if (_hostname.exact() != kNoComputingDevice) {
      const std::u16string host(_hostname.empty() ? kThisComputer : std::u16string_view(_hostname));
      _ksvStartupOptions options;
      options.fields = _ksvStartupOptions::kHasHost | _ksvStartupOptions::kHasFlags | _ksvStartupOptions::kHasLogName |
                       _ksvStartupOptions::kHasClientName;
      options.hostOrURL = host.c_str();
      options.flags = kRemoteOpenFlags;
      options.logName = kRemoteLogName;
      options.clientName = kRemoteClientName;
      tStatus2 opening;
      openConfigurationByOptions(_remote, &options, opening);
      if (opening.ok() && _remote) {
        _secondary = _remote.raw();
        if (_detector != nullptr) {
          if (_detector->watched() != _secondary.raw()) {
            _detector->setWatched(_secondary.raw());
            _detector->addOne();
          }
          tStatus2 registering;
          _detector->registerWithStorage(registering);
          if (registering.ok()) _registered = 1;
        }
      } else {
        _remote = {};
      }
    }
    if (!_remote) dropSecondary();
  });
  out = _secondary;
  return out;
}

void tKSVStorageRetrieverLazySecondary::setComputingDeviceHostname(const tName& hostname, u32& changed,
                                                                   tStatus2& status) {
  guarded(status, [&] {
    changed = 0;
    const std::lock_guard hold(_lock.mutex());
    u32 number = 0;
    IksvObjectEZPtr device = liveComputingDevice(number, status);
    if (!device && status.ok()) {
      createComputingDeviceObject(device, status);
      changed = 1;
    }
    if (!device || !status.ok()) return;

    tStatus2 reading;
    tName stored{std::u16string(kNoComputingDevice)};
    std::u16string text;
    device.read(kComputingDeviceHostnameAttribute, text, reading);
    if (reading.ok()) stored = text;
    if (stored == hostname) return;

    device.set(kComputingDeviceHostnameAttribute, hostname.exact(), status);
    bumpChangeNumber(status);
    changed = 1;
    if (_detector != nullptr) _detector->addOne();
  });
}

void tKSVStorageRetrieverLazySecondary::enableChangeDetection(tStatus2& status) {
  guarded(status, [&] {
    const std::lock_guard hold(_lock.mutex());
    if (_detector != nullptr) return;
    IksvStorageEZPtr secondary;
    retrieve(secondary, status);
    if (!status.ok()) return;
    _detector = new tKSVChangeDetector(secondary.raw(), _counter);
    _detector->AddRef();
    if (secondary) {
      tStatus2 registering;
      _detector->registerWithStorage(registering);
      if (registering.ok()) _registered = 1;
    }
  });
}

}  // namespace nQZORVEX100
