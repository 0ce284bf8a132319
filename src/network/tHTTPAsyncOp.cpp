#include "network/tHTTPAsyncOp.h"

#include <qzorvex/tDeviceConfiguration.h>
#include <qzorvex/tNetworkConfiguration.h>
#include <qzplatform/network.h>
#include <qzplatform/tStatus2Description.h>

#include <cstdio>
#include <optional>

#include "network/networkSettings.h"
#include "session/tTrelConfigurationImpl.h"
#include "store/storeHelpers.h"

namespace nQZORVEX100 {
namespace {

constexpr tErrorUnit kUnit{"tHTTPWrapper"};
constexpr u32 kDefaultTimeoutMilliseconds = 10000;
constexpr u32 kResolveTimeoutMilliseconds = 1000;
constexpr u16 kWebServicePort = 443;
constexpr u32 kFirstHTTPErrorStatus = 400;
// Where each kind of request reports that it could not be sent.
constexpr u32 kGetSendLine = 102;
constexpr u32 kFormSendLine = 147;
constexpr u32 kMultipartSendLine = 202;

std::string hex8(u32 value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", value);
  return text;
}

}  // namespace

tHTTPAsyncOp::tHTTPAsyncOp(tTrelConfigurationImpl& owner, const _GUID& device, std::string path, tStatus2& status)
    : tAsyncOp(status),
      _owner(&owner),
      _device(device),
      _path(std::move(path)),
      _kind(tHTTPRequestKind::kGet),
      _resolver(&owner, device) {
  const u32 timeout = nQZPlatform::networkConfigTimeoutMilliseconds(kDefaultTimeoutMilliseconds);
  if (status.ok()) setTimeouts(timeout, timeout, timeout);
}

tHTTPAsyncOp::tHTTPAsyncOp(tTrelConfigurationImpl& owner, const _GUID& device, const tMultipartForm& form,
                           tStatus2& status)
    : tHTTPAsyncOp(owner, device, "/configuration-submit", status) {
  _kind = tHTTPRequestKind::kMultipartPost;
  guarded(status, [&] { _form = form; });
}

tHTTPAsyncOp::tHTTPAsyncOp(tTrelConfigurationImpl& owner, const _GUID& device, std::string path, std::string body,
                           tStatus2& status)
    : tHTTPAsyncOp(owner, device, std::move(path), status) {
  _kind = tHTTPRequestKind::kFormPost;
  _body = std::move(body);
}

void tHTTPAsyncOp::run(tStatus2& status) {
  guarded(status, [&] {
    std::string address;
    _resolver.resolve(address, kResolveTimeoutMilliseconds, status);
    const u32 sleeve = _owner->network.getSleeveSerial(_device, status);
    const u32 module = _owner->network.getModuleSerial(_device, status);
    const std::string objectPath =
        "qz/device" + _path + "?serialNumber=" + hex8(sleeve) + "&cartridgeSerialNumber=" + hex8(module);

    nQZPlatform::tHttpRequest request;
    request.host = address;
    request.port = kWebServicePort;
    request.secure = true;
    request.path = objectPath;
    std::string body;
    u32 sendLine = kGetSendLine;
    if (_kind == tHTTPRequestKind::kFormPost) {
      sendLine = kFormSendLine;
      request.method = "POST";
      request.headers = {std::string(kFormContentTypeHeader)};
      request.body = _body;
    } else if (_kind == tHTTPRequestKind::kMultipartPost) {
      sendLine = kMultipartSendLine;
      request.method = "POST";
      _form.buildBody(body, status);
      std::string headers;
      _form.buildHeaders(headers, body.size(), status);
      // Each line of the header text is a header of its own.
      for (size_t start = 0; start < headers.size();) {
        const size_t end = std::min(headers.find('\n', start), headers.size());
        request.headers.push_back(headers.substr(start, end - start));
        start = end + 1;
      }
      request.body = body;
    }
    if (status.failed()) return;
    _session.request(request, _reply, status, sendLine);
    _httpStatus = _session.lastStatusCode();
    readReplyStatus(status);
  });
  if (status.failed()) attachDeviceName(status);
}

void tHTTPAsyncOp::abort(tStatus2&) {
  _session.close();
  _resolver.cancel();
}

void tHTTPAsyncOp::readReplyStatus(tStatus2& status) {
  if (status.failed()) return;
  i32 code = 0;
  if (!_reply.empty()) {
    tINIString ini(status);
    ini.read(_reply.data(), _reply.size(), status);
    std::string file;
    i32 line = 0;
    ini.getItem("status", "code", code, status);
    ini.getItem("status", "file", file, status);
    ini.getItem("status", "line", line, status);
    if (status.failed()) return;
    if (code != 0) return status.setCode(code, "Remote Device", file, static_cast<u32>(line));
  }
  // A refusal that names no error of the device's own is still a refusal.
  if (_httpStatus >= kFirstHTTPErrorStatus) kUnit.raise(status, kErrorReceiveFailed);
}

void tHTTPAsyncOp::attachDeviceName(tStatus2& status) {
  if (!status.failed()) return;
  tStatus2 local;
  tName displayName;
  _owner->devices.getDevicePandrelDisplayName(_device, displayName, local);
  const std::u16string name(displayName.begin(), displayName.end());
  local.clear();
  const auto* held = status.description();
  if (held != nullptr && held->findReportItem(kItemDeviceName) != nullptr) return;
  std::optional<nQZWELM100::tStatus2Description> description;
  if (held != nullptr) {
    description.emplace(*held, local);
  } else {
    description.emplace(local);
  }
  description->addReportItem(kItemDeviceName, nQZWELM100::tWStringReportable(name, local), local);
  if (local.ok()) {
    status._allocateImplementationObject(status.code(), status.component(), status.file(), status.line(),
                                         &*description);
  }
}

tGetNetworkIniConfigAsyncOp::tGetNetworkIniConfigAsyncOp(tTrelConfigurationImpl& owner, const _GUID& device,
                                                         tStatus2& status)
    : tHTTPAsyncOp(owner, device, "/configuration-query", status) {
  status.merge(_iniStatus);
}

void tGetNetworkIniConfigAsyncOp::onComplete(tStatus2& status) {
  if (status.failed() || reply().empty()) return;
  _ini.read(reply().data(), reply().size(), status);
  if (status.code() == 0) _ready.store(true);
}

const tINIString* tGetNetworkIniConfigAsyncOp::configuration() {
  tStatus2 dropped;
  return getState(dropped) == kAsyncOpFinished && _ready.load() ? &_ini : nullptr;
}

}  // namespace nQZORVEX100
