// Requests to the configuration web service of networked devices.
#include <qzorvex/tINIString.h>
#include <qzorvex/tNetworkConfiguration.h>
#include <qzplatform/tStatus2Description.h>

#include <filesystem>
#include <fstream>

#include "foundation/qznesk/stringUtilities.h"
#include "network/networkSettings.h"
#include "network/tCompositeDiscovery.h"
#include "network/tHTTPAsyncOp.h"
#include "session/tTrelConfigurationImpl.h"

namespace nQZORVEX100 {
namespace {

constexpr tErrorUnit kUnit{"tNetworkConfiguration"};
constexpr u32 kFirmwareConnectMilliseconds = 1000;
constexpr u32 kFirmwareSendMilliseconds = 1000;
constexpr u32 kFirmwareReceiveMilliseconds = 45000;

void raiseForFile(tStatus2& status, i32 code, const std::u16string& path, u32 line) {
  tStatus2 local;
  nQZWELM100::tStatus2Description description(local);
  description.addReportItem(kItemPath, nQZWELM100::tWStringReportable(path, local), local);
  if (local.ok()) return kUnit.raise(status, code, description, line);
  kUnit.raise(status, code, line);
}

// The whole file.
std::string readWholeFile(const std::u16string& path, tStatus2& status) {
  return guarded(status, [&]() -> std::string {
    std::ifstream file(std::filesystem::path(path), std::ios::binary);
    if (!file) {
      raiseForFile(status, kErrorCannotOpenFile, path, __LINE__);
      return {};
    }
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0, std::ios::beg);
    if (size < 0 || !file) {
      raiseForFile(status, kErrorCannotSeekFile, path, __LINE__);
      return {};
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    file.read(bytes.data(), size);
    if (file.gcount() != size) {
      raiseForFile(status, kErrorCannotReadFile, path, __LINE__);
      return {};
    }
    return bytes;
  });
}

}  // namespace

tAsyncOpToken tNetworkConfiguration::getNetworkedIniConfig(const _GUID& device, tStatus2& status) {
  return guarded(status, [&] {
    return registerAndStart(*_session, std::make_unique<tGetNetworkIniConfigAsyncOp>(*_session, device, status),
                            status);
  });
}

const tINIString* tNetworkConfiguration::getNetworkedIniConfigFromAsyncOp(tAsyncOpToken token, tStatus2& status) const {
  iAsyncOp* operation = _session->operations().getOp(token, status);
  auto* query = dynamic_cast<tGetNetworkIniConfigAsyncOp*>(operation);
  return query != nullptr ? query->configuration() : nullptr;
}

_GUID tNetworkConfiguration::getObjIDFromAsyncOp(tAsyncOpToken token, tStatus2& status) const {
  iAsyncOp* operation = _session->operations().getOp(token, status);
  auto* request = dynamic_cast<tHTTPAsyncOp*>(operation);
  return request != nullptr ? request->device() : kNullGUID;
}

tAsyncOpToken tNetworkConfiguration::setNetworkedIniConfig(const _GUID& device, const std::string& ini,
                                                           const std::vector<tUploadDescriptor>& files,
                                                           tStatus2& status) {
  return guarded(status, [&]() -> tAsyncOpToken {
    tMultipartForm form;
    form.addField("DeviceConfigurationINI", ini);
    u64 fileTotal = 0;
    for (const auto& upload : files) {
      std::string content = readWholeFile(upload.path, status);
      std::string fileName;
      wideToNarrowString(upload.path, fileName, status);
      if (status.failed()) return 0;
      fileTotal += content.size();
      form.addFile(upload.fieldName, std::move(fileName), std::move(content));
    }
    std::string headers;
    form.buildHeaders(headers, fileTotal, status);
    if (status.failed()) return 0;
    if (headers.size() + fileTotal >= kUploadLimit) {
      kUnit.raise(status, kErrorUploadTooLarge);
      return 0;
    }
    return registerAndStart(*_session, std::make_unique<tHTTPAsyncOp>(*_session, device, form, status), status);
  });
}

tAsyncOpToken tNetworkConfiguration::lockNetworkedDevice(const _GUID& device, const std::string& text,
                                                         tStatus2& status) {
  return guarded(status, [&] {
    return registerAndStart(*_session, std::make_unique<tHTTPAsyncOp>(*_session, device, "/lock", text, status),
                            status);
  });
}

tAsyncOpToken tNetworkConfiguration::unlockNetworkedDevice(const _GUID& device, const std::string& text,
                                                           tStatus2& status) {
  return guarded(status, [&] {
    return registerAndStart(*_session, std::make_unique<tHTTPAsyncOp>(*_session, device, "/unlock", text, status),
                            status);
  });
}

tAsyncOpToken tNetworkConfiguration::rebootNetworkedDevice(const _GUID& device, tStatus2& status) {
  return guarded(status, [&] {
    return registerAndStart(*_session, std::make_unique<tHTTPAsyncOp>(*_session, device, "/reboot", "", status),
                            status);
  });
}

tAsyncOpToken tNetworkConfiguration::updateNetworkedFirmware(const _GUID& device, const std::u16string& path,
                                                             tStatus2& status) {
  return guarded(status, [&]() -> tAsyncOpToken {
    std::string firmware = readWholeFile(path, status);
    if (status.failed()) return 0;
    if (kFormContentTypeHeader.size() + firmware.size() >= kUploadLimit) {
      kUnit.raise(status, kErrorFirmwareTooLarge);
      return 0;
    }
    auto operation = std::make_unique<tHTTPAsyncOp>(*_session, device, "/firmware-update", std::move(firmware), status);
    if (status.ok()) {
      operation->setTimeouts(kFirmwareConnectMilliseconds, kFirmwareSendMilliseconds, kFirmwareReceiveMilliseconds);
    }
    return registerAndStart(*_session, std::move(operation), status);
  });
}

}  // namespace nQZORVEX100
