#include "foundation/pvx/numberText.h"

#include <limits>

namespace qz::pvx {
namespace {

constexpr bool isRadix(u32 radix) { return radix >= 2 && radix <= 36; }

// The value of a digit or letter, or 36 for any other character.
u32 digitValue(char16_t unit) {
  if (unit >= u'0' && unit <= u'9') return unit - u'0';
  if (unit >= u'a' && unit <= u'z') return unit - u'a' + 10;
  if (unit >= u'A' && unit <= u'Z') return unit - u'A' + 10;
  return 36;
}

}  // namespace

TaskMemWString IntegerToString(u32 value, u32 radix) {
  if (!isRadix(radix)) throw exception::UnableToConvert();
  // Thirty-two binary digits are the most that a u32 needs.
  char16_t digits[32];
  u32 first = 32;
  do {
    digits[--first] = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[value % radix];
    value /= radix;
  } while (value != 0);
  return TaskMemWString(digits + first, 32 - first);
}

u32 StringToInteger(const TaskMemWString& text, u32 radix, bool& negative) {
  if (!isRadix(radix)) throw exception::UnableToConvert();
  negative = false;
  const std::u16string_view all = text.view();
  size_t at = all.find_first_not_of(u" \t\r\n");
  if (at == std::u16string_view::npos) return 0;
  if (all[at] == u'-') negative = true, ++at;
  if (at < all.size() && all[at] == u'+') ++at;
  if (radix == 16 && all.size() - at >= 3 && all[at] == u'0' && (all[at + 1] == u'x' || all[at + 1] == u'X')) at += 2;

  u64 value = 0;
  for (; at < all.size() && digitValue(all[at]) < radix; ++at) {
    value = value * radix + digitValue(all[at]);
    if (value > std::numeric_limits<u32>::max()) throw exception::UnableToConvert();
  }
  return static_cast<u32>(value);
}

i32 StringToInteger(const TaskMemWString& text, u32 radix) {
  bool negative = false;
  const u32 value = StringToInteger(text, radix, negative);
  if (radix != 10) return static_cast<i32>(value);
  // Wrapping round would give a wrong number of the other sign.
  const u32 limit = negative ? 0x80000000 : 0x7FFFFFFF;
  if (value > limit) throw exception::UnableToConvert();
  return negative ? static_cast<i32>(0 - static_cast<i64>(value)) : static_cast<i32>(value);
}

}  // namespace qz::pvx
