// What several areas do with devices through their session: the host they address, the clean-up of temporary
// phantoms, the check of chassis identifiers and addresses, and default names.
#include <qzorvex/nameUtilities.h>
#include <qzorvex/tStatDevCapHierarchyTable.h>
#include <qzplatform/deviceIdentifiers.h>
#include <qzplatform/storeModule.h>

#include "session/tTrelConfigurationImpl.h"
#include "store/attributes.h"
#include "store/classes.h"
#include "store/storeHelpers.h"
#include "store/storeURL.h"

namespace nQZORVEX100 {

namespace {

constexpr tErrorUnit kUnit{"tTrelConfigurationImpl"};

}  // namespace

void tTrelConfigurationImpl::destroyTemporaryPhantomChassis(tStatus2& status) {
  guarded(status, [&] {
    const IksvStorageEZPtr current = currentStorage();
    const auto temporary = {tCondition(kPhantomAttribute, 1U), tCondition(kTemporaryPhantomAttribute, 1U)};
    // A VELD chassis goes with its configuration and its slots; one that belongs to no configuration is a product
    // like any other, and goes with those.
    std::vector<_GUID> veldChassis;
    runQuery(current, kVELDChassisCLSID, temporary, veldChassis, status);
    for (const _GUID& chassis : veldChassis) {
      _GUID configuration = kNullGUID;
      veld.getChassisConfigurationGUIDFromChassis(chassis, configuration, status);
      if (configuration != kNullGUID) veld.removeChassis(configuration, status);
    }

    std::vector<_GUID> carriers;
    runQuery(current, kZEBCarrierCLSID, temporary, carriers, status);
    for (const _GUID& carrier : carriers) {
      // A carrier that belongs to no connector block is a product like any other, and goes with those.
      _GUID configuration = kNullGUID;
      zeb.getConnectorBlockConfigGUIDFromConnectorBlock(carrier, configuration, status);
      if (configuration != kNullGUID) zeb.removeZEBConnectorBlock(configuration, status);
    }

    // Compact chassis live in the primary storage, whatever the current one is. Their nodes go with them only while
    // the loader waits for nothing, so that it never meets a node whose device is gone.
    std::vector<_GUID> compact;
    runQuery(_primary, kKVORChassisCLSID, temporary, compact, status);
    for (const _GUID& chassis : compact) kvor.removeKVORChassis(chassis, 0, status);
  });
}

void tTrelConfigurationImpl::destroyTemporaryPhantomProducts(tStatus2& status) {
  guarded(status, [&] {
    std::vector<_GUID> found;
    runQuery(currentStorage(), kProductCLSID,
             {tCondition(kPhantomAttribute, 1U), tCondition(kTemporaryPhantomAttribute, 1U)}, found, status);
    for (const _GUID& product : found) devices.destroyProductInstance(product, 0, status);
  });
}

u32 tTrelConfigurationImpl::isChassisIdentifierOrAddressTaken(const _GUID& communicator, const _GUID& self, u32 address,
                                                              const tName& identifier, tStatus2& status) {
  return guardedOr(0U, status, [&]() -> u32 {
    const IksvStorageEZPtr current = currentStorage();
    std::vector<_GUID> configurations;
    runQuery(current, kVELDChassisConfigurationCLSID, {}, configurations, status);
    std::vector<_GUID> carriers;
    runQuery(current, kTEDSCarrierConfigurationCLSID, {}, carriers, status);
    configurations.insert(configurations.end(), carriers.begin(), carriers.end());
    const tStatDevCapHierarchyTable* const table = getStatDevCapHierarchyTableInstance(status);
    if (table == nullptr) return 0;
    for (const _GUID& id : configurations) {
      if (!status.ok()) return 0;
      const IksvObjectEZPtr configuration = current.open(id, status);
      const _GUID classID = configuration.classGUID(status);
      IksvObjectEZPtr itsCommunicator;
      if (table->isDerivedFrom(classID, kVELDChassisConfigurationCLSID, status) != 0) {
        itsCommunicator = configuration.get(kVELDCommunicatorAttribute, status);
      } else if (table->isDerivedFrom(classID, kTEDSCarrierConfigurationCLSID, status) != 0) {
        itsCommunicator = configuration.get(kTEDSCommunicatorAttribute, status);
      }
      if (!status.ok()) return 0;
      if (id == self) continue;
      std::u16string itsIdentifier;
      getStringAttribute(configuration, kChassisIdentifierAttribute, itsIdentifier, status);
      if (!status.ok()) return 0;
      if (tName(itsIdentifier) == identifier) {
        kUnit.raise(status, kErrorNameTaken, 1100);
        return 1;
      }
      if (itsCommunicator && itsCommunicator.guid(status) == communicator &&
          configuration.get(kChassisAddressAttribute, status) == address && status.ok()) {
        kUnit.raise(status, kErrorAddressTaken, 1118);
        return 1;
      }
    }
    return 0;
  });
}

void tTrelConfigurationImpl::getObjectsOfClass(IksvStorageEZPtr storage, const _GUID& classID,
                                               nQZPlatform::tObjectList& objects, tStatus2& status) {
  objects.clear();
  kUnit.guarded(status, 1500, [&] { runObjectQuery(storage, classID, {}, objects, status); });
}

void tTrelConfigurationImpl::getNextAvailableName(const _GUID& classID, nQZPlatform::tTextAttribute nameAttribute,
                                                  u32 includeRemote, const tName& prefix, tName& name,
                                                  tStatus2& status) {
  nQZPlatform::tObjectList objects;
  getObjectsOfClass(currentStorage(), classID, objects, status);
  std::vector<tName> names;
  kUnit.guarded(status, 1547, [&] {
    const bool ofDevices = isType(classID, kDeviceCLSID, status) != 0;
    for (const IksvObjectEZPtr& object : objects) {
      // Placeholders of empty slots are devices of product number 0, and hold no name.
      if (ofDevices && object.get(kProductNumberAttribute, status) == 0) continue;
      std::u16string text;
      getStringAttribute(object, nameAttribute, text, status);
      if (!status.ok()) return;
      names.push_back(tName(std::move(text)));
    }
  });
  if (includeRemote != 0 && isLocalHost(_hostname, status) == 0 && status.ok() &&
      findOfflineMarker(_hostname) == std::u16string_view::npos) {
    kUnit.guarded(status, 1566, [&] {
      // The host's identifier manager knows the identifiers of its configuration, which its daemon serves.
      nQZPlatform::tRef<IksvConfiguration> host;
      status.setCode(nQZPlatform::codeOfStoreResult(nQZPlatform::openStorage(_hostname.exact().c_str(), host)));
      std::vector<nQZSKEL120::tDeviceIdentifier> identifiers;
      if (status.ok()) {
        nQZSKEL120::tDeviceIdentifierManager::getAllDeviceIdentifiers(IksvStorageEZPtr(host.raw()), identifiers,
                                                                      status);
      }
      for (const auto& identifier : identifiers) names.push_back(tName(identifier.getDeviceName()));
    });
  }
  nQZORVEX100::getNextAvailableName(names, prefix, 1, name, status);
}

}  // namespace nQZORVEX100
