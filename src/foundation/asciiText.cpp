#include "foundation/asciiText.h"

#include <algorithm>

namespace nQZORVEX100 {

std::string lowBytes(std::u16string_view text) {
  std::string narrow(text.size(), '\0');
  std::ranges::transform(text, narrow.begin(), [](char16_t unit) { return static_cast<char>(unit); });
  return narrow;
}

std::u16string widenBytes(std::string_view text) {
  std::u16string wide(text.size(), u'\0');
  std::ranges::transform(text, wide.begin(), [](char byte) { return static_cast<u8>(byte); });
  return wide;
}

std::u16string decimalText(u32 number) { return widenBytes(std::to_string(number)); }

}  // namespace nQZORVEX100
