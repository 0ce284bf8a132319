#include "glyphor/guidText.h"

#include <cstring>

namespace nQZORVEX100 {
namespace {

u32 digitAt(std::string_view text, size_t place) {
  if (place >= text.size()) return 0;
  const char c = text[place];
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// The number whose `count` digits start at `place`, the most significant first.
u32 numberAt(std::string_view text, size_t place, size_t count) {
  u32 number = 0;
  for (size_t i = 0; i < count; ++i) number = number << 4 | digitAt(text, place + i);
  return number;
}

}  // namespace

_GUID parseGuidText(std::string_view text) {
  _GUID id{};
  if (text.empty()) return id;
  id.Data1 = numberAt(text, 0, 8);
  id.Data2 = static_cast<u16>(numberAt(text, 9, 4));
  id.Data3 = static_cast<u16>(numberAt(text, 14, 4));
  id.Data4[0] = static_cast<u8>(numberAt(text, 19, 2));
  id.Data4[1] = static_cast<u8>(numberAt(text, 21, 2));
  for (size_t i = 2; i < 8; ++i) id.Data4[i] = static_cast<u8>(numberAt(text, 24 + 2 * (i - 2), 2));
  return id;
}

std::string formatGuidText(const _GUID& id) { return nQZPlatform::toString(id); }

void splitGuidList(std::string_view list, std::vector<_GUID>& ids) {
  for (size_t start = 0; start <= list.size();) {
    const size_t end = std::min(list.find(kListSeparator, start), list.size());
    const _GUID id = parseGuidText(list.substr(start, end - start));
    if (id != kNullGUID) ids.push_back(id);
    start = end + 1;
  }
}

std::string guidListText(const std::vector<_GUID>& ids) {
  std::string text;
  text.reserve(ids.size() * (kGuidTextLength + 1));
  for (const _GUID& id : ids) {
    if (!text.empty()) text += kListSeparator;
    text += formatGuidText(id);
  }
  return text;
}

void joinGuidList(const std::vector<_GUID>& ids, char* buffer) {
  const std::string text = guidListText(ids);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
}

void joinNameList(const std::vector<std::u16string>& names, std::u16string& joined) {
  joined.clear();
  for (const std::u16string& name : names) {
    if (&name != names.data()) joined += kListSeparator;
    joined += name;
  }
}

}  // namespace nQZORVEX100
