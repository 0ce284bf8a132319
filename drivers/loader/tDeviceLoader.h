// The device loader: a driver of the process's device tree. It makes the device of a new simulated node in this
// computer's configuration, marks the device of a new node present and loaded, and gives the tree back the nodes of the
// simulated devices that it made, in a new process and when another process saves one.
//
// It runs on a thread of its own, in a session of its own on this computer's configuration, and takes its work from
// the tree's, the store's and the posters' threads through one queue. While that queue holds work the not-busy event
// is reset; waiting for a device that its caller has not saved yet is not work, because that caller may be waiting for
// the loader. Names are chosen and saved under a lock of the machine, so two processes never make the same Dev1.
//
// tDeviceLoader.cpp runs the queue and its thread, tDeviceLoader.devices.cpp makes and marks the devices of nodes, and
// tDeviceLoader.nodes.cpp puts the nodes of devices into the tree.
#pragma once

#include <qzorvex/tBexDeviceCreator.h>
#include <qzorvex/tDeviceConfiguration.h>
#include <qzorvex/tTrelConfiguration.h>
#include <qzplatform/deviceTree.h>
#include <qzplatform/machineWide.h>
#include <qzplatform/sync.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace nQZORVEX100 {

inline constexpr std::string_view kLoaderComponent = "device loader";

// The store's base class of every device, and those of the compact chassis and their modules.
inline constexpr _GUID kDeviceCLSID = nQZPlatform::guid("FD0CEC60-8263-383F-D0AF-C3369715499C");
inline constexpr _GUID kKVORChassisCLSID = nQZPlatform::guid("B61D6721-60CE-3A6D-F25C-B3893E7CC9C5");
inline constexpr _GUID kKVORModuleCLSID = nQZPlatform::guid("08E33CD6-13DC-3A39-16CB-E1215A713FB9");

// The loader's own marks on the simulated devices that it made, and where their nodes said they sit.
inline constexpr nQZPlatform::tAttribute<u32> kMadeByLoaderAttribute{0x58C0F001};
inline constexpr nQZPlatform::tAttribute<u32> kLoaderChassisAttribute{0x58C0F002};
inline constexpr nQZPlatform::tAttribute<u32> kLoaderSlotAttribute{0x58C0F003};

// Whether the class is a compact chassis or one of its modules, which the compact-chassis configuration makes.
bool isCompactChassisOrModule(const _GUID& classID, tStatus2& status);

void traceFailure(std::string_view what, const tStatus2& status);

struct tWork {
  enum class tKind { kNode, kSaved, kBlock };
  tKind kind;
  tDeviceRef node;
  _GUID device{};
  std::vector<u8> block;
};

class tDeviceLoader final : public nQZPlatform::iDeviceObserver {
 public:
  i32 start();
  void stop();

  void deviceInserted(const tDeviceRef& node) override;
  void deviceRemoved(const tDeviceRef& node) override;
  void saved(const _GUID& device) { enqueue({.kind = tWork::tKind::kSaved, .device = device}); }
  void posted(std::vector<u8> block) { enqueue({.kind = tWork::tKind::kBlock, .block = std::move(block)}); }

 private:
  void enqueue(tWork work);
  void run();
  void handle(const tWork& work);
  void handleNode(const tDeviceRef& node, tStatus2& status);
  void handleSaved(const _GUID& device, tStatus2& status);
  void handlePostedBlock(const std::vector<u8>& block);
  void makeCompactChassisOrModule(const tDeviceRef& node, const _GUID& classID, tStatus2& status);
  tDeviceRef restoreCompactChassisOrModule(const IksvObjectEZPtr& device, const _GUID& classID, tStatus2& status);

  void makeSimulatedDevice(const tDeviceRef& node, tStatus2& status);
  void saveMadeDevice(const tDeviceRef& node, const _GUID& device, tStatus2& status);
  void markLoaded(const tDeviceRef& node, const _GUID& device, tStatus2& status);
  void restoreNodes(tStatus2& status);
  void restoreNode(const IksvObjectEZPtr& device, tStatus2& status);

  _GUID classOfProduct(u32 productNumber, tStatus2& status) const;
  tName nextDeviceName(tStatus2& status) const;
  // Saves, or drops what could not be saved so that the next work starts clean.
  void saveOrRevert(tStatus2& status);

  tDeviceConfiguration& devices() const { return _session->getDeviceConfiguration(); }

  // The thread that puts nodes back, while it does, so that the loader does not take them for new ones. Only one
  // thread does at a time: the one that starts the loader, then the loader's own.
  class tRestoring {
   public:
    explicit tRestoring(std::atomic<std::thread::id>& restoring) : _restoring(&restoring) {
      restoring = std::this_thread::get_id();
    }
    ~tRestoring() { *_restoring = std::thread::id(); }
    tRestoring(const tRestoring&) = delete;
    tRestoring& operator=(const tRestoring&) = delete;

   private:
    std::atomic<std::thread::id>* _restoring;
  };
  std::atomic<std::thread::id> _restoringThread;

  tTrelConfiguration* _session = nullptr;
  IksvStorageEZPtr _storage;
  std::optional<nQZPlatform::tNamedMutex> _naming;
  nQZPlatform::tSyncObject* _notBusy = nullptr;
  nQZPlatform::tSyncObject* _alive = nullptr;

  std::mutex _lock;
  std::condition_variable _changed;
  std::deque<tWork> _queue;
  // Nodes that name a device that nobody has saved yet.
  std::vector<std::pair<tDeviceRef, _GUID>> _waiting;
  bool _running = false;
  bool _working = false;
  bool _stopping = false;
};

}  // namespace nQZORVEX100
