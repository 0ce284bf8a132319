// Finds devices by the UDP discovery: by broadcast on every interface, or by asking one named host. Each accepted
// reply is one result, offered as the raw packet or as a discovered-device record.
#pragma once

#include <optional>
#include <string>

#include "network/qztusko/nNetwork.h"
#include "network/tAsyncOp.h"
#include "network/tDevicePIDMap.h"

namespace nQZORVEX100 {

class tDiscoveryAsyncOpImpl final : public tAsyncOp, public nQZZOLK100::iDeviceDiscoveryObserver {
 public:
  tDiscoveryAsyncOpImpl(std::string hostname, f64 timeoutSeconds, const tDevicePIDMap& configured, tStatus2& status);
  ~tDiscoveryAsyncOpImpl() override;

  std::unique_ptr<tINIString> getResult(tStatus2& status);
  // Every number in host order, the product number included. kErrorNoResult when none is pending.
  void getRawResult(nQZZOLK100::tFENODiscoveryPacket& packet, tStatus2& status);
  u32 hasSeenConfiguredDevice() const;

  void onDeviceDiscovered(const nQZZOLK100::tFENODiscoveryPacket& reply, i32& status) override;

 private:
  void run(tStatus2& status) override;
  void abort(tStatus2& status) override;

  std::atomic<u32> _seenConfigured{0};
  nQZPlatform::tWakeup _wakeup;
  // Written by the worker before it offers the result; read and cleared by the consumer while the state reads 2.
  std::optional<nQZZOLK100::tFENODiscoveryPacket> _pendingReply;
  std::string _hostname;
  u32 _timeoutMilliseconds;
  tDevicePIDMap _configured;
};

class tDiscoveryAsyncOp final : public tForwardingDiscoveryOp<tDiscoveryAsyncOpImpl> {
 public:
  tDiscoveryAsyncOp(std::string hostname, f64 timeoutSeconds, const tDevicePIDMap& configured, tStatus2& status)
      : _impl(std::move(hostname), timeoutSeconds, configured, status) {}

  // kErrorNullArgument when none is pending.
  std::unique_ptr<tINIString> getResult(tStatus2& status) override { return _impl.getResult(status); }
  u32 hasSeenConfiguredDevice() override { return _impl.hasSeenConfiguredDevice(); }
  void getRawResult(nQZZOLK100::tFENODiscoveryPacket& packet, tStatus2& status) { _impl.getRawResult(packet, status); }

 private:
  tDiscoveryAsyncOpImpl& impl() override { return _impl; }
  tDiscoveryAsyncOpImpl _impl;
};

}  // namespace nQZORVEX100
