#include <qzplatform/immortal.h>
#include <qzplatform/registry.h>
#include <qzplatform/text.h>
#include <qzplatform/traceLine.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

namespace nQZPlatform {
namespace {

constexpr UChar32 kReplacementCharacter = 0xFFFD;

// ICU's failures here are a want of memory, or a code page that its data lacks; the callers tell them apart.
void throwIfNoMemory(UErrorCode error) {
  if (error == U_MEMORY_ALLOCATION_ERROR) throw std::bad_alloc();
}

// ICU takes lengths as int32_t.
int32_t lengthOf(size_t size) {
  if (size > INT32_MAX) throw std::bad_alloc();
  return static_cast<int32_t>(size);
}

const UChar* units(std::u16string_view text) { return reinterpret_cast<const UChar*>(text.data()); }
UChar* units(std::u16string& text) { return reinterpret_cast<UChar*>(text.data()); }

struct tConverterCloser {
  void operator()(UConverter* converter) const noexcept { ucnv_close(converter); }
};
using tConverter = std::unique_ptr<UConverter, tConverterCloser>;

const char* converterName(u32 codePage) {
  switch (codePage) {
    case 1252:
      return "windows-1252";
    case 932:
      return "windows-932";
    case 936:
      return "windows-936";
    case 949:
      return "windows-949";
    case 20127:
      return "US-ASCII";
    case kUtf8CodePage:
      return "UTF-8";
    default:
      return nullptr;
  }
}

// Code page 932 gives these bytes a character of their own, which ICU's table lacks.
constexpr struct {
  char byte;
  char16_t unit;
} kSingleBytesOf932[] = {
    {'\x80', u'\u0080'}, {'\xA0', u'\uF8F0'}, {'\xFD', u'\uF8F1'}, {'\xFE', u'\uF8F2'}, {'\xFF', u'\uF8F3'}};

// ICU's table of 932 also trades three control characters round, as IBM's systems do. These are the units that it
// uses, in place of U+001A, U+001C and U+007F.
constexpr char16_t kIcuControlOf932[][2] = {{u'\u001A', u'\u001C'}, {u'\u001C', u'\u007F'}, {u'\u007F', u'\u001A'}};

bool isSubstitution(UConverterCallbackReason reason) {
  return reason == UCNV_UNASSIGNED || reason == UCNV_ILLEGAL || reason == UCNV_IRREGULAR;
}

u32 codePageOf(const void* context) { return static_cast<u32>(reinterpret_cast<uintptr_t>(context)); }

void substituteToUnicode(const void* context, UConverterToUnicodeArgs* arguments, const char* bytes, int32_t length,
                         UConverterCallbackReason reason, UErrorCode* error) {
  if (!isSubstitution(reason)) return;
  *error = U_ZERO_ERROR;
  char16_t unit = kReplacementCharacter;
  if (codePageOf(context) == 932 && length == 1)
    for (const auto& single : kSingleBytesOf932)
      if (bytes[0] == single.byte) unit = single.unit;
  ucnv_cbToUWriteUChars(arguments, reinterpret_cast<const UChar*>(&unit), 1, 0, error);
}

// ICU's own callback drops the characters that are ignorable by default, such as the soft hyphen. They are text, so
// they are substituted like any other.
void substituteFromUnicode(const void* context, UConverterFromUnicodeArgs* arguments, const UChar*, int32_t,
                           UChar32 codePoint, UConverterCallbackReason reason, UErrorCode* error) {
  if (!isSubstitution(reason)) return;
  *error = U_ZERO_ERROR;
  if (codePageOf(context) == 932)
    for (const auto& single : kSingleBytesOf932)
      if (codePoint == single.unit) return ucnv_cbFromUWriteBytes(arguments, &single.byte, 1, 0, error);
  ucnv_cbFromUWriteSub(arguments, 0, error);
}

// Printable ASCII is itself in every code page here, so names and GUIDs, most of what is converted, need no converter.
template <typename Unit>
bool isPrintableAscii(std::basic_string_view<Unit> text) {
  return std::all_of(text.begin(), text.end(), [](Unit unit) { return unit >= 0x20 && unit <= 0x7E; });
}

// A converter that substitutes as the header says, or null.
tConverter openConverter(u32 codePage) {
  const char* name = converterName(codePage);
  if (name == nullptr) return nullptr;
  UErrorCode error = U_ZERO_ERROR;
  tConverter converter(ucnv_open(name, &error));
  throwIfNoMemory(error);
  if (U_FAILURE(error)) return nullptr;
  // ICU's own substitute in the single-byte code pages is the control character SUB.
  if (codePage != kUtf8CodePage) ucnv_setSubstChars(converter.get(), "?", 1, &error);
  // Without fallbacks a character that the code page lacks is substituted, never replaced by a look-alike.
  ucnv_setFallback(converter.get(), false);
  // ICU hands its callbacks a pointer; the code page travels in it as a number.
  const void* context =
      reinterpret_cast<const void*>(static_cast<uintptr_t>(codePage));  // NOLINT(performance-no-int-to-ptr)
  ucnv_setToUCallBack(converter.get(), substituteToUnicode, context, nullptr, nullptr, &error);
  ucnv_setFromUCallBack(converter.get(), substituteFromUnicode, context, nullptr, nullptr, &error);
  return U_SUCCESS(error) ? std::move(converter) : nullptr;
}

// Swaps the three control characters of 932 between their true units and ICU's.
void swapControlsOf932(std::u16string& text, bool toIcu) {
  for (char16_t& unit : text)
    for (const auto& pair : kIcuControlOf932)
      if (unit == pair[toIcu ? 0 : 1]) {
        unit = pair[toIcu ? 1 : 0];
        break;
      }
}

u32 readAnsiCodePage() {
  const auto setting = registryNumber(kPlatformKey, "AnsiCodePage");
  if (!setting) return kUtf8CodePage;
  if (*setting != kAnsiCodePage && *setting >= 0 && *setting <= UINT32_MAX &&
      isSupportedCodePage(static_cast<u32>(*setting)))
    return static_cast<u32>(*setting);
  traceLine("qzplatform", "AnsiCodePage " + std::to_string(*setting) + " is not supported; narrow text is UTF-8");
  return kUtf8CodePage;
}

struct tCollatorCloser {
  void operator()(UCollator* collator) const noexcept { ucol_close(collator); }
};

// Null when ICU has no collation data. A collator may be shared by threads once its attributes are set.
UCollator* openCollator() {
  UErrorCode error = U_ZERO_ERROR;
  UCollator* collator = ucol_open("", &error);
  if (U_FAILURE(error)) return nullptr;
  ucol_setStrength(collator, UCOL_SECONDARY);
  return collator;
}

}  // namespace

std::string toUtf8(std::u16string_view text) {
  std::string utf8;
  // Three bytes hold any unit, and a pair of surrogates takes four bytes for two units.
  utf8.resize(text.size() * 3);
  int32_t length = 0;
  UErrorCode error = U_ZERO_ERROR;
  u_strToUTF8WithSub(utf8.data(), lengthOf(utf8.size()), &length, units(text), lengthOf(text.size()),
                     kReplacementCharacter, nullptr, &error);
  throwIfNoMemory(error);
  utf8.resize(U_SUCCESS(error) ? length : 0);
  return utf8;
}

std::u16string toUtf16(std::string_view utf8) {
  // Each byte gives at most one unit.
  std::u16string text(utf8.size(), u'\0');
  int32_t length = 0;
  UErrorCode error = U_ZERO_ERROR;
  u_strFromUTF8WithSub(units(text), lengthOf(text.size()), &length, utf8.data(), lengthOf(utf8.size()),
                       kReplacementCharacter, nullptr, &error);
  throwIfNoMemory(error);
  text.resize(U_SUCCESS(error) ? length : 0);
  return text;
}

std::string lowercaseAscii(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lowered;
}

bool equalIgnoringCase(std::u16string_view a, std::u16string_view b) noexcept {
  if (a.size() > INT32_MAX || b.size() > INT32_MAX) return false;
  UErrorCode error = U_ZERO_ERROR;
  const auto order = u_strCaseCompare(units(a), static_cast<int32_t>(a.size()), units(b),
                                      static_cast<int32_t>(b.size()), U_FOLD_CASE_DEFAULT, &error);
  return U_SUCCESS(error) && order == 0;
}

i32 collateIgnoringCase(std::u16string_view a, std::u16string_view b) noexcept {
  static const tImmortal<std::unique_ptr<UCollator, tCollatorCloser>> collator(openCollator());
  if (a.size() > INT32_MAX || b.size() > INT32_MAX) return 0;
  if (!*collator) return a < b ? -1 : a > b ? 1 : 0;
  switch (ucol_strcoll(collator->get(), units(a), static_cast<int32_t>(a.size()), units(b),
                       static_cast<int32_t>(b.size()))) {
    case UCOL_LESS:
      return -1;
    case UCOL_GREATER:
      return 1;
    default:
      return 0;
  }
}

u32 ansiCodePage() {
  static const u32 codePage = readAnsiCodePage();
  return codePage;
}

bool isSupportedCodePage(u32 codePage) { return codePage == kAnsiCodePage || converterName(codePage) != nullptr; }

std::optional<std::u16string> decodeCodePage(std::string_view bytes, u32 codePage) {
  if (codePage == kAnsiCodePage) codePage = ansiCodePage();
  if (converterName(codePage) != nullptr && isPrintableAscii(bytes)) return std::u16string(bytes.begin(), bytes.end());
  const tConverter converter = openConverter(codePage);
  if (!converter) return std::nullopt;
  // No code page here gives more than one unit for a byte.
  std::u16string text(bytes.size(), u'\0');
  UErrorCode error = U_ZERO_ERROR;
  const int32_t length =
      ucnv_toUChars(converter.get(), units(text), lengthOf(text.size()), bytes.data(), lengthOf(bytes.size()), &error);
  throwIfNoMemory(error);
  if (U_FAILURE(error) && error != U_STRING_NOT_TERMINATED_WARNING) return std::nullopt;
  text.resize(length);
  if (codePage == 932) swapControlsOf932(text, false);
  return text;
}

std::optional<std::string> encodeCodePage(std::u16string_view text, u32 codePage) {
  if (codePage == kAnsiCodePage) codePage = ansiCodePage();
  if (converterName(codePage) != nullptr && isPrintableAscii(text)) return std::string(text.begin(), text.end());
  const tConverter converter = openConverter(codePage);
  if (!converter) return std::nullopt;
  std::u16string swapped;
  if (codePage == 932) {
    swapped = text;
    swapControlsOf932(swapped, true);
    text = swapped;
  }
  std::string bytes(text.size() * ucnv_getMaxCharSize(converter.get()), '\0');
  UErrorCode error = U_ZERO_ERROR;
  const int32_t length = ucnv_fromUChars(converter.get(), bytes.data(), lengthOf(bytes.size()), units(text),
                                         lengthOf(text.size()), &error);
  throwIfNoMemory(error);
  if (U_FAILURE(error) && error != U_STRING_NOT_TERMINATED_WARNING) return std::nullopt;
  bytes.resize(length);
  return bytes;
}

}  // namespace nQZPlatform
