#include "network/tHTTPWrapper.h"

#include <algorithm>

namespace nQZORVEX100 {
namespace {

using namespace nQZPlatform;

constexpr tHTTPErrorRow kQueryRows[] = {
    {kHttpErrorConnectionAborted, kErrorSendFailed}, {kHttpErrorCannotConnect, kErrorNetworkFailure},
    {kHttpErrorShutdown, kErrorNetworkFailure},      {kHttpErrorTimeout, kErrorNetworkTimeout},
    {kHttpErrorInvalidURL, kErrorHostNotFound},      {kHttpErrorUnknownAuthority, kErrorUntrustedAuthority},
};

constexpr u32 kHttpErrorDisconnected = 12163;

constexpr tHTTPErrorRow kWebServiceRows[] = {
    {kHttpErrorConnectionAborted, kErrorSendFailed},
    {kHttpErrorConnectionReset, kErrorReceiveFailed},
    {kHttpErrorDisconnected, kErrorNetworkFailure},
    {kHttpErrorShutdown, kErrorNetworkFailure},
    {kHttpErrorTimeout, kErrorNetworkTimeout},
    {kHttpErrorInvalidURL, kErrorHostNotFound},
    {kHttpErrorUnknownAuthority, kErrorUntrustedAuthority},
};

}  // namespace

const tHTTPErrorMap kQueryErrorMap{
    kQueryRows, "tWinHTTPWrapper", kErrorConnectionRefused, 192, kErrorSendFailed, 104, kErrorReceiveFailed, 223};
const tHTTPErrorMap kWebServiceErrorMap{
    kWebServiceRows, "tHTTPWrapper", kErrorConnectionRefused, 295, kErrorSendFailed, 147, kErrorReceiveFailed, 326};

void tHTTPWrapper::request(const tHttpRequest& request, std::string& reply, tStatus2& status, u32 sendLine) {
  if (status.failed()) return;
  tHttpStage stage = tHttpStage::kConnect;
  const u32 error = _session.perform(request, reply, stage);
  _lastError = error;
  if (error == 0) return;
  // The failure names the line of the stage where it arose, whether the table knows its number or not.
  i32 code = _map->receiveCode;
  u32 line = _map->receiveLine;
  if (stage == tHttpStage::kConnect) {
    code = _map->connectCode;
    line = _map->connectLine;
  } else if (stage == tHttpStage::kSend) {
    code = _map->sendCode;
    line = sendLine != 0 ? sendLine : _map->sendLine;
  }
  const auto row =
      std::find_if(_map->rows.begin(), _map->rows.end(), [&](const auto& held) { return held.error == error; });
  if (row != _map->rows.end()) code = row->code;
  status.setCode(code, "qzorvexu", _map->file, line);
}

}  // namespace nQZORVEX100
