// A store that only notes how it is called, to show what the loader asks of the store's modules. It opens nothing: the
// configurations that it gives know only their URL.

#include <qzplatform/ksv.h>
#include <qzplatform/taskMemory.h>

#include <atomic>
#include <mutex>
#include <string>

#include "support/counted.h"

namespace {

// Guards calls, which may be added to and copied from different threads; the count of
// configurations is atomic and needs no lock.
std::mutex callsLock;
std::string calls;
std::atomic<int> liveConfigurations{0};

void note(const std::string& call) {
  const std::lock_guard hold(callsLock);
  calls += call + '\n';
}

// A null URL is written as "null" so that the log tells it from an empty one. Each unit is cut to
// a char, which keeps ASCII text as it is.
std::string describe(const char16_t* url) {
  if (url == nullptr) return "null";
  std::string text;
  for (; *url != u'\0'; ++url) text += static_cast<char>(*url);
  return text;
}

std::string hex(u32 value) {
  // Enough for the longest result: "0x", eight digits and the end mark take 11 bytes.
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", value);
  return text;
}

// The count goes up in the constructor and down in the destructor, so a reference that a caller
// fails to release shows as a configuration still alive.
class tProbeConfiguration final : public nQZTest::tCounted<IksvConfiguration> {
 public:
  explicit tProbeConfiguration(std::u16string url) : _url(std::move(url)) { ++liveConfigurations; }

  // The caller receives a copy of its own in task memory, or null along with E_OUTOFMEMORY.
  HRESULT getURL(char16_t** url) noexcept override {
    *url = nQZPlatform::copyToTaskMemory(_url);
    return *url != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT createQuery(const _GUID&, u32, u32, IksvQuery**) noexcept override { return E_FAIL; }
  HRESULT getClassObject(const _GUID&, IksvClass**) noexcept override { return E_FAIL; }
  HRESULT addObserver(u32, const _GUID&, IksvStorageObserver*) noexcept override { return E_FAIL; }
  HRESULT commit(u32, IUnknown**) noexcept override { return E_FAIL; }
  HRESULT revert() noexcept override { return E_FAIL; }
  HRESULT createObject(const _GUID&, u32, IksvObject**) noexcept override { return E_FAIL; }
  HRESULT deleteObject(const _GUID&, IUnknown**) noexcept override { return E_FAIL; }
  HRESULT openObject(const _GUID&, IksvObject**) noexcept override { return E_FAIL; }
  HRESULT executeQuery(IksvQuery*, IksvEnumerator<_GUID>**) noexcept override { return E_FAIL; }

 private:
  ~tProbeConfiguration() override { --liveConfigurations; }

  std::u16string _url;
};

// "refused" fails as a store does for a missing object; "nothing" succeeds without a configuration; "local refused"
// lets only the local configuration fail.
HRESULT open(const char16_t* url, IksvConfiguration** configuration) {
  const std::string name = describe(url);
  // Static, so it outlasts the call and nothing clears it: opening "local refused" itself
  // succeeds, and from then on a null URL is denied.
  static std::atomic<bool> refuseLocal{false};
  if (name == "refused") return kKSVNoSuchObject;
  // Leaves the output pointer untouched, so the caller sees whatever it had put there.
  if (name == "nothing") return S_OK;
  if (name == "local refused") refuseLocal = true;
  if (url == nullptr && refuseLocal) return E_ACCESSDENIED;
  *configuration = new tProbeConfiguration(url == nullptr ? u"127.0.0.1" : url);
  return S_OK;
}

}  // namespace

extern "C" {

QZ_EXPORT HRESULT ksvInitialize(u32 flags) {
  note("initialize " + hex(flags));
  // Not negative, so it is a success as an HRESULT, yet it differs from S_OK.
  return 7;
}

QZ_EXPORT HRESULT ksvGetConfiguration(const char16_t* url, u32 flags, IksvConfiguration** configuration) {
  // Noted before opening, so that refused calls are in the log too.
  note("open " + describe(url) + " " + hex(flags));
  return open(url, configuration);
}

QZ_EXPORT HRESULT ksvGetConfigurationEx(const _ksvStartupOptions* options, IksvConfiguration** configuration) {
  note("openEx " + describe(options->hostOrURL) + " " + hex(options->fields) + " " + hex(options->flags));
  return open(options->hostOrURL, configuration);
}

// What the tests ask.
QZ_EXPORT const char* probeCalls() {
  // The returned pointer refers to this copy, so calls noted later do not disturb it; the next
  // probeCalls overwrites it.
  static std::string copy;
  const std::lock_guard hold(callsLock);
  copy = calls;
  return copy.c_str();
}

QZ_EXPORT int probeLiveConfigurations() { return liveConfigurations; }
}
