#include <arpa/inet.h>
#include <qzorvex/tAddressResolver.h>
#include <qzorvex/tDeviceConfiguration.h>
#include <qzorvex/tNetworkConfiguration.h>
#include <qzorvex/tTrelConfiguration.h>
#include <qzplatform/deviceTree.h>
#include <qzplatform/tStatus2Description.h>
#include <qzplatform/text.h>

#include <cstdio>
#include <cstring>

#include "foundation/qznesk/stringUtilities.h"
#include "network/networkSettings.h"
#include "network/tAddressResolverImpl.h"
#include "session/tSessionTokenManager.h"
#include "session/tTrelConfigurationImpl.h"
#include "store/storeHelpers.h"

namespace nQZORVEX100 {
namespace {

using nQZWELM100::tStatus2Description;
using nQZWELM100::tU32Reportable;
using nQZWELM100::tWStringReportable;

constexpr tErrorUnit kUnit{"tAddressResolver"};
constexpr u32 kKindEthernet = 0;
constexpr u32 kKindWireless = 1;

bool isNoAddress(std::u16string_view text) { return text.empty() || text == kNoAddress; }

std::u16string widened(std::string_view narrow) {
  std::u16string wide;
  tStatus2 dropped;
  narrowToWideString(narrow, wide, dropped);
  return wide;
}

std::u16string dottedWide(u32 address) { return widened(nNetwork::dottedText(address)); }

std::u16string hex(u32 value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return widened(text);
}

tTrelConfigurationImpl* sessionOfHandle(u32 handle) {
  if (handle == 0) return nullptr;
  tStatus2 dropped;
  auto* session = tSessionTokenManager::instance().lookup<tTrelConfiguration>(handle, dropped);
  return session != nullptr ? &session->impl() : nullptr;
}

}  // namespace

tAddressResolver::tAddressResolver(tTrelConfiguration* session, const _GUID& device, tStatus2& status) {
  guarded(status, [&] {
    _impl = std::make_unique<tAddressResolverImpl>(session != nullptr ? &session->impl() : nullptr, device);
  });
}

tAddressResolver::tAddressResolver(u32 session, const _GUID& device, tStatus2& status) {
  guarded(status, [&] { _impl = std::make_unique<tAddressResolverImpl>(sessionOfHandle(session), device); });
}

tAddressResolver::~tAddressResolver() = default;

u32 tAddressResolver::resolve(u32 timeoutMilliseconds, tStatus2& status) {
  std::string reached;
  return _impl != nullptr ? _impl->resolve(reached, timeoutMilliseconds, status) : 0;
}

void tAddressResolver::resolve(std::string& address, u32 timeoutMilliseconds, tStatus2& status) {
  std::string reached;
  if (_impl != nullptr && _impl->resolve(reached, timeoutMilliseconds, status) != 0) address = reached;
}

void tAddressResolver::cancel() {
  if (_impl != nullptr) _impl->cancel();
}

void tAddressResolverImpl::cancel() {
  _cancelled.store(true);
  _wakeup.signal();
}

tAddressResolverImpl::tStored tAddressResolverImpl::readStored(tStatus2& status) {
  tStored stored;
  tNetworkConfiguration& network = _session->network;
  tName hostname;
  network.getHostname(_device, hostname, status);
  stored.hostname.assign(hostname.begin(), hostname.end());
  network.getWirelessIP(_device, stored.wireless, status);
  network.getEthernetIP(_device, stored.ethernet, status);
  stored.preference = network.getIPPreference(_device, status);
  stored.sleeve = network.getSleeveSerial(_device, status);
  stored.module = network.getModuleSerial(_device, status);
  return stored;
}

u32 tAddressResolverImpl::resolve(std::string& text, u32 timeoutMilliseconds, tStatus2& status) {
  if (status.failed()) return 0;
  if (_session == nullptr) {
    kUnit.raise(status, kErrorObjectMissing);
    return 0;
  }
  return guarded(status, [&]() -> u32 {
    u32 phantom = 0;
    _session->devices.getPhantomDeviceState(_device, phantom, status);
    if (status.ok() && phantom != 0) return 0;
    _session->devices.getProductNumber(_device, _productNumber, status);
    _stored = readStored(status);
    if (status.failed()) return 0;

    tStatus2 accumulated;
    u32 address = 0;
    const std::u16string* order[2] = {&_stored.ethernet, &_stored.wireless};
    u32 kinds[2] = {kKindEthernet, kKindWireless};
    if (_stored.preference == kKindWireless) {
      std::swap(order[0], order[1]);
      std::swap(kinds[0], kinds[1]);
    } else if (_stored.preference != kKindEthernet) {
      kUnit.raise(status, kErrorUnsupported);
      return 0;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (tryAddress(*order[attempt], kinds[attempt], timeoutMilliseconds, address, text, accumulated, status)) {
        return address;
      }
      if (status.failed()) return 0;
    }
    if (tryAddress(_stored.hostname, _stored.preference, timeoutMilliseconds, address, text, accumulated, status)) {
      return address;
    }
    if (status.failed()) return 0;
    recordFailure(kErrorHostNotFound, accumulated);
    status.merge(accumulated);
    return 0;
  });
}

bool tAddressResolverImpl::tryAddress(const std::u16string& text, u32 kind, u32 timeoutMilliseconds, u32& address,
                                      std::string& reached, tStatus2& accumulated, tStatus2& status) {
  // "0.0.0.0" means no address: asked, it would reach this computer.
  if (_cancelled.load() || isNoAddress(text)) return false;
  std::string narrow;
  wideToNarrowString(text, narrow, status);
  nNetwork::tStatus record;
  const u32 target = status.ok() ? nNetwork::resolveHostIPv4(narrow, record) : 0;
  if (status.ok() && (record.code < 0 || target == 0)) kUnit.raise(status, kErrorUnusableReply);
  if (status.failed()) return false;

  i32 code = 0;
  nNetwork::queryDevice(target, *this, timeoutMilliseconds, &_wakeup, code);
  if (_matched) {
    writeBack(kind, status);
    reached = narrow;
    address = target;
    return status.ok();
  }
  if (code == kErrorTransferStopped || _cancelled.load()) return false;
  recordFailure(code, accumulated);
  return false;
}

void tAddressResolverImpl::recordFailure(i32 code, tStatus2& accumulated) {
  tStatus2 local;
  tStatus2Description description(local);
  tName name;
  tStatus2 nameStatus;
  _session->devices.getDevicePandrelDisplayName(_device, name, nameStatus);
  description.addReportItem(kItemDeviceName, tWStringReportable(std::u16string(name.begin(), name.end()), local),
                            local);
  if (code == kErrorProductMismatch) {
    tName product;
    tStatus2 productStatus;
    _session->devices.getDeviceProductNameForAPI(_device, product, productStatus);
    description.addReportItem(kItemText, tWStringReportable(std::u16string(product.begin(), product.end()), local),
                              local);
    const std::string_view replyName(_reply.productDisplayName,
                                     strnlen(_reply.productDisplayName, sizeof _reply.productDisplayName));
    description.addReportItem(kItemOtherText, tWStringReportable(widened(replyName), local), local);
    accumulated.clear();
  } else if (code == kErrorSerialMismatch) {
    const struct {
      u32 property;
      u32 stored;
      u32 replied;
    } serials[] = {{kSleeveSerialProperty, _stored.sleeve, _reply.sleeveSerial},
                   {kModuleSerialProperty, _stored.module, _reply.moduleSerial}};
    for (const auto& serial : serials) {
      if (serial.stored == 0 || serial.stored == serial.replied) continue;
      description.addReportItem(kItemMismatchedProperty, tU32Reportable(serial.property, local), local);
      description.addReportItem(kItemText, tWStringReportable(hex(serial.stored), local), local);
      description.addReportItem(kItemOtherText, tWStringReportable(hex(serial.replied), local), local);
    }
    accumulated.clear();
  } else {
    const struct {
      u32 property;
      const std::u16string* text;
    } settings[] = {{kEthernetIPProperty, &_stored.ethernet},
                    {kWirelessIPProperty, &_stored.wireless},
                    {kHostnameProperty, &_stored.hostname}};
    for (const auto& setting : settings) {
      if (isNoAddress(*setting.text)) continue;
      description.addReportItem(kItemPropertyID, tU32Reportable(setting.property, local), local);
      description.addReportItem(kItemPropertyText, tWStringReportable(*setting.text, local), local);
    }
    if (code == kErrorTimedOut) code = kErrorNetworkTimeout;
  }
  if (code < 0) kUnit.raise(accumulated, code, description);
}

void tAddressResolverImpl::onDeviceDiscovered(const nQZZOLK100::tFENODiscoveryPacket& reply, i32& status) {
  if (status < 0) return;
  nQZZOLK100::tFENODiscoveryPacket copy = reply;
  copy.productNumber = ntohl(copy.productNumber);
  const bool serialsMatch = (_stored.sleeve == 0 || _stored.sleeve == copy.sleeveSerial) &&
                            (_stored.module == 0 || _stored.module == copy.moduleSerial);
  const bool productMatches = _productNumber == copy.productNumber;
  if (serialsMatch && productMatches) {
    _matched = true;
    _reply = copy;
    return;
  }
  if (_matched) return;
  status = productMatches ? kErrorSerialMismatch : kErrorProductMismatch;
  _reply = copy;
}

void tAddressResolverImpl::writeBack(u32 kind, tStatus2& status) {
  if (status.failed()) return;
  const std::u16string ethernet = dottedWide(_reply.ethernetAddress);
  const std::u16string wireless = dottedWide(_reply.wirelessAddress);
  const std::u16string hostname = widened({_reply.hostName, strnlen(_reply.hostName, sizeof _reply.hostName)});
  const bool same = nQZPlatform::equalIgnoringCase(ethernet, _stored.ethernet) &&
                    nQZPlatform::equalIgnoringCase(wireless, _stored.wireless) &&
                    nQZPlatform::equalIgnoringCase(hostname, _stored.hostname) && kind == _stored.preference &&
                    _reply.sleeveSerial == _stored.sleeve && _reply.moduleSerial == _stored.module;
  if (same) return;

  _session->waitForPendingChanges(status);
  const tStored now = readStored(status);
  // A failure before the first write leaves the session as it was: reverting would drop the caller's unsaved work.
  if (status.failed()) return;
  bool written = false;
  if (now == _stored) {
    written = true;
    u32 preference = kind;
    if ((kind == kKindEthernet ? _reply.ethernetAddress : _reply.wirelessAddress) == 0) {
      preference = kind == kKindEthernet ? kKindWireless : kKindEthernet;
    }
    tNetworkConfiguration& network = _session->network;
    network.setHostname(_device, tName(hostname), status);
    network.setWirelessIP(_device, tName(wireless), status);
    network.setEthernetIP(_device, tName(ethernet), status);
    network.setIPPreference(_device, static_cast<tIPPreference>(preference), status);
    if (_stored.sleeve == 0 && _stored.module == 0) {
      network.setSleeveSerial(_device, _reply.sleeveSerial, status);
      network.setModuleSerial(_device, _reply.moduleSerial, status);
      nQZGARN100::setSerialsForDeviceWithGUID(_device, _reply.moduleSerial, _reply.sleeveSerial, status);
    }
  }
  if (status.ok()) {
    _session->incrementChangeNumbers(status);
    _session->commit(status);
  }
  if (status.failed() && written) {
    tStatus2 own;
    _session->revert(own);
  }
}

}  // namespace nQZORVEX100
