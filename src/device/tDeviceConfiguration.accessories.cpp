// Accessories cabled to devices. Each connection is an accessory configuration that links the device, an instance of
// the accessory and its settings.
#include <qzorvex/tDeviceConfiguration.h>
#include <qzorvex/tStatDevCapHierarchyTable.h>

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "device/deviceAttributes.h"
#include "session/processState.h"
#include "session/tTrelConfigurationImpl.h"
#include "store/storeHelpers.h"

namespace nQZORVEX100 {

namespace {

constexpr tErrorUnit kUnit{"tDeviceConfiguration"};

// The accessory classes of each device class, computed once in the process under the per-process mutex.
std::unordered_map<_GUID, std::vector<_GUID>>& accessoryListCache() {
  static const tImmortal<std::unordered_map<_GUID, std::vector<_GUID>>> cache(100);
  return *cache;
}

// Appends, for each name in order, the accessory classes of that product name.
void appendClassesNamed(const std::vector<tName>& names, std::vector<_GUID>& classes, tStatus2& status) {
  const tStatDevCapHierarchyTable* const table = getStatDevCapHierarchyTableInstance(status);
  if (table == nullptr || !status.ok()) return;
  for (const tName& name : names) {
    u32 count = 0;
    table->getClassGUIDsForStringAttribute(kCompatibleAccessoryCLSID, kProductNameClassAttribute, name, classes, count,
                                           status);
  }
}

// Whether the connector number lies below the count, which a device that lists no connectors at all fails for no
// number: the bound wraps round, as callers have always found it.
bool isConnectorInRange(u32 connector, u32 count) { return connector <= count - 1; }

bool isChildAccessory(const _GUID& classID, tStatus2& status) {
  return isType(classID, kChildAccessoryCLSID, status) != 0;
}

IksvObjectEZPtr connectorsCapability(const IksvObjectEZPtr& device, tStatus2& status) {
  IksvObjectEZPtr holder = device;
  IksvObjectEZPtr capability;
  tTrelConfiguration::getCapabilityByCLSID(holder, kConnectorsCapabilityCLSID, capability, status);
  return capability;
}

}  // namespace

void tDeviceConfiguration::getAllAccessoryConfigurations(std::vector<_GUID>& configurations, tStatus2& status) {
  configurations.clear();
  kUnit.guarded(status, 1775, [&] {
    runQuery(_session->currentStorage(), kAccessoryConfigurationCLSID, {}, configurations, status);
  });
}

void tDeviceConfiguration::getAccessoryListForDevice(const _GUID& device, std::vector<_GUID>& classes,
                                                     tStatus2& status) {
  kUnit.guarded(status, 1815, [&] {
    const _GUID classID = _session->currentStorage().open(device, status).classGUID(status);
    if (!status.ok()) return;
    const std::lock_guard hold(perProcessMutex().mutex());
    auto& cache = accessoryListCache();
    if (const auto found = cache.find(classID); found != cache.end()) {
      classes = found->second;
      return;
    }
    classes.clear();
    std::vector<tName> names;
    const tStatDevCapHierarchyTable* const table = getStatDevCapHierarchyTableInstance(status);
    if (table != nullptr) table->getClassStringVtrAttribute(classID, kAccessoryNamesClassAttribute, names, status);
    appendClassesNamed(names, classes, status);
    // A list whose computation failed would be served as a good one ever after.
    if (status.ok()) cache.emplace(classID, classes);
  });
}

void tDeviceConfiguration::getAccessoryListForDeviceConnector(const _GUID& device, u32 connector,
                                                              std::vector<_GUID>& classes, tStatus2& status) {
  guarded(status, [&] {
    u32 count = 0;
    getNumberOfDeviceConnectors(device, count, status);
    if (!status.ok()) return;
    if (!isConnectorInRange(connector, count)) return kUnit.raise(status, kErrorNoSuchConnector, 1828);
    if (count == 1) return getAccessoryListForDevice(device, classes, status);

    const IksvObjectEZPtr capability = connectorsCapability(_session->currentStorage().open(device, status), status);
    if (!capability || !status.ok()) return;
    tObjectList connectors;
    getObjectListAttribute(capability, kCapabilitiesAttribute, connectors, status);
    if (!status.ok()) return;
    if (connector >= connectors.size()) return kUnit.raise(status, kErrorNoSuchConnector, 1848);
    std::vector<tName> names;
    getStringListAttribute(connectors[connector], kConnectorAccessoryNamesAttribute, names, status);
    if (!status.ok()) return;
    classes.clear();
    appendClassesNamed(names, classes, status);
  });
}

void tDeviceConfiguration::getConnectedAccessoriesForDevice(const _GUID& device, std::vector<_GUID>& accessories,
                                                            std::vector<_GUID>& configurations, tStatus2& status) {
  accessories.clear();
  configurations.clear();
  std::vector<_GUID> all;
  getAllAccessoryConfigurations(all, status);
  kUnit.guarded(status, 1906, [&] {
    const IksvStorageEZPtr current = _session->currentStorage();
    for (const _GUID& id : all) {
      // A configuration that cannot be read links nothing that this device could lose.
      tStatus2 local = status;
      const IksvObjectEZPtr configuration = current.open(id, local);
      if (configuration.get(kAccessoryDeviceAttribute, local).guid(local) != device || !local.ok()) continue;
      const IksvObjectEZPtr accessory = configuration.get(kAccessoryAttribute, local);
      if (!accessory || !local.ok()) continue;
      const _GUID accessoryID = accessory.guid(status);
      if (!status.ok()) return;
      accessories.push_back(accessoryID);
      configurations.push_back(id);
    }
  });
}

void tDeviceConfiguration::getConnectedAccessoryForDeviceConnector(const _GUID& device, u32 connector, _GUID& accessory,
                                                                   _GUID& configuration, tStatus2& status) {
  guarded(status, [&] {
    tObjectList found;
    runObjectQuery(_session->currentStorage(), kAccessoryConfigurationCLSID,
                   {tCondition(kAccessoryConnectorAttribute, connector)}, found, status);
    for (const IksvObjectEZPtr& candidate : found) {
      tStatus2 local = status;
      if (candidate.get(kAccessoryDeviceAttribute, local).guid(local) != device || !local.ok()) continue;
      const IksvObjectEZPtr linked = candidate.get(kAccessoryAttribute, local);
      if (!linked || !local.ok()) continue;
      // The last that qualifies wins, as it always has.
      linked.copyGUIDTo(accessory, status);
      candidate.copyGUIDTo(configuration, status);
    }
  });
}

void tDeviceConfiguration::connectAccessoryToDevice(const _GUID& device, const _GUID& accessoryClass, _GUID& accessory,
                                                    _GUID& configuration, tStatus2& status) {
  kUnit.guarded(status, 2041, [&] {
    // Everything goes to the current storage, so that an offline session's secondary storage gets the whole
    // connection.
    const IksvStorageEZPtr current = _session->currentStorage();
    const IksvObjectEZPtr deviceObject = current.open(device, status);
    const IksvObjectEZPtr accessoryObject = current.create(accessoryClass, status);
    accessoryObject.copyGUIDTo(accessory, status);
    const IksvObjectEZPtr configurationObject = current.create(kAccessoryConfigurationCLSID, status);
    configurationObject.copyGUIDTo(configuration, status);
    if (!status.ok()) return;

    if (isChildAccessory(accessoryClass, status)) {
      linkAccessoryDevice(deviceObject, accessoryObject, accessory, status);
      accessoryObject.set(kInstanceInUseAttribute, 1, status);
    }
    tObjectList settings;
    for (const IksvObjectEZPtr& point :
         accessoryObject.getRelatedObjectsOfClass(kSubObjectsAttribute, kConnectionPointCLSID, status)) {
      settings.push_back(point.copy(status));
    }
    setObjectListAttribute(configurationObject, kAccessorySettingsAttribute, settings, status);
    configurationObject.set(kAccessoryDeviceAttribute, deviceObject, status);
    configurationObject.set(kAccessoryAttribute, accessoryObject, status);
  });
}

void tDeviceConfiguration::connectAccessoryToDeviceConnector(const _GUID& device, u32 connector,
                                                             const _GUID& accessoryClass, _GUID& accessory,
                                                             _GUID& configuration, tStatus2& status) {
  guarded(status, [&] {
    u32 count = 0;
    getNumberOfDeviceConnectors(device, count, status);
    if (!status.ok()) return;
    if (!isConnectorInRange(connector, count)) return kUnit.raise(status, kErrorNoSuchConnector, 2121);
    connectAccessoryToDevice(device, accessoryClass, accessory, configuration, status);
    _session->currentStorage().open(configuration, status).set(kAccessoryConnectorAttribute, connector, status);
  });
}

void tDeviceConfiguration::linkAccessoryDevice(const IksvObjectEZPtr& device, const IksvObjectEZPtr& accessory,
                                               const _GUID& accessoryID, tStatus2& status) {
  guarded(status, [&] {
    tObjectList parents;
    getObjectListAttribute(accessory, kParentsAttribute, parents, status);
    parents.push_back(device);
    setObjectListAttribute(accessory, kParentsAttribute, parents, status);

    tObjectList children;
    getObjectListAttribute(device, kChildrenAttribute, children, status);
    if (!status.ok()) return;
    for (const IksvObjectEZPtr& child : children) {
      if (child.guid(status) == accessoryID) return;
    }
    children.push_back(accessory);
    sortObjectsByIdentifier(children);
    setObjectListAttribute(device, kChildrenAttribute, children, status);
  });
}

void tDeviceConfiguration::unlinkAccessoryDevice(const IksvObjectEZPtr& device, const IksvObjectEZPtr& accessory,
                                                 tStatus2& status) {
  guarded(status, [&] {
    // Removes the first entry that is `member`, and writes the list back only when there was one.
    const auto removeFirst = [&](const IksvObjectEZPtr& holder, tListAttribute list, const IksvObjectEZPtr& member) {
      const _GUID id = member.guid(status);
      tObjectList entries;
      getObjectListAttribute(holder, list, entries, status);
      if (!status.ok()) return;
      const auto found = std::ranges::find_if(entries, [&](const IksvObjectEZPtr& entry) {
        tStatus2 local;
        return entry.guid(local) == id;
      });
      if (found == entries.end()) return;
      entries.erase(found);
      setObjectListAttribute(holder, list, entries, status);
    };
    removeFirst(device, kChildrenAttribute, accessory);
    removeFirst(accessory, kParentsAttribute, device);
  });
}

void tDeviceConfiguration::disconnectAccessoryFromDevice(const _GUID& device, const _GUID& accessory,
                                                         tStatus2& status) {
  guarded(status, [&] {
    std::vector<_GUID> all;
    getAllAccessoryConfigurations(all, status);
    const IksvStorageEZPtr current = _session->currentStorage();
    for (const _GUID& id : all) {
      if (!status.ok()) return;
      const IksvObjectEZPtr configuration = current.open(id, status);
      const IksvObjectEZPtr deviceObject = configuration.get(kAccessoryDeviceAttribute, status);
      const IksvObjectEZPtr accessoryObject = configuration.get(kAccessoryAttribute, status);
      if (!status.ok() || !deviceObject || !accessoryObject) continue;
      if (deviceObject.guid(status) != device || accessoryObject.guid(status) != accessory) continue;

      tObjectList points;
      getRelatedObjectsOfClass(accessoryObject, kSubObjectsAttribute, kConnectionPointCLSID, points, status);
      tObjectList settings;
      getRelatedObjectsOfClass(configuration, kAccessorySettingsAttribute, kConnectionPointCLSID, settings, status);
      if (!status.ok()) return;
      if (points.size() != settings.size()) return kUnit.raise(status, kErrorInconsistent, 2069);
      for (size_t i = 0; i < points.size(); ++i) {
        current.destroy(points[i].guid(status), status);
        current.destroy(settings[i].guid(status), status);
      }

      if (isChildAccessory(accessoryObject.classGUID(status), status)) {
        unlinkAccessoryDevice(deviceObject, accessoryObject, status);
      }
      // The configuration owns its device, so cut that link before deleting what the configuration owns.
      configuration.set(kAccessoryDeviceAttribute, IksvObjectEZPtr(), status);
      deleteSensorRecordsOfAccessory(device, accessory, status);
      // After a failed step the device may still hang below the configuration: deleting its tree then could take
      // the device with it.
      if (!status.ok()) return;
      (void)deleteObjectTree(current, configuration);
    }
  });
}

void tDeviceConfiguration::deleteSensorRecordsOfAccessory(const _GUID& device, const _GUID& accessory,
                                                          tStatus2& status) {
  guarded(status, [&] {
    // The sensors were read through the accessory, so their records go with it.
    if (doesAccessorySupportTEDS(accessory, status) == 0) return;
    tName identifier;
    getDeviceIdentifier(device, identifier, status);
    std::vector<_GUID> records;
    _session->teds.getTEDSSensorInfoObjectsForDevice(identifier.exact(), records, status);
    const IksvStorageEZPtr current = _session->currentStorage();
    for (const _GUID& record : records) current.destroy(record, status);
  });
}

void tDeviceConfiguration::disconnectAccessoryFromDeviceConnector(const _GUID& device, u32 connector,
                                                                  const _GUID& accessory, tStatus2& status) {
  guarded(status, [&] {
    u32 count = 0;
    getNumberOfDeviceConnectors(device, count, status);
    if (!status.ok()) return;
    if (!isConnectorInRange(connector, count)) return kUnit.raise(status, kErrorNoSuchConnector, 2137);
    disconnectAccessoryFromDevice(device, accessory, status);
  });
}

void tDeviceConfiguration::getAccessoryConfigurationConnector(const _GUID& configuration, u32& connector,
                                                              tStatus2& status) {
  guarded(status, [&] {
    _session->currentStorage().open(configuration, status).read(kAccessoryConnectorAttribute, connector, status);
  });
}

void tDeviceConfiguration::getAccessoryConfigurationAccessory(const _GUID& configuration, _GUID& accessory,
                                                              tStatus2& status) {
  guarded(status, [&] {
    accessory = kNullGUID;
    const IksvObjectEZPtr linked =
        _session->currentStorage().open(configuration, status).get(kAccessoryAttribute, status);
    if (linked && status.ok()) linked.copyGUIDTo(accessory, status);
  });
}

void tDeviceConfiguration::getAccessoryConfigurationConnectedDevice(const _GUID& configuration, _GUID& device,
                                                                    tStatus2& status) {
  guarded(status, [&] {
    device = kNullGUID;
    const IksvObjectEZPtr linked =
        _session->currentStorage().open(configuration, status).get(kAccessoryDeviceAttribute, status);
    if (linked && status.ok()) linked.copyGUIDTo(device, status);
  });
}

void tDeviceConfiguration::getAccessoryCLSIDFromProductDisplayName(const tName& name, _GUID& accessoryClass,
                                                                   tStatus2& status) {
  guarded(status, [&] {
    std::vector<_GUID> classes;
    getAccessoryClassIDsFromProductDisplayName(name, classes, status);
    if (!status.ok() || classes.empty()) return;
    accessoryClass = classes.front();
    if (classes.size() > 1) kUnit.raise(status, kErrorInconsistent, 2217);
  });
}

void tDeviceConfiguration::getAccessoryClassIDsFromProductDisplayName(const tName& name, std::vector<_GUID>& classes,
                                                                      tStatus2& status) {
  guarded(status, [&] {
    const tStatDevCapHierarchyTable* const table = getStatDevCapHierarchyTableInstance(status);
    if (table == nullptr) return;
    u32 count = 0;
    table->getClassGUIDsForStringAttribute(kAccessoryCLSID, kDisplayNameClassAttribute, name, classes, count, status);
  });
}

}  // namespace nQZORVEX100
