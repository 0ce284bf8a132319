// The calls that a session makes of another host's listener and version service.
#include <grpcpp/grpcpp.h>

#include "credentials.h"
#include "entryPoints.h"
#include "host.grpc.pb.h"
#include "hostLink.h"

namespace nQZStore {
namespace {

// The stubs that tHostLink builds for each connection. Both share its one channel, so they are
// replaced together when the host is lost.
struct tStubs {
  explicit tStubs(const std::shared_ptr<grpc::Channel>& channel) : listener(channel), version(channel) {}

  qzhost::Listener::Stub listener;
  qzhost::Version::Stub version;
};

class tClient final : public nQZPlatform::tHostClient {
 public:
  // Makes no contact with the host: the link creates its channel at the first call, so an
  // unreachable host shows up there and not here.
  tClient(const std::string& host, const tHostCredentials& credentials) : _link(host, credentials) {}

  // The return value tells only whether the host answered; the listener's own result comes in
  // `code`. On failure `reply` and `status` are empty and `code` is unchanged.
  i32 listen(u32 operation, u32 argument, const std::vector<u8>& request, std::vector<u8>& reply, i32& code,
             std::vector<u8>& status) override {
    reply.clear();
    status.clear();
    qzhost::ListenerRequest call;
    call.set_operation(operation);
    call.set_argument(argument);
    call.set_request(std::string(request.begin(), request.end()));
    qzhost::ListenerReply answer;
    grpc::ClientContext context;
    context.set_deadline(callDeadline());
    // Holding this pointer keeps the channel and stubs alive through the call, even if another
    // thread's failed call makes the link drop them meanwhile.
    const auto connection = _link.get();
    const grpc::Status outcome = connection->stubs.listener.Invoke(&context, call, &answer);
    _link.ended(connection, outcome);
    if (!outcome.ok()) return nQZPlatform::kHostUnreachable;
    code = answer.code();
    reply.assign(answer.reply().begin(), answer.reply().end());
    status.assign(answer.status().begin(), answer.status().end());
    return 0;
  }

  i32 version(u32& code) override {
    qzhost::VersionReply answer;
    grpc::ClientContext context;
    context.set_deadline(callDeadline());
    const auto connection = _link.get();
    const grpc::Status outcome = connection->stubs.version.Get(&context, qzhost::VersionRequest(), &answer);
    // Comes before the early return, since it is the failed calls that make the link replace its
    // channel.
    _link.ended(connection, outcome);
    if (!outcome.ok()) return nQZPlatform::kHostUnreachable;
    code = answer.code();
    return 0;
  }

 private:
  tHostLink<tStubs> _link;
};

}  // namespace
}  // namespace nQZStore

// The caller owns the client. Null means failure, with the reason in `problem`, which must not be
// null; standard exceptions are turned into that text too.
extern "C" QZ_EXPORT nQZPlatform::tHostClient* qzConnectToHost(const char* host, std::string* problem) {
  try {
    std::string address = host;
    // The port is always the daemon's.
    address = address.substr(0, address.find(':'));
    nQZStore::tHostCredentials credentials;
    if (!credentials.read(*problem)) return nullptr;
    return new nQZStore::tClient(address, credentials);
  } catch (const std::exception& failure) {
    *problem = failure.what();
    return nullptr;
  }
}
