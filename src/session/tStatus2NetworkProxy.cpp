#include "session/tStatus2NetworkProxy.h"

#include <qzorvex/tRemoteORVEXListener.h>

#include <cstring>

#include "foundation/operation.h"
#include "foundation/qztruv/tVirtualDataReader.h"

namespace nQZORVEX100 {
namespace {

constexpr tErrorUnit kUnit{"tStatus2NetworkProxy", "qztruvu"};
// A bare code from the host names no place in this library, and says so where the file would be.
constexpr tErrorUnit kRemoteCodeUnit{"This is NOT an error in qztruvu. See qztruv/tStatus2NetworkProxy for information",
                                     "qztruvu proxy"};

// The size of the reply that each request must have at least.
u32 shortestReply(u32 operation) { return operation == kRemoteCreateSimulatedDevice ? sizeof(u32) : 0; }

// The host's status as it sent it; false when its form cannot be read.
bool readStatus(const std::vector<u8>& bytes, tStatus2& status) {
  nQZTRUV100::tArrayReader range{bytes.data(), static_cast<u32>(bytes.size()), 0};
  nQZTRUV100::tVirtualDataReader data(range);
  nQZQOB100::tObjectReader reader(data);
  i32 code = 0;
  status.readExternal(reader, code);
  return code >= 0;
}

}  // namespace

tStatus2NetworkProxy::tStatus2NetworkProxy(const std::string& host, const std::string& serviceClass, tStatus2& status) {
  guarded(status, [&] {
    std::string problem;
    if (serviceClass == kRemoteListenerClassName) _client = nQZPlatform::connectToHost(host, problem);
    if (!_client) kUnit.raise(status, kErrorRemoteUnreachable, 155);
  });
}

void tStatus2NetworkProxy::invoke(const void* request, u32 requestSize, void* reply, u32 capacity, u32& size,
                                  u32 operation, u32 argument, tStatus2& status) {
  guarded(status, [&] {
    if (!_client) return kUnit.raise(status, kErrorRemoteUnreachable, 155);
    const auto* first = static_cast<const u8*>(request);
    const std::vector<u8> bytes(first, first + (request != nullptr ? requestSize : 0));
    std::vector<u8> answer;
    std::vector<u8> sent;
    i32 code = 0;
    const i32 transport = _client->listen(operation, argument, bytes, answer, code, sent);
    if (transport != 0) return kRemoteCodeUnit.raise(status, transport, 406);
    if (code != 0) {
      tStatus2 remote;
      if (!sent.empty() && readStatus(sent, remote) && remote.code() == code) {
        status.merge(remote);
      } else {
        kRemoteCodeUnit.raise(status, code, 406);
      }
      if (code < 0) return;
    }
    // The host's word on how much it answered is not taken on trust: a caller reads no more than it asked for, and
    // no less than its request answers.
    if (answer.size() > capacity || answer.size() < shortestReply(operation) || (reply == nullptr && !answer.empty())) {
      return kUnit.raise(status, kErrorRemoteBadReply);
    }
    if (!answer.empty()) std::memcpy(reply, answer.data(), answer.size());
    size = static_cast<u32>(answer.size());
  });
}

}  // namespace nQZORVEX100
