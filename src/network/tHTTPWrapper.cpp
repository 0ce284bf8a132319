#include "network/tHTTPWrapper.h"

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
    kQueryRows, "tBravlHTTPWrapper", kErrorConnectionRefused, 192, kErrorSendFailed, 104, kErrorReceiveFailed, 223};
const tHTTPErrorMap kWebServiceErrorMap{
    kWebServiceRows, "tHTTPWrapper", kErrorConnectionRefused, 295, kErrorSendFailed, 147, kErrorReceiveFailed, 326};

void tHTTPWrapper::request(const tHttpRequest& request, std::string& reply, tStatus2& status) {
  if (status.failed()) return;
  tHttpStage stage = tHttpStage::kConnect;
  const u32 error = _session.perform(request, reply, stage);
  if (error == 0) return;
  for (const auto& row : _map->rows) {
    if (row.error == error) return status.setCode(row.code, "qzorvexu", _map->file, __LINE__);
  }
  switch (stage) {
    case tHttpStage::kConnect:
      return status.setCode(_map->connectCode, "qzorvexu", _map->file, _map->connectLine);
    case tHttpStage::kSend:
      return status.setCode(_map->sendCode, "qzorvexu", _map->file, _map->sendLine);
    case tHttpStage::kReceive:
      return status.setCode(_map->receiveCode, "qzorvexu", _map->file, _map->receiveLine);
  }
}

}  // namespace nQZORVEX100
