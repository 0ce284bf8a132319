/*
 * Exercises the low-level helpers under the pvx headers: exceptions, checked arithmetic, task
 * memory strings, number text, UTF-8 decoding, code pages and comparison without case. Most tests
 * walk a table of inputs with expected results. Failures are reported by throwing, so the refusal
 * cases go through one helper that turns a thrown exception into its code, with 0 for no throw.
 * The conversions between narrow and wide text expect the machine's code page to be UTF-8.
 */
#include <cstring>
#include <functional>

#include "foundation/pvx/compareNoCase.h"
#include "foundation/pvx/exceptions.h"
#include "foundation/pvx/numberText.h"
#include "foundation/pvx/osdep/codePages.h"
#include "foundation/pvx/osdep/osException.h"
#include "foundation/pvx/safeInteger.h"
#include "foundation/pvx/taskMemString.h"
#include "foundation/pvx/utf8.h"
#include "support/testing.h"

namespace qz::pvx {
namespace {

using namespace exception;
using nQZTest::printable;

// The code of what `call` throws, or 0.
u32 thrownCode(const std::function<void()>& call) {
  // Catching by base reference keeps the overridden code of the derived exception. Whatever does
  // not derive from Exception passes through and fails the calling test. The checks on line and
  // file make sure that each throw also records where it came from.
  try {
    call();
  } catch (const Exception& thrown) {
    EXPECT_NE(thrown.line(), 0u);
    EXPECT_NE(std::strstr(thrown.file(), "pvx"), nullptr) << thrown.file();
    return thrown.code();
  }
  return 0;
}

constexpr u32 kOutOfRange = 0x8ABC7007;
constexpr u32 kUnableToConvert = 0x8ABC7034;
constexpr u32 kInvalidSequence = 0x8ABC7030;

TEST(Exceptions, SayWhatTheyAre) {
  const struct {
    // The references are bound to temporaries in a braced aggregate, which extends the life of
    // each temporary to that of the array. The loop below can therefore still use them.
    const Exception& exception;
    std::string_view what;
    u32 code;
  } cases[] = {
      {Exception(), "unspecified exception", 0xFFFFFFFF},
      {OutOfRange(), "Out of range", kOutOfRange},
      {UnableToConvert(), "Unable to convert.", kUnableToConvert},
      {BufferOverflow(), "Buffer overflowed", 0x8ABC7017},
      {InvalidSequence(), "Invalid UTF8 encoding sequence", kInvalidSequence},
      {InvalidLocale(), "Invalid locale", 0x8ABC7024},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.exception.what(), c.what);
    EXPECT_EQ(c.exception.code(), c.code) << c.what;
  }
  // The system's number is kept beside the code: 99 stays readable through osError() while code()
  // gives 42.
  const osdep::OSException os(99);
  EXPECT_STREQ(os.what(), "Unknown error");
  EXPECT_EQ(os.code(), 42u);
  EXPECT_EQ(os.osError(), 99u);
}

TEST(WinError, GivesTheSystemsMessageWithoutItsEndAndMapsItsNumber) {
  // Several system errors share one code, such as 2, 3 and 15 with 7. A number without a mapping,
  // here 9999, falls back to 42. Codes are unsigned, so -508 is expected as 0xFFFFFE04.
  const struct {
    u32 error;
    u32 code;
  } cases[] = {{0, 0},
               {2, 7},
               {3, 7},
               {15, 7},
               {4, 11},
               {5, 0x80070005},
               {6, 1},
               {87, 1},
               {8, 2},
               {14, 2},
               {11, 23},
               {16, 8},
               {19, 8},
               {32, 8},
               {33, 8},
               {20, 37},
               {23, static_cast<u32>(-508)},
               {38, 4},
               {39, 9},
               {80, static_cast<u32>(-98)},
               {122, 42},
               {9999, 42}};
  for (const auto& c : cases) EXPECT_EQ(osdep::WinError(c.error).code(), c.code) << c.error;
  EXPECT_STREQ(osdep::WinError(2).what(), "The file does not exist");
  EXPECT_EQ(osdep::WinError(2).osError(), 2u);
  EXPECT_STREQ(osdep::WinError(9999).what(), "Unknown error");
}

TEST(SafeInteger, ThrowsInsteadOfWrapping) {
  // The first three lines reach the largest results that still fit. The three after them would
  // each come to 2^32 or more, which plain u32 arithmetic would silently turn into 0.
  EXPECT_EQ((SafeInteger(0xFFFFFFFE) + SafeInteger(1)).value(), 0xFFFFFFFFu);
  EXPECT_EQ(SafeInteger(0x7FFFFFFF).doubled().value(), 0xFFFFFFFEu);
  EXPECT_EQ((SafeInteger(0x10000) * SafeInteger(0xFFFF)).value(), 0xFFFF0000u);
  EXPECT_EQ(thrownCode([] { SafeInteger(0xFFFFFFFF) + SafeInteger(1); }), kOutOfRange);
  EXPECT_EQ(thrownCode([] { SafeInteger(0x80000000).doubled(); }), kOutOfRange);
  EXPECT_EQ(thrownCode([] { SafeInteger(0x10000) * SafeInteger(0x10000); }), kOutOfRange);

  // Capacity grows to twice its value plus one while that fits: 0x7FFFFFFF gives exactly
  // 0xFFFFFFFF. From 0x80000000 on it grows by one only, and at 0xFFFFFFFF there is no room left,
  // so the call throws.
  const struct {
    u32 capacity;
    u32 grown;
  } growth[] = {{0, 1}, {1, 3}, {0x7FFFFFFF, 0xFFFFFFFF}, {0x80000000, 0x80000001}, {0xFFFFFFFE, 0xFFFFFFFF}};
  for (const auto& c : growth) EXPECT_EQ(grownCapacity(c.capacity), c.grown) << c.capacity;
  EXPECT_EQ(thrownCode([] { grownCapacity(0xFFFFFFFF); }), kOutOfRange);
}

TEST(NumericCast, ThrowsForWhatDoesNotFit) {
  EXPECT_EQ(NumericCast<u32>(u64{0xFFFFFFFF}), 0xFFFFFFFFu);
  EXPECT_EQ(NumericCast<i32>(i64{-2147483648}), INT32_MIN);
  EXPECT_EQ(NumericCast<u32>(i64{0}), 0u);
  EXPECT_EQ(thrownCode([] { NumericCast<u32>(u64{0x100000000}); }), kOutOfRange);
  EXPECT_EQ(thrownCode([] { NumericCast<i32>(i64{2147483648}); }), kOutOfRange);
  EXPECT_EQ(thrownCode([] { NumericCast<i32>(i64{-2147483649}); }), kOutOfRange);
  // A plain cast would make 0xFFFFFFFF of -1. A signed source going to an unsigned target has to
  // be checked at both ends.
  EXPECT_EQ(thrownCode([] { NumericCast<u32>(i64{-1}); }), kOutOfRange);
  EXPECT_EQ(thrownCode([] { NumericCast<u32>(i64{0x100000000}); }), kOutOfRange);
}

TEST(TaskMemString, AlwaysHasABufferAndResizesItOnlyWhenFarOff) {
  const TaskMemString empty;
  EXPECT_EQ(empty.length(), 0u);
  EXPECT_STREQ(empty.c_str(), "");
  EXPECT_STREQ(TaskMemString(static_cast<const char*>(nullptr)).c_str(), "");

  // The buffer is kept while the new text fills at least half of it. From a capacity of 100, a
  // text of 60 leaves it alone, and a text of 10 brings a new buffer of exactly 10.
  TaskMemString text(std::string(100, 'x').c_str());
  EXPECT_EQ(text.capacity(), 100u);
  text.assign(std::string(60, 'y').c_str());
  EXPECT_EQ(text.capacity(), 100u) << "60 is at least half of 100";
  EXPECT_EQ(text.view(), std::string(60, 'y'));
  text.assign("0123456789");
  EXPECT_EQ(text.capacity(), 10u) << "10 is less than half";
  EXPECT_STREQ(text.c_str(), "0123456789");
  // Assigning the string's own start changes nothing, not even the length, although the count asks
  // for three characters.
  text.assign(text.c_str(), 3);
  EXPECT_STREQ(text.c_str(), "0123456789") << "its own buffer";
  // The source lies inside the buffer being written. Six characters are at least half of ten, so
  // by the rule above the buffer stays, and characters 4 to 9 move onto 0 to 5 with an overlap.
  text.assign(text.c_str() + 4, 6);
  EXPECT_STREQ(text.c_str(), "456789");
  // A null source counts as empty text whatever length comes with it.
  text.assign(nullptr, 5);
  EXPECT_STREQ(text.c_str(), "");
  text.assign("abc", 2);
  EXPECT_EQ(text[1], 'b');
  EXPECT_EQ(text.length(), 2u);

  const TaskMemWString wide(u"w\u00E9", 2);
  // The copy must own its buffer: giving it longer text below must leave the original as it was.
  TaskMemWString copy = wide;
  EXPECT_EQ(copy.view(), u"w\u00E9");
  copy = TaskMemWString(u"longer text");
  EXPECT_EQ(copy.view(), u"longer text");
  EXPECT_EQ(wide.view(), u"w\u00E9");
}

TEST(TaskMemString, ConvertsInTheMachinesCodePage) {
  const TaskMemWString wide("D\xC3\xA9v");
  EXPECT_EQ(wide.view(), u"D\u00E9v");
  // Four bytes become three units, and the capacity follows the converted length rather than the
  // byte count.
  EXPECT_EQ(wide.capacity(), 3u);
  EXPECT_EQ(TaskMemString(wide).view(), "D\xC3\xA9v");
  EXPECT_EQ(TaskMemString(u"\u20AC").view(), "\xE2\x82\xAC");
  EXPECT_STREQ(TaskMemString(static_cast<const char16_t*>(nullptr)).c_str(), "");
  EXPECT_EQ(TaskMemWString(static_cast<const char*>(nullptr)).view(), u"");
  EXPECT_EQ(TaskMemWString("").view(), u"");
}

TEST(FindFirstNotOf, SkipsTheSet) {
  const TaskMemWString text(u"  \tab ");
  // The text has six units, with the first letter at index 3. An empty set skips nothing, so the
  // search from 2 finds 2. A start at the end (6) or beyond it (9) finds nothing and gives
  // 0xFFFFFFFF.
  const struct {
    std::u16string_view set;
    u32 start;
    u32 found;
  } cases[] = {{u" \t", 0, 3}, {u" \t", 4, 4},        {u" \tab", 0, 0xFFFFFFFF},
               {u"", 2, 2},    {u" ", 6, 0xFFFFFFFF}, {u"", 9, 0xFFFFFFFF}};
  for (const auto& c : cases) EXPECT_EQ(findFirstNotOf(text, c.set, c.start), c.found) << printable(c.set) << c.start;
}

TEST(NumberText, WritesDigitsInAnyRadix) {
  // The largest u32 in radix 2 is the longest text a number can give, 32 digits.
  const std::u16string ones(32, u'1');
  const struct {
    u32 value, radix;
    std::u16string_view text;
  } cases[] = {{255, 16, u"FF"}, {0, 2, u"0"}, {4294967295, 2, ones}, {35, 36, u"Z"}, {4294967295, 10, u"4294967295"},
               {8, 8, u"10"}};
  for (const auto& c : cases) EXPECT_EQ(IntegerToString(c.value, c.radix).view(), c.text) << c.value;
  for (const u32 radix : {0u, 1u, 37u}) EXPECT_EQ(thrownCode([&] { IntegerToString(1, radix); }), kUnableToConvert);
}

TEST(NumberText, ReadsTheNumberAtTheStart) {
  // Reading skips leading white space, takes signs and an optional 0x in radix 16, and stops at
  // the first character that is no digit, so "12z" gives 12 and "z" gives 0. The sign is reported
  // apart from the magnitude. The signed form applies it in radix 10 only: "-42" in radix 16 sets
  // the flag but still comes back as 0x42.
  const struct {
    std::u16string_view text;
    u32 radix;
    u32 value;
    bool negative;
    i32 signedValue;
  } cases[] = {
      {u"  -42", 10, 42, true, -42},
      {u"  -42", 16, 0x42, true, 0x42},
      {u"\t\r\n+7", 10, 7, false, 7},
      {u"-+7", 10, 7, true, -7},
      {u"0x1F", 16, 31, false, 31},
      {u"0X1f", 16, 31, false, 31},
      {u"0x", 16, 0, false, 0},
      {u"12z", 10, 12, false, 12},
      {u"z", 10, 0, false, 0},
      {u"   ", 10, 0, false, 0},
      {u"", 10, 0, false, 0},
      {u"FFFFFFFF", 16, 0xFFFFFFFF, false, -1},
      {u"zz", 36, 1295, false, 1295},
      {u"-2147483648", 10, 2147483648, true, INT32_MIN},
      {u"4294967295", 10, 4294967295, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(printable(c.text));
    const TaskMemWString text(c.text.data(), static_cast<u32>(c.text.size()));
    // Starts as the opposite of the expected flag, so a call that leaves it unset is noticed.
    bool negative = !c.negative;
    EXPECT_EQ(StringToInteger(text, c.radix, negative), c.value);
    EXPECT_EQ(negative, c.negative);
    // A positive decimal above 0x7FFFFFFF makes the signed form throw, so it is left out here and
    // tested at the end. The 0 in the last row is therefore never compared.
    if (c.value <= 0x7FFFFFFF || c.radix != 10 || c.negative) {
      EXPECT_EQ(StringToInteger(text, c.radix), c.signedValue);
    }
  }

  bool negative;
  // The first text is 2^32, one more than the largest value that fits.
  for (const char16_t* text : {u"4294967296", u"9999999999", u"100000000000"})
    EXPECT_EQ(thrownCode([&] { StringToInteger(TaskMemWString(text), 10, negative); }), kUnableToConvert);
  for (const u32 radix : {0u, 1u, 37u})
    EXPECT_EQ(thrownCode([&] { StringToInteger(TaskMemWString(u"1"), radix, negative); }), kUnableToConvert);
  // A decimal number beyond i32 would come back with the wrong sign.
  for (const char16_t* text : {u"2147483648", u"4294967295", u"-2147483649"})
    EXPECT_EQ(thrownCode([&] { StringToInteger(TaskMemWString(text), 10); }), kUnableToConvert);
}

TEST(Utf8ToWide, DecodesOneToThreeBytesAndRefusesTheRest) {
  // A surrogate written as three bytes is accepted and comes out as a lone unit. An embedded zero
  // is an ordinary character, since the length decides where the input ends.
  const struct {
    std::string_view bytes;
    std::u16string_view text;
  } cases[] = {{"", u""},
               {"a", u"a"},
               {"\xC3\xA9", u"\u00E9"},
               {"\xE2\x82\xAC!", u"\u20AC!"},
               {"\xED\xA0\x80", u"\xD800"},
               {"\xEF\xBF\xBF", u"\uFFFF"},
               {std::string_view("a\0b", 3), std::u16string_view(u"a\0b", 3)}};
  for (const auto& c : cases) {
    const auto text = Utf8ToWide(c.bytes.data(), static_cast<u32>(c.bytes.size()));
    // Compares one unit more than the text holds, so the terminating zero is checked too.
    EXPECT_EQ(std::u16string_view(text.get(), c.text.size() + 1), std::u16string(c.text) + u'\0') << c.bytes;
  }
  EXPECT_EQ(Utf8ToWide(nullptr, 5).get()[0], u'\0');

  // Refused are overlong forms such as C0 80 and E0 80 80, a continuation byte with no lead,
  // four-byte sequences, sequences cut short, and lead bytes followed by something other than a
  // continuation.
  for (const std::string_view bytes : {"\xC0\x80", "\xC1\xBF", "\x80", "\xE0\x80\x80", "\xF0\x9F\x98\x80", "\xE2\x82",
                                       "\xC3", "\xC3\x41", "\xE2\x28\xA1", "\xFF"})
    EXPECT_EQ(thrownCode([&] { Utf8ToWide(bytes.data(), static_cast<u32>(bytes.size())); }), kInvalidSequence)
        << printable(std::u16string(bytes.begin(), bytes.end()));
  // The length is the end: the continuation behind it is not read.
  EXPECT_EQ(thrownCode([] { Utf8ToWide("\xC3\xA9", 1); }), kInvalidSequence);
}

TEST(CodePageConversion, NamesItsLocalesExactly) {
  EXPECT_EQ(_GetCodePageID(""), 0u);
  EXPECT_EQ(_GetCodePageID("US-ASCII"), 20127u);
  EXPECT_EQ(_GetCodePageID("cp932"), 932u);
  // Locale names are matched with their letter case, so "CP932" is refused although "cp932" is
  // known.
  for (const char* locale : {"us-ascii", "CP932", "C", "en_US.UTF-8"})
    EXPECT_EQ(thrownCode([&] { _GetCodePageID(locale); }), 0x8ABC7024) << locale;
}

TEST(CodePageConversion, AsksTheSizeThenConverts) {
  // The literal is split because a hex escape takes in every hex digit after it: without the
  // break, the letter a would become part of the second escape.
  const std::string_view narrow =
      "\x82\xA0"
      "a";
  // Without an output range the call only returns the size needed: three bytes make two units, as
  // the first two bytes form one character.
  EXPECT_EQ(AnsiToWide(narrow.begin(), narrow.end(), "cp932"), 2);
  char16_t wide[4] = {};
  EXPECT_EQ(AnsiToWide(narrow.begin(), narrow.end(), "cp932", wide, wide + 4), 2);
  EXPECT_EQ(std::u16string_view(wide, 2), u"\u3042a");
  EXPECT_EQ(AnsiToWide(narrow.begin(), narrow.begin(), "cp932"), 0);

  const std::u16string_view text = u"\u3042\u00E9";
  // In 932 the first character takes two bytes and the second becomes one '?', which makes 3. In
  // UTF-8 the same text takes 3 + 2 = 5.
  EXPECT_EQ(WideToAnsi(text.begin(), text.end(), "cp932"), 3) << "what 932 cannot hold becomes '?'";
  EXPECT_EQ(WideToAnsi(text.begin(), text.end(), ""), 5);
  char bytes[8] = {};
  EXPECT_EQ(WideToAnsi(text.begin(), text.end(), "US-ASCII", bytes, bytes + 8), 2);
  // The call wrote two bytes, and the zeros the array began with end the string for this
  // comparison.
  EXPECT_STREQ(bytes, "??");

  try {
    // The output has room for one unit where two are needed. The conversion must throw instead of
    // returning a shortened text.
    AnsiToWide(narrow.begin(), narrow.end(), "cp932", wide, wide + 1);
    ADD_FAILURE() << "an output that is too small must fail";
  } catch (const osdep::WinError& error) {
    EXPECT_EQ(error.osError(), 122u);
  }
}

TEST(CompareNoCase, CollatesWithoutCase) {
  // By code unit 'B' (0x42) would come before 'a' (0x61), so the second and third rows show that
  // the order is alphabetical. The result is exactly -1, 0 or 1.
  const struct {
    std::u16string_view a, b;
    i32 order;
  } cases[] = {{u"txtvers", u"TXTVERS", 0}, {u"a", u"B", -1}, {u"B", u"a", 1}, {u"", u"a", -1}, {u"ab", u"a", 1}};
  for (const auto& c : cases) {
    const TaskMemWString a(c.a.data(), static_cast<u32>(c.a.size()));
    const TaskMemWString b(c.b.data(), static_cast<u32>(c.b.size()));
    EXPECT_EQ(CompareNoCase(c.a.data(), c.a.data() + c.a.size(), c.b.data(), c.b.data() + c.b.size()), c.order);
    EXPECT_EQ(CompareNoCase(a, b), c.order);
    EXPECT_EQ(lessNoCase(a, b), c.order < 0) << printable(c.a) << printable(c.b);
    EXPECT_EQ(notEqualNoCase(a, b), c.order != 0);
  }
}

}  // namespace
}  // namespace qz::pvx
