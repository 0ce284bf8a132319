#include <qzorvex/tINIString.h>

#include <random>

#include "foundation/iniEngine.h"
#include "support/testing.h"

namespace nQZORVEX100 {
namespace {

using nQZTest::originOf;

struct tParsed {
  tStatus2 status;
  tINIString ini{status};
  explicit tParsed(std::string_view text) { ini.read(text.data(), text.size(), status); }

  std::string get(std::string_view section, std::string_view key) {
    std::string value = "stale";
    ini.getItem(section, key, value, status);
    return value;
  }

  std::string written() {
    std::string text = "stale";
    ini.write(text, status);
    return text;
  }
};

// What was read shows in what is written.
TEST(INIString, ReadsHeadersAndItemsAndSkipsEverythingElse) {
  const struct {
    std::string_view text, written;
  } cases[] = {
      {"[DEVICE]\nName = A\nSerial = 12", "[DEVICE]\nName = A\nSerial = 12\n\n"},  // no line end at the end
      {"[D]\r\n\r\n\r\nName = A\r\n\n\rB = 1", "[D]\nName = A\nB = 1\n\n"},
      {"[S]\n   \t \n; k = 1\n  ;k = 2\nk = 3\n", "[S]\nk = 3\n\n"},
      {"[S]\nk=\n=x\nno equals sign\n", "[S]\nk = \n\n"},
      {"[S]\n  Some Key\t=\t a = b  \n", "[S]\nSome Key = a = b\n\n"},
      {"[ S ] x\n[]\n[ ]\nk = 1\n[T\nj = 2\n", "[S]\nk = 1\nj = 2\n\n"},
      {"k = 1\n[S]\n[S]\nk = 2\nk = 3\n", "[S]\n\n[S]\nk = 2\nk = 3\n\n"},
      {"[S]\na = \"abc\"\nb = \"\nc = \"\"\nd = 'x'\ne = \"x\" y\n",
       "[S]\na = \"abc\"\nb = \"\nc = \"\"\nd = 'x'\ne = \"x\" y\n\n"},
      {"[S]\nk = \xE9\xA0\n", "[S]\nk = \xE9\xA0\n\n"},  // bytes of the code page are no white space
  };
  for (const auto& c : cases) {
    tParsed parsed(c.text);
    EXPECT_EQ(parsed.written(), c.written) << testing::PrintToString(std::string(c.text));
    EXPECT_EQ(parsed.status.code(), 0);
  }
}

TEST(INIString, FindsTheFirstItemInTheFirstSectionOfTheName) {
  tParsed parsed("[Dev]\nSome Key = 1\nk = 2\nk = 3\nq = \"abc\"\n[Other]\nj = 4\n[dev]\nj = 5\n");
  const struct {
    std::string_view section, key;
    u32 value;  // 99 when not found
  } cases[] = {{"Dev", "Some Key", 1}, {" dEV\t", "some key ", 1}, {"Dev", "k", 2}, {"Dev", "j", 99},
               {"Other", "j", 4},      {"Dev", "Some", 99},        {"De", "k", 99}, {"", "k", 99}};
  for (const auto& c : cases) {
    u32 value = 99;
    parsed.ini.getItem(c.section, c.key, value, parsed.status);
    EXPECT_EQ(value, c.value) << c.section << '/' << c.key;
  }
  EXPECT_EQ(parsed.get("dev", "q"), "abc");
  EXPECT_EQ(parsed.get("dev", "none"), "");
  EXPECT_EQ(parsed.status.code(), 0);
}

TEST(INIString, JoinsNumberedContinuationLines) {
  const struct {
    std::string_view items, written;
  } cases[] = {
      {"A Line0001 = ab\nA Line0002 = cd\nB = e\n", "A = abcd\nB = e\n"},
      {"A Line1 = ab\nOther Line7 = cd\n", "A = abcd\n"},  // the bases of the followers are not compared
      {"A Line1 = a\nA Line2 = b\nA Line1 = c\nA Line2 = d\n", "A = ab\nA = cd\n"},
      {"A Line2 = a\nA Line1 = b\n", "A Line2 = a\nA = b\n"},
      {"A Line1 = a\nB = b\nA Line2 = c\n", "A = a\nB = b\nA Line2 = c\n"},
      {"A Line1x = a\nA Line2 = b\nA Line = c\n", "A Line1x = a\nA Line2 = b\nA Line = c\n"},
      {"A Line1 Line2 = a\n", "A Line1 Line2 = a\n"},  // only the first " Line" counts
      {"A Line99999999999 = a\nA Line1 = b\n", "A Line99999999999 = a\nA = b\n"},
      {"A Line1 = \"ab\"\nA Line2 = cd\n", "A = \"abcd\"\n"},  // the first item's quote is kept
  };
  for (const auto& c : cases) {
    tParsed parsed("[S]\n" + std::string(c.items));
    EXPECT_EQ(parsed.written(), "[S]\n" + std::string(c.written) + "\n") << c.items;
  }
}

TEST(INIString, KeepsALongContinuationBaseAsItIs) {
  const std::string base(256, 'k');
  tParsed parsed("[S]\n" + base + " Line1 = a\n" + base.substr(1) + " Line1 = b\n");
  EXPECT_EQ(parsed.written(), "[S]\n" + base + " Line1 = a\n" + base.substr(1) + " = b\n\n");
}

TEST(INIString, WritesSectionsInOrderWithTheirQuotes) {
  tParsed parsed("[A]\nq = \"abc\"\nplain = 1\n[B]\n[A]\nk = v\n");
  EXPECT_EQ(parsed.written(), "[A]\nq = \"abc\"\nplain = 1\n\n[B]\n\n[A]\nk = v\n\n");
  EXPECT_EQ(tParsed("").written(), "");
}

TEST(INIString, ReadAddsToWhatIsThere) {
  tParsed parsed("[A]\nk = 1\n");
  const std::string more = "orphan = 2\n[B]\nk = 3\n";
  parsed.ini.read(more.data(), more.size(), parsed.status);
  EXPECT_EQ(parsed.written(), "[A]\nk = 1\n\n[B]\nk = 3\n\n");
}

TEST(INIString, UnescapesValuesOnGet) {
  const struct {
    std::string_view raw, value;
  } cases[] = {
      {R"(a\\b)", "a\\b"},   {R"(a\nb)", "a\nb"}, {R"(a\tb)", "a\tb"}, {R"(a\"b)", "a\"b"},
      {R"(\x41\x7e)", "A~"}, {R"(\x0A)", "\n"},   {R"(a\qb)", "aqb"},  {R"(ab\)", "ab"},
      {R"(a"b)", "a\"b"},    {R"(ab\x4)", "ab"},  {R"(ab\x)", "ab"},   {R"(a\xZZb)", "axZZb"},
  };
  for (const auto& c : cases) EXPECT_EQ(tParsed("[S]\nk = " + std::string(c.raw)).get("S", "k"), c.value) << c.raw;
}

TEST(INIString, EscapesTextOnPut) {
  const struct {
    std::string_view value, written;
  } cases[] = {
      {"a\tb\"c", R"("a\tb\"c")"},
      {"a\\b\nc", R"("a\\b\nc")"},
      {std::string_view("\x01\x1F\x7F\x00\r", 5), R"("\x01\x1f\x7f\x00\x0d")"},
      {"\xE9\x80 ;=[]", "\"\xE9\x80 ;=[]\""},
      {"  padded  ", R"("padded")"},
      {"", R"("")"},
  };
  for (const auto& c : cases) {
    tStatus2 status;
    tINIString ini(status);
    ini.putItem("S", "k", c.value, status);
    std::string text;
    ini.write(text, status);
    EXPECT_EQ(text, "[S]\nk = " + std::string(c.written) + "\n\n") << testing::PrintToString(std::string(c.value));
    EXPECT_EQ(status.code(), 0);
  }
}

// A text value written and read back comes back whole, whatever its bytes, less the spaces at its ends.
TEST(INIString, GivesBackAnyTextThatWasPutWrittenAndRead) {
  std::mt19937 random(20261229);
  std::vector<std::string> values = {"", " ", "\\", "\"", "\"\"", "\\x", "a\\", " \" ", "\t", "\r\n", "[S]", "; x"};
  for (int i = 0; i < 2000; ++i) {
    std::string value(std::uniform_int_distribution<size_t>(0, 40)(random), '\0');
    for (char& c : value) c = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
    values.push_back(value);
  }
  for (const std::string& value : values) {
    tStatus2 status;
    tINIString sent(status);
    sent.putItem("DEVICE", "Before", 7u, status);
    sent.putItem("DEVICE", "Name", value, status);
    sent.putItem("DEVICE", "After", "tail", status);
    std::string text;
    sent.write(text, status);

    tINIString received(status);
    received.read(text.data(), text.size(), status);
    std::string back, after;
    u32 before = 0;
    received.getItem("DEVICE", "Name", back, status);
    received.getItem("DEVICE", "Before", before, status);
    received.getItem("DEVICE", "After", after, status);

    const size_t first = value.find_first_not_of(' ');
    const std::string expected =
        first == std::string::npos ? "" : value.substr(first, value.find_last_not_of(' ') + 1 - first);
    ASSERT_EQ(back, expected) << testing::PrintToString(value);
    ASSERT_EQ(before, 7u);
    ASSERT_EQ(after, "tail");
    ASSERT_EQ(status.code(), 0);
  }
}

TEST(INIString, ReadsNumbers) {
  const struct {
    std::string_view value;
    i32 u32Code;
    u32 asU32;
    i32 i32Code;
    i32 asI32;
  } cases[] = {
      {"42", 0, 42, 0, 42},
      {" \t42\t ", 0, 42, 0, 42},
      {"\" 42 \"", 0, 42, 0, 42},
      {"+7", 0, 7, 0, 7},
      {"-1", -201056, 99, 0, -1},
      {"4294967295", 0, 4294967295u, -201056, 99},
      {"4294967296", -201056, 99, -201056, 99},
      {"2147483647", 0, 2147483647u, 0, 2147483647},
      {"-2147483648", -201056, 99, 0, -2147483647 - 1},
      {"-2147483649", -201056, 99, -201056, 99},
      {"- 1", -201056, 99, -201056, 99},
      {"+-1", -201056, 99, -201056, 99},
      {"1 2", -201056, 99, -201056, 99},
      {"0x10", -201056, 99, -201056, 99},
      {"12a", -201056, 99, -201056, 99},
      {"+", -201056, 99, -201056, 99},
      {"\"  \"", 0, 99, 0, 99},  // blank
      {"\"\"", 0, 99, 0, 99},
  };
  for (const auto& c : cases) {
    tParsed parsed("[S]\nk = " + std::string(c.value) + "\n");
    u32 asU32 = 99;
    i32 asI32 = 99;
    tStatus2 u32Status, i32Status;
    parsed.ini.getItem("S", "k", asU32, u32Status);
    parsed.ini.getItem("S", "k", asI32, i32Status);
    EXPECT_EQ(u32Status.code(), c.u32Code) << c.value;
    EXPECT_EQ(asU32, c.asU32) << c.value;
    EXPECT_EQ(i32Status.code(), c.i32Code) << c.value;
    EXPECT_EQ(asI32, c.asI32) << c.value;
  }
  tParsed parsed("[S]\nk = -1\n");
  u32 kept = 5;
  parsed.ini.getItem("S", "missing", kept, parsed.status);
  EXPECT_EQ(kept, 5u);
  EXPECT_EQ(parsed.status.code(), 0);
  parsed.ini.getItem("S", "k", kept, parsed.status);
  EXPECT_EQ(originOf(parsed.status).substr(0, 19), "-201056 tINIString:");
}

TEST(INIString, PutReplacesTheKeyAtTheEndOfItsSection) {
  tParsed parsed("[A]\nk = 1\nx = 2\nK = 3\n[B]\n[A]\nk = 4\n");
  parsed.ini.putItem(" a ", " k", 5u, parsed.status);
  parsed.ini.putItem("A", "k", "five", parsed.status);
  parsed.ini.putItem("C", "y", " z ", parsed.status);
  parsed.ini.putItem("b", "w", 6u, parsed.status);
  parsed.ini.putItem("C", "n", static_cast<const char*>(nullptr), parsed.status);
  EXPECT_EQ(parsed.written(), "[A]\nx = 2\nk = \"five\"\n\n[B]\nw = 6\n\n[A]\nk = 4\n\n[C]\ny = \"z\"\nn = \"\"\n\n");
  EXPECT_EQ(parsed.status.code(), 0);
}

TEST(INIString, PutKeepsToTheSectionOfThePreviousPut) {
  tStatus2 status;
  tINIString ini(status);
  ini.putItem("A", "k", 1u, status);
  const std::string more = "[A]\nj = 2\n";
  ini.read(more.data(), more.size(), status);
  ini.putItem("B", "k", 3u, status);
  ini.putItem("A", "m", 4u, status);  // the first [A]: the previous put went to B
  std::string text;
  ini.write(text, status);
  EXPECT_EQ(text, "[A]\nk = 1\nm = 4\n\n[A]\nj = 2\n\n[B]\nk = 3\n\n");
}

TEST(INIString, ReportsItsFailures) {
  tStatus2 status;
  tINIString ini(status);
  ini.putItem("", "k", 1u, status);
  EXPECT_EQ(originOf(status).substr(0, 19), "-201060 tINIString:");

  const struct {
    std::string_view section, key;
  } empty[] = {{"", "k"}, {" \t", "k"}, {"S", ""}, {"S", "  "}};
  for (const auto& c : empty) {
    tStatus2 fresh;
    ini.putItem(c.section, c.key, "v", fresh);
    EXPECT_EQ(fresh.code(), -201060) << c.section << '/' << c.key;
  }

  tStatus2 nullText;
  ini.read(nullptr, 5, nullText);
  EXPECT_EQ(originOf(nullText).substr(0, 18), "-50004 tINIString:");

  // An error in the status stops every member.
  tStatus2 failed;
  failed.setCode(-1);
  std::string value = "kept";
  u32 number = 3;
  ini.putItem("S", "k", "v", failed);
  ini.getItem("S", "k", value, failed);
  ini.getItem("S", "k", number, failed);
  ini.write(value, failed);
  EXPECT_EQ(value, "kept");
  EXPECT_EQ(number, 3u);
  EXPECT_EQ(failed.code(), -1);
  tStatus2 check;
  ini.getItem("S", "k", value, check);
  EXPECT_EQ(value, "");
}

TEST(INIEngine, MapsEveryResultIntoTheStatus) {
  const struct {
    i32 result, code;
  } cases[] = {{-12, -50352},   {-5021, -201056}, {-5022, -201056}, {-5023, -201056}, {-3, -201017},    {-5, -50209},
               {-5003, -50209}, {-5004, -50209},  {-5002, -50207},  {-28, -50208},    {-13, -50204},    {-22, -50204},
               {-24, -50204},   {-5001, -50204},  {-6, -201060},    {-1, -201060},    {-9999, -201060}, {0, 0},
               {1, 0}};
  for (const auto& c : cases) {
    tStatus2 status;
    reportIniError(c.result, status);
    EXPECT_EQ(status.code(), c.code) << c.result;
  }
  tStatus2 warned;
  warned.setCode(5);
  reportIniError(-12, warned);
  EXPECT_EQ(warned.code(), -50352);
  reportIniError(-3, warned);
  EXPECT_EQ(warned.code(), -50352);
}

// How a client reads the status section of a reply without a tINIString.
TEST(INIEngine, ReadsAReplyFromMemory) {
  const tIniFilePtr file = createIniFile();
  ASSERT_NE(file, nullptr);
  setIniReadOptions(file.get(), true, kIniStripDoubleQuotes);
  const std::string_view reply = "[status]\r\ncode = -5\r\nfile = \"main.c\"\r\nline =\r\n";
  tIniTextRange range{reply.data(), reply.size()};
  EXPECT_EQ(readIniText(file.get(), readNextIniLine, &range), 0);
  EXPECT_EQ(range.status.code(), 0);

  i32 code = 0, line = 0, absent = 0;
  std::string_view name;
  EXPECT_EQ(getIniI32(file.get(), "status", "code", code), 1);
  EXPECT_EQ(getIniI32(file.get(), "status", "line", line), 0);
  EXPECT_EQ(getIniI32(file.get(), "status", "absent", absent), 0);
  EXPECT_EQ(getIniString(file.get(), "STATUS", "file", name), 1);
  EXPECT_EQ(getIniString(file.get(), "status", "absent", name), 0);
  EXPECT_EQ(code, -5);
  EXPECT_EQ(line, 0);
  EXPECT_EQ(absent, 0);

  // Without the options of tINIString the quotes stay and an empty item is no item.
  const tIniFilePtr plain = createIniFile();
  tIniTextRange again{reply.data(), reply.size()};
  readIniText(plain.get(), readNextIniLine, &again);
  EXPECT_EQ(getIniString(plain.get(), "status", "file", name), 1);
  EXPECT_EQ(name, "\"main.c\"");
  EXPECT_EQ(getIniString(plain.get(), "status", "line", name), 0);

  const tIniFilePtr single = createIniFile();
  setIniReadOptions(single.get(), false, kIniStripSingleQuotes);
  const std::string_view quoted = "[S]\na = 'x'\nb = \"y\"\n";
  tIniTextRange third{quoted.data(), quoted.size()};
  readIniText(single.get(), readNextIniLine, &third);
  EXPECT_EQ(getIniString(single.get(), "S", "a", name), 1);
  EXPECT_EQ(name, "x");
  EXPECT_EQ(getIniString(single.get(), "S", "b", name), 1);
  EXPECT_EQ(name, "\"y\"");
}

TEST(INIEngine, StopsWritingAtTheFirstFailingLine) {
  const tIniFilePtr file = createIniFile();
  putIniU32(file.get(), "S", "a", 1);
  putIniU32(file.get(), "S", "b", 2);
  std::vector<std::string> lines;
  const auto writer = [](void* context, std::string_view line) noexcept -> i32 {
    auto& taken = *static_cast<std::vector<std::string>*>(context);
    if (taken.size() == 2) return -28;
    taken.emplace_back(line);
    return 0;
  };
  EXPECT_EQ(writeIniText(file.get(), writer, &lines), -28);
  EXPECT_THAT(lines, testing::ElementsAre("[S]", "a = 1"));
}

TEST(INIEngine, HandsOutALongValueWhole) {
  const tIniFilePtr file = createIniFile();
  for (const size_t size : {10u, 300u, 5000u, 20u, 3000u}) {
    const std::string value(size, 'v');
    ASSERT_EQ(putIniString(file.get(), "S", "k", value), 0);
    std::string_view found;
    ASSERT_EQ(getIniString(file.get(), "S", "k", found), 1);
    EXPECT_EQ(found, value);
  }
}

}  // namespace
}  // namespace nQZORVEX100
