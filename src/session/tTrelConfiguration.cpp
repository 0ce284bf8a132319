#include <qzorvex/tTrelConfiguration.h>

#include "session/tSessionTokenManager.h"
#include "session/tTrelConfigurationImpl.h"
#include "store/storeURL.h"

namespace nQZORVEX100 {

namespace {

constexpr tErrorUnit kUnit{"tTrelConfiguration"};
constexpr tErrorUnit kImplUnit{"tTrelConfigurationImpl"};

// Sessions of the flat interface must open with it; others need not.
constexpr u32 kFlatInterfaceFlag = 0x800;

}  // namespace

tTrelConfiguration* tTrelConfiguration::create(const tStoreSource& source, tStatus2& status) {
  if (!status.ok()) return nullptr;
  auto* session = new (std::nothrow) tTrelConfiguration;
  if (session == nullptr) return nullptr;
  try {
    session->_impl = new tTrelConfigurationImpl(source, *session, status);
    if (status.ok()) return session;
  } catch (const std::bad_alloc&) {
    kUnit.raise(status, kErrorOutOfMemory, 266);
  }
  delete session->_impl;
  delete session;
  return nullptr;
}

namespace {

// Opens the session, and gives the line of the operation when there was no memory for the facade.
tTrelConfiguration* opened(tTrelConfiguration* session, tStatus2& status, i32 before, u32 line) {
  if (session == nullptr && status.code() == before) kUnit.raise(status, kErrorOutOfMemory, line);
  return session;
}

}  // namespace

tTrelConfiguration* tTrelConfiguration::initialize(IksvConfiguration* configuration, tStatus2& status) {
  return initialize2(configuration, status);
}

tTrelConfiguration* tTrelConfiguration::initialize2(IksvStorage* storage, tStatus2& status) {
  const i32 before = status.code();
  return opened(create({.storage = storage}, status), status, before, 166);
}

tTrelConfiguration* tTrelConfiguration::initialize4(IksvConfiguration* configuration, tStatus2& status) {
  if (status.ok() && configuration == nullptr) kUnit.raise(status, kErrorNullArgument, 98);
  return initialize4(static_cast<IksvStorage*>(configuration), status);
}

tTrelConfiguration* tTrelConfiguration::initialize4(IksvStorage* storage, tStatus2& status) {
  if (status.ok() && storage == nullptr) kUnit.raise(status, kErrorNullArgument, 186);
  const i32 before = status.code();
  return opened(create({.storage = storage}, status), status, before, 192);
}

tTrelConfiguration* tTrelConfiguration::initialize(const char16_t* url, u32 flags, tStatus2& status) {
  const i32 before = status.code();
  return opened(create({.url = url, .flags = flags}, status), status, before, 117);
}

tTrelConfiguration* tTrelConfiguration::initialize4(const char16_t* url, u32 flags, tStatus2& status) {
  if (status.ok() && url == nullptr) kUnit.raise(status, kErrorNullArgument, 138);
  const i32 before = status.code();
  return opened(create({.url = url, .flags = flags | kFlatInterfaceFlag}, status), status, before, 146);
}

tTrelConfiguration* tTrelConfiguration::initialize3(const _ksvStartupOptions* options, tStatus2& status) {
  const i32 before = status.code();
  return opened(create({.options = options}, status), status, before, 212);
}

tTrelConfiguration* tTrelConfiguration::initialize4(const _ksvStartupOptions* options, tStatus2& status) {
  if (status.ok() && options == nullptr) {
    kUnit.raise(status, kErrorNullArgument, 233);
  } else if (status.ok() && (options->flags & kFlatInterfaceFlag) == 0) {
    kUnit.raise(status, kErrorFeatureDisabled, 238);
  }
  const i32 before = status.code();
  return opened(create({.options = options}, status), status, before, 244);
}

void tTrelConfiguration::finalize(tStatus2&) {
  delete _impl;
  delete this;
}

IksvStorage* tTrelConfiguration::getStorage(tStatus2& status) {
  if (!status.ok()) return nullptr;
  // The retriever keeps its own reference, and the primary storage is the session's own.
  return _impl->currentStorage().raw();
}

IksvStorage* tTrelConfiguration::getSecondaryStorage(tStatus2& status) { return getStorage(status); }

IksvStorage* tTrelConfiguration::getPrimaryStorage(tStatus2& status) {
  return status.ok() ? _impl->primaryStorage().raw() : nullptr;
}

iKSVStorageRetriever* tTrelConfiguration::getPrimaryStorageRetriever(tStatus2& status) {
  return status.ok() ? _impl->primaryRetriever() : nullptr;
}

iKSVStorageRetriever* tTrelConfiguration::getSecondaryStorageRetriever(tStatus2& status) {
  return status.ok() ? _impl->secondaryRetriever() : nullptr;
}

u32 tTrelConfiguration::hasOfflineStorage() const { return _impl->secondaryRetriever() != nullptr ? 1 : 0; }

tScaleConfiguration& tTrelConfiguration::getScaleConfiguration() { return _impl->scales; }
tVELDConfiguration& tTrelConfiguration::getVELDConfiguration() { return _impl->veld; }
tSwitchConfiguration& tTrelConfiguration::getSwitchConfiguration() { return _impl->switches; }
tDeviceConfiguration& tTrelConfiguration::getDeviceConfiguration() { return _impl->devices; }
tNetworkConfiguration& tTrelConfiguration::getNetworkConfiguration() { return _impl->network; }
tCapabilityAccess& tTrelConfiguration::getCapabilityAccess() { return _impl->capabilities; }
tZEBConfiguration& tTrelConfiguration::getZEBConfiguration() { return _impl->zeb; }
tChannelTaskUIConfiguration& tTrelConfiguration::getChannelTaskUIConfiguration() { return _impl->channelTaskUI; }
tTEDSConfiguration& tTrelConfiguration::getTEDSConfiguration() { return _impl->teds; }
tKVORConfiguration& tTrelConfiguration::getKVORConfiguration() { return _impl->kvor; }

void tTrelConfiguration::saveConfiguration(tStatus2& status) {
  _impl->incrementChangeNumbers(status);
  _impl->commit(status);
}

void tTrelConfiguration::saveConfigurationUnsafeWithoutLockProtection(tStatus2& status) { _impl->commit(status); }

void tTrelConfiguration::revertConfiguration(tStatus2& status) { _impl->revert(status); }

void tTrelConfiguration::getOfflineStorageComputingDeviceHostname(tName& hostname, tStatus2& status) {
  if (!status.ok()) return;
  tKSVStorageRetrieverLazySecondary* retriever = _impl->secondaryRetriever();
  if (retriever == nullptr) return kImplUnit.raise(status, kErrorUnsupported, 287);
  tStatus2 local;
  IksvStorageEZPtr secondary;
  retriever->retrieve(secondary, local);
  kImplUnit.guarded(status, 296, [&] { hostname = retriever->computingDeviceHostname(); });
}

void tTrelConfiguration::setOfflineStorageComputingDeviceHostname(const tName& hostname, u32& changed,
                                                                  tStatus2& status) {
  if (!status.ok()) return;
  tKSVStorageRetrieverLazySecondary* retriever = _impl->secondaryRetriever();
  if (retriever == nullptr) return kImplUnit.raise(status, kErrorUnsupported, 333);
  retriever->setComputingDeviceHostname(hostname, changed, status);
}

u32 tTrelConfiguration::refreshOfflineStorageComputingDeviceHostname(tStatus2&) { return 0; }

void tTrelConfiguration::getHostname(std::u16string& hostname) const { hostname = _impl->hostname(); }

void tTrelConfiguration::getSvcLocHostnameFromKSVURL(const std::u16string& url, std::u16string& host,
                                                     tStatus2& status) {
  nQZORVEX100::getSvcLocHostnameFromKSVURL(url, host, status);
}

void tTrelConfiguration::enableKSVChangeDetection(tStatus2& status) { _impl->enableChangeDetection(status); }

u32 tTrelConfiguration::isKSVConfigurationChanged(u32& seen, tStatus2& status) {
  return _impl->isChanged(seen, status);
}

u32 tTrelConfiguration::isOfflineKSVConfigurationChanged(u32& seen, tStatus2& status) {
  return _impl->isOfflineChanged(seen, status);
}

void tTrelConfiguration::_notifyOfKSVChange(tStatus2& status) { _impl->notifyOfChange(status); }

void tTrelConfiguration::incrementKSVChangeNumber(tStatus2& status) { _impl->incrementChangeNumbers(status); }

void tTrelConfiguration::waitForPendingKSVChangesToArrive(tStatus2& status) { _impl->waitForPendingChanges(status); }

u32 tTrelConfiguration::requestToken(void* pointer, tStatus2& status) {
  if (!status.ok()) return kInvalidToken;
  return tSessionTokenManager::instance().issue(kUntypedToken, pointer, status);
}

void* tTrelConfiguration::peekToken(u32 token, tStatus2& status) {
  return tSessionTokenManager::instance().lookup(kAnyToken, token, status);
}

void* tTrelConfiguration::redeemToken(u32 token, tStatus2& status) {
  return tSessionTokenManager::instance().release(kAnyToken, token, status);
}

tTrelConfiguration* tTrelConfiguration::handleToPtr(u32 handle) {
  tStatus2 local;
  return tSessionTokenManager::instance().lookup<tTrelConfiguration>(handle, local);
}

u32 tTrelConfiguration::ptrToHandle() const { return _impl->token(); }

}  // namespace nQZORVEX100
