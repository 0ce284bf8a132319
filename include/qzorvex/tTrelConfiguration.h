// A configuration session: one configuration store (this computer's, another host's, or an offline storage kept for a
// computer that is not connected) and one configuration object per area of the library that works on it.
//
// A session is opened by one of the initialize operations and ends with finalize. It may be used from any thread, and
// from several at once, but finalize must not overlap any other use. What a session writes becomes visible to other
// sessions and processes when it is saved.
#pragma once

#include <qzorvex/common.h>
#include <qzorvex/componentInfo.h>
#include <qzplatform/ksvEZPtr.h>

#include <string>
#include <vector>

namespace nQZORVEX100 {

class iKSVStorageRetriever;
class tScaleConfiguration;
class tVELDConfiguration;
class tSwitchConfiguration;
class tDeviceConfiguration;
class tNetworkConfiguration;
class tCapabilityAccess;
class tZEBConfiguration;
class tChannelTaskUIConfiguration;
class tTEDSConfiguration;
class tKVORConfiguration;
struct tStoreSource;

class QZ_EXPORT tTrelConfiguration {
 public:
  // Each gives the new session, or null with the error in the status. The ones numbered 4 refuse what the others take
  // as "this computer's configuration": a null argument gives kErrorNullArgument.

  // On a storage or configuration that the caller opened; the session takes a reference of its own. A null storage
  // opens this computer's configuration.
  static tTrelConfiguration* initialize(IksvConfiguration* configuration, tStatus2& status);
  static tTrelConfiguration* initialize2(IksvStorage* storage, tStatus2& status);
  static tTrelConfiguration* initialize4(IksvConfiguration* configuration, tStatus2& status);
  static tTrelConfiguration* initialize4(IksvStorage* storage, tStatus2& status);
  // By store URL: empty or "127.0.0.1" for this computer, "a.b.c.d" for a host, "a.b.c.d::RT::name" for a target
  // behind it, "KSVOFFLINESTORAGE=<file>" for an offline storage. initialize4 adds 0x800 to the flags.
  static tTrelConfiguration* initialize(const char16_t* url, u32 flags, tStatus2& status);
  static tTrelConfiguration* initialize4(const char16_t* url, u32 flags, tStatus2& status);
  // By the store's start-up record. initialize4 requires 0x800 in its flags, else kErrorFeatureDisabled.
  static tTrelConfiguration* initialize3(const _ksvStartupOptions* options, tStatus2& status);
  static tTrelConfiguration* initialize4(const _ksvStartupOptions* options, tStatus2& status);

  // Ends the session and frees it, dropping what was not saved; the pointer is dangling afterwards. Waits for the
  // session's asynchronous operations to end. The status is not used.
  void finalize(tStatus2& status);

  // Borrowed: valid while the session lives and, for the secondary storage, until its computing device changes.
  // The current storage is the secondary storage of an offline session when it has one, else the primary storage.
  IksvStorage* getStorage(tStatus2& status);
  IksvStorage* getSecondaryStorage(tStatus2& status);
  IksvStorage* getPrimaryStorage(tStatus2& status);
  // Null when the session has none.
  iKSVStorageRetriever* getPrimaryStorageRetriever(tStatus2& status);
  iKSVStorageRetriever* getSecondaryStorageRetriever(tStatus2& status);
  // 1 for a session on an offline storage.
  u32 hasOfflineStorage() const;

  tScaleConfiguration& getScaleConfiguration();
  tVELDConfiguration& getVELDConfiguration();
  tSwitchConfiguration& getSwitchConfiguration();
  tDeviceConfiguration& getDeviceConfiguration();
  tNetworkConfiguration& getNetworkConfiguration();
  tCapabilityAccess& getCapabilityAccess();
  tZEBConfiguration& getZEBConfiguration();
  tChannelTaskUIConfiguration& getChannelTaskUIConfiguration();
  tTEDSConfiguration& getTEDSConfiguration();
  tKVORConfiguration& getKVORConfiguration();

  // Commits the primary storage, then the secondary one. saveConfiguration first moves their change numbers, which
  // other processes watch.
  void saveConfiguration(tStatus2& status);
  void saveConfigurationUnsafeWithoutLockProtection(tStatus2& status);
  // Drops what was not saved, in the same order.
  void revertConfiguration(tStatus2& status);

  // The host of an offline storage's computing device: "0.0.0.0" for none, empty for this computer. The getter also
  // gives the empty host while the storage holds no computing device at all, as a new one does; its configuration is
  // then not open (see getStorage). Without an offline storage, kErrorUnsupported. Setting it to the host stored, in
  // any case, changes nothing and leaves `changed` 0.
  void getOfflineStorageComputingDeviceHostname(tName& hostname, tStatus2& status);
  void setOfflineStorageComputingDeviceHostname(const tName& hostname, u32& changed, tStatus2& status);
  // Gives 0 and touches neither the session nor the status: the secondary storage follows its computing device at
  // every retrieval by itself, so there is never anything to refresh.
  u32 refreshOfflineStorageComputingDeviceHostname(tStatus2& status);

  // Empty for this computer's configuration; else the host, "a.b.c.d::RT::name" for a target, or the whole URL of an
  // offline storage.
  void getHostname(std::u16string& hostname) const;
  // The host of a store URL as the remote hosts' service locator knows it: "a.b.c.d" or "a.b.c.d::RT::name"; an
  // offline storage's URL is its own host. A URL that names no such host gives E_FAIL as the code, and leaves `host`.
  static void getSvcLocHostnameFromKSVURL(const std::u16string& url, std::u16string& host, tStatus2& status);

  // Change detection. Once enabled, every commit that touches the session's storages, in any process with the same
  // home folder, moves one counter that all processes share; _notifyOfKSVChange moves it by hand. A caller keeps its
  // own copy in `seen` and learns whether the counter moved: 1 and the new value in `seen`, else 0. Before
  // enableKSVChangeDetection both questions give kErrorNotInitialized.
  void enableKSVChangeDetection(tStatus2& status);
  // Of the storage that the session works on; 1 for an offline session whose secondary storage was never opened.
  u32 isKSVConfigurationChanged(u32& seen, tStatus2& status);
  // Of the offline storage itself; 0 without one.
  u32 isOfflineKSVConfigurationChanged(u32& seen, tStatus2& status);
  void _notifyOfKSVChange(tStatus2& status);
  // Moves the change numbers of the primary and the secondary storage; saving does this by itself.
  void incrementKSVChangeNumber(tStatus2& status);
  // Returns when the commits of others so far have reached the session's storages and been announced.
  void waitForPendingKSVChangesToArrive(tStatus2& status);

  // Objects: created and destroyed in the primary storage, read in the current one.
  void createObject(const _GUID& classGUID, _GUID& objectGUID, tStatus2& status);
  void destroyObject(const _GUID& objectGUID, tStatus2& status);
  void getObjectClass(const _GUID& objectGUID, _GUID& classGUID, tStatus2& status);
  // The product name of the object of that GUID or, when there is none, of the class of that GUID.
  void getProductName(const _GUID& guid, tName& name, tStatus2& status);
  // The first capability in the object's capability list of the class or of one below it: 1 and the capability, else
  // 0 and `capability` as it was.
  static u32 getCapabilityByCLSID(IksvObjectEZPtr& object, const _GUID& capabilityClass, IksvObjectEZPtr& capability,
                                  tStatus2& status);
  // The same in the capability list of one connector of the device. A number beyond the last connector gives
  // kErrorNoSuchConnector.
  static u32 getCapabilityByCLSIDByConnectorNumber(IksvObjectEZPtr& device, u32 connectorNumber,
                                                   const _GUID& capabilityClass, IksvObjectEZPtr& capability,
                                                   tStatus2& status);

  // The components that a component stands for, each with the expert that serves its channels. A device class that
  // names no mapper stands for itself. A component whose channels do not all belong to one expert gives
  // kErrorMixedExperts; a channel name that the device lacks gives kErrorUnknownChannel, and one that cannot be
  // combined with others kErrorNotABusChannel. Lists of this computer's configuration are kept until it changes.
  void getComponentList(const _tComponentInfo& component, std::vector<_tComponentInfo>& list, tStatus2& status);

  // Tokens: u32 numbers that stand for pointers, for callers that cannot hold a pointer. The session's own token is its
  // handle in the flat interface. requestToken gives 0xBAADF00D when the status holds an error; peekToken and
  // redeemToken find every token that is registered, whoever registered it (a session's handle too), and give null and
  // kErrorUnknownToken for one that is not; redeemToken removes it.
  static u32 requestToken(void* pointer, tStatus2& status);
  static void* peekToken(u32 token, tStatus2& status);
  static void* redeemToken(u32 token, tStatus2& status);
  // The session of that handle, or null; reports nothing.
  static tTrelConfiguration* handleToPtr(u32 handle);
  u32 ptrToHandle() const;

  QZ_HIDDEN tTrelConfigurationImpl& impl() const { return *_impl; }

 private:
  QZ_HIDDEN tTrelConfiguration() = default;
  QZ_HIDDEN ~tTrelConfiguration() = default;
  QZ_HIDDEN static tTrelConfiguration* create(const tStoreSource& source, tStatus2& status);

  tTrelConfigurationImpl* _impl = nullptr;
};

}  // namespace nQZORVEX100
