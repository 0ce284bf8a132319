#include <curl/curl.h>
#include <qzplatform/http.h>
#include <qzplatform/registry.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>

namespace nQZPlatform {
namespace {

void initializeOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

using tClock = std::chrono::steady_clock;

struct tEasyFree {
  void operator()(CURL* easy) const noexcept { curl_easy_cleanup(easy); }
};

struct tHeaderListFree {
  void operator()(curl_slist* list) const noexcept { curl_slist_free_all(list); }
};

// Takes a transfer off the multi handle before its easy handle is cleaned up.
struct tAttachment {
  tAttachment(CURLM* onMulti, CURL* transfer) noexcept : multi(onMulti), easy(transfer) {}
  tAttachment(const tAttachment&) = delete;
  tAttachment& operator=(const tAttachment&) = delete;
  ~tAttachment() { curl_multi_remove_handle(multi, easy); }
  CURLM* multi;
  CURL* easy;
};

struct tTransfer {
  std::string* reply;
  size_t limit;
  bool tooLarge = false;
  bool sending = true;
  curl_off_t moved = -1;
  tClock::time_point lastMove = tClock::now();
};

size_t keepBody(char* data, size_t size, size_t count, void* context) {
  auto& transfer = *static_cast<tTransfer*>(context);
  const size_t length = size * count;
  if (transfer.reply->size() + length > transfer.limit) {
    transfer.tooLarge = true;
    return 0;
  }
  try {
    transfer.reply->append(data, length);
  } catch (...) {
    return 0;
  }
  return length;
}

int noteProgress(void* context, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
  auto& transfer = *static_cast<tTransfer*>(context);
  if (downloaded > 0) transfer.sending = false;
  if (downloaded + uploaded != transfer.moved) {
    transfer.moved = downloaded + uploaded;
    transfer.lastMove = tClock::now();
  }
  return 0;
}

u32 errorOf(CURLcode code, const char* message) {
  switch (code) {
    case CURLE_OK:
      return 0;
    case CURLE_OPERATION_TIMEDOUT:
      return kHttpErrorTimeout;
    case CURLE_URL_MALFORMAT:
      return kHttpErrorInvalidURL;
    case CURLE_COULDNT_RESOLVE_HOST:
      return kHttpErrorNameNotResolved;
    case CURLE_COULDNT_CONNECT:
      return kHttpErrorCannotConnect;
    case CURLE_PEER_FAILED_VERIFICATION: {
      const std::string_view text = message;
      return text.find("name") != std::string_view::npos ? kHttpErrorCertificateName : kHttpErrorUnknownAuthority;
    }
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ISSUER_ERROR:
      return kHttpErrorUnknownAuthority;
    case CURLE_SEND_ERROR:
      return kHttpErrorConnectionAborted;
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
      return kHttpErrorConnectionReset;
    default:
      return kHttpErrorOther;
  }
}

// What one request's transfer is set up with. libcurl keeps no copy of the body, the header lines, the transfer or the
// message buffer, so they must outlive the transfer; the texts of other options it copies.
struct tSetup {
  const tHttpRequest& request;
  const std::string& body;
  curl_slist* headers;
  u32 connectMs;
  tTransfer& transfer;
  char* message;
};

void configure(CURL* easy, const tSetup& setup) {
  const tHttpRequest& request = setup.request;
  const std::string host = request.host.find(':') != std::string_view::npos ? "[" + std::string(request.host) + "]"
                                                                            : std::string(request.host);
  const std::string url = std::string(request.secure ? "https://" : "http://") + host + ":" +
                          std::to_string(request.port) + "/" + std::string(request.path);
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "QZ-Zentri");
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, setup.headers);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, setup.message);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, keepBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &setup.transfer);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, noteProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &setup.transfer);
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  if (setup.connectMs != 0) curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(setup.connectMs));
  if (request.method == "POST") {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, setup.body.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(setup.body.size()));
  } else {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  }
  if (request.secure) {
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (const auto authority = registryPath(kPlatformKey, "DeviceAuthority"); authority && !authority->empty()) {
      curl_easy_setopt(easy, CURLOPT_CAINFO, authority->c_str());
    }
  }
}

// Whether the transfer failed in the TLS handshake, which comes only after the connection was made.
bool failedInHandshake(CURLcode result) {
  switch (result) {
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_ISSUER_ERROR:
      return true;
    default:
      return false;
  }
}

// Where a request that failed stopped: a reply had begun, or the connection was made, or neither. The handshake of
// HTTPS belongs to sending, as it does on the other platform, so that a certificate that is refused is a failure to
// send.
tHttpStage stageOf(CURL* easy, CURLcode result) {
  long code = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
  long connectedAt = 0;
  curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connectedAt);
  if (code != 0) return tHttpStage::kReceive;
  return connectedAt != 0 || failedInHandshake(result) ? tHttpStage::kSend : tHttpStage::kConnect;
}

}  // namespace

struct tHttpSession::tState {
  CURLM* multi = nullptr;
  std::atomic<bool> cancelled{false};
  u32 connectMs = 0;
  u32 sendMs = 0;
  u32 receiveMs = 0;
  u32 lastStatus = 0;
};

tHttpSession::tHttpSession() : _state(std::make_unique<tState>()) {
  initializeOnce();
  _state->multi = curl_multi_init();
}

tHttpSession::~tHttpSession() {
  if (_state->multi != nullptr) curl_multi_cleanup(_state->multi);
}

void tHttpSession::setTimeouts(u32 connect, u32 send, u32 receive) noexcept {
  _state->connectMs = connect;
  _state->sendMs = send;
  _state->receiveMs = receive;
}

u32 tHttpSession::lastStatusCode() const noexcept { return _state->lastStatus; }

void tHttpSession::cancel() noexcept {
  _state->cancelled.store(true);
  if (_state->multi != nullptr) curl_multi_wakeup(_state->multi);
}

u32 tHttpSession::perform(const tHttpRequest& request, std::string& reply, tHttpStage& stage) noexcept {
  stage = tHttpStage::kConnect;
  _state->lastStatus = 0;
  if (_state->cancelled.load() || _state->multi == nullptr) return kHttpErrorShutdown;
  try {
    reply.clear();
    // Owners of the libcurl handles, so that neither leaks when an allocation throws half-way.
    const std::unique_ptr<curl_slist, tHeaderListFree> headers(curl_slist_append(nullptr, "Expect:"));
    if (headers == nullptr) return kHttpErrorOther;
    for (const auto& line : request.headers) {
      if (curl_slist_append(headers.get(), line.c_str()) == nullptr) return kHttpErrorOther;
    }
    const std::unique_ptr<CURL, tEasyFree> handle(curl_easy_init());
    if (handle == nullptr) return kHttpErrorOther;
    CURL* const easy = handle.get();

    tTransfer transfer{&reply, request.maxReplyBytes};
    char message[CURL_ERROR_SIZE] = {};
    // libcurl reads the body while the transfer runs, from a string of its own.
    const std::string body(request.body);
    configure(easy, {.request = request,
                     .body = body,
                     .headers = headers.get(),
                     .connectMs = _state->connectMs,
                     .transfer = transfer,
                     .message = message});

    if (curl_multi_add_handle(_state->multi, easy) != CURLM_OK) return kHttpErrorOther;
    const tAttachment attachment{_state->multi, easy};
    u32 error = 0;
    bool timedOut = false;
    int running = 1;
    while (running != 0) {
      if (curl_multi_perform(_state->multi, &running) != CURLM_OK) {
        error = kHttpErrorOther;
        break;
      }
      if (running == 0) break;
      if (_state->cancelled.load()) {
        error = kHttpErrorShutdown;
        break;
      }
      long connected = 0;
      curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connected);
      const u32 pause = transfer.sending ? _state->sendMs : _state->receiveMs;
      if (connected != 0 && pause != 0 && tClock::now() - transfer.lastMove > std::chrono::milliseconds(pause)) {
        timedOut = true;
        break;
      }
      curl_multi_poll(_state->multi, nullptr, 0, 100, nullptr);
    }
    if (error == 0 && timedOut) error = kHttpErrorTimeout;
    CURLcode result = CURLE_OK;
    if (error == 0) {
      int left = 0;
      while (const CURLMsg* done = curl_multi_info_read(_state->multi, &left)) {
        if (done->msg != CURLMSG_DONE || done->easy_handle != easy) continue;
        result = done->data.result;
        error = transfer.tooLarge ? kHttpErrorReplyTooLarge : errorOf(result, message);
      }
    }
    if (error != 0) {
      stage = stageOf(easy, result);
      if (error == kHttpErrorReplyTooLarge) reply.clear();
    }
    long statusCode = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &statusCode);
    _state->lastStatus = static_cast<u32>(statusCode);
    return error;
  } catch (...) {
    return kHttpErrorOther;
  }
}

}  // namespace nQZPlatform
