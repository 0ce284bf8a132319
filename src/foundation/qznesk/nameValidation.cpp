#include <qzplatform/tStatus2Description.h>

#include <source_location>

#include "foundation/qznesk/stringUtilities.h"

namespace nQZORVEX100 {
namespace {

using nQZWELM100::tStatus2Description;

constexpr tErrorUnit kUnit{"stringUtilities", "qznesk2u"};

// The ids of what describes a rejected name.
constexpr i32 kNameItem = 177;
constexpr i32 kIndexItem = 194;

constexpr u32 kLastKind = kScaleName;
constexpr size_t kIdentifierLimit = 255;

// Control characters from backspace on, and ASCII punctuation but '-' and '_'. Everything above U+007F is allowed.
constexpr bool isForbiddenEverywhere(char16_t c) {
  return (c >= 0x08 && c <= 0x1F) || (c >= 0x21 && c <= 0x2C) || c == 0x2E || c == 0x2F || (c >= 0x3A && c <= 0x40) ||
         (c >= 0x5B && c <= 0x5E) || c == 0x60 || (c >= 0x7B && c <= 0x7F);
}

// Identifiers may not hold a space either; channel, task and scale names may.
constexpr bool isForbidden(char16_t c, u32 kind) {
  return isForbiddenEverywhere(c) ||
         (c == u' ' && kind != kChannelItemName && kind != kTaskItemName && kind != kScaleName);
}

// Raises the code with the name and, when there is one, the index of the character at fault. When the description
// cannot be built, the status takes that failure instead.
void raiseDescribed(tStatus2& status, i32 code, std::u16string_view name, const u32* index,
                    u32 line = std::source_location::current().line()) {
  tStatus2 building;
  tStatus2Description description(building);
  if (index != nullptr) description.addReportItem(kIndexItem, nQZWELM100::tU32Reportable(*index, building), building);
  description.addReportItem(kNameItem, nQZWELM100::tWStringReportable(std::u16string(name), building), building);
  if (building.failed()) return status.merge(building);
  kUnit.raise(status, code, description, line);
}

}  // namespace

void validateName(std::u16string_view name, u32 kind, tStatus2& status) {
  kUnit.guarded(status, std::source_location::current().line(), [&] {
    if (name.empty()) return kUnit.raise(status, kErrorEmptyName);
    if (kind > kLastKind) {
      const u32 index = 0;
      return raiseDescribed(status, kErrorForbiddenCharacter, name, &index);
    }
    for (size_t i = 0; i < name.size(); ++i) {
      if (!isForbidden(name[i], kind)) continue;
      const auto index = static_cast<u32>(i);
      return raiseDescribed(status, kErrorForbiddenCharacter, name, &index);
    }
    if (name.front() == u' ') return raiseDescribed(status, kErrorLeadingSpace, name, nullptr);
    if (name.back() == u' ') return raiseDescribed(status, kErrorTrailingSpace, name, nullptr);
    if (name.front() == u'_') return raiseDescribed(status, kErrorLeadingUnderscore, name, nullptr);
    if (kind == kIdentifierName && name.size() >= kIdentifierLimit) return kUnit.raise(status, kErrorNameTooLong);
  });
}

}  // namespace nQZORVEX100
