// A client's way to one host's daemon: a channel and the stubs over it, made anew once the channel has lost the host.
//
// gRPC reconnects a channel by itself, but not in time. Once a channel has failed to connect it fails every call at
// once until its own next attempt has succeeded, and that attempt waits out a back-off first, and may itself hang for
// many seconds after a failure, even while the host listens again. A new channel tries at its first call. So a call
// that did not reach the host leaves its channel for a new one, and so does a channel found in that state before a
// call: the next call after the host is back connects at once, however long the host was away. Any thread.
#pragma once

#include <grpcpp/grpcpp.h>

#include <memory>
#include <mutex>
#include <string>

#include "credentials.h"

namespace nQZStore {

// Whether a call that ended so had no answer of the host: it failed on the way, or its deadline passed. The host's
// own refusals come as ABORTED.
inline bool missedHost(const grpc::Status& status) {
  return !status.ok() && status.error_code() != grpc::StatusCode::ABORTED;
}

// `Stubs` is made from the channel: a stub of the generated code, or a set of them.
template <typename Stubs>
class tHostLink {
 public:
  struct tConnection {
    explicit tConnection(std::shared_ptr<grpc::Channel> made) : channel(std::move(made)), stubs(channel) {}

    const std::shared_ptr<grpc::Channel> channel;
    Stubs stubs;
  };

  tHostLink(std::string host, const tHostCredentials& credentials)
      : _host(std::move(host)), _credentials(channelCredentials(credentials)) {}

  // The connection for the next call.
  std::shared_ptr<tConnection> get() {
    std::lock_guard lock(_lock);
    if (!_current || _current->channel->GetState(false) == GRPC_CHANNEL_TRANSIENT_FAILURE) {
      _current = std::make_shared<tConnection>(channelTo(_host, _credentials));
    }
    return _current;
  }

  // Tells how a call on `used` ended. One that missed the host leaves the connection, unless another call has left it
  // already; calls that run on it still end as they would.
  void ended(const std::shared_ptr<tConnection>& used, const grpc::Status& status) {
    if (!missedHost(status)) return;
    std::lock_guard lock(_lock);
    if (_current == used) _current.reset();
  }

 private:
  const std::string _host;
  const std::shared_ptr<grpc::ChannelCredentials> _credentials;
  std::mutex _lock;
  std::shared_ptr<tConnection> _current;
};

}  // namespace nQZStore
