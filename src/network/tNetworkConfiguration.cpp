#include <qzorvex/tINIString.h>
#include <qzorvex/tNetworkConfiguration.h>

#include "network/tAsyncTokenManager.h"
#include "network/tCompositeDiscovery.h"
#include "network/tDiscoveryAsyncOp.h"
#include "session/tTrelConfigurationImpl.h"

namespace nQZORVEX100 {
namespace {

constexpr tErrorUnit kUnit{"tNetworkConfiguration"};

// The devices of the configuration, when a discovery is to leave them out; none otherwise.
tDevicePIDMap devicesToLeaveOut(tTrelConfigurationImpl& session, u32 excludeConfigured, tStatus2& status) {
  tDevicePIDMap configured;
  if (excludeConfigured != 0) buildConfiguredDevicePIDMap(session, configured, status);
  return configured;
}

}  // namespace

tAsyncOpToken registerAndStart(tTrelConfigurationImpl& session, std::unique_ptr<iAsyncOp> operation, tStatus2& status) {
  if (status.failed() || operation == nullptr) return 0;
  const tAsyncOpToken token = session.operations().addOp(operation.get(), status);
  if (token == 0) return 0;
  iAsyncOp* started = operation.release();
  started->start(status);
  return token;
}

tAsyncOpStatus tNetworkConfiguration::pollAsyncOp(tAsyncOpToken token, tStatus2& status) const {
  if (status.failed()) return kAsyncOpFinished;
  iAsyncOp* operation = _session->operations().getOp(token, status);
  return operation != nullptr ? operation->getState(status) : kAsyncOpFinished;
}

void tNetworkConfiguration::destroyAsyncOp(tAsyncOpToken token, tStatus2& status) {
  tStatus2 own;
  _session->operations().removeOp(token, own);
  status.merge(own);
}

tAsyncOpToken tNetworkConfiguration::discoverDevice(const std::string& hostname, f64 timeoutSeconds,
                                                    u32 excludeConfigured, tStatus2& status) {
  return guarded(status, [&] {
    const tDevicePIDMap configured = devicesToLeaveOut(*_session, excludeConfigured, status);
    if (status.failed()) return tAsyncOpToken{0};
    auto operation = std::make_unique<tDiscoveryAsyncOp>(hostname, timeoutSeconds, configured, status);
    return registerAndStart(*_session, std::move(operation), status);
  });
}

tAsyncOpToken tNetworkConfiguration::discoverDeviceEx(const std::string& hostname, f64 timeoutSeconds,
                                                      u32 excludeConfigured, tStatus2& status) {
  return guarded(status, [&] {
    const tDevicePIDMap configured = devicesToLeaveOut(*_session, excludeConfigured, status);
    if (status.failed()) return tAsyncOpToken{0};
    auto composite = makeCompositeDiscovery(hostname, timeoutSeconds, configured, status);
    return registerAndStart(*_session, std::move(composite), status);
  });
}

void tNetworkConfiguration::getDiscoveredDeviceFromAsyncOp(tAsyncOpToken token,
                                                           nQZZOLK100::tFENODiscoveryPacket& packet, tStatus2& status) {
  guarded(status, [&] {
    iAsyncOp* operation = _session->operations().getOp(token, status);
    if (operation == nullptr) return;
    auto* discovery = dynamic_cast<tDiscoveryAsyncOp*>(operation);
    if (discovery == nullptr) return kUnit.raise(status, kErrorUnsupported);
    discovery->getRawResult(packet, status);
  });
}

std::unique_ptr<tINIString> tNetworkConfiguration::getDiscoveredDeviceFromAsyncOpEx(tAsyncOpToken token,
                                                                                    tStatus2& status) {
  return guarded(status, [&]() -> std::unique_ptr<tINIString> {
    iAsyncOp* operation = _session->operations().getOp(token, status);
    if (operation == nullptr) return nullptr;
    auto* discovery = dynamic_cast<iDiscoveryAsyncOp*>(operation);
    if (discovery == nullptr) {
      kUnit.raise(status, kErrorUnsupported);
      return nullptr;
    }
    return discovery->getResult(status);
  });
}

}  // namespace nQZORVEX100
