#include "network/tBravlDiscoveryAsyncOp.h"

#include "foundation/qznesk/stringUtilities.h"
#include "network/discoveredDevice.h"
#include "network/timeouts.h"

namespace nQZORVEX100 {
namespace {

constexpr tErrorUnit kUnit{"tBravlDiscoveryAsyncOp"};
namespace nKey = nDiscoveredDevice;

void putText(tINIString& record, std::string_view key, const std::u16string* text, u32 missingLine, tStatus2& status) {
  if (status.failed()) return;
  if (text == nullptr) return kUnit.raise(status, kErrorUnusableReply, missingLine);
  std::string narrow;
  wideToNarrowString(*text, narrow, status);
  record.putItem(nKey::kSection, key, narrow, status);
}

}  // namespace

tInterfaceAddresses findInterfaceAddresses(const tPropertyBag& device, const std::vector<tPropertyBag>& interfaces) {
  tInterfaceAddresses found;
  const std::u16string* ethernetInterface = device.text(nBravlTag::kEthernetInterface);
  for (const auto& bag : interfaces) {
    const std::u16string* identifier = bag.text(nBravlTag::kInterfaceIdentifier);
    const std::u16string* address = bag.text(nBravlTag::kInterfaceAddress);
    if (ethernetInterface != nullptr && identifier != nullptr && address != nullptr &&
        *identifier == *ethernetInterface) {
      found.ethernet = address;
    }
  }
  for (const auto& bag : interfaces) {
    const u32* kind = bag.number(nBravlTag::kInterfaceKind);
    const std::u16string* address = bag.text(nBravlTag::kInterfaceAddress);
    const std::u16string* mac = bag.text(nBravlTag::kInterfaceMAC);
    if (kind != nullptr && *kind == kWirelessInterfaceKind && address != nullptr && mac != nullptr) {
      found.wireless = address;
      found.wirelessMAC = mac;
    }
  }
  return found;
}

tBravlDiscoveryAsyncOpImpl::tBravlDiscoveryAsyncOpImpl(const std::string& host, f64 timeoutSeconds,
                                                       const tDevicePIDMap& configured, tStatus2& status)
    : tAsyncOp(status), _configured(configured) {
  narrowToWideString(host, _host, status);
  const u32 timeout = timeoutMilliseconds(timeoutSeconds);
  if (status.ok()) _session.setTimeouts(timeout, timeout, timeout);
}

void tBravlDiscoveryAsyncOpImpl::run(tStatus2& status) {
  if (status.failed()) return;
  bravlHelpers::queryHostByName(_host, _session, _device, _interfaces, status);
  if (status.failed()) return;
  const std::u16string* deviceClass = _device.text(nBravlTag::kDeviceClass);
  if (deviceClass == nullptr || *deviceClass != kDriverDeviceClass) return;
  const u32* product = _device.number(nBravlTag::kProductNumber);
  const std::u16string* serial = _device.text(nBravlTag::kSerialNumber);
  if (product == nullptr || serial == nullptr) return;
  if (_configured.contains(*product, 0, nLightBravl::readUnsigned(*serial, 16)) != 0) {
    _seenConfigured.store(1);
    return;
  }
  handOverResult();
}

void tBravlDiscoveryAsyncOpImpl::abort(tStatus2&) { _session.close(); }

std::unique_ptr<tINIString> tBravlDiscoveryAsyncOpImpl::getResult(tStatus2& status) {
  if (status.failed()) return nullptr;
  return guarded(status, [&]() -> std::unique_ptr<tINIString> {
    if (getState(status) != kAsyncOpResultReady) {
      kUnit.raise(status, kErrorNoResult);
      return nullptr;
    }
    // A malformed result is reported and let go, so that it hides no device behind it.
    if (_interfaces.empty()) {
      kUnit.raise(status, kErrorUnusableReply, 191);
      resumeAfterResult();
      return nullptr;
    }
    if (_device.text(nBravlTag::kEthernetInterface) == nullptr) {
      kUnit.raise(status, kErrorUnusableReply, 170);
      resumeAfterResult();
      return nullptr;
    }
    auto record = std::make_unique<tINIString>(status);
    // Every interface that qualifies is written in reply order, so the last one stands; one that lacks the text
    // to write makes the record unusable.
    const std::u16string& ethernetInterface = *_device.text(nBravlTag::kEthernetInterface);
    for (const auto& bag : _interfaces) {
      const std::u16string* identifier = bag.text(nBravlTag::kInterfaceIdentifier);
      if (identifier != nullptr && *identifier == ethernetInterface) {
        putText(*record, nKey::kEthernetIP, bag.text(nBravlTag::kInterfaceAddress), 106, status);
      }
    }
    for (const auto& bag : _interfaces) {
      const u32* kind = bag.number(nBravlTag::kInterfaceKind);
      if (kind != nullptr && *kind == kWirelessInterfaceKind) {
        putText(*record, nKey::kWirelessIP, bag.text(nBravlTag::kInterfaceAddress), 106, status);
        putText(*record, nKey::kWirelessMAC, bag.text(nBravlTag::kInterfaceMAC), 106, status);
      }
    }
    putText(*record, nKey::kProductDisplayName, _device.text(nBravlTag::kProductDisplayName), 106, status);
    putText(*record, nKey::kEthernetMAC, _device.text(nBravlTag::kEthernetMAC), 106, status);
    const std::u16string* serial = _device.text(nBravlTag::kSerialNumber);
    if (serial == nullptr && status.ok()) kUnit.raise(status, kErrorUnusableReply, 79);
    if (status.ok())
      record->putItem(nKey::kSection, nKey::kDeviceSerial, nLightBravl::readUnsigned(*serial, 16), status);
    const u32* product = _device.number(nBravlTag::kProductNumber);
    if (product == nullptr && status.ok()) kUnit.raise(status, kErrorUnusableReply, 60);
    if (status.ok()) record->putItem(nKey::kSection, nKey::kProductNumber, *product, status);
    putText(*record, nKey::kHostname, _device.text(nBravlTag::kHostname), 106, status);
    putText(*record, nKey::kServiceInstance, _device.text(nBravlTag::kServiceInstance), 106, status);
    if (status.ok()) record->putItem(nKey::kSection, nKey::kPreferredConnection, nKey::kConnectionEthernet, status);
    resumeAfterResult();
    return record;
  });
}

}  // namespace nQZORVEX100
