// GUIDs as values: literals, comparison, hashing and text. Any thread.
#pragma once

#include <qzplatform/types.h>

#include <array>
#include <bit>
#include <compare>
#include <optional>
#include <string>
#include <string_view>

constexpr bool operator==(const _GUID& a, const _GUID& b) {
  return std::bit_cast<std::array<u64, 2>>(a) == std::bit_cast<std::array<u64, 2>>(b);
}

// Orders by Data1, Data2 and Data3 as numbers, then by the bytes of Data4.
constexpr std::strong_ordering operator<=>(const _GUID& a, const _GUID& b) {
  if (a.Data1 != b.Data1) return a.Data1 <=> b.Data1;
  if (a.Data2 != b.Data2) return a.Data2 <=> b.Data2;
  if (a.Data3 != b.Data3) return a.Data3 <=> b.Data3;
  return std::to_array(a.Data4) <=> std::to_array(b.Data4);
}

template <>
struct std::hash<_GUID> {
  size_t operator()(const _GUID& id) const noexcept {
    const auto words = std::bit_cast<std::array<u32, 4>>(id);
    return words[0] ^ words[1] ^ words[2] ^ words[3];
  }
};

namespace nQZPlatform {

inline constexpr _GUID kNullGUID{};

// Reads exactly 8-4-4-4-12 hexadecimal digits of either case, without braces.
constexpr std::optional<_GUID> parseGuid(std::string_view text) {
  constexpr std::string_view kShape = "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx";
  if (text.size() != kShape.size()) return std::nullopt;

  std::array<u64, 2> halves{};
  size_t digits = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (kShape[i] == '-') {
      if (text[i] != '-') return std::nullopt;
      continue;
    }
    const char lower = text[i] >= 'A' && text[i] <= 'F' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    const size_t digit = std::string_view("0123456789abcdef").find(lower);
    if (digit == std::string_view::npos) return std::nullopt;
    u64& half = halves[digits++ / 16];
    half = half << 4 | digit;
  }

  _GUID id{static_cast<u32>(halves[0] >> 32), static_cast<u16>(halves[0] >> 16), static_cast<u16>(halves[0]), {}};
  for (int i = 0; i < 8; ++i) id.Data4[i] = static_cast<u8>(halves[1] >> (56 - 8 * i));
  return id;
}

// A GUID literal. A malformed one does not compile.
consteval _GUID guid(std::string_view text) { return parseGuid(text).value(); }

// 8-4-4-4-12 lowercase hexadecimal digits, without braces.
QZ_EXPORT std::string toString(const _GUID& id);

// A new random GUID.
QZ_EXPORT _GUID generateGUID() noexcept;

}  // namespace nQZPlatform
