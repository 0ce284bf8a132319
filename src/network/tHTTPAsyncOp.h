// One request to a networked device's configuration web service, over HTTPS on port 443. The worker first finds the
// device's current address, then sends the request, reads the whole reply and turns an error that the device reports
// in it into the operation's status.
#pragma once

#include <qzorvex/tINIString.h>

#include <string>

#include "network/tAddressResolverImpl.h"
#include "network/tAsyncOp.h"
#include "network/tHTTPWrapper.h"
#include "network/tMultipartForm.h"

namespace nQZORVEX100 {

enum class tHTTPRequestKind : u32 { kGet = 0, kFormPost = 1, kMultipartPost = 2 };

class tHTTPAsyncOp : public tAsyncOp {
 public:
  // A GET of the path.
  tHTTPAsyncOp(tTrelConfigurationImpl& owner, const _GUID& device, std::string path, tStatus2& status);
  // A POST of the form.
  tHTTPAsyncOp(tTrelConfigurationImpl& owner, const _GUID& device, const tMultipartForm& form, tStatus2& status);
  // A POST of the body, as given, as form data.
  tHTTPAsyncOp(tTrelConfigurationImpl& owner, const _GUID& device, std::string path, std::string body,
               tStatus2& status);

  const _GUID& device() const { return _device; }
  void setTimeouts(u32 connect, u32 send, u32 receive) { _session.setTimeouts(connect, send, receive); }

 protected:
  const std::string& reply() const { return _reply; }

 private:
  void run(tStatus2& status) override;
  void abort(tStatus2& status) override;
  void readReplyStatus(tStatus2& status);
  void attachDeviceName(tStatus2& status);

  tTrelConfigurationImpl* _owner;
  _GUID _device;
  std::string _path;
  tHTTPRequestKind _kind;
  tMultipartForm _form;
  std::string _body;
  tHTTPWrapper _session{kWebServiceErrorMap};
  tAddressResolverImpl _resolver;
  std::string _reply;
  u32 _httpStatus = 0;
};

// The configuration query, which keeps the reply as INI text.
class tGetNetworkIniConfigAsyncOp final : public tHTTPAsyncOp {
 public:
  tGetNetworkIniConfigAsyncOp(tTrelConfigurationImpl& owner, const _GUID& device, tStatus2& status);

  // Null until the request has ended with a reply that was not empty.
  const tINIString* configuration();

 private:
  void onComplete(tStatus2& status) override;

  tStatus2 _iniStatus;
  tINIString _ini{_iniStatus};
  std::atomic<bool> _ready{false};
};

}  // namespace nQZORVEX100
