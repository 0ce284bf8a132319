#include <qzorvex/nameUtilities.h>

#include <optional>
#include <set>
#include <source_location>

#include "foundation/asciiText.h"
#include "foundation/operation.h"

namespace nQZORVEX100 {
namespace {

constexpr tErrorUnit kUnit{"nameUtilities"};

constexpr u32 kLargestNumber = 2147483647;

// The number that the name ends in, when it is the prefix followed by that number in plain decimal.
std::optional<u32> numberAfter(std::u16string_view name, std::u16string_view prefix) {
  if (name.size() <= prefix.size()) return std::nullopt;
  if (nQZHOVA100::compareCaseInsensitive(name.substr(0, prefix.size()), prefix) != 0) return std::nullopt;
  const std::u16string_view digits = name.substr(prefix.size());
  if (digits.size() > 1 && digits.front() == u'0') return std::nullopt;
  u64 number = 0;
  for (const char16_t digit : digits) {
    if (digit < u'0' || digit > u'9') return std::nullopt;
    number = number * 10 + (digit - u'0');
    if (number > kLargestNumber) return std::nullopt;
  }
  return static_cast<u32>(number);
}

}  // namespace

void getNextAvailableName(const std::vector<tName>& existingNames, tName prefix, u32 startNumber, tName& result,
                          tStatus2& status) {
  kUnit.guarded(status, std::source_location::current().line(), [&] {
    std::set<u32> taken;
    for (const tName& name : existingNames) {
      if (const auto number = numberAfter(name, prefix)) taken.insert(*number);
    }

    u32 number = startNumber;
    if (!taken.empty() && *taken.begin() <= startNumber) {
      number = *taken.begin();
      for (const u32 member : taken) {
        if (member != number) break;
        ++number;
      }
    }

    tName name = std::move(prefix);
    name += decimalText(number);
    result = std::move(name);
  });
}

}  // namespace nQZORVEX100
