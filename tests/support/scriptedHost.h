// A host that answers every request of the remote listener as it is told, for the tests and fuzzers of what the
// remote-call client makes of a host's answers. One thread at a time.
#pragma once

#include <qzplatform/remoteHost.h>

#include <utility>
#include <vector>

namespace nQZTest {

class tScriptedHost final : public nQZPlatform::tHostClient {
 public:
  // `transport` is the result of each call, `code`, `reply` and `status` what the host answers.
  tScriptedHost(i32 transport, i32 code, std::vector<u8> reply, std::vector<u8> status)
      : _transport(transport), _code(code), _reply(std::move(reply)), _status(std::move(status)) {}

  i32 listen(u32, u32, const std::vector<u8>&, std::vector<u8>& reply, i32& code, std::vector<u8>& status) override {
    reply = _reply;
    code = _code;
    status = _status;
    return _transport;
  }
  i32 version(u32&) override { return _transport; }

 private:
  i32 _transport;
  i32 _code;
  std::vector<u8> _reply;
  std::vector<u8> _status;
};

}  // namespace nQZTest
