// One HTTP session of an operation, with the way its failures become statuses. A request's failure is looked up in
// the wrapper's table of error numbers; a number that the table lacks gives the code of the stage where it arose. Both
// name the line of that stage.
// One thread uses a wrapper; any thread may close it, which makes a running request fail soon.
#pragma once

#include <qzplatform/http.h>

#include <span>
#include <string>
#include <string_view>

#include "foundation/operation.h"

namespace nQZORVEX100 {

struct tHTTPErrorRow {
  u32 error;
  i32 code;
};

struct tHTTPErrorMap {
  std::span<const tHTTPErrorRow> rows;
  std::string_view file;
  // The codes of the stages, with their lines.
  i32 connectCode;
  u32 connectLine;
  i32 sendCode;
  u32 sendLine;
  i32 receiveCode;
  u32 receiveLine;
};

// The header of a request whose body is a URL-encoded form.
inline constexpr std::string_view kFormContentTypeHeader = "Content-Type: application/x-www-form-urlencoded";

// The tables of the system-query client and of the devices' web service.
extern const tHTTPErrorMap kQueryErrorMap;
extern const tHTTPErrorMap kWebServiceErrorMap;

class tHTTPWrapper {
 public:
  explicit tHTTPWrapper(const tHTTPErrorMap& map) : _map(&map) {}

  void setTimeouts(u32 connect, u32 send, u32 receive) { _session.setTimeouts(connect, send, receive); }
  // Any thread.
  void close() { _session.cancel(); }
  // The HTTP status of the last reply; 0 when none came.
  u32 lastStatusCode() const { return _session.lastStatusCode(); }
  // Whether the last reply was refused for its size; asking again would only fetch it again.
  bool replyWasTooLarge() const { return _lastError == nQZPlatform::kHttpErrorReplyTooLarge; }

  // Reads the whole body, whatever the HTTP status says. A failure to send names `sendLine`, where one is given, in
  // place of the table's.
  void request(const nQZPlatform::tHttpRequest& request, std::string& reply, tStatus2& status, u32 sendLine = 0);

 private:
  const tHTTPErrorMap* _map;
  u32 _lastError = 0;
  nQZPlatform::tHttpSession _session;
};

}  // namespace nQZORVEX100
