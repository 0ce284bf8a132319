// Finds the one device behind a host name or address by asking its system-query service. At most one result.
#pragma once

#include <string>

#include "network/nLightBravl.h"
#include "network/tAsyncOp.h"
#include "network/tDevicePIDMap.h"

namespace nQZORVEX100 {

class tBravlDiscoveryAsyncOpImpl final : public tAsyncOp {
 public:
  tBravlDiscoveryAsyncOpImpl(const std::string& host, f64 timeoutSeconds, const tDevicePIDMap& configured,
                             tStatus2& status);

  // The record of the device found. kErrorUnusableReply when the reply lacks what a record needs.
  std::unique_ptr<tINIString> getResult(tStatus2& status);
  u32 hasSeenConfiguredDevice() const { return _seenConfigured.load(); }

 private:
  void run(tStatus2& status) override;
  void abort(tStatus2& status) override;

  std::u16string _host;
  std::atomic<u32> _seenConfigured{0};
  tDevicePIDMap _configured;
  tHTTPWrapper _session{kQueryErrorMap};
  // Written by the worker before it offers the result.
  tPropertyBag _device;
  std::vector<tPropertyBag> _interfaces;
};

class tBravlDiscoveryAsyncOp final : public tForwardingDiscoveryOp<tBravlDiscoveryAsyncOpImpl> {
 public:
  tBravlDiscoveryAsyncOp(const std::string& host, f64 timeoutSeconds, const tDevicePIDMap& configured, tStatus2& status)
      : _impl(host, timeoutSeconds, configured, status) {}

  std::unique_ptr<tINIString> getResult(tStatus2& status) override { return _impl.getResult(status); }
  u32 hasSeenConfiguredDevice() override { return _impl.hasSeenConfiguredDevice(); }

 private:
  tBravlDiscoveryAsyncOpImpl& impl() override { return _impl; }
  tBravlDiscoveryAsyncOpImpl _impl;
};

// The Ethernet address, wireless address and wireless MAC of a device by its interface bags; empty when none.
struct tInterfaceAddresses {
  const std::u16string* ethernet = nullptr;
  const std::u16string* wireless = nullptr;
  const std::u16string* wirelessMAC = nullptr;
};
tInterfaceAddresses findInterfaceAddresses(const tPropertyBag& device, const std::vector<tPropertyBag>& interfaces);

}  // namespace nQZORVEX100
