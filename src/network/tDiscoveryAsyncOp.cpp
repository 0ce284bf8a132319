#include "network/tDiscoveryAsyncOp.h"

#include <arpa/inet.h>

#include <cstring>

#include "network/discoveredDevice.h"
#include "network/timeouts.h"

namespace nQZORVEX100 {
namespace {

constexpr tErrorUnit kUnit{"tDiscoveryAsyncOp"};
namespace nKey = nDiscoveredDevice;

// A text field of a reply, up to its first NUL or all of its 32 bytes.
std::string_view fieldText(const char (&field)[32]) { return {field, strnlen(field, sizeof field)}; }

}  // namespace

tDiscoveryAsyncOpImpl::tDiscoveryAsyncOpImpl(std::string hostname, f64 timeoutSeconds, const tDevicePIDMap& configured,
                                             tStatus2& status)
    : tAsyncOp(status),
      _hostname(std::move(hostname)),
      _timeoutMilliseconds(timeoutMilliseconds(timeoutSeconds)),
      _configured(configured) {}

tDiscoveryAsyncOpImpl::~tDiscoveryAsyncOpImpl() = default;

void tDiscoveryAsyncOpImpl::run(tStatus2& status) {
  if (status.failed()) return;
  i32 code = 0;
  if (_hostname.empty()) {
    nNetwork::broadcastDiscovery(*this, _timeoutMilliseconds, &_wakeup, code);
  } else {
    nNetwork::resolveAndQueryDevice(_hostname, *this, _timeoutMilliseconds, &_wakeup, code);
  }
  // Being broken off by a cancel is no failure of the discovery.
  if (code < 0 && code != kErrorTransferStopped) kUnit.raise(status, code);
}

void tDiscoveryAsyncOpImpl::abort(tStatus2&) { _wakeup.signal(); }

void tDiscoveryAsyncOpImpl::onDeviceDiscovered(const nQZZOLK100::tFENODiscoveryPacket& reply, i32& status) {
  if (status < 0 || reply.code != nQZZOLK100::kDiscoveryReplyCode) return;
  nQZZOLK100::tFENODiscoveryPacket copy = reply;
  copy.productNumber = ntohl(copy.productNumber);
  if (_configured.contains(copy.productNumber, copy.sleeveSerial, copy.moduleSerial) != 0) {
    _seenConfigured.store(1);
    return;
  }
  _pendingReply = copy;
  handOverResult();
  _pendingReply.reset();
}

u32 tDiscoveryAsyncOpImpl::hasSeenConfiguredDevice() const { return _hostname.empty() ? _seenConfigured.load() : 0; }

std::unique_ptr<tINIString> tDiscoveryAsyncOpImpl::getResult(tStatus2& status) {
  if (getState(status) != kAsyncOpResultReady || !_pendingReply) {
    if (status.ok()) kUnit.raise(status, kErrorNullArgument);
    return nullptr;
  }
  if (status.failed()) return nullptr;
  const auto& reply = *_pendingReply;
  auto record = guarded(status, [&] { return std::make_unique<tINIString>(status); });
  if (record != nullptr) {
    const u32 connection = reply.ethernetAddress != 0   ? nKey::kConnectionEthernet
                           : reply.wirelessAddress != 0 ? nKey::kConnectionWireless
                                                        : nKey::kConnectionEthernet;
    guarded(status, [&] {
      record->putItem(nKey::kSection, nKey::kHostname, fieldText(reply.hostName), status);
      record->putItem(nKey::kSection, nKey::kProductDisplayName, fieldText(reply.productDisplayName), status);
      record->putItem(nKey::kSection, nKey::kWirelessIP, nNetwork::dottedText(reply.wirelessAddress), status);
      record->putItem(nKey::kSection, nKey::kEthernetIP, nNetwork::dottedText(reply.ethernetAddress), status);
      record->putItem(nKey::kSection, nKey::kPreferredConnection, connection, status);
      record->putItem(nKey::kSection, nKey::kCarrierSerial, reply.sleeveSerial, status);
      record->putItem(nKey::kSection, nKey::kDeviceSerial, reply.moduleSerial, status);
      record->putItem(nKey::kSection, nKey::kProductNumber, reply.productNumber, status);
    });
  }
  _pendingReply.reset();
  resumeAfterResult();
  return record;
}

void tDiscoveryAsyncOpImpl::getRawResult(nQZZOLK100::tFENODiscoveryPacket& packet, tStatus2& status) {
  if (status.failed()) return;
  if (getState(status) != kAsyncOpResultReady || !_pendingReply) return kUnit.raise(status, kErrorNoResult);
  packet = *_pendingReply;
  _pendingReply.reset();
  resumeAfterResult();
}

}  // namespace nQZORVEX100
