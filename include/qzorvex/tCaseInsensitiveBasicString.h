// The type of names and identifiers: wide text that compares, orders and hashes without regard to case.
//
// The folding is fixed and does not depend on the locale. Nothing here allocates but the text itself. Any thread.
#pragma once

#include <qzplatform/types.h>

#include <compare>
#include <concepts>
#include <string>
#include <string_view>

namespace nQZHOVA100 {

// -1, 0 or +1: the order of the two folded texts, unit by unit.
QZ_EXPORT i32 compareCaseInsensitive(std::u16string_view a, std::u16string_view b) noexcept;

// Equal for texts that compare equal.
QZ_EXPORT u64 hashCaseInsensitive(std::u16string_view text) noexcept;

// The index of the first match at or after `start`, else npos. An empty needle is never found.
QZ_EXPORT size_t findCaseInsensitive(std::u16string_view haystack, size_t start, std::u16string_view needle) noexcept;

// Keeps its case. Only the comparison operators and the hash ignore it; the inherited members such as find() do not.
class tCaseInsensitiveBasicString : public std::u16string {
 public:
  using std::u16string::basic_string;
  tCaseInsensitiveBasicString() = default;
  tCaseInsensitiveBasicString(std::u16string text)  // NOLINT(*-explicit-*): any wide text is a name
      : std::u16string(std::move(text)) {}

  // The same text, to compare with case.
  const std::u16string& exact() const { return *this; }

  template <std::convertible_to<std::u16string_view> Text>
  bool operator==(const Text& other) const {
    return compareCaseInsensitive(*this, other) == 0;
  }

  template <std::convertible_to<std::u16string_view> Text>
  std::weak_ordering operator<=>(const Text& other) const {
    return compareCaseInsensitive(*this, other) <=> 0;
  }
};

}  // namespace nQZHOVA100

template <>
struct std::hash<nQZHOVA100::tCaseInsensitiveBasicString> {
  size_t operator()(std::u16string_view name) const noexcept { return nQZHOVA100::hashCaseInsensitive(name); }
};
