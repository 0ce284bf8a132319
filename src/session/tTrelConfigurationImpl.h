// What a session owns: its storages and retrievers, its change detector, its asynchronous operations, one object per
// area, its host and its token. The facade tTrelConfiguration is a thin shell over it.
//
// One session is not guarded as a whole: its callers keep its destruction apart from every other use.
#pragma once

#include <qzorvex/componentInfo.h>
#include <qzorvex/iKSVStorageRetriever.h>
#include <qzorvex/iParentPhysicalChannelMapper.h>
#include <qzorvex/iPhysicalChannelSupplier.h>
#include <qzorvex/tCapabilityAccess.h>
#include <qzorvex/tChannelTaskUIConfiguration.h>
#include <qzorvex/tDeviceConfiguration.h>
#include <qzorvex/tKVORConfiguration.h>
#include <qzorvex/tNetworkConfiguration.h>
#include <qzorvex/tScaleConfiguration.h>
#include <qzorvex/tSwitchConfiguration.h>
#include <qzorvex/tTEDSConfiguration.h>
#include <qzorvex/tTrelConfiguration.h>
#include <qzorvex/tVELDConfiguration.h>
#include <qzorvex/tZEBConfiguration.h>
#include <qzplatform/machineWide.h>
#include <qzplatform/objects.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "network/tAsyncTokenManager.h"
#include "session/tKSVChangeDetector.h"
#include "session/tSessionTokenManager.h"
#include "session/tStatus2NetworkProxy.h"

namespace nQZORVEX100 {

// Where a session's store comes from: a storage that the caller opened, or one that the session opens itself by URL or
// by start-up record.
struct tStoreSource {
  IksvStorage* storage = nullptr;
  const char16_t* url = nullptr;
  u32 flags = 0;
  const _ksvStartupOptions* options = nullptr;
};

// How an operation picks the storage that it works on (getStorageForMode) and the host that it addresses
// (getTargetHostname). The two differ for an offline session only.
enum class tStorageMode : u32 {
  // The primary storage; the host of the devices that the session configures.
  kPrimary = 0,
  // The current storage; the host of the devices that the session configures. Nearly every operation works so.
  kCurrent = 1,
  // The primary storage and the session's own host.
  kSession = 2,
};

class tTrelConfigurationImpl {
 public:
  // With an error in the status afterwards, the session is unusable and is destroyed at once.
  tTrelConfigurationImpl(const tStoreSource& source, tTrelConfiguration& owner, tStatus2& status);
  ~tTrelConfigurationImpl();
  tTrelConfigurationImpl(const tTrelConfigurationImpl&) = delete;
  tTrelConfigurationImpl& operator=(const tTrelConfigurationImpl&) = delete;

  tTrelConfiguration& owner() const { return *_owner; }
  u32 token() const { return _token; }
  const tName& hostname() const { return _hostname; }

  const IksvStorageEZPtr& primaryStorage() const { return _primary; }
  tKSVStorageRetriever* primaryRetriever() const { return _primaryRetriever.get(); }
  tKSVStorageRetrieverLazySecondary* secondaryRetriever() const { return _secondaryRetriever.get(); }
  // The secondary storage when the secondary retriever gives one, else the primary storage.
  void getCurrentStorage(IksvStorageEZPtr& out) const;
  IksvStorageEZPtr currentStorage() const {
    IksvStorageEZPtr storage;
    getCurrentStorage(storage);
    return storage;
  }
  // With its own reference: the primary storage for kPrimary and kSession, else the current storage.
  IksvStorageEZPtr getStorageForMode(tStorageMode mode) const;
  // The host that device operations address: the session's host, or, for an offline session in a mode other than
  // kSession, the host of its computing device. An offline session whose computing device has no configuration open
  // (none is named, or it could not be opened) addresses no host: it has no target, and gives nullopt. Its current
  // storage is then the offline storage itself.
  std::optional<tName> getTargetHostname(tStorageMode mode) const;
  // Whether the current storage is this computer's own configuration, whose devices the device tree of this process
  // and its loader serve: not for another host's configuration or a target, nor for an offline storage that has no
  // computing device here.
  bool addressesThisComputer(tStatus2& status) const;

  // The session's asynchronous operations.
  tAsyncTokenManager& operations() const { return *_operations; }

  void commit(tStatus2& status);
  void revert(tStatus2& status);

  // Replaces `values` with a resource of the device's node in the tree of the host that device operations address:
  // kinds 0 and 8 its two ranges as first and last address each, 1 to 5, 9 and 10 one number each, 6 its interrupt
  // lines, 7 its place in a chassis (0 when it has none). Gives 1 when it read one of these kinds, else 0. Another
  // host is asked through its listener, once more after a failure of the transport; a session without a target gives
  // kErrorUnsupported.
  u32 getDeviceResources(const _GUID& device, u32 kind, std::vector<u32>& values, tStatus2& status);

  // The listener of the host that device operations address, connected on first use. A proxy that could not connect
  // is not kept, so the next request tries again. Its requests are answered once the host's configuration holds
  // their effects; the session's storages have caught up with it when they return.
  void connectRemoteListener(tStatus2& status);
  // Sends one request to the listener and catches up with the host's configuration.
  void invokeRemoteListener(const void* request, u32 requestSize, void* reply, u32 capacity, u32& size, u32 operation,
                            u32 argument, tStatus2& status);
  // The listener's requests that make a simulated device's node (the handle once the host's loader is done) and that
  // remove a device's node.
  void remoteCreateSimulatedDevice(const _GUID& classID, const _GUID& device, i32 chassis, i32 slot, u32& handle,
                                   tStatus2& status);
  void remoteDestroyProductInstance(const _GUID& device, u32 wait, tStatus2& status);

  // Change detection.
  void enableChangeDetection(tStatus2& status);
  u32 isChanged(u32& seen, tStatus2& status);
  u32 isOfflineChanged(u32& seen, tStatus2& status);
  void notifyOfChange(tStatus2& status);
  void incrementChangeNumbers(tStatus2& status);
  void waitForPendingChanges(tStatus2& status);

  // The plug-in objects that this session made, by class name. The session owns them; they are read and written under
  // the per-process mutex.
  std::unordered_map<std::string, nQZQOB100::tObject*>& pluginCache() { return _plugins; }
  // Destroys the plug-ins. Their failures are dropped.
  void clearPluginCache();
  // With the per-process mutex held: when the shared change counter moved since this session last looked, empties the
  // component lists and this session's plug-ins and gives 1; else 0. An error in the status gives 1.
  i32 invalidateCachesIfChanged(tStatus2& status);

  // The plug-in of that class, made on first use and kept in this session's cache; the session owns it. Null with
  // kErrorWrongInterface for an object of another interface, which is destroyed again, or with the object library's
  // failure to find or make the class.
  iParentPhysicalChannelMapper* getPluginMapper(const std::string& className, tStatus2& status);
  iPhysicalChannelSupplier* getPluginSupplier(const std::string& className, tStatus2& status);

  // Appends the device's physical channels, from the supplier that its class names or else from its channel objects,
  // each with the device's GUID unless a supplier named another. What was computed without an error is kept for the
  // life of the process, per device, and later calls read nothing from the store.
  void getPhysicalChannels(const _GUID& device, std::vector<tPhysicalChannelInfo>& channels, tStatus2& status);
  // Appends the physical channels of each device in turn, as getPhysicalChannels would. A device whose channels cannot
  // be computed is left out whole, and its error stays out of `status`.
  void getPhysicalChannelsOfDevices(const std::vector<_GUID>& ofDevices, std::vector<tPhysicalChannelInfo>& channels,
                                    tStatus2& status);

  // See tTrelConfiguration::getComponentList.
  void getComponentList(const _tComponentInfo& component, std::vector<_tComponentInfo>& list, tStatus2& status);

  // The process-wide caches of devices by identifier and of scales by name, per host.
  u32 lookupDeviceGuidByIdentifier(const tName& identifier, _GUID& device, tStatus2& status);
  void rebuildDeviceIdentifierCache(tStatus2& status);
  // Files the device under the identifier that it was just given, so that finding it by that name needs no rebuild.
  // A lookup checks what it finds against the store, so an entry that a later revert or rename makes stale does no
  // harm.
  void noteDeviceIdentifier(const tName& identifier, const _GUID& device, tStatus2& status);
  u32 lookupScaleGuidByName(const tName& name, _GUID& scale, std::string& text, tStatus2& status);
  void rebuildScaleNameCache(tStatus2& status);

  // What several areas do with devices. They work on the current storage unless they say otherwise.

  // The temporary phantoms: chassis and connector blocks, then the product instances that are left.
  void destroyTemporaryPhantomChassis(tStatus2& status);
  void destroyTemporaryPhantomProducts(tStatus2& status);
  // 1 when another chassis or sensor carrier configuration than `self` has the identifier (kErrorNameTaken), or the
  // address on the same communicator (kErrorAddressTaken); else 0.
  u32 isChassisIdentifierOrAddressTaken(const _GUID& communicator, const _GUID& self, u32 address,
                                        const tName& identifier, tStatus2& status);
  // The objects of the class and of those below it, in order of creation.
  void getObjectsOfClass(IksvStorageEZPtr storage, const _GUID& classID, nQZPlatform::tObjectList& objects,
                         tStatus2& status);
  // The prefix and the smallest number from 1 that no name of those objects takes. Devices of product number 0 take
  // none. With `includeRemote` a session on another host also avoids the device identifiers known there.
  void getNextAvailableName(const _GUID& classID, nQZPlatform::tTextAttribute nameAttribute, u32 includeRemote,
                            const tName& prefix, tName& name, tStatus2& status);

  tScaleConfiguration scales{*this};
  tVELDConfiguration veld{*this};
  tSwitchConfiguration switches{*this};
  tDeviceConfiguration devices{*this};
  tCapabilityAccess capabilities{*this};
  tZEBConfiguration zeb{*this};
  tChannelTaskUIConfiguration channelTaskUI{*this};
  tTEDSConfiguration teds{*this};
  tKVORConfiguration kvor{*this};
  tNetworkConfiguration network{*this};

 private:
  template <typename Interface>
  Interface* getPlugin(const std::string& className, tStatus2& status);
  // The cached plug-in, or null when there is none or the change check emptied the cache.
  nQZQOB100::tObject* findCachedPlugin(const std::string& className, tStatus2& status);
  // Whether the component lists of the process may be used for this session's target: only this computer's are kept.
  bool componentListsApply(tStatus2& status) const;
  bool findCachedComponentList(const _tComponentInfo& component, std::vector<_tComponentInfo>& list, tStatus2& status);
  void cacheComponentList(const _tComponentInfo& component, const std::vector<_tComponentInfo>& list, tStatus2& status);
  // Replaces each name that names a channel with an expansion list by that list, until only names without one are
  // left. A list that leads back to a name that it came from gives kErrorInconsistent.
  void expandComponentNames(std::vector<tName>& names, const std::vector<tPhysicalChannelInfo>& channels,
                            tStatus2& status);
  // With the per-process mutex held: the kept channel list of the device in the storage of that URL, computed and
  // kept on first use. Null when it cannot be computed; `computed` then holds what was read before the failure.
  const std::vector<tPhysicalChannelInfo>* keptPhysicalChannels(const std::u16string& storage, const _GUID& device,
                                                                std::vector<tPhysicalChannelInfo>& computed,
                                                                tStatus2& status);
  // The common expert of several channels, each of which must be a bus channel.
  bool matchComponentNamesToChannels(const std::vector<tName>& names, const std::vector<tPhysicalChannelInfo>& channels,
                                     std::string& expert, tStatus2& status);

  void decideHostname(const tStoreSource& source, tStatus2& status);
  u32 remoteDeviceResources(const _GUID& device, u32 kind, std::vector<u32>& values, tStatus2& status);
  // The host under which the process-wide caches keep what the current storage holds.
  tName cacheHostname() const;

  std::optional<nQZPlatform::tNamedMutex> _namedMutex;
  IksvStorageEZPtr _primary;
  // Only when the session opened the store itself.
  nQZPlatform::tRef<IksvConfiguration> _configuration;
  std::unique_ptr<tKSVStorageRetriever> _primaryRetriever;
  std::unique_ptr<tKSVStorageRetrieverLazySecondary> _secondaryRetriever;
  tTrelConfiguration* _owner;
  std::unordered_map<std::string, nQZQOB100::tObject*> _plugins{100};
  // The shared change counter when the caches were last found current.
  u32 _changeValueSeen = 0;
  // Set once, by the first thread that enables change detection; asked by any.
  std::atomic<tKSVChangeDetector*> _detector{nullptr};
  // Built before anything of the store is opened, and so destroyed after it is all released.
  std::unique_ptr<tAsyncTokenManager> _operations;
  tName _hostname;
  u32 _token = kInvalidToken;
  std::unique_ptr<tStatus2NetworkProxy> _proxy;
};

}  // namespace nQZORVEX100
