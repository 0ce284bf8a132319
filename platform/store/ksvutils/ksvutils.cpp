// The store's small text utilities: numbers and GUIDs as wide text.
#include <qzplatform/guid.h>
#include <qzplatform/ksv.h>
#include <qzplatform/taskMemory.h>

#include <cctype>
#include <string>

namespace {

// Widens each char to one char16_t, which is right only for ASCII, as digits and GUID text are.
// The text lies in task memory, so the caller releases it with ksvFree.
HRESULT give(const std::string& ascii, char16_t** text) {
  if (text == nullptr) return E_POINTER;
  *text = nQZPlatform::copyToTaskMemory(std::u16string(ascii.begin(), ascii.end()));
  return *text != nullptr ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

extern "C" {

QZ_EXPORT HRESULT ksvU32ToString(u32 value, char16_t** text) { return give(std::to_string(value), text); }

QZ_EXPORT HRESULT ksvGuidToString(const _GUID* id, char16_t** text) {
  if (id == nullptr) return E_POINTER;
  std::string shown = "{" + nQZPlatform::toString(*id) + "}";
  for (char& c : shown) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return give(shown, text);
}

// Writes `id` only on success; a failed parse leaves the caller's GUID as it was.
QZ_EXPORT HRESULT ksvGuidFromString(const char16_t* text, _GUID* id) {
  if (text == nullptr || id == nullptr) return E_POINTER;
  std::u16string_view given = text;
  // Braces go only as a pair, and the size check keeps front() and back() off an empty view.
  if (given.size() >= 2 && given.front() == u'{' && given.back() == u'}') given = given.substr(1, given.size() - 2);
  std::string ascii;
  for (const char16_t c : given) {
    // Without this check the cast would drop the high byte: U+0141 would become 0x41, 'A', and
    // pass as a hex digit.
    if (c > 0x7F) return E_INVALIDARG;
    ascii += static_cast<char>(c);
  }
  const auto parsed = nQZPlatform::parseGuid(ascii);
  if (!parsed) return E_INVALIDARG;
  *id = *parsed;
  return S_OK;
}

QZ_EXPORT void ksvFree(void* block) { CoTaskMemFree(block); }
}
