#include "foundation/pvx/osdep/codePages.h"

#include <qzplatform/systemError.h>
#include <qzplatform/text.h>

#include <algorithm>
#include <optional>
#include <string>

#include "foundation/pvx/exceptions.h"
#include "foundation/pvx/osdep/osException.h"
#include "foundation/pvx/safeInteger.h"

namespace qz::pvx {
namespace {

// The text converted, or nothing for empty text. The platform refuses only a code page that it does not know, which
// the system calls an invalid parameter.
std::optional<std::u16string> decode(const char* begin, const char* end, std::string_view locale) {
  const u32 codePage = _GetCodePageID(locale);
  if (begin == end) return std::nullopt;
  auto converted = nQZPlatform::decodeCodePage({begin, static_cast<size_t>(NumericCast<i32>(end - begin))}, codePage);
  if (!converted) throw osdep::WinError(nQZPlatform::kSystemErrorInvalidParameter);
  return converted;
}

std::optional<std::string> encode(const char16_t* begin, const char16_t* end, std::string_view locale) {
  const u32 codePage = _GetCodePageID(locale);
  if (begin == end) return std::nullopt;
  auto converted = nQZPlatform::encodeCodePage({begin, static_cast<size_t>(NumericCast<i32>(end - begin))}, codePage);
  if (!converted) throw osdep::WinError(nQZPlatform::kSystemErrorInvalidParameter);
  return converted;
}

template <typename Text>
i32 sizeOf(const std::optional<Text>& converted) {
  return converted ? NumericCast<i32>(converted->size()) : 0;
}

template <typename Text, typename Out>
i32 writeOut(const std::optional<Text>& converted, Out* outBegin, Out* outEnd) {
  if (!converted) return 0;
  if (converted->size() > static_cast<size_t>(outEnd - outBegin))
    throw osdep::WinError(nQZPlatform::kSystemErrorInsufficientBuffer);
  std::ranges::copy(*converted, outBegin);
  return NumericCast<i32>(converted->size());
}

}  // namespace

u32 _GetCodePageID(std::string_view locale) {
  if (locale.empty()) return nQZPlatform::kAnsiCodePage;
  if (locale == "US-ASCII") return 20127;
  if (locale == "cp932") return 932;
  throw exception::InvalidLocale();
}

i32 AnsiToWide(const char* begin, const char* end, std::string_view locale) {
  return sizeOf(decode(begin, end, locale));
}

i32 AnsiToWide(const char* begin, const char* end, std::string_view locale, char16_t* outBegin, char16_t* outEnd) {
  return writeOut(decode(begin, end, locale), outBegin, outEnd);
}

i32 WideToAnsi(const char16_t* begin, const char16_t* end, std::string_view locale) {
  return sizeOf(encode(begin, end, locale));
}

i32 WideToAnsi(const char16_t* begin, const char16_t* end, std::string_view locale, char* outBegin, char* outEnd) {
  return writeOut(encode(begin, end, locale), outBegin, outEnd);
}

}  // namespace qz::pvx
