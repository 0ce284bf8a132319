// Finds devices by their mDNS advertisements: browses for a bounded time, resolves every instance, and for each device
// of the driver that is not configured yet asks its system-query service at the advertised address. Its results are
// those of these queries.
#pragma once

#include <mutex>

#include "network/tAsyncOp.h"
#include "network/tDNSSD.h"
#include "network/tDevicePIDMap.h"

namespace nQZORVEX100 {

class tmDNSAsyncOpImpl final : public tAsyncOp {
 public:
  tmDNSAsyncOpImpl(f64 timeoutSeconds, const tDevicePIDMap& configured, tStatus2& status);
  ~tmDNSAsyncOpImpl() override;

  void start(tStatus2& status) override;
  // Finished once the browse and every query have ended, or when a query still holds its result.
  tAsyncOpStatus getState(tStatus2& status) override;
  // An empty record when no query holds one.
  std::unique_ptr<tINIString> getResult(tStatus2& status);

 private:
  void run(tStatus2& status) override;
  void abort(tStatus2& status) override;
  void onInstancesFound(const std::vector<std::string>& names);
  void onInstanceResolved(const tTXTRecordMap& map);

  tStatus2 _own;
  std::vector<std::unique_ptr<iDiscoveryAsyncOp>> _children;
  tDevicePIDMap _configured;
  bool _cancelled = true;
  u32 _timeoutSeconds;
  std::chrono::steady_clock::time_point _deadline;
  nQZPlatform::tWakeup _wakeup;
  std::unique_ptr<tDNSSDBrowser> _browser;
  std::unique_ptr<tDNSSDResolver> _resolver;
  std::mutex _mutex;
};

class tmDNSAsyncOp final : public tForwardingDiscoveryOp<tmDNSAsyncOpImpl> {
 public:
  tmDNSAsyncOp(f64 timeoutSeconds, const tDevicePIDMap& configured, tStatus2& status)
      : _impl(timeoutSeconds, configured, status) {}

  std::unique_ptr<tINIString> getResult(tStatus2& status) override { return _impl.getResult(status); }
  u32 hasSeenConfiguredDevice() override { return 0; }

 private:
  tmDNSAsyncOpImpl& impl() override { return _impl; }
  tmDNSAsyncOpImpl _impl;
};

}  // namespace nQZORVEX100
