// Store URLs as callers and other hosts write them: the host, the target and the service locator's name of any text.
#include <qzplatform/taskMemory.h>

#include "fuzzing.h"
#include "store/storeURL.h"

using namespace nQZORVEX100;

namespace {

// Each of the parsers hands out task memory, or nothing when it fails.
template <typename Parse>
void parseWith(Parse parse, const std::u16string& url) {
  char16_t* text = nullptr;
  const HRESULT result = parse(url.c_str(), &text);
  nQZFuzz::require((result >= 0) == (text != nullptr), "a text comes exactly with success");
  nQZPlatform::tTaskText owned(text);
  if (owned) nQZFuzz::require(std::u16string_view(owned.get()).size() <= url.size() + 8, "a text comes from its URL");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Two bytes a unit, so that every unit can occur; NUL ends a URL as it would for a caller.
  std::u16string url;
  for (size_t at = 0; at + 1 < size; at += 2) url += static_cast<char16_t>(data[at] | data[at + 1] << 8);
  url = url.substr(0, url.find(u'\0'));

  parseWith(parseKSVURLHost, url);
  parseWith(parseKSVURLTarget, url);
  parseWith(getSvcLocHostnameFromURL, url);
  (void)findOfflineMarker(url);
  std::u16string host = u"unchanged";
  tStatus2 status;
  getSvcLocHostnameFromKSVURL(url, host, status);
  nQZFuzz::require(status.ok() || host == u"unchanged", "a failure leaves the host alone");
  tStatus2 session;
  sessionHostnameFromStorageURL(url, host, session);
  return 0;
}
