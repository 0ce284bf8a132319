// One connection to the remote listener of another host, with the status of each request carried back: the host's own
// status, with its component, file, line and report items, when it sends one, else its bare code. A session keeps at
// most one, and uses it on the caller's thread.
#pragma once

#include <qzorvex/common.h>
#include <qzplatform/remoteHost.h>

#include <memory>
#include <string>

namespace nQZORVEX100 {

class tStatus2NetworkProxy {
 public:
  // Connects to the daemon at `host` for the service of that class; the daemon serves only the remote listener. A
  // failure (no settings for hosts, or no module to reach them) is raised as kErrorRemoteUnreachable, and the proxy is
  // of no use.
  tStatus2NetworkProxy(const std::string& host, const std::string& serviceClass, tStatus2& status);
  // Over a client of the caller's, such as one that injects a fault.
  explicit tStatus2NetworkProxy(std::unique_ptr<nQZPlatform::tHostClient> client) : _client(std::move(client)) {}

  // Sends one request and waits for its answer. A reply of more than `capacity` bytes, or of fewer than the request's
  // own reply holds, gives kErrorRemoteBadReply and writes nothing; else it goes to `reply` and its size to
  // `size`. The host's status is merged into `status` by the first-error rule.
  void invoke(const void* request, u32 requestSize, void* reply, u32 capacity, u32& size, u32 operation, u32 argument,
              tStatus2& status);

 private:
  std::unique_ptr<nQZPlatform::tHostClient> _client;
};

}  // namespace nQZORVEX100
