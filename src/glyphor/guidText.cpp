#include "glyphor/guidText.h"

#include <array>
#include <cstring>

namespace nQZORVEX100 {
namespace {

// The value of each character as a hexadecimal digit; any other character counts as 0.
constexpr std::array<u8, 256> kDigitValues = [] {
  std::array<u8, 256> values{};
  for (int c = '0'; c <= '9'; ++c) values[c] = static_cast<u8>(c - '0');
  for (int c = 'a'; c <= 'f'; ++c) values[c] = static_cast<u8>(c - 'a' + 10);
  for (int c = 'A'; c <= 'F'; ++c) values[c] = static_cast<u8>(c - 'A' + 10);
  return values;
}();

// Where the high digit of each of the GUID's 16 bytes stands, from the most significant byte of Data1 to Data4[7].
constexpr std::array<u8, 16> kBytePlaces{0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};

// Writes the 36 characters, the most significant digit of each number first.
void writeGuidText(const _GUID& id, char* out) {
  constexpr char kDigits[] = "0123456789abcdef";
  const auto put = [&](u32 value, int digits) {
    for (int i = digits - 1; i >= 0; --i) *out++ = kDigits[value >> 4 * i & 0xF];
  };
  put(id.Data1, 8);
  *out++ = '-';
  put(id.Data2, 4);
  *out++ = '-';
  put(id.Data3, 4);
  for (int i = 0; i < 8; ++i) {
    if (i == 0 || i == 2) *out++ = '-';
    put(id.Data4[i], 2);
  }
}

}  // namespace

_GUID parseGuidText(std::string_view text) {
  _GUID id{};
  if (text.empty()) return id;
  // A shorter text reads as if zeros followed it, so that every place below may be read without a test.
  std::array<char, kGuidTextLength> padded;
  const char* digits = text.data();
  if (text.size() < kGuidTextLength) {
    padded.fill('0');
    std::memcpy(padded.data(), text.data(), text.size());
    digits = padded.data();
  }
  std::array<u8, kBytePlaces.size()> bytes;
#pragma GCC unroll 16
  for (size_t i = 0; i < bytes.size(); ++i) {
    const size_t place = kBytePlaces[i];
    bytes[i] = static_cast<u8>(kDigitValues[static_cast<u8>(digits[place])] << 4 |
                               kDigitValues[static_cast<u8>(digits[place + 1])]);
  }
  id.Data1 =
      static_cast<u32>(bytes[0]) << 24 | static_cast<u32>(bytes[1]) << 16 | static_cast<u32>(bytes[2]) << 8 | bytes[3];
  id.Data2 = static_cast<u16>(bytes[4] << 8 | bytes[5]);
  id.Data3 = static_cast<u16>(bytes[6] << 8 | bytes[7]);
  std::memcpy(id.Data4, &bytes[8], sizeof id.Data4);
  return id;
}

std::string formatGuidText(const _GUID& id) {
  std::string text(kGuidTextLength, '\0');
  writeGuidText(id, text.data());
  return text;
}

void splitGuidList(std::string_view list, std::vector<_GUID>& ids) {
  for (size_t start = 0; start <= list.size();) {
    const size_t end = std::min(list.find(kListSeparator, start), list.size());
    const _GUID id = parseGuidText(list.substr(start, end - start));
    if (id != kNullGUID) ids.push_back(id);
    start = end + 1;
  }
}

std::string guidListText(const std::vector<_GUID>& ids) {
  if (ids.empty()) return {};
  std::string text(ids.size() * (kGuidTextLength + 1) - 1, kListSeparator);
  for (size_t i = 0; i < ids.size(); ++i) writeGuidText(ids[i], text.data() + i * (kGuidTextLength + 1));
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
