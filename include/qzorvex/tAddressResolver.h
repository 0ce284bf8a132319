// Finds where a configured networked device is now. It asks the stored Ethernet address, the stored wireless address
// (in the order of the stored preference) and then the stored host name, each by a UDP query, and takes the first
// device that answers with the stored product number and serial numbers (a stored 0 matches any). What it learns —
// addresses, host name, the preference that worked, serials that were unknown — is written back and saved at once,
// with every other pending change of the session; when that writing or saving fails, the session is reverted, and
// its other pending changes go too.
//
// One thread resolves; cancel may come from any other.
#pragma once

#include <qzorvex/common.h>

#include <memory>
#include <string>

namespace nQZORVEX100 {

class tAddressResolverImpl;

class QZ_EXPORT tAddressResolver {
 public:
  tAddressResolver(tTrelConfiguration* session, const _GUID& device, tStatus2& status);
  // A flat interface's session handle. 0, or a handle that names no session, gives a resolver whose resolve gives
  // kErrorObjectMissing, as a null session does.
  tAddressResolver(u32 session, const _GUID& device, tStatus2& status);
  ~tAddressResolver();
  tAddressResolver(const tAddressResolver&) = delete;
  tAddressResolver& operator=(const tAddressResolver&) = delete;

  // The device's IPv4 address in network order; 0 when none answered (the last kErrorProductMismatch or
  // kErrorSerialMismatch met, else the first other reason, kErrorNetworkTimeout or a socket failure, else
  // kErrorHostNotFound, also after cancel) and, without error, for a phantom device. A stored preference that is
  // neither Ethernet nor wireless gives kErrorUnsupported, and a stored address or host name that cannot be turned
  // into an address kErrorUnusableReply, at once. Each try waits up to three times a third of the time-out.
  u32 resolve(u32 timeoutMilliseconds, tStatus2& status);
  // The same, giving the stored text that reached the device; nothing is written when none did.
  void resolve(std::string& address, u32 timeoutMilliseconds, tStatus2& status);

  // Stops a running resolve soon, and every later one at once. Any thread.
  void cancel();

  QZ_HIDDEN tAddressResolverImpl& impl() { return *_impl; }

 private:
  std::unique_ptr<tAddressResolverImpl> _impl;
};

}  // namespace nQZORVEX100
