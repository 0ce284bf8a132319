#include "foundation/pvx/osdep/codePages.h"

#include <qzplatform/systemError.h>
#include <qzplatform/text.h>

#include <algorithm>
#include <optional>

#include "foundation/pvx/exceptions.h"
#include "foundation/pvx/osdep/osException.h"
#include "foundation/pvx/safeInteger.h"

namespace qz::pvx {
namespace {

// The platform refuses only a code page that it does not know, which the system calls an invalid parameter.
template <typename Text>
Text orFail(std::optional<Text> converted) {
  if (!converted) throw osdep::WinError(nQZPlatform::kSystemErrorInvalidParameter);
  return std::move(*converted);
}

template <typename Out, typename Text>
i32 writeOut(const Text& converted, Out* outBegin, Out* outEnd) {
  if (converted.size() > static_cast<size_t>(outEnd - outBegin))
    throw osdep::WinError(nQZPlatform::kSystemErrorInsufficientBuffer);
  std::copy(converted.begin(), converted.end(), outBegin);
  return NumericCast<i32>(converted.size());
}

}  // namespace

u32 _GetCodePageID(std::string_view locale) {
  if (locale.empty()) return nQZPlatform::kAnsiCodePage;
  if (locale == "US-ASCII") return 20127;
  if (locale == "cp932") return 932;
  throw exception::InvalidLocale();
}

i32 AnsiToWide(const char* begin, const char* end, std::string_view locale) {
  const u32 codePage = _GetCodePageID(locale);
  if (begin == end) return 0;
  NumericCast<i32>(end - begin);
  return NumericCast<i32>(orFail(nQZPlatform::decodeCodePage({begin, end}, codePage)).size());
}

i32 AnsiToWide(const char* begin, const char* end, std::string_view locale, char16_t* outBegin, char16_t* outEnd) {
  const u32 codePage = _GetCodePageID(locale);
  if (begin == end) return 0;
  NumericCast<i32>(end - begin);
  return writeOut(orFail(nQZPlatform::decodeCodePage({begin, end}, codePage)), outBegin, outEnd);
}

i32 WideToAnsi(const char16_t* begin, const char16_t* end, std::string_view locale) {
  const u32 codePage = _GetCodePageID(locale);
  if (begin == end) return 0;
  NumericCast<i32>(end - begin);
  return NumericCast<i32>(orFail(nQZPlatform::encodeCodePage({begin, end}, codePage)).size());
}

i32 WideToAnsi(const char16_t* begin, const char16_t* end, std::string_view locale, char* outBegin, char* outEnd) {
  const u32 codePage = _GetCodePageID(locale);
  if (begin == end) return 0;
  NumericCast<i32>(end - begin);
  return writeOut(orFail(nQZPlatform::encodeCodePage({begin, end}, codePage)), outBegin, outEnd);
}

}  // namespace qz::pvx
