#include <qzorvex/iNetworkDeviceMatcher.h>
#include <qzplatform/network.h>
#include <qzplatform/tStatus2Description.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/qznesk/stringUtilities.h"
#include "network/nLightBravl.h"
#include "network/networkSettings.h"
#include "network/tBravlDiscoveryAsyncOp.h"
#include "network/tDNSSD.h"

namespace nQZORVEX100 {
namespace {

constexpr tErrorUnit kUnit{"iNetworkDeviceMatcher"};
constexpr u32 kMatcherQueryTimeoutMilliseconds = 3000;

namespace nAttribute {
constexpr u32 kQueriedAddress = 12271;
constexpr u32 kEthernetIP = 10892;
constexpr u32 kWirelessIP = 10893;
constexpr u32 kEthernetMAC = 12200;
constexpr u32 kWirelessMAC = 12258;
constexpr u32 kSerialNumber = 1586;
constexpr u32 kProductName = 10690;
constexpr u32 kProductNumber = 8989;
constexpr u32 kDeviceClass = 12231;
constexpr u32 kHostname = 10891;
constexpr u32 kServiceInstance = 12201;
}  // namespace nAttribute

tName named(const std::u16string& text) { return tName(text); }

// The Ethernet and wireless entries from the interface bags.
void addInterfaces(const tPropertyBag& device, const std::vector<tPropertyBag>& interfaces, tDeviceAttributeMap& map) {
  const tInterfaceAddresses found = findInterfaceAddresses(device, interfaces);
  if (found.ethernet != nullptr) map[nAttribute::kEthernetIP] = named(*found.ethernet);
  if (found.wireless != nullptr) {
    map[nAttribute::kWirelessIP] = named(*found.wireless);
    map[nAttribute::kWirelessMAC] = named(*found.wirelessMAC);
  }
}

void copyBagText(const tPropertyBag& device, u32 tag, u32 attribute, tDeviceAttributeMap& map, tStatus2& status) {
  if (status.failed()) return;
  const std::u16string* text = device.text(tag);
  if (text == nullptr) return kUnit.raise(status, kErrorUnusableReply, 244);
  map[attribute] = named(*text);
}

std::unique_ptr<tDeviceAttributeMap> queryBravlConnection(const std::u16string& address, u32 timeoutMilliseconds,
                                                          tStatus2& status) {
  return guarded(status, [&]() -> std::unique_ptr<tDeviceAttributeMap> {
    tPropertyBag device;
    std::vector<tPropertyBag> interfaces;
    const std::u16string queried =
        bravlHelpers::queryHostByNameWithTimeout(address, timeoutMilliseconds, device, interfaces, status);
    if (status.failed()) return nullptr;
    auto map = std::make_unique<tDeviceAttributeMap>();
    (*map)[nAttribute::kQueriedAddress] = named(queried);
    if (interfaces.empty()) {
      kUnit.raise(status, kErrorUnusableReply, 329);
      return nullptr;
    }
    if (device.text(nBravlTag::kEthernetInterface) == nullptr) {
      kUnit.raise(status, kErrorUnusableReply, 301);
      return nullptr;
    }
    addInterfaces(device, interfaces, *map);
    copyBagText(device, nBravlTag::kEthernetMAC, nAttribute::kEthernetMAC, *map, status);
    copyBagText(device, nBravlTag::kSerialNumber, nAttribute::kSerialNumber, *map, status);
    copyBagText(device, nBravlTag::kProductDisplayName, nAttribute::kProductName, *map, status);
    if (status.ok()) {
      const u32* product = device.number(nBravlTag::kProductNumber);
      if (product == nullptr) {
        kUnit.raise(status, kErrorUnusableReply, 216);
      } else {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%X", *product);
        (*map)[nAttribute::kProductNumber] = named(std::u16string(hex, hex + std::strlen(hex)));
      }
    }
    copyBagText(device, nBravlTag::kDeviceClass, nAttribute::kDeviceClass, *map, status);
    copyBagText(device, nBravlTag::kHostname, nAttribute::kHostname, *map, status);
    copyBagText(device, nBravlTag::kServiceInstance, nAttribute::kServiceInstance, *map, status);
    return map;
  });
}

// What one resolved instance gave; empty when it gave nothing usable.
void onMatcherInstanceResolved(const tTXTRecordMap& txt, const std::string& instance,
                               std::unique_ptr<tDeviceAttributeMap>& slot) {
  tStatus2 own;
  guarded(own, [&] {
    slot = std::make_unique<tDeviceAttributeMap>();
    const struct {
      std::u16string_view key;
      u32 attribute;
    } items[] = {{u"Hostname", nAttribute::kHostname},    {u"IPAddr", nAttribute::kEthernetIP},
                 {u"MAC", nAttribute::kEthernetMAC},      {u"SerialNo", nAttribute::kSerialNumber},
                 {u"ProdId", nAttribute::kProductNumber}, {u"ProdName", nAttribute::kProductName},
                 {u"DevClass", nAttribute::kDeviceClass}};
    for (const auto& item : items) {
      const auto found = txt.find(std::u16string(item.key));
      if (found == txt.end()) return kUnit.raise(own, kErrorProductMismatch, 43);
      (*slot)[item.attribute] = named(found->second);
    }
    tHTTPWrapper wrapper(kQueryErrorMap);
    const u32 timeout = nQZPlatform::networkConfigTimeoutMilliseconds(kMatcherQueryTimeoutMilliseconds);
    wrapper.setTimeouts(timeout, timeout, timeout);
    tPropertyBag device;
    std::vector<tPropertyBag> interfaces;
    const std::u16string advertised = txt.find(u"IPAddr")->second;
    const std::u16string queried = bravlHelpers::queryHostByName(advertised, wrapper, device, interfaces, own);
    if (own.failed()) return;
    (*slot)[nAttribute::kQueriedAddress] = named(queried);
    if (device.text(nBravlTag::kEthernetInterface) == nullptr) return kUnit.raise(own, kErrorUnusableReply, 125);
    addInterfaces(device, interfaces, *slot);
    std::u16string wideInstance;
    narrowToWideString(instance, wideInstance, own);
    (*slot)[nAttribute::kServiceInstance] = named(wideInstance);
  });
  if (own.failed()) slot.reset();
}

std::unique_ptr<tDeviceAttributeMap> resolveServiceInstance(const std::u16string& instance, u32 timeoutMilliseconds,
                                                            tStatus2& status) {
  return guarded(status, [&]() -> std::unique_ptr<tDeviceAttributeMap> {
    std::string name;
    wideToNarrowString(instance, name, status);
    if (status.failed()) return nullptr;
    std::unique_ptr<tDeviceAttributeMap> slot;
    {
      tDNSSDResolver resolver(
          {name},
          [&](const tTXTRecordMap& txt, const std::string& found) { onMatcherInstanceResolved(txt, found, slot); },
          nullptr);
      const DNSServiceErrorType started = resolver.startResolves();
      if (started != kDNSServiceErr_NoError) {
        kUnit.raise(status, statusFromDNSSDResult(started), 179);
        return nullptr;
      }
      const auto seconds = static_cast<u32>(std::ceil(timeoutMilliseconds / 1000.0));
      const DNSServiceErrorType processed = resolver.processResults(seconds);
      if (processed != kDNSServiceErr_NoError) {
        kUnit.raise(status, statusFromDNSSDResult(processed), 186);
        return nullptr;
      }
      resolver.closeAll();
    }
    if (slot == nullptr) kUnit.raise(status, kErrorHostNotFound, 195);
    return slot;
  });
}

void describeConnectionFailure(const tName& deviceName, const std::vector<tConnectionInfo>& connections,
                               const tStatus2& failure, tStatus2& recorded) {
  if (recorded.failed()) return;
  tStatus2 local;
  nQZWELM100::tStatus2Description description(local);
  description.addReportItem(kItemText, nQZWELM100::tWStringReportable(std::u16string(deviceName), local), local);
  for (const auto& connection : connections) {
    const u32 property = connection.kind == kConnectionEthernetIP   ? kEthernetIPProperty
                         : connection.kind == kConnectionWirelessIP ? kWirelessIPProperty
                         : connection.kind == kConnectionHostname   ? kHostnameProperty
                                                                    : 0;
    if (property == 0) continue;
    description.addReportItem(kItemPropertyID, nQZWELM100::tU32Reportable(property, local), local);
    description.addReportItem(kItemPropertyText, nQZWELM100::tWStringReportable(std::u16string(connection.text), local),
                              local);
  }
  if (local.ok()) {
    recorded.setCode(failure.code(), failure.component(), failure.file(), failure.line(), &description);
  } else {
    recorded.merge(failure);
  }
}

}  // namespace

std::unique_ptr<tDeviceAttributeMap> iNetworkDeviceMatcher::resolveConnection(
    const tName& deviceName, const std::vector<tConnectionInfo>& connections, const iNetworkDeviceMatcher* matcher,
    u32 timeoutMilliseconds, tStatus2& status) {
  if (status.failed()) return nullptr;
  tStatus2 rejected = status;
  tStatus2 failed = status;
  std::unique_ptr<tDeviceAttributeMap> result;
  bool anyRejected = false;
  for (const auto& connection : connections) {
    tStatus2 attempt = status;
    const std::u16string text(connection.text);
    if (connection.kind >= kConnectionEthernetIP && connection.kind <= kConnectionHostname) {
      result = queryBravlConnection(text, timeoutMilliseconds, attempt);
    } else if (connection.kind == kConnectionMDNSInstance) {
      result = resolveServiceInstance(text, timeoutMilliseconds, attempt);
    } else {
      if (attempt.ok()) kUnit.raise(status, kErrorUnsupported, 420);
      continue;
    }
    if (result != nullptr && attempt.ok()) {
      if (matcher != nullptr && matcher->matches(*result, attempt) != 0) {
        status.merge(attempt);
        return result;
      }
      anyRejected = true;
      rejected.merge(attempt);
    } else if (!rejected.failed() && !status.failed()) {
      describeConnectionFailure(deviceName, connections, attempt, failed);
    }
  }
  status.merge(rejected);
  status.merge(failed);
  // A device that every matcher turned down is no device found.
  if (anyRejected && status.ok() && result != nullptr) kUnit.raise(status, kErrorHostNotFound);
  return result;
}

}  // namespace nQZORVEX100
