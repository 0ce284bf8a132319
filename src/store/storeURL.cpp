#include "store/storeURL.h"

#include <qzplatform/taskMemory.h>

#include <algorithm>
#include <limits>
#include <new>

namespace nQZORVEX100 {
namespace {

constexpr tErrorUnit kUnit{"ksvUtilsWrapper"};

constexpr std::u16string_view kTargetSeparator = u"::RT::";
constexpr size_t kAddressParts = 4;
constexpr size_t kLongestAddressPart = 15;
constexpr u32 kLargestAddressPart = 255;

bool isDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

bool isBlank(char16_t unit) { return unit == u' ' || (unit >= u'\t' && unit <= u'\r'); }

// One part of an address, read as the C library reads an unsigned long of 32 bits: blanks and a sign may lead, reading
// stops at the first unit that is no digit, and no digits read as 0. A value too large for 32 bits reads as the
// largest, and a minus sign negates what fits.
u32 addressPartValue(std::u16string_view part) {
  size_t at = 0;
  while (at < part.size() && isBlank(part[at])) ++at;
  const bool negative = at < part.size() && part[at] == u'-';
  if (at < part.size() && (part[at] == u'-' || part[at] == u'+')) ++at;

  u64 value = 0;
  for (; at < part.size() && isDigit(part[at]); ++at) {
    value = value * 10 + (part[at] - u'0');
    if (value > std::numeric_limits<u32>::max()) return std::numeric_limits<u32>::max();
  }
  return negative ? static_cast<u32>(0 - value) : static_cast<u32>(value);
}

// Four parts, each followed by a '.', once one '.' is added at the end. What follows the fourth is not looked at, so
// 1.2.3.4.5 passes.
bool isDottedQuad(std::u16string_view host) {
  size_t start = 0;
  for (size_t part = 0; part < kAddressParts; ++part) {
    if (start > host.size()) return false;
    const size_t dot = std::min(host.find(u'.', start), host.size());
    if (dot - start > kLongestAddressPart) return false;
    if (addressPartValue(host.substr(start, dot - start)) > kLargestAddressPart) return false;
    start = dot + 1;
  }
  return true;
}

HRESULT handOut(std::u16string_view answer, char16_t** text) {
  char16_t* copy = nQZPlatform::copyToTaskMemory(answer);
  if (copy == nullptr) return E_OUTOFMEMORY;
  *text = copy;
  return S_OK;
}

// Both parsers work on views and hand out only their answer, so that nothing is left to free on the way out.
struct tParsed {
  HRESULT result = S_OK;
  std::u16string_view text;
};

tParsed hostOf(std::u16string_view url) {
  if (url.empty()) return {E_INVALIDARG};
  if (!isDigit(url.front())) return {E_FAIL};
  const std::u16string_view host = url.substr(0, url.find(u':'));
  if (!isDottedQuad(host)) return {E_FAIL};
  return {S_OK, host};
}

// The target's name lies after "::RT::"; the answer keeps "RT::" in front of it, which is the separator's tail.
tParsed targetOf(std::u16string_view url) {
  if (url.empty()) return {E_INVALIDARG};
  const size_t colon = url.find(u':');
  if (colon == std::u16string_view::npos) return {S_FALSE};
  const size_t separator = url.find(kTargetSeparator, colon);
  if (separator == std::u16string_view::npos) return {S_FALSE};
  if (separator != colon) return {E_FAIL};

  const size_t start = separator + 2;
  const size_t end = url.find(u':', separator + kTargetSeparator.size());
  return {S_OK, url.substr(start, end == std::u16string_view::npos ? end : end - start)};
}

std::u16string_view viewOf(const char16_t* url) { return url == nullptr ? std::u16string_view() : url; }

}  // namespace

size_t findOfflineMarker(std::u16string_view url) noexcept { return url.find(kOfflineStorageMarker); }

HRESULT parseKSVURLHost(const char16_t* url, char16_t** text) noexcept {
  if (text == nullptr) return E_POINTER;
  const tParsed host = hostOf(viewOf(url));
  return host.result < 0 ? host.result : handOut(host.text, text);
}

HRESULT parseKSVURLTarget(const char16_t* url, char16_t** text) noexcept {
  if (text == nullptr) return E_POINTER;
  const tParsed target = targetOf(viewOf(url));
  if (target.result < 0) return target.result;
  const HRESULT handedOut = handOut(target.text, text);
  return handedOut < 0 ? handedOut : target.result;
}

HRESULT getSvcLocHostnameFromURL(const char16_t* url, char16_t** text) noexcept {
  if (text == nullptr) return E_POINTER;
  const tParsed host = hostOf(viewOf(url));
  if (host.result < 0) return E_FAIL;
  const tParsed target = targetOf(url);
  if (target.result < 0) return E_FAIL;
  if (target.result == S_FALSE) return handOut(host.text, text);
  try {
    return handOut(std::u16string(host.text) + u"::" + std::u16string(target.text), text);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

void getSvcLocHostnameFromKSVURL(const std::u16string& url, std::u16string& host, tStatus2& status) {
  guarded(status, [&] {
    if (findOfflineMarker(url) != std::u16string::npos) {
      host = url;
      return;
    }
    char16_t* text = nullptr;
    const HRESULT result = getSvcLocHostnameFromURL(url.c_str(), &text);
    const nQZPlatform::tTaskText owner(text);
    if (result != S_OK) return kUnit.raise(status, result, 84);
    host = owner.get();
  });
}

void sessionHostnameFromStorageURL(const std::u16string& url, std::u16string& host, tStatus2& status) {
  std::u16string located;
  getSvcLocHostnameFromKSVURL(url, located, status);
  guarded(status, [&] { host = located == u"127.0.0.1" ? std::u16string() : std::move(located); });
}

}  // namespace nQZORVEX100
