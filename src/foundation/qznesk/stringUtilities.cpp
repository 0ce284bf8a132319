#include "foundation/qznesk/stringUtilities.h"

#include <qzplatform/text.h>

namespace nQZORVEX100 {
namespace {

constexpr tErrorUnit kUnit{"stringUtilities", "qznesk2u"};

// Text ends at its first NUL, as a C string would.
template <typename Unit>
std::basic_string_view<Unit> beforeNul(std::basic_string_view<Unit> text) {
  return text.substr(0, text.find(Unit{}));
}

// Printable ASCII is itself in every code page that works, and it is most of what crosses the flat interface: names,
// identifiers and GUIDs. Such a text is copied unit for unit, which is what the converter would give, and anything
// else goes to the converter.
template <typename From, typename To>
bool copiedAsPrintableAscii(std::basic_string_view<From> from, std::basic_string<To>& to, u32 codePage) {
  for (const From unit : from) {
    if (unit < 0x20 || unit > 0x7E) return false;
  }
  if (!nQZPlatform::isSupportedCodePage(codePage)) return false;
  to.resize(from.size());
  for (size_t i = 0; i < from.size(); ++i) to[i] = static_cast<To>(from[i]);
  return true;
}

void narrowToWide(std::string_view narrow, std::u16string& wide, u32 codePage, tStatus2& status) {
  kUnit.guarded(status, __LINE__, [&] {
    if (narrow.empty()) return wide.clear();
    if (copiedAsPrintableAscii(narrow, wide, codePage)) return;
    auto converted = nQZPlatform::decodeCodePage(beforeNul(narrow), codePage);
    if (!converted) return kUnit.raise(status, kErrorNarrowToWide);
    wide = std::move(*converted);
  });
}

void wideToNarrow(std::u16string_view wide, std::string& narrow, u32 codePage, tStatus2& status) {
  kUnit.guarded(status, __LINE__, [&] {
    if (wide.empty()) return narrow.clear();
    if (copiedAsPrintableAscii(wide, narrow, codePage)) return;
    auto converted = nQZPlatform::encodeCodePage(beforeNul(wide), codePage);
    if (!converted) return kUnit.raise(status, kErrorWideToNarrow);
    narrow = std::move(*converted);
  });
}

}  // namespace

u32 getCodePageForLanguage(tCodePageLanguage language) {
  switch (language) {
    case 0:
      return nQZPlatform::kAnsiCodePage;
    case 1:
    case 2:
    case 3:
      return 1252;
    case 4:
      return 932;
    case 5:
      return 949;
    case 6:
      return 936;
    default:
      return kNoCodePage;
  }
}

void narrowToWideString(std::string_view narrow, std::u16string& wide, tStatus2& status) {
  narrowToWide(narrow, wide, nQZPlatform::kAnsiCodePage, status);
}

void wideToNarrowString(std::u16string_view wide, std::string& narrow, tStatus2& status) {
  wideToNarrow(wide, narrow, nQZPlatform::kAnsiCodePage, status);
}

void utf8ToWideString(std::string_view utf8, std::u16string& wide, tStatus2& status) {
  narrowToWide(utf8, wide, nQZPlatform::kUtf8CodePage, status);
}

void narrowToWideStringForLanguage(std::string_view narrow, std::u16string& wide, tCodePageLanguage language,
                                   tStatus2& status) {
  narrowToWide(narrow, wide, getCodePageForLanguage(language), status);
}

void wideToNarrowStringForLanguage(std::u16string_view wide, std::string& narrow, tCodePageLanguage language,
                                   tStatus2& status) {
  wideToNarrow(wide, narrow, getCodePageForLanguage(language), status);
}

}  // namespace nQZORVEX100
