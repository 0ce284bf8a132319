// Sensor carriers: their models, their configurations and products, their names and numbers on their communicators,
// and their device-tree nodes.
#include <qzorvex/tBexDeviceCreator.h>
#include <qzorvex/tDeviceConfiguration.h>
#include <qzorvex/tStatDevCapHierarchyTable.h>
#include <qzorvex/tTEDSConfiguration.h>

#include <mutex>
#include <set>

#include "session/modelClasses.h"
#include "session/processState.h"
#include "session/tTrelConfigurationImpl.h"
#include "session/topLevelConfiguration.h"
#include "store/attributes.h"
#include "store/storeHelpers.h"
#include "teds/tedsStore.h"

namespace nQZORVEX100 {

using namespace nTEDS;

namespace {

// Creates, deletes, names and links the configurations of sensor carriers in the session's
// storage, and lists the models they can be made from. A configuration links to a product, which
// holds the channel count and the phantom flag, and to a communicator. Most members open the
// configuration by its GUID, work on its attributes or on those of its product, and report through
// the status. Device-tree nodes are a separate step, either posted as a command or made at once by
// createTEDSCarrierBexObjects.
constexpr char16_t kCarrierNamePrefix[] = u"TEDS";

// The carrier product of a sensor carrier or connector block configuration; none for another class.
IksvObjectEZPtr carrierProductOf(const IksvObjectEZPtr& configuration, tStatus2& status) {
  // The two kinds of configuration keep their product under different attributes, so the class has
  // to be known before the link can be read.
  if (isOfClass(configuration, kTEDSCarrierConfigurationCLSID, status)) {
    return configuration.get(kCarrierProductAttribute, status);
  }
  if (isOfClass(configuration, kCarrierConfigurationCLSID, status)) {
    return configuration.get(kConnectorBlockCarrierAttribute, status);
  }
  // Another class is not reported as an error, so callers must be ready for an empty pointer.
  return {};
}

}  // namespace

void tTEDSConfiguration::getTEDSCarrierTypes(std::vector<_GUID>& types, tStatus2& status) {
  guarded(status, [&] {
    const tStatDevCapHierarchyTable* const table = getStatDevCapHierarchyTableInstance(status);
    if (table == nullptr) return;
    std::vector<_GUID> models;
    table->getSubClassGUIDsFromBaseClass(kTEDSCarrierCLSID, models, status);
    for (const _GUID& model : models) {
      u32 number = 0;
      table->getClassU32Attribute(model, kProductNumberClassAttribute, number, status);
      // The models appended before the failure stay in types.
      if (!status.ok()) return;
      // The number starts at 0 for each model, so one whose attribute is not filled in drops out
      // just like one that has 0.
      if (number != 0) types.push_back(model);
    }
  });
}

void tTEDSConfiguration::getTEDSInterfaceNames(std::vector<tName>& names, tStatus2& status) {
  appendClassDisplayNames(kTEDSCarrierCLSID, names, status);
}

void tTEDSConfiguration::getTEDSInterfaceClassGUIDFromDisplayName(const tName& displayName, _GUID& model,
                                                                  tStatus2& status) {
  guarded(status, [&] {
    // The process-wide mutex is held for the whole search, until model has been written.
    const std::scoped_lock hold(perProcessMutex().mutex());
    findClassByDisplayName(kTEDSCarrierCLSID, displayName, model, status);
  });
}

void tTEDSConfiguration::getSavedTEDSCarriers(std::vector<_GUID>& configurations, tStatus2& status) {
  guarded(status,
          [&] { runQuery(_session->currentStorage(), kTEDSCarrierConfigurationCLSID, {}, configurations, status); });
}

void tTEDSConfiguration::createTEDSCarrierConfiguration(const _GUID& model, _GUID& configuration, tStatus2& status) {
  createTEDSCarrierConfiguration(model, 0, configuration, status);
}

void tTEDSConfiguration::createTEDSCarrierConfiguration(const _GUID& model, u32 offline, _GUID& configuration,
                                                        tStatus2& status) {
  guarded(status, [&] {
    // Set first, so a creation that fails leaves the null GUID and not one from an earlier call.
    configuration = kNullGUID;
    const IksvObjectEZPtr made = createTopLevelConfiguration(*_session, kTEDSCarrierConfigurationCLSID, model,
                                                             kCarrierProductAttribute, offline, status)
                                     .configuration;
    if (status.ok()) configuration = made.guid(status);
  });
}

void tTEDSConfiguration::deleteTEDSCarrierConfiguration(const _GUID& configuration, tStatus2& status) {
  guarded(status, [&] {
    const IksvStorageEZPtr current = _session->currentStorage();
    const IksvObjectEZPtr carrier = openConfiguration(current, configuration, {kTEDSCarrierConfigurationCLSID}, status);
    // Read before anything is destroyed, because the product's GUID decides which sensor records
    // belong to this carrier.
    const IksvObjectEZPtr product = carrier.get(kCarrierProductAttribute, status);
    const _GUID productID = product.guid(status);
    std::vector<_GUID> records;
    // The query takes sensor records of other carriers too; the loop sorts them out by their
    // carrier link.
    runQuery(current, kTEDSSensorInfoCLSID, {}, records, status);
    // Erasing a channel takes all of its records, some of which may still lie ahead in the list.
    std::set<_GUID> erased;
    for (const _GUID& id : records) {
      if (erased.contains(id)) continue;
      // An error left by the turn before, or a record that cannot be opened, ends the deletion
      // here, before the product or the configuration is touched.
      const IksvObjectEZPtr record = status.ok() ? current.tryOpen(id, status) : IksvObjectEZPtr();
      if (!record) return raiseNotFound(status);
      const IksvObjectEZPtr link = record.get(kSensorCarrierAttribute, status);
      if (!status.ok() || !link) {
        // A record without a carrier link is no concern of this carrier. The status was good when
        // this turn began, so the clearing removes just the failed read of the link, which would
        // otherwise stop the next turn.
        status.clear();
        continue;
      }
      // The link names the carrier product, not its configuration, so it is compared with the
      // product's GUID.
      if (!product || link.guid(status) != productID) continue;
      std::u16string channel;
      getStringAttribute(record, kSensorChannelAttribute, channel, status);
      // The GUIDs are noted before the erasure, while the records can still be read. If records A
      // and B share a channel, erasing it at A removes B as well; without the note the loop would
      // fail to open B and raise a not-found error.
      for (const IksvObjectEZPtr& going : recordsOf(current, channel, status)) erased.insert(going.guid(status));
      eraseTEDSSensorInfo(channel, status);
    }
    // After a failure the product and the configuration are kept, though sensor records erased so
    // far are gone.
    if (!status.ok()) return;
    // A plain deletion: the carrier owns nothing, and its node is the device loader's.
    if (product) current.destroy(productID, status);
    // The configuration goes last, since it is what leads to the product.
    current.destroy(configuration, status);
  });
}

void tTEDSConfiguration::setTEDSCarrierParameters(const _GUID& configuration, const _GUID& communicator,
                                                  const std::u16string& name, u32 number, tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr carrier = openConfiguration(_session->currentStorage(), configuration, {}, status);
    if (!status.ok()) return;
    // Done before the first write, so a name or number that is already taken leaves the carrier as
    // it was.
    if (_session->isChassisIdentifierOrAddressTaken(communicator, configuration, number, tName(name), status) != 0) {
      return;
    }
    carrier.set(kCarrierNumberAttribute, number, status);
    carrier.set(kCarrierNameAttribute, name, status);
    tName productName;
    _session->devices.getDeviceProductDisplayName(carrier.get(kCarrierProductAttribute, status).guid(status),
                                                  productName, status);
    if (!status.ok()) return;
    // For a product shown as "Box" and the name "TEDS1" this gives Box: "TEDS1", with the
    // quotation marks around the name. Renaming a carrier elsewhere would have to rebuild this
    // text too.
    carrier.set(kDisplayNameAttribute, productName.exact() + u": \"" + name + u"\"", status);
    // The linking starts from a good status even if the write above failed, and the merge then
    // brings its outcome to the caller.
    tStatus2 linking;
    setTEDSCarrierCommunicator(configuration, communicator, linking);
    status.merge(linking);
  });
}

void tTEDSConfiguration::getTEDSCarrierParameters(const _GUID& configuration, _GUID& communicator, std::u16string& name,
                                                  u32& number, tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr carrier = openConfiguration(_session->currentStorage(), configuration, {}, status);
    carrier.read(kCarrierNumberAttribute, number, status);
    getStringAttribute(carrier, kCarrierNameAttribute, name, status);
    const IksvObjectEZPtr linked = carrier.get(kCarrierCommunicatorAttribute, status);
    // The communicator is written only if its link could be read; otherwise the caller's GUID
    // stays. The number and the name are read straight into the caller's variables.
    if (status.ok()) communicator = linked.guid(status);
  });
}

void tTEDSConfiguration::setTEDSCarrierCommunicator(const _GUID& configuration, const _GUID& communicator,
                                                    tStatus2& status) {
  guarded(status, [&] {
    const IksvStorageEZPtr current = _session->currentStorage();
    const IksvObjectEZPtr carrier = openConfiguration(current, configuration, {}, status);
    // The null GUID means "no communicator": nothing is opened, and an empty link is stored in
    // place of the old one.
    const IksvObjectEZPtr linked = communicator == kNullGUID ? IksvObjectEZPtr() : current.open(communicator, status);
    carrier.set(kCarrierCommunicatorAttribute, linked, status);
  });
}

void tTEDSConfiguration::getTEDSCarrierCommunicator(const _GUID& configuration, _GUID& communicator, tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr carrier = openConfiguration(_session->currentStorage(), configuration, {}, status);
    if (!status.ok()) return;
    const IksvObjectEZPtr linked = carrier.get(kCarrierCommunicatorAttribute, status);
    // Whatever went wrong in reading the link, the caller is told that nothing was found.
    if (!status.ok()) return raiseNotFound(status);
    communicator = linked.guid(status);
  });
}

void tTEDSConfiguration::getTEDSCarrierNumChans(const _GUID& configuration, u32& channels, tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr carrier = openConfiguration(_session->currentStorage(), configuration, {}, status);
    if (!status.ok()) return;
    const IksvObjectEZPtr product = carrier.get(kCarrierProductAttribute, status);
    // The channel count is kept by the product and not by the configuration, so a carrier without
    // a product cannot answer and raises the not-found error.
    if (!status.ok() || !product) return raiseNotFound(status);
    product.read(kCarrierChannelCountAttribute, channels, status);
  });
}

void tTEDSConfiguration::setTEDSCarrierDigitizerConnectorNumber(const _GUID& configuration, u32 connector,
                                                                tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr object = _session->currentStorage().open(configuration, status);
    // An opening that reports success but gives no object is raised as an inconsistency before the
    // empty pointer is used.
    if (status.ok() && !object) return kUnit.raise(status, kErrorInconsistent);
    object.set(kDigitizerConnectorAttribute, connector, status);
  });
}

void tTEDSConfiguration::getTEDSCarrierDigitizerConnectorNumber(const _GUID& configuration, u32& connector,
                                                                tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr object = _session->currentStorage().open(configuration, status);
    if (status.ok() && !object) return kUnit.raise(status, kErrorInconsistent);
    object.read(kDigitizerConnectorAttribute, connector, status);
  });
}

void tTEDSConfiguration::getNextAvailableTEDSCarrierName(tName& name, tStatus2& status) {
  guarded(status, [&] {
    // The name is sought among the carrier configurations by their name attribute, starting from
    // the prefix.
    _session->getNextAvailableName(kTEDSCarrierConfigurationCLSID, kCarrierNameAttribute, 0, tName(kCarrierNamePrefix),
                                   name, status);
  });
}

void tTEDSConfiguration::getTEDSCarrierFromCarrierConfiguration(const _GUID& configuration, _GUID& carrier,
                                                                tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr object = openConfiguration(_session->currentStorage(), configuration, {}, status);
    // Tested here as well because carrierProductOf gives an empty pointer both for another class
    // and for a missing product. For another class the caller's GUID is left unchanged.
    const bool carries = isOfClass(object, kTEDSCarrierConfigurationCLSID, status) ||
                         isOfClass(object, kCarrierConfigurationCLSID, status);
    const IksvObjectEZPtr product = carrierProductOf(object, status);
    if (status.ok() && carries) carrier = product.guid(status);
  });
}

void tTEDSConfiguration::createTEDSCarrierBexObjects(const _GUID& configuration, tStatus2& status) {
  createTEDSCarrierBexObjects(configuration, 0, status);
}

// Both ways start from a configuration that can be opened, so a wrong GUID is reported here and
// not later by the store side.
void tTEDSConfiguration::createTEDSCarrierBexObjects(const _GUID& configuration, u32 inProcess, tStatus2& status) {
  guarded(status, [&] {
    const IksvStorageEZPtr current = _session->currentStorage();
    const IksvObjectEZPtr object = openConfiguration(current, configuration, {}, status);
    if (!status.ok()) return;
    // The store side makes the nodes once the session's changes are saved, since only then can it read them.
    if (inProcess == 0) return postPLOVCommand(current, kPLOVCommandCarrier, configuration, status);
    // From here on the nodes are made directly, before this returns, from the objects as the
    // session now has them.
    const IksvObjectEZPtr product = carrierProductOf(object, status);
    // A configuration without a product counts as not phantom, and any stored value other than 0
    // is passed on as 1.
    const u32 phantom = product && product.get(kPhantomAttribute, status) != 0 ? 1 : 0;
    tBexDeviceCreator::createTEDSCarrierNodes(object, phantom, status);
  });
}

}  // namespace nQZORVEX100
