// The session's generic object operations, the capability lookups, and the process-wide caches of devices by
// identifier and of scales by name.
#include <qzorvex/tTrelConfiguration.h>

#include <unordered_map>

#include "scales/scaleRecords.h"
#include "session/tTrelConfigurationImpl.h"
#include "store/attributes.h"
#include "store/classes.h"

namespace nQZORVEX100 {

namespace {

constexpr tErrorUnit kUnit{"tTrelConfiguration"};

struct tScaleEntry {
  _GUID scale;
  std::string text;
};

template <typename Value>
using tByName = std::unordered_map<tName, Value>;

// Per host, under the per-process mutex. They hold copies, so a caller that finds a name may find the object gone.
tByName<tByName<_GUID>>& deviceIdentifierCache() {
  static const tImmortal<tByName<tByName<_GUID>>> cache(100);
  return *cache;
}

tByName<tByName<tScaleEntry>>& scaleNameCache() {
  static const tImmortal<tByName<tByName<tScaleEntry>>> cache(100);
  return *cache;
}

// The first capability in the list of the class or of one below it.
u32 findCapability(const IksvObjectEZPtr& holder, const _GUID& capabilityClass, IksvObjectEZPtr& capability,
                   tStatus2& status) {
  nQZPlatform::tObjectList capabilities;
  capabilities = holder.get(kCapabilitiesAttribute, status);
  for (const IksvObjectEZPtr& candidate : capabilities) {
    if (!status.ok()) return 0;
    if (candidate.isA(capabilityClass, status) && status.ok()) {
      capability = candidate;
      return 1;
    }
  }
  return 0;
}

}  // namespace

void tTrelConfiguration::createObject(const _GUID& classGUID, _GUID& objectGUID, tStatus2& status) {
  if (!status.ok()) return;
  const IksvObjectEZPtr created = _impl->primaryStorage().create(classGUID, status);
  objectGUID = created.guid(status);
}

void tTrelConfiguration::destroyObject(const _GUID& objectGUID, tStatus2& status) {
  _impl->primaryStorage().destroy(objectGUID, status);
}

void tTrelConfiguration::getObjectClass(const _GUID& objectGUID, _GUID& classGUID, tStatus2& status) {
  if (!status.ok()) return;
  const IksvObjectEZPtr object = _impl->currentStorage().open(objectGUID, status);
  classGUID = object.classGUID(status);
}

void tTrelConfiguration::getProductName(const _GUID& guid, tName& name, tStatus2& status) {
  if (!status.ok()) return;
  const IksvStorageEZPtr storage = _impl->currentStorage();
  IksvObjectEZPtr named = storage.tryOpen(guid, status);
  if (!named) named = storage.openClass(guid, status);
  std::u16string text;
  named.read(kProductDisplayNameAttribute, text, status);
  guarded(status, [&] { name = text; });
}

u32 tTrelConfiguration::getCapabilityByCLSID(IksvObjectEZPtr& object, const _GUID& capabilityClass,
                                             IksvObjectEZPtr& capability, tStatus2& status) {
  return guardedOr(0U, status, [&] { return findCapability(object, capabilityClass, capability, status); });
}

u32 tTrelConfiguration::getCapabilityByCLSIDByConnectorNumber(IksvObjectEZPtr& device, u32 connectorNumber,
                                                              const _GUID& capabilityClass, IksvObjectEZPtr& capability,
                                                              tStatus2& status) {
  return guardedOr(0U, status, [&]() -> u32 {
    IksvObjectEZPtr connectors;
    if (findCapability(device, kConnectorsCapabilityCLSID, connectors, status) == 0) return 0;
    nQZPlatform::tObjectList connectorList;
    connectorList = connectors.get(kCapabilitiesAttribute, status);
    if (!status.ok()) return 0;
    if (connectorNumber >= connectorList.size()) {
      kUnit.raise(status, kErrorNoSuchConnector, 696);
      return 0;
    }
    return findCapability(connectorList[connectorNumber], capabilityClass, capability, status);
  });
}

u32 tTrelConfigurationImpl::lookupDeviceGuidByIdentifier(const tName& identifier, _GUID& device, tStatus2& status) {
  return guardedOr(0U, status, [&]() -> u32 {
    const tName host = cacheHostname();
    const std::lock_guard hold(perProcessMutex().mutex());
    const auto& cache = deviceIdentifierCache();
    const auto byIdentifier = cache.find(host);
    if (byIdentifier == cache.end()) return 0;
    const auto found = byIdentifier->second.find(identifier);
    if (found == byIdentifier->second.end()) return 0;
    device = found->second;
    return 1;
  });
}

void tTrelConfigurationImpl::rebuildDeviceIdentifierCache(tStatus2& status) {
  guarded(status, [&] {
    const tName host = cacheHostname();
    const std::lock_guard hold(perProcessMutex().mutex());
    auto& byIdentifier = deviceIdentifierCache()[host];
    byIdentifier.clear();
    nQZPlatform::tObjectList found;
    found = currentStorage().runObjectQuery(kDeviceCLSID, {}, status);
    for (const IksvObjectEZPtr& device : found) {
      std::u16string identifier;
      device.read(kDeviceIdentifierAttribute, identifier, status);
      if (!status.ok()) return;
      if (identifier.empty()) continue;
      const _GUID id = device.guid(status);
      if (status.ok()) byIdentifier.try_emplace(identifier, id);
    }
  });
}

void tTrelConfigurationImpl::noteDeviceIdentifier(const tName& identifier, const _GUID& device, tStatus2& status) {
  guarded(status, [&] {
    const tName host = cacheHostname();
    const std::lock_guard hold(perProcessMutex().mutex());
    auto& cache = deviceIdentifierCache();
    // A host whose cache was never built keeps waiting for its first rebuild.
    if (const auto byIdentifier = cache.find(host); byIdentifier != cache.end()) {
      byIdentifier->second.insert_or_assign(identifier, device);
    }
  });
}

u32 tTrelConfigurationImpl::lookupScaleGuidByName(const tName& name, _GUID& scale, std::string& text,
                                                  tStatus2& status) {
  return guardedOr(0U, status, [&]() -> u32 {
    const std::lock_guard hold(perProcessMutex().mutex());
    const auto& cache = scaleNameCache();
    const auto byName = cache.find(_hostname);
    if (byName == cache.end()) return 0;
    const auto found = byName->second.find(name);
    if (found == byName->second.end()) return 0;
    scale = found->second.scale;
    text = found->second.text;
    return 1;
  });
}

void tTrelConfigurationImpl::rebuildScaleNameCache(tStatus2& status) {
  guarded(status, [&] {
    const std::lock_guard hold(perProcessMutex().mutex());
    auto& byName = scaleNameCache()[_hostname];
    byName.clear();
    std::vector<_GUID> found;
    found = _primary.runQuery(kCustomScaleCLSID, {}, status);
    const _GUID thisProcess = processGUID();
    for (const _GUID& id : found) {
      const IksvObjectEZPtr scale = _primary.open(id, status);
      std::u16string name;
      std::u16string text;
      scale.read(kScaleNameAttribute, name, status);
      scale.read(kScaleNarrowNameAttribute, text, status);
      // A temporary scale belongs to the process that made it.
      if (scale.get(kScaleTemporaryAttribute, status) != 0 && scale.get(kScaleCreatorAttribute, status) != thisProcess)
        continue;
      if (!status.ok()) return;
      if (name.empty()) continue;
      byName.try_emplace(name, tScaleEntry{id, lowBytesOf(text)});
    }
  });
}

}  // namespace nQZORVEX100
