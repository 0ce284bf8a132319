// The network settings of networked devices in the store.
#include <qzorvex/tNetworkConfiguration.h>
#include <qzplatform/tStatus2Description.h>
#include <qzplatform/text.h>

#include <algorithm>

#include <qzorvex/tBexDeviceCreator.h>
#include <qzorvex/tDeviceConfiguration.h>

#include "foundation/qznesk/stringUtilities.h"
#include "network/networkSettings.h"
#include "session/tTrelConfigurationImpl.h"
#include "store/storeHelpers.h"

namespace nQZORVEX100 {
namespace {

using nQZWELM100::tStatus2Description;
using nQZWELM100::tU32Reportable;

constexpr tErrorUnit kUnit{"tNetworkConfiguration"};

IksvObjectEZPtr openDevice(tTrelConfigurationImpl& session, const _GUID& device, tStatus2& status) {
  return session.currentStorage().open(device, status);
}

// The first capability of the device that is of the class, or none with kErrorNoNetworkSettings.
IksvObjectEZPtr openSettings(tTrelConfigurationImpl& session, const _GUID& device, const _GUID& classID,
                             tStatus2& status) {
  tObjectList found;
  getRelatedObjectsOfClass(openDevice(session, device, status), kCapabilitiesAttribute, classID, found, status);
  if (status.ok() && found.empty()) kUnit.raise(status, kErrorNoNetworkSettings);
  return status.ok() ? found.front() : IksvObjectEZPtr{};
}

// A failure is described by the setting it concerns, and keeps the code and origin that it arose with.
void describeFailure(tStatus2& status, u32 property) {
  if (!status.failed() || status.description() != nullptr) return;
  tStatus2 local;
  tStatus2Description description(local);
  description.addReportItem(kItemPropertyID, tU32Reportable(property, local), local);
  if (local.ok()) {
    status._allocateImplementationObject(status.code(), status.component(), status.file(), status.line(), &description);
  }
}

// Runs a step on one setting of the device, whose failure names that setting. An error that came in is not the step's:
// it stays as it came.
template <typename Step>
void onSetting(u32 property, tStatus2& status, Step&& step) {
  if (status.failed()) return;
  guarded(status, step);
  describeFailure(status, property);
}

// Who a product error is about: the host name, else an address that is one.
void raiseProductError(tStatus2& status, i32 code, const tName& hostname, const tName& ethernet,
                       const tName& wireless) {
  const std::u16string candidates[] = {std::u16string(hostname.begin(), hostname.end()),
                                       std::u16string(ethernet.begin(), ethernet.end()),
                                       std::u16string(wireless.begin(), wireless.end())};
  for (size_t index = 0; index < 3; ++index) {
    const auto& text = candidates[index];
    if (text.empty() || (index > 0 && text == kNoAddress)) continue;
    tStatus2 local;
    tStatus2Description description(local);
    description.addReportItem(kItemText, nQZWELM100::tWStringReportable(text, local), local);
    if (local.ok()) return kUnit.raise(status, code, description);
  }
  kUnit.raise(status, code);
}

u32 isPhantom(tTrelConfigurationImpl& session, const _GUID& device, tStatus2& status) {
  u32 phantom = 0;
  session.devices.getPhantomDeviceState(device, phantom, status);
  return phantom;
}

void readText(tTrelConfigurationImpl& session, const _GUID& device, tTextAttribute attribute, u32 property,
              std::u16string& text, tStatus2& status) {
  onSetting(property, status, [&] {
    getStringAttribute(openSettings(session, device, kTCPIPSettingsCapabilityCLSID, status), attribute, text, status);
  });
}

void writeText(tTrelConfigurationImpl& session, const _GUID& device, tTextAttribute attribute, u32 property,
               const std::u16string& text, tStatus2& status) {
  onSetting(property, status, [&] {
    const IksvObjectEZPtr settings = openSettings(session, device, kTCPIPSettingsCapabilityCLSID, status);
    const bool noAddress = text.empty() || isPhantom(session, device, status) != 0;
    settings.set(attribute, noAddress ? std::u16string(kNoAddress) : text, status);
  });
}

}  // namespace

void tNetworkConfiguration::getHostname(const _GUID& device, tName& hostname, tStatus2& status) {
  std::u16string text(hostname.begin(), hostname.end());
  readText(*_session, device, kHostnameAttribute, kHostnameProperty, text, status);
  if (status.ok()) guarded(status, [&] { hostname = tName(text); });
}

void tNetworkConfiguration::getEthernetIP(const _GUID& device, std::u16string& address, tStatus2& status) {
  readText(*_session, device, kEthernetIPAttribute, kEthernetIPProperty, address, status);
}

void tNetworkConfiguration::getWirelessIP(const _GUID& device, std::u16string& address, tStatus2& status) {
  readText(*_session, device, kWirelessIPAttribute, kWirelessIPProperty, address, status);
}

tIPPreference tNetworkConfiguration::getIPPreference(const _GUID& device, tStatus2& status) {
  const u32 preference =
      openSettings(*_session, device, kTCPIPSettingsCapabilityCLSID, status).get(kIPPreferenceAttribute, status);
  return status.ok() ? static_cast<tIPPreference>(preference) : kIPPreferenceEthernet;
}

u32 tNetworkConfiguration::getSleeveSerial(const _GUID& device, tStatus2& status) {
  u32 serial = 0;
  onSetting(kSleeveSerialProperty, status, [&] {
    serial = openSettings(*_session, device, kSleeveCapabilityCLSID, status).get(kSleeveSerialAttribute, status);
  });
  return status.ok() ? serial : 0;
}

u32 tNetworkConfiguration::getModuleSerial(const _GUID& device, tStatus2& status) {
  const IksvObjectEZPtr bus = openDevice(*_session, device, status).get(kBusObjectAttribute, status);
  if (!bus) return 0;
  const u32 serial = bus.get(kModuleSerialAttribute, status);
  return status.ok() ? serial : 0;
}

void tNetworkConfiguration::setHostname(const _GUID& device, const tName& hostname, tStatus2& status) {
  writeText(*_session, device, kHostnameAttribute, kHostnameProperty, std::u16string(hostname.begin(), hostname.end()),
            status);
}

void tNetworkConfiguration::setEthernetIP(const _GUID& device, const tName& address, tStatus2& status) {
  writeText(*_session, device, kEthernetIPAttribute, kEthernetIPProperty,
            std::u16string(address.begin(), address.end()), status);
}

void tNetworkConfiguration::setWirelessIP(const _GUID& device, const tName& address, tStatus2& status) {
  writeText(*_session, device, kWirelessIPAttribute, kWirelessIPProperty,
            std::u16string(address.begin(), address.end()), status);
}

void tNetworkConfiguration::setIPPreference(const _GUID& device, tIPPreference preference, tStatus2& status) {
  openSettings(*_session, device, kTCPIPSettingsCapabilityCLSID, status)
      .set(kIPPreferenceAttribute, static_cast<u32>(preference), status);
}

void tNetworkConfiguration::setSleeveSerial(const _GUID& device, u32 serial, tStatus2& status) {
  onSetting(kSleeveSerialProperty, status, [&] {
    openSettings(*_session, device, kSleeveCapabilityCLSID, status).set(kSleeveSerialAttribute, serial, status);
  });
}

void tNetworkConfiguration::setModuleSerial(const _GUID& device, u32 serial, tStatus2& status) {
  const IksvObjectEZPtr bus = openDevice(*_session, device, status).get(kBusObjectAttribute, status);
  if (bus) bus.set(kModuleSerialAttribute, serial, status);
}

void tNetworkConfiguration::createHLCaps(const _GUID& device, tStatus2& status) {
  guarded(status, [&] {
    const IksvStorageEZPtr storage = _session->currentStorage();
    const IksvObjectEZPtr object = storage.open(device, status);
    tObjectList capabilities;
    getObjectListAttribute(object, kCapabilitiesAttribute, capabilities, status);
    for (const _GUID& classID : {kTCPIPSettingsCapabilityCLSID, kSleeveCapabilityCLSID}) {
      const bool present = std::any_of(capabilities.begin(), capabilities.end(),
                                       [&](const IksvObjectEZPtr& held) { return held.isA(classID, status); });
      if (!present && status.ok()) capabilities.push_back(storage.create(classID, status));
    }
    setObjectListAttribute(object, kCapabilitiesAttribute, capabilities, status);
  });
}

_GUID tNetworkConfiguration::createNetworkedDevice(u32 productNumber, const tName& hostname, const tName& wirelessIP,
                                                   const tName& ethernetIP, const tName& identifier, u32 sleeveSerial,
                                                   u32 moduleSerial, tStatus2& status) {
  _GUID device = kNullGUID;
  guarded(status, [&] {
    if (productNumber == 0) {
      return raiseProductError(status, kErrorNoProductNumber, hostname, ethernetIP, wirelessIP);
    }
    tDeviceConfiguration& devices = _session->devices;
    _GUID classID = kNullGUID;
    if (devices.getClassIDForProductNumber(productNumber, classID, status) == 0 && status.ok()) {
      return raiseProductError(status, kErrorUnknownProduct, hostname, ethernetIP, wirelessIP);
    }
    const tIPPreference preference = ethernetIP.empty() ? kIPPreferenceWireless : kIPPreferenceEthernet;
    devices.createInstanceOfProduct(classID, device, status);
    // Only the identifier's own failure gives way to a default name: the creation's stays.
    if (status.failed()) return;
    devices.setDeviceIdentifier(device, identifier, status);
    if (status.failed()) {
      // A taken or invalid identifier gives way to the first free default name.
      tStatus2 second;
      tName name;
      devices.getNextAvailableDeviceName(name, second);
      devices.setDeviceIdentifier(device, name, second);
      if (second.ok()) status.clear();
    }
    createHLCaps(device, status);
    setHostname(device, hostname, status);
    setEthernetIP(device, ethernetIP, status);
    setWirelessIP(device, wirelessIP, status);
    setIPPreference(device, preference, status);
    setSleeveSerial(device, sleeveSerial, status);
    setModuleSerial(device, moduleSerial, status);
  });
  return device;
}

void tNetworkConfiguration::recreateNetworkedDevice(const IksvObjectEZPtr& object, u32 simulated, tStatus2& status) {
  guarded(status, [&] {
    _GUID device = kNullGUID;
    object.copyGUIDTo(device, status);
    if (status.failed() || tBexDeviceCreator::getDeviceNodeByGuid(device, status) != nullptr || status.failed()) return;
    createHLCaps(device, status);
    const u32 productNumber = object.get(kProductNumberAttribute, status);
    const u32 module = getModuleSerial(device, status);
    const u32 sleeve = getSleeveSerial(device, status);
    tName displayName;
    _session->devices.getDeviceProductDisplayName(device, displayName, status);
    std::string narrow;
    wideToNarrowString(std::u16string(displayName.begin(), displayName.end()), narrow, status);
    tBexDeviceCreator::createNetworkedDeviceNode(device, narrow, productNumber, sleeve, module, simulated, status);
  });
}

void tNetworkConfiguration::createNetworkedBexObjects(const _GUID& device, u32 simulated, tStatus2& status) {
  recreateNetworkedDevice(_session->currentStorage().open(device, status), simulated, status);
  if (status.ok()) tBexDeviceCreator::pingDeviceLoaderAndWait(status);
}

}  // namespace nQZORVEX100
