// Who a device is: its product number and class, its identifier, its display name, and default names.
#include <qzorvex/tDeviceConfiguration.h>
#include <qzorvex/tStatDevCapHierarchyTable.h>
#include <qzplatform/tStatus2Description.h>

#include "device/deviceAttributes.h"
#include "foundation/qznesk/stringUtilities.h"
#include "session/tTrelConfigurationImpl.h"
#include "store/storeHelpers.h"

namespace nQZORVEX100 {

namespace {

using nQZWELM100::tStatus2Description;
using nQZWELM100::tWStringReportable;

constexpr tErrorUnit kUnit{"tDeviceConfiguration"};

// The report items of an identifier that names no device.
constexpr i32 kAskedIdentifierItem = 53;
constexpr i32 kConfiguredIdentifiersItem = 410;

// Leaves `name` as it was on a failure.
void readName(const tTrelConfigurationImpl& session, const _GUID& device, tTextAttribute attribute, tName& name,
              tStatus2& status) {
  guarded(status, [&] {
    std::u16string text;
    getStringAttribute(session.currentStorage().open(device, status), attribute, text, status);
    if (status.ok()) name = std::move(text);
  });
}

// The identifiers of the configured devices, for a caller who asked for one that is not among them.
void describeUnknownIdentifier(tDeviceConfiguration& devices, const tName& identifier, tStatus2& status) {
  tStatus2 local;
  tStatus2Description description(local);
  description.addReportItem(kAskedIdentifierItem, tWStringReportable(identifier.exact(), local), local);
  std::vector<_GUID> configured;
  devices.getConfiguredDevices(configured, local);
  std::vector<std::u16string> identifiers;
  kUnit.guarded(local, 1737, [&] {
    for (const _GUID& device : configured) {
      tName name;
      devices.getDeviceIdentifier(device, name, local);
      identifiers.push_back(name.exact());
    }
  });
  if (!identifiers.empty()) {
    description.addReportItem(kConfiguredIdentifiersItem, tWStringReportable(identifiers, local), local);
  }
  if (local.failed()) return status.merge(local);
  kUnit.raise(status, kErrorUnknownDevice, description, 1747);
}

}  // namespace

void tDeviceConfiguration::getProductNumber(const _GUID& deviceOrClass, u32& number, tStatus2& status) {
  guarded(status, [&] {
    _session->currentStorage().openObjectOrClass(deviceOrClass, status).read(kProductNumberAttribute, number, status);
  });
}

u32 tDeviceConfiguration::getClassIDForProductNumber(u32 number, _GUID& classID, tStatus2& status) {
  return guardedOr(0U, status, [&]() -> u32 {
    if (number == 0) return 0;
    const tStatDevCapHierarchyTable* const table = getStatDevCapHierarchyTableInstance(status);
    if (table == nullptr) return 0;
    std::vector<_GUID> classes;
    u32 count = 0;
    table->getClassGUIDsForU32Attribute(kNullGUID, kProductNumberClassAttribute, number, classes, count, status);
    if (!status.ok() || classes.empty()) return 0;
    // A product number belongs to a device; an accessory that carries one is a mistake of the catalogue.
    if (table->isDerivedFrom(classes.front(), kAccessoryCLSID, status) != 0) {
      kUnit.raise(status, kErrorInconsistent, 164);
    }
    if (classes.size() == 1) {
      classID = classes.front();
      return 1;
    }
    kUnit.raise(status, kErrorInconsistent, 176);
    return 0;
  });
}

void tDeviceConfiguration::getDeviceIdentifier(const _GUID& device, tName& identifier, tStatus2& status) {
  readName(*_session, device, kDeviceIdentifierAttribute, identifier, status);
}

void tDeviceConfiguration::setDeviceIdentifier(const _GUID& device, const tName& identifier, tStatus2& status) {
  guarded(status, [&] {
    validateName(identifier.exact(), kIdentifierName, status);
    if (!status.ok()) return;
    tStatus2 lookup = status;
    _GUID holder = kNullGUID;
    getDeviceGuidByDeviceIdentifier(identifier, holder, lookup);
    // Only "no device has it" makes the name free; any other failure leaves that unknown.
    if (lookup.failed() && lookup.code() != kErrorUnknownDevice) return status.merge(lookup);
    if (lookup.ok() && holder != device) return kUnit.raise(status, kErrorNameTaken, 705);
    _session->currentStorage().open(device, status).set(kDeviceIdentifierAttribute, identifier.exact(), status);
    // The name is written: a cache that cannot take it only costs the next lookup a rebuild.
    tStatus2 noting = status;
    _session->noteDeviceIdentifier(identifier, device, noting);
  });
}

void tDeviceConfiguration::getDeviceGuidByDeviceIdentifier(const tName& identifier, _GUID& device, tStatus2& status) {
  guarded(status, [&] {
    _GUID cached = kNullGUID;
    if (_session->lookupDeviceGuidByIdentifier(identifier, cached, status) != 0) {
      // The cache is shared by the sessions of the process, and another may have renamed or removed the device.
      tStatus2 check = status;
      tName current;
      getDeviceIdentifier(cached, current, check);
      if (check.ok() && current == identifier) {
        device = cached;
        return;
      }
    }
    _session->rebuildDeviceIdentifierCache(status);
    if (_session->lookupDeviceGuidByIdentifier(identifier, cached, status) != 0) {
      device = cached;
      return;
    }
    if (status.ok()) describeUnknownIdentifier(*this, identifier, status);
  });
}

void tDeviceConfiguration::getDevicePandrelDisplayName(const _GUID& device, tName& name, tStatus2& status) {
  readName(*_session, device, kDisplayNameAttribute, name, status);
}

void tDeviceConfiguration::setDevicePandrelDisplayName(const _GUID& device, const tName& name, tStatus2& status) {
  guarded(status,
          [&] { _session->currentStorage().open(device, status).set(kDisplayNameAttribute, name.exact(), status); });
}

void tDeviceConfiguration::getDeviceGuidFromPandrelDisplayName(const tName& name, _GUID& device, tStatus2& status) {
  guarded(status, [&] {
    std::vector<_GUID> found;
    runQuery(_session->currentStorage(), kDeviceCLSID, {tCondition(kDisplayNameAttribute, name.exact())}, found,
             status);
    if (!status.ok()) return;
    if (found.empty()) return kUnit.raise(status, kErrorNotFound, 874);
    device = found.front();
    if (found.size() > 1) kUnit.raise(status, kErrorInconsistent, 865);
  });
}

void tDeviceConfiguration::getNextAvailableDeviceName(tName& name, tStatus2& status) {
  _session->getNextAvailableName(kDeviceCLSID, kDeviceIdentifierAttribute, 1, u"Dev", name, status);
}

void tDeviceConfiguration::getNextAvailableTempPhantomDeviceName(tName& name, tStatus2& status) {
  _session->getNextAvailableName(kDeviceCLSID, kDeviceIdentifierAttribute, 1, u"__tp", name, status);
}

}  // namespace nQZORVEX100
