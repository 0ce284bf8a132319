// The flat exports of sessions: opening and closing them, change detection, saving and reverting, offline storages and
// store URLs.
#include <qzorvex/gx.h>
#include <qzplatform/tTrace.h>

#include "glyphor/frame.h"

using namespace nQZORVEX100;

namespace {

// The flat interface opens what the class interface calls "this computer's configuration" by the empty URL.
constexpr char16_t kLocalURL[] = u"";
constexpr u32 kNoFlags = 0;

tConfigHandle handleOf(const tTrelConfiguration* session) { return session == nullptr ? 0 : session->ptrToHandle(); }

}  // namespace

tConfigHandle gxInitialize(IksvStorage* storage, i32* status) {
  return frameWithoutSessionOr<tConfigHandle>(0, status, {}, [&](tCall& call) {
    if (storage != nullptr) return handleOf(tTrelConfiguration::initialize4(storage, call.status));
    return handleOf(tTrelConfiguration::initialize4(kLocalURL, kNoFlags, call.status));
  });
}

tConfigHandle gxInitializeSession(i32* status) {
  return frameWithoutSessionOr<tConfigHandle>(0, status, {}, [&](tCall& call) {
    return handleOf(tTrelConfiguration::initialize4(kLocalURL, kNoFlags, call.status));
  });
}

tConfigHandle gxInitializeSessionWithURL(const char* url, i32* status) {
  return frameWithoutSessionOr<tConfigHandle>(0, status, {}, [&](tCall& call) {
    const std::u16string wide = url == nullptr ? std::u16string() : call.name(url);
    return handleOf(tTrelConfiguration::initialize4(wide.c_str(), kNoFlags, call.status));
  });
}

void gxFinalize(tConfigHandle session, i32* status) {
  frame(session, status, {}, [&](tCall& call) {
    // Closing does not depend on the status: a session is closed even after an error.
    tStatus2 unused;
    call.session().finalize(unused);
  });
}

void gxGetURLFromConfigHandle(tConfigHandle session, char* text, i32* status) {
  frame(session, status, {text}, [&](tCall& call) {
    std::u16string hostname;
    call.session().getHostname(hostname);
    call.putUnsizedText(hostname, text);
  });
}

void gxEnableKSVChangeDetection(tConfigHandle session, i32* status) {
  frame(session, status, {}, [&](tCall& call) { call.session().enableKSVChangeDetection(call.status); });
}

u32 gxIsKSVConfigurationChanged(tConfigHandle session, u32* seen, i32* status) {
  return frameOr<u32>(0, session, status, {seen},
                      [&](tCall& call) { return call.session().isKSVConfigurationChanged(*seen, call.status); });
}

void gxIncrementKSVChangeNumber(tConfigHandle session, i32* status) {
  frame(session, status, {}, [&](tCall& call) { call.session().incrementKSVChangeNumber(call.status); });
}

void gxSaveConfiguration(tConfigHandle session, i32* status) {
  frame(session, status, {}, [&](tCall& call) { call.session().saveConfiguration(call.status); });
}

void gxRevertConfiguration(tConfigHandle session, i32* status) {
  frame(session, status, {}, [&](tCall& call) { call.session().revertConfiguration(call.status); });
}

static tName computingDeviceHostname(tCall& call) {
  tName hostname;
  call.session().getOfflineStorageComputingDeviceHostname(hostname, call.status);
  return hostname;
}

void gxGetOfflineStorageComputingDeviceHostnameStringLength(tConfigHandle session, u32* length, i32* status) {
  frame(session, status, {length}, [&](tCall& call) { call.putLength(computingDeviceHostname(call), length); });
}

void gxGetOfflineStorageComputingDeviceHostname(tConfigHandle session, char* text, i32* status) {
  frame(session, status, {text}, [&](tCall& call) { call.putText(computingDeviceHostname(call), text); });
}

void hasOfflineStorage(tConfigHandle session, u32* result, i32* status) {
  frame(session, status, {result}, [&](tCall& call) { *result = call.session().hasOfflineStorage(); });
}

static std::u16string svcLocHostname(tCall& call, const char* url) {
  std::u16string host;
  tTrelConfiguration::getSvcLocHostnameFromKSVURL(call.name(url), host, call.status);
  return host;
}

void gxGetSvcLocHostnameFromKSVURLStringLength(const char* url, u32* length, i32* status) {
  frameWithoutSession(status, {url, length}, [&](tCall& call) { call.putLength(svcLocHostname(call, url), length); });
}

void gxGetSvcLocHostnameFromKSVURL(const char* url, char* text, i32* status) {
  frameWithoutSession(status, {url, text}, [&](tCall& call) { call.putText(svcLocHostname(call, url), text); });
}

u8 gxCheckRemoteDAQState(const char* url, i32* status) {
  if (status == nullptr) return 0;
  const tConfigHandle session = gxInitializeSessionWithURL(url, status);
  if (*status != 0) {
    if (session != 0) gxFinalize(session, status);
    return 0;
  }
  u32 length = 0;
  gxGetConfiguredDevicesStringLength(session, &length, status);
  gxFinalize(session, status);
  return *status == 0 ? 1 : 0;
}

void gxQzmTrace(const char* text) {
  if (text != nullptr) nQZWELM100::tTrace::getInstance(nullptr).put(text).endl();
}
