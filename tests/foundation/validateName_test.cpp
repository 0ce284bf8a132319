#include <qzplatform/tStatus2Description.h>

#include "foundation/qznesk/stringUtilities.h"
#include "support/allocations.h"
#include "support/testing.h"

namespace nQZORVEX100 {
namespace {

using nQZTest::codeOf;
using nQZTest::printable;

TEST(ValidateName, ReportsTheFirstRuleBroken) {
  const struct {
    std::u16string_view name;
    u32 kind;
    i32 code;
  } cases[] = {
      {u"", 4, kErrorEmptyName},
      {u"", 9, kErrorEmptyName},  // nothing else is looked at
      {u"Dev1", 6, kErrorForbiddenCharacter},
      {u"A.B", 0, kErrorForbiddenCharacter},
      {u"A B", 4, kErrorForbiddenCharacter},
      {u"A B", 0, 0},
      {u"A B", 5, 0},
      {u" A", 0, kErrorLeadingSpace},
      {u"A ", 1, kErrorTrailingSpace},
      {u"_x", 5, kErrorLeadingUnderscore},
      {u"x_", 4, 0},
      {u" _", 0, kErrorLeadingSpace},  // the leading space is found first
      {u"\u00C4rger\u4E2D", 4, 0},     // beyond ASCII, anything goes
      {u"a\u0007b", 4, 0},             // below backspace too
      {u"a\u0008b", 4, kErrorForbiddenCharacter},
      {u"a\u007Fb", 0, kErrorForbiddenCharacter},
      {u"a/b", 5, kErrorForbiddenCharacter},
      {u"a@b", 5, kErrorForbiddenCharacter},
      {u"a[b", 5, kErrorForbiddenCharacter},
      {u"a`b", 5, kErrorForbiddenCharacter},
      {u"a{b", 5, kErrorForbiddenCharacter},
      {u"a~b", 5, kErrorForbiddenCharacter},
  };
  for (const auto& c : cases) EXPECT_EQ(codeOf(validateName, c.name, c.kind), c.code) << printable(c.name) << c.kind;

  for (u32 kind = 0; kind <= 5; ++kind) EXPECT_EQ(codeOf(validateName, u"a-b", kind), 0) << kind;
}

TEST(ValidateName, LimitsTheLengthOfIdentifiersOnly) {
  const std::u16string longest(254, u'a');
  const std::u16string tooLong(255, u'a');
  EXPECT_EQ(codeOf(validateName, longest, kIdentifierName), 0);
  EXPECT_EQ(codeOf(validateName, tooLong, kIdentifierName), kErrorNameTooLong);
  EXPECT_EQ(codeOf(validateName, tooLong, kScaleName), 0);
  EXPECT_EQ(codeOf(validateName, tooLong + u" ", kIdentifierName), kErrorForbiddenCharacter);  // an earlier rule
}

TEST(ValidateName, DescribesTheNameAndTheCharacterAtFault) {
  const struct {
    std::u16string_view name;
    u32 kind;
    i32 code;
    i32 index;  // -1: no index item
  } cases[] = {
      {u"A.B", 0, kErrorForbiddenCharacter, 1}, {u"A B", 4, kErrorForbiddenCharacter, 1},
      {u"ok?", 1, kErrorForbiddenCharacter, 2}, {u"ok", 7, kErrorForbiddenCharacter, 0},
      {u" x", 0, kErrorLeadingSpace, -1},       {u"_x", 0, kErrorLeadingUnderscore, -1},
  };
  for (const auto& c : cases) {
    tStatus2 status;
    validateName(c.name, c.kind, status);
    EXPECT_EQ(status.code(), c.code);
    EXPECT_EQ(status.component(), "qznesk2u");
    EXPECT_EQ(status.file(), "stringUtilities");
    const auto* description = status.description();
    ASSERT_NE(description, nullptr) << printable(c.name);
    const auto* name = description->findReportItem<nQZWELM100::tWStringReportable>(177);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getValues(), std::vector<std::u16string>{std::u16string(c.name)});
    const auto* index = description->findReportItem<nQZWELM100::tU32Reportable>(194);
    if (c.index < 0) {
      EXPECT_EQ(index, nullptr);
    } else {
      ASSERT_NE(index, nullptr) << printable(c.name);
      EXPECT_EQ(index->getValues(), std::vector<u32>{static_cast<u32>(c.index)});
    }
  }
}

TEST(ValidateName, ChecksNothingOverAnErrorAndKeepsAWarningOnlyForAValidName) {
  tStatus2 status;
  status.setCode(-9);
  validateName(u"", 4, status);
  EXPECT_EQ(status.code(), -9);

  status.clear();
  status.setCode(9);
  validateName(u"fine", 4, status);
  EXPECT_EQ(status.code(), 9);
  validateName(u"not fine", 4, status);
  EXPECT_EQ(status.code(), kErrorForbiddenCharacter);
}

TEST(ValidateName, ReportsTheFailureToDescribeInPlaceOfTheRule) {
  tStatus2 status;
  {
    const nQZTest::tFailingAllocations failing(~u64{0});
    validateName(u"A.B", kChannelItemName, status);
  }
  EXPECT_EQ(status.code(), kErrorOutOfMemory);
  EXPECT_EQ(status.description(), nullptr);
}

}  // namespace
}  // namespace nQZORVEX100
