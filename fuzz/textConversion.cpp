// Narrow text from devices, files and callers: UTF-8 of devices, and every code page that narrow text may be in.
#include <fuzzer/FuzzedDataProvider.h>
#include <qzplatform/text.h>

#include <algorithm>

#include "foundation/pvx/exceptions.h"
#include "foundation/pvx/utf8.h"
#include "foundation/qznesk/stringUtilities.h"
#include "fuzzing.h"

using namespace nQZPlatform;

namespace {

constexpr u32 kCodePages[] = {kUtf8CodePage, 1252, 932, 936, 949, 20127};

bool hasSurrogate(std::u16string_view text) {
  return std::ranges::any_of(text, [](char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; });
}

// No character becomes another one of ASCII: each of the text's first characters alone, in the code page.
void checkNoLookAlikes(std::u16string_view text, u32 codePage) {
  for (const char16_t unit : text.substr(0, 32)) {
    if (unit >= 0xD800 && unit <= 0xDFFF) continue;
    const std::optional<std::string> narrow = encodeCodePage(std::u16string_view(&unit, 1), codePage);
    nQZFuzz::require(narrow.has_value(), "a supported code page encodes");
    if (narrow->size() == 1 && static_cast<u8>((*narrow)[0]) < 0x80) {
      nQZFuzz::require((*narrow)[0] == unit || (*narrow)[0] == '?', "no character turns into another of ASCII");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = nQZFuzz::textOf(data, size);

  // Devices' UTF-8 of at most three bytes a character, which agrees with the general reader where both accept it.
  try {
    const tTaskText wide = qz::pvx::Utf8ToWide(bytes.data(), static_cast<u32>(bytes.size()));
    const std::u16string_view read(wide.get());
    if (bytes.find('\0') == std::string_view::npos && !hasSurrogate(read)) {
      nQZFuzz::require(toUtf16(bytes) == read, "both readers of UTF-8 agree");
    }
  } catch (const qz::pvx::exception::InvalidSequence&) {
  }

  // Any text survives UTF-8 both ways; a code page gives back what it could hold.
  const std::u16string decoded = toUtf16(bytes);
  nQZFuzz::require(toUtf16(toUtf8(decoded)) == decoded, "UTF-8 holds every text it decoded");
  for (const u32 codePage : kCodePages) {
    const std::optional<std::u16string> wide = decodeCodePage(bytes, codePage);
    nQZFuzz::require(wide.has_value(), "a supported code page decodes");
    const std::optional<std::string> narrow = encodeCodePage(*wide, codePage);
    nQZFuzz::require(narrow.has_value(), "a supported code page encodes");
    checkNoLookAlikes(*wide, codePage);
  }
  std::u16string units;
  for (size_t at = 0; at + 1 < size; at += 2) units += static_cast<char16_t>(data[at] | data[at + 1] << 8);
  for (const u32 codePage : kCodePages) checkNoLookAlikes(units, codePage);
  if (!hasSurrogate(units)) nQZFuzz::require(toUtf16(toUtf8(units)) == units, "UTF-8 holds every text");

  // The library's conversions for each language that chooses a code page, and for one that names none.
  for (nQZORVEX100::tCodePageLanguage language = 0; language <= 7; ++language) {
    std::u16string wide;
    std::string narrow;
    nQZWELM100::tStatus2 status;
    nQZORVEX100::narrowToWideStringForLanguage(bytes, wide, language, status);
    nQZORVEX100::wideToNarrowStringForLanguage(units, narrow, language, status);
  }
  std::u16string wide;
  nQZWELM100::tStatus2 status;
  nQZORVEX100::utf8ToWideString(bytes, wide, status);
  return 0;
}
