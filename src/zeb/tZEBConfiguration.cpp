// Connector blocks: making and removing them, the carrier and module models, their digitizer, their ID and the values
// kept for callers.
#include <qzorvex/tTrelConfiguration.h>

#include <mutex>

#include "session/modelClasses.h"
#include "session/processState.h"
#include "session/topLevelConfiguration.h"
#include "zeb/zebAttributes.h"

namespace nQZORVEX100 {

using namespace nZEB;

namespace {

// The connector block that the caller names. One that cannot be opened, or an object that is no connector-block
// configuration, raises kErrorNotFound in place of whatever the status held, so that no other object is taken for it.
IksvObjectEZPtr openConnectorBlock(const tTrelConfigurationImpl& session, const _GUID& configuration, u32 line,
                                   tStatus2& status) {
  IksvObjectEZPtr object = openObjectOfClass(session.currentStorage(), configuration, kCarrierConfigurationCLSID);
  if (!object) kUnit.replace(status, kErrorNotFound, line);
  return object;
}

}  // namespace

void tZEBConfiguration::createZEBConnectorBlock(const _GUID& carrierClass, _GUID& configuration, tStatus2& status) {
  createZEBConnectorBlock(carrierClass, 0, configuration, status);
}

void tZEBConfiguration::createZEBConnectorBlock(const _GUID& carrierClass, u32 offline, _GUID& configuration,
                                                tStatus2& status) {
  kUnit.guarded(status, 127, [&] {
    const IksvStorageEZPtr storage = _session->currentStorage();
    const auto [made, carrier] = createTopLevelConfiguration(*_session, kCarrierConfigurationCLSID, carrierClass,
                                                             kCarrierAttribute, offline, status);
    const u32 count = carrier.get(kSlotCountAttribute, status);
    tObjectList slots;
    for (u32 slot = 0; slot < count && status.ok(); ++slot) {
      const IksvObjectEZPtr placeholder = tSlotList::makePlaceholder(storage, made, status);
      if (offline != 0) markAsPhantom(placeholder, status);
      slots.push_back(placeholder);
    }
    setObjectListAttribute(made, kSlotsAttribute, slots, status);
    setObjectListAttribute(made, kChildrenAttribute, slots, status);
    made.copyGUIDTo(configuration, status);
  });
}

void tZEBConfiguration::removeZEBConnectorBlock(const _GUID& configuration, tStatus2& status) {
  guarded(status, [&] {
    const IksvStorageEZPtr storage = _session->currentStorage();
    const IksvObjectEZPtr block = openConnectorBlock(*_session, configuration, 454, status);
    const tSlotList slots = tSlotList::read(block, kSlotsAttribute, status);
    for (const IksvObjectEZPtr& slot : slots.objects()) {
      setObjectListAttribute(slot, kParentsAttribute, {}, status);
      tObjectList children;
      getObjectListAttribute(slot, kChildrenAttribute, children, status);
      for (const IksvObjectEZPtr& child : children) storage.destroy(child.guid(status), status);
      setObjectListAttribute(slot, kChildrenAttribute, {}, status);
      if (status.ok()) status.setCode(nQZPlatform::codeOfStoreResult(deleteObjectTree(storage, slot)));
    }
    setObjectListAttribute(block, kSlotsAttribute, {}, status);

    const IksvObjectEZPtr carrier = block.get(kCarrierAttribute, status);
    if (status.ok()) status.setCode(nQZPlatform::codeOfStoreResult(deleteObjectTree(storage, carrier)));
    // A device that digitizes the connector block stays; a placeholder that stood for none goes with it.
    const IksvObjectEZPtr digitizer = block.get(kDigitizerAttribute, status);
    if (tSlotList::isPlaceholder(digitizer, status)) storage.destroy(digitizer.guid(status), status);

    setObjectListAttribute(block, kParentsAttribute, {}, status);
    setObjectListAttribute(block, kChildrenAttribute, {}, status);
    block.set(kDigitizerAttribute, IksvObjectEZPtr(), status);
    storage.destroy(configuration, status);
  });
}

void tZEBConfiguration::getSavedZEBConnectorBlocks(std::vector<_GUID>& configurations, tStatus2& status) {
  kUnit.guarded(status, 401,
                [&] { runQuery(_session->currentStorage(), kCarrierConfigurationCLSID, {}, configurations, status); });
}

void tZEBConfiguration::getZEBConnectorBlockTypes(std::vector<_GUID>& classes, tStatus2& status) {
  kUnit.guarded(status, 72, [&] { appendModelClasses(kZEBCarrierCLSID, _connectorBlockTypeCache, classes, status); });
}

void tZEBConfiguration::getZEBModuleTypes(std::vector<_GUID>& classes, tStatus2& status) {
  guarded(status, [&] { appendModelClasses(kZEBModuleCLSID, _moduleTypeCache, classes, status); });
}

void tZEBConfiguration::getZEBCarrierNames(std::vector<tName>& names, tStatus2& status) {
  appendClassDisplayNames(kZEBCarrierCLSID, names, status);
}

void tZEBConfiguration::getZEBCarrierClassGUIDFromDisplayName(const tName& name, _GUID& classID, tStatus2& status) {
  guarded(status, [&] {
    const std::lock_guard hold(perProcessMutex().mutex());
    findClassByDisplayName(kZEBCarrierCLSID, name, classID, status);
  });
}

void tZEBConfiguration::getZEBConnectorBlockTypeName(const _GUID& configuration, tName& name, tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr carrier = openConfiguration(*_session, configuration, status).get(kCarrierAttribute, status);
    std::u16string text;
    getStringAttribute(carrier, kProductDisplayNameAttribute, text, status);
    if (status.ok()) name = text;
  });
}

void tZEBConfiguration::getConnectorBlockGUIDFromConfig(const _GUID& configuration, _GUID& carrier, tStatus2& status) {
  guarded(status, [&] {
    carrier = kNullGUID;
    openConfiguration(*_session, configuration, status).get(kCarrierAttribute, status).copyGUIDTo(carrier, status);
  });
}

void tZEBConfiguration::getConnectorBlockConfigGUIDFromConnectorBlock(const _GUID& carrier, _GUID& configuration,
                                                                      tStatus2& status) {
  guarded(status, [&] {
    const IksvStorageEZPtr storage = _session->currentStorage();
    storage.open(carrier, status);
    for (const IksvObjectEZPtr& block : storage.runObjectQuery(kCarrierConfigurationCLSID, {}, status)) {
      if (block.get(kCarrierAttribute, status).guid(status) == carrier && status.ok()) {
        return block.copyGUIDTo(configuration, status);
      }
    }
  });
}

void tZEBConfiguration::getConnectorBlockConfigGUIDFromZEBModule(const _GUID& module, _GUID& configuration,
                                                                 tStatus2& status) {
  guarded(status, [&] {
    const IksvStorageEZPtr storage = _session->currentStorage();
    storage.open(module, status);
    for (const IksvObjectEZPtr& block : storage.runObjectQuery(kCarrierConfigurationCLSID, {}, status)) {
      if (tSlotList::read(block, kSlotsAttribute, status).find(module, status)) {
        return block.copyGUIDTo(configuration, status);
      }
    }
  });
}

u32 tZEBConfiguration::isCarrierSimulated(const _GUID& configuration, tStatus2& status) {
  return guardedOr(0U, status, [&]() -> u32 {
    const IksvObjectEZPtr carrier = openConfiguration(*_session, configuration, status).get(kCarrierAttribute, status);
    return carrier.get(kPhantomAttribute, status) != 0 && status.ok() ? 1 : 0;
  });
}

void tZEBConfiguration::setZEBConnectorBlockDigitizer(const _GUID& configuration, const _GUID& device,
                                                      tStatus2& status) {
  guarded(status, [&] {
    const IksvStorageEZPtr storage = _session->currentStorage();
    const IksvObjectEZPtr block = storage.open(configuration, status);
    const IksvObjectEZPtr digitizer =
        device == kNullGUID ? storage.create(kEmptySlotCLSID, status) : storage.open(device, status);
    block.set(kDigitizerAttribute, digitizer, status);
  });
}

void tZEBConfiguration::getZEBConnectorBlockDigitizer(const _GUID& configuration, _GUID& device, tStatus2& status) {
  guarded(status, [&] {
    openConfiguration(*_session, configuration, status).get(kDigitizerAttribute, status).copyGUIDTo(device, status);
  });
}

void tZEBConfiguration::getDAQDevicesThatCanDigitizeZEB(std::vector<_GUID>& devices, tStatus2& status) {
  guarded(status, [&] {
    const IksvStorageEZPtr storage = _session->currentStorage();
    for (const _GUID& id : storage.runQuery(kDeviceCLSID, {}, status)) {
      if (!status.ok()) return;
      IksvObjectEZPtr device = storage.open(id, status);
      tStatus2 finding;
      IksvObjectEZPtr capability;
      if (tTrelConfiguration::getCapabilityByCLSID(device, kZEBDigitizeCapabilityCLSID, capability, finding) == 0) {
        continue;
      }
      if (capability.get(kCanDigitizeAttribute, status) == 1 && status.ok()) devices.push_back(id);
    }
  });
}

void tZEBConfiguration::getZEBConnectorBlockID(const _GUID& configuration, tName& id, tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr block = openConnectorBlock(*_session, configuration, 1033, status);
    std::u16string text;
    getStringAttribute(block, kConnectorBlockIDAttribute, text, status);
    if (status.ok()) id = text;
  });
}

void tZEBConfiguration::setZEBConnectorBlockID(const _GUID& configuration, const tName& id, tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr block = openConnectorBlock(*_session, configuration, 1048, status);
    if (!status.ok()) return;
    // The connector block itself counts too: setting the ID that it has is refused like any other taken one.
    const std::u16string& text = id;
    std::vector<_GUID> holders;
    runQuery(_session->currentStorage(), kCarrierConfigurationCLSID, {tCondition(kConnectorBlockIDAttribute, text)},
             holders, status);
    if (status.ok() && !holders.empty()) return kUnit.replace(status, kErrorNameTaken, 1065);
    block.set(kConnectorBlockIDAttribute, text, status);
    tName typeName;
    getZEBConnectorBlockTypeName(configuration, typeName, status);
    block.set(kDisplayNameAttribute, std::u16string(typeName) + u": \"" + text + u"\"", status);
  });
}

void tZEBConfiguration::getNextAvailableZEBCarrierName(tName& name, tStatus2& status) {
  _session->getNextAvailableName(kCarrierConfigurationCLSID, kConnectorBlockIDAttribute, 0, u"ZEB", name, status);
}

void tZEBConfiguration::getZEBCarrierType(const _GUID& configuration, i32& type, tStatus2& status) {
  openConfiguration(*_session, configuration, status).read(kCarrierTypeAttribute, type, status);
}

void tZEBConfiguration::setZEBCarrierType(const _GUID& configuration, i32 type, tStatus2& status) {
  openConfiguration(*_session, configuration, status).set(kCarrierTypeAttribute, type, status);
}

void tZEBConfiguration::getZEBCarrierDigitizerConnectorNumber(const _GUID& configuration, u32& number,
                                                              tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr block = _session->currentStorage().tryOpen(configuration, status);
    if (!block) return kUnit.raise(status, kErrorInconsistent, 1216);
    block.read(kDigitizerConnectorAttribute, number, status);
  });
}

void tZEBConfiguration::setZEBCarrierDigitizerConnectorNumber(const _GUID& configuration, u32 number,
                                                              tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr block = _session->currentStorage().tryOpen(configuration, status);
    if (!block) return kUnit.raise(status, kErrorInconsistent, 1201);
    block.set(kDigitizerConnectorAttribute, number, status);
  });
}

}  // namespace nQZORVEX100
