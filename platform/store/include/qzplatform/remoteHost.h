// Hosts that serve their configuration to others, and the calls that other hosts make of them. A host's daemon serves
// its storages (its configuration and its targets), the remote listener and the version of its driver on port 44520.
// Both sides prove themselves by certificate: the settings HostAuthority, HostCertificate and HostKey of the
// platform's key name the authority that both trust and this host's own certificate and key. There is no plaintext
// mode. What speaks to other hosts lives in a module that is loaded only when it is needed. Any thread.
#pragma once

#include <qzplatform/codes.h>
#include <qzplatform/types.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nQZPlatform {

// The port of every host's daemon.
inline constexpr u16 kHostPort = 44520;

// What the daemon answers beside its storages.
struct tHostServices {
  // Answers one request of the remote listener: `code` is its result, `status` the external form of its status or
  // nothing.
  std::function<void(u32 operation, u32 argument, const std::vector<u8>& request, std::vector<u8>& reply, i32& code,
                     std::vector<u8>& status)>
      listen;
  // The version of the driver installed on this host, packed as tKPVersion packs it.
  std::function<u32()> version;
  // Hands a block that a client posted on this host's configuration to the receiver that it names, such as the device
  // loader, once the client's commit that it waited for has been applied.
  std::function<void(u32 flags, const _GUID& receiver, const std::vector<u8>& bytes)> post;
};

// Serves while it lives. Destroying it ends every call.
class tHostServer {
 public:
  virtual ~tHostServer() = default;
};

// Serves this machine's storages and `services` on `address` (a port is taken when it has one, else 44520). Null when
// it cannot, with the reason in `problem`: a missing setting is named there.
QZ_EXPORT std::unique_ptr<tHostServer> startHostServer(std::string_view address, const tHostServices& services,
                                                       std::string& problem);

// A connection to another host's daemon. Each call has the network time-out as its deadline, and a failure to reach
// the host gives kHostUnreachable.
class tHostClient {
 public:
  virtual ~tHostClient() = default;
  // Sends one request to the host's remote listener; `code` gets its result and `status` the external form of its
  // status, when the host sent one. The call's own result: 0, kHostUnreachable, or kHostReplyMalformed.
  virtual i32 listen(u32 operation, u32 argument, const std::vector<u8>& request, std::vector<u8>& reply, i32& code,
                     std::vector<u8>& status) = 0;
  // The version of the host's driver, packed as tKPVersion packs it.
  virtual i32 version(u32& code) = 0;
};

inline constexpr i32 kHostUnreachable = kErrorRemoteUnreachable;
inline constexpr i32 kHostReplyMalformed = kErrorRemoteBadReply;

// A client of the daemon at `host`, a dotted-quad address; a ":port" after it is ignored. Null with the reason in
// `problem` when the settings or the module are missing.
QZ_EXPORT std::unique_ptr<tHostClient> connectToHost(std::string_view host, std::string& problem);

}  // namespace nQZPlatform
