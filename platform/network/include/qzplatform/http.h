// HTTP and HTTPS requests on libcurl, one at a time per session, with the error numbers of the other platform's HTTP
// libraries (a time-out is 12002, a refused connection 12029), so that the library's tables of those numbers hold.
//
// A request follows no redirect and sends no Expect header. HTTPS checks the server's certificate and its name; the
// authority trusted is the setting DeviceAuthority of the platform key, else the system's. A session belongs to one
// thread, except cancel, which any thread may call at any moment.
#pragma once

#include <qzplatform/types.h>

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nQZPlatform {

inline constexpr u32 kHttpErrorTimeout = 12002;
inline constexpr u32 kHttpErrorInvalidURL = 12005;
inline constexpr u32 kHttpErrorNameNotResolved = 12007;
inline constexpr u32 kHttpErrorShutdown = 12012;  // the session was cancelled
inline constexpr u32 kHttpErrorCannotConnect = 12029;
inline constexpr u32 kHttpErrorConnectionAborted = 12030;
inline constexpr u32 kHttpErrorConnectionReset = 12031;
inline constexpr u32 kHttpErrorCertificateName = 12038;
inline constexpr u32 kHttpErrorUnknownAuthority = 12045;
// The reply is longer than the request allows; what was read is dropped.
inline constexpr u32 kHttpErrorReplyTooLarge = 12300;
inline constexpr u32 kHttpErrorOther = 12004;

// Where a request failed, so that a caller can tell a refused send from a broken reply.
enum class tHttpStage { kConnect, kSend, kReceive };

struct tHttpRequest {
  std::string_view method = "GET";
  std::string_view host;
  u16 port = 80;
  bool secure = false;
  // Without its leading '/'; it goes out as given.
  std::string_view path;
  // Whole header lines, such as "Content-Type: text/plain".
  std::vector<std::string> headers;
  std::string_view body;
  size_t maxReplyBytes = 16u << 20;
};

class QZ_EXPORT tHttpSession {
 public:
  tHttpSession();
  ~tHttpSession();
  tHttpSession(const tHttpSession&) = delete;
  tHttpSession& operator=(const tHttpSession&) = delete;

  // In milliseconds: to connect, and then the longest pause while sending and while receiving. 0 is no limit.
  void setTimeouts(u32 connect, u32 send, u32 receive) noexcept;

  // Sends the request and reads the whole reply body into `reply`, whatever the HTTP status. 0 on success, else the
  // error number and the stage where it arose. After cancel, every request gives kHttpErrorShutdown.
  u32 perform(const tHttpRequest& request, std::string& reply, tHttpStage& stage) noexcept;

  // The HTTP status of the last request's reply; 0 when none came.
  u32 lastStatusCode() const noexcept;

  // Ends a running request soon and refuses the later ones. Any thread.
  void cancel() noexcept;

 private:
  struct tState;
  std::unique_ptr<tState> _state;
};

}  // namespace nQZPlatform
