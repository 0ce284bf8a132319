/*
 * Tests the conversions between narrow, wide and UTF-8 text, done either in the code page of a
 * given language or in that of the machine. Results go to an output argument and failures to a
 * status. The output is replaced only when a conversion succeeds, and a status that already holds
 * an error keeps the conversion from running. Characters that cannot be represented are
 * substituted rather than reported.
 */
#include "foundation/qznesk/stringUtilities.h"

#include <functional>

#include "support/allocations.h"
#include "support/testing.h"

namespace nQZORVEX100 {
namespace {

using nQZTest::originOf;
using nQZTest::printable;

TEST(StringUtilities, ConvertInTheCodePageOfTheLanguage) {
  EXPECT_EQ(getCodePageForLanguage(0), 0u);
  // Each row is converted in both directions, so the narrow and the wide text must match each
  // other exactly. Language 0 has no code page of its own and reports 0.
  const struct {
    tCodePageLanguage language;
    u32 codePage;
    std::string_view narrow;
    std::u16string_view wide;
  } cases[] = {
      {1, 1252, "\xE9\x80", u"\u00E9\u20AC"}, {2, 1252, "\xE9", u"\u00E9"},    {3, 1252, "\xE9", u"\u00E9"},
      {4, 932, "\x82\xA0", u"\u3042"},        {5, 949, "\xB0\xA1", u"\uAC00"}, {6, 936, "\xC4\xE3", u"\u4F60"},
      {0, 0, "\xC3\xA9", u"\u00E9"},  // the installed setting: UTF-8
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    EXPECT_EQ(getCodePageForLanguage(c.language), c.codePage);
    tStatus2 status;
    std::u16string wide;
    narrowToWideStringForLanguage(c.narrow, wide, c.language, status);
    EXPECT_EQ(wide, c.wide);
    std::string narrow;
    wideToNarrowStringForLanguage(c.wide, narrow, c.language, status);
    EXPECT_EQ(narrow, c.narrow);
    EXPECT_EQ(status.code(), 0);
  }
}

TEST(StringUtilities, ConvertTheMachinesCodePageAndUtf8) {
  tStatus2 status;
  std::u16string wide;
  narrowToWideString("Dev\xC3\xA9", wide, status);
  EXPECT_EQ(wide, u"Dev\u00E9");
  std::string narrow;
  wideToNarrowString(u"Dev\u00E9", narrow, status);
  EXPECT_EQ(narrow, "Dev\xC3\xA9");
  // What the code page cannot hold is substituted, and no error.
  utf8ToWideString("a\xFF", wide, status);
  EXPECT_EQ(wide, u"a\uFFFD");
  // Code page 1252 has no place for the second character, so it turns into '?' and the status
  // stays at 0.
  wideToNarrowStringForLanguage(u"a\u4F60", narrow, 1, status);
  EXPECT_EQ(narrow, "a?");
  EXPECT_EQ(status.code(), 0);
}

TEST(StringUtilities, StopAtTheFirstNul) {
  tStatus2 status;
  std::u16string wide;
  // The length of 3 puts the zero and the B inside the view, so it is the conversion that stops
  // there and not the literal.
  narrowToWideString(std::string_view("A\0B", 3), wide, status);
  EXPECT_EQ(wide, u"A");
  std::string narrow;
  wideToNarrowString(std::u16string_view(u"A\0B", 3), narrow, status);
  EXPECT_EQ(narrow, "A");
  // A zero at the very start gives empty text, which replaces the "A" left by the first call.
  utf8ToWideString(std::string_view("\0B", 2), wide, status);
  EXPECT_EQ(wide, u"");
  EXPECT_EQ(status.code(), 0);
}

TEST(StringUtilities, FailInALanguageWithoutCodePageAndLeaveTheOutput) {
  tStatus2 status;
  std::u16string wide = u"kept";
  narrowToWideStringForLanguage("x", wide, 7, status);
  // The line number is taken from the status itself, so the test does not depend on where in the
  // source the error is raised.
  EXPECT_EQ(originOf(status), "-200811 stringUtilities:" + std::to_string(status.line()));
  EXPECT_EQ(status.component(), "qznesk2u");
  EXPECT_EQ(wide, u"kept");

  // Without this the next conversion would see the old error and do nothing.
  status.clear();
  std::string narrow = "kept";
  wideToNarrowStringForLanguage(u"x", narrow, 7, status);
  EXPECT_EQ(status.code(), kErrorWideToNarrow);
  EXPECT_EQ(status.component(), "qznesk2u");
  EXPECT_EQ(narrow, "kept");

  // Empty text needs no code page.
  status.clear();
  narrowToWideStringForLanguage("", wide, 7, status);
  wideToNarrowStringForLanguage(u"", narrow, 7, status);
  EXPECT_EQ(status.code(), 0);
  EXPECT_EQ(wide, u"");
  EXPECT_EQ(narrow, "");
}

TEST(StringUtilities, ReportRunningOutOfMemoryAndLeaveTheOutput) {
  // The output is long enough to need memory of its own.
  const std::string narrowText(40, 'n');
  const std::u16string wideText(40, u'w');
  std::u16string wide = u"kept";
  std::string narrow = "kept";
  const struct {
    const char* name;
    std::function<void(tStatus2&)> convert;
  } cases[] = {
      {"narrowToWideString", [&](tStatus2& status) { narrowToWideString(narrowText, wide, status); }},
      {"wideToNarrowString", [&](tStatus2& status) { wideToNarrowString(wideText, narrow, status); }},
      {"utf8ToWideString", [&](tStatus2& status) { utf8ToWideString(narrowText, wide, status); }},
  };
  for (const auto& c : cases) {
    tStatus2 status;
    {
      // The guard lives in its own block so that allocation works again before the checks below
      // build their strings.
      const nQZTest::tFailingAllocations failing(1);
      c.convert(status);
    }
    EXPECT_EQ(nQZTest::originOf(status).substr(0, 23), "-50352 stringUtilities:") << c.name;
    EXPECT_EQ(status.component(), "qznesk2u") << c.name;
  }
  // The outputs are shared by the three cases, so one look after the loop shows that none of them
  // was touched.
  EXPECT_EQ(wide, u"kept");
  EXPECT_EQ(narrow, "kept");
}

TEST(StringUtilities, RunAfterAWarningAndNotAfterAnError) {
  tStatus2 status;
  // A warning is positive: the conversion runs and the warning is still there afterwards.
  status.setCode(kWarningReadPastEnd);
  std::u16string wide;
  narrowToWideString("a", wide, status);
  EXPECT_EQ(wide, u"a");
  EXPECT_EQ(status.code(), kWarningReadPastEnd);

  status.setCode(kErrorTimedOut);
  narrowToWideString("b", wide, status);
  std::string narrow = "kept";
  wideToNarrowString(u"b", narrow, status);
  utf8ToWideString("b", wide, status);
  // Still the text from the first call, as "b" was never converted.
  EXPECT_EQ(wide, u"a");
  EXPECT_EQ(narrow, "kept");
  EXPECT_EQ(status.code(), kErrorTimedOut);
}

}  // namespace
}  // namespace nQZORVEX100
