#include "network/qztusko/nParseUtilities.h"

#include <qzplatform/text.h>

namespace nQZORVEX100::nParseUtilities {
namespace {

constexpr tErrorUnit kUnit{"nParseUtilities"};
constexpr std::u16string_view kPortPrefix = u"port";

bool isSpace(char16_t unit) { return unit == u' ' || (unit >= u'\t' && unit <= u'\r'); }

// Like the C library's unsigned conversion: white space, one sign, digits; false unless it uses up the whole text.
bool readUnsigned(std::u16string_view text, u32& value) {
  size_t at = 0;
  while (at < text.size() && isSpace(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) negative = text[at++] == u'-';
  const size_t digits = at;
  u64 number = 0;
  bool overflow = false;
  for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
    number = number * 10 + (text[at] - u'0');
    if (number > 0xFFFFFFFFu) {
      overflow = true;
      number = 0xFFFFFFFFu;
    }
  }
  if (at == digits || at != text.size()) return false;
  value = overflow   ? 0xFFFFFFFFu
          : negative ? static_cast<u32>(0u - static_cast<u32>(number))
                     : static_cast<u32>(number);
  return true;
}

}  // namespace

void parsePortResourceName(const std::u16string& text, std::u16string& left, std::u16string& right, u32& port,
                           tStatus2& status) {
  guarded(status, [&] {
    const size_t slash = text.find(u'/');
    if (slash == std::u16string::npos || slash == 0) return kUnit.raise(status, kErrorBadPortName);
    left = text.substr(0, slash);
    right = text.substr(slash + 1);
    if (right.size() <= kPortPrefix.size() ||
        !nQZPlatform::equalIgnoringCase(std::u16string_view(right).substr(0, kPortPrefix.size()), kPortPrefix)) {
      return kUnit.raise(status, kErrorBadPortName);
    }
    if (!readUnsigned(std::u16string_view(right).substr(kPortPrefix.size()), port)) {
      kUnit.raise(status, kErrorBadPortName);
    }
  });
}

}  // namespace nQZORVEX100::nParseUtilities
