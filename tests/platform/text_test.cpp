/*
 * Checks conversion between UTF-16 text and the bytes of code pages, and comparison without case.
 * The broadest test runs python3, reads its listing three words at a time and holds both
 * directions of conversion against it; smaller tables then pin the substitutes and the refusal of
 * unknown code pages. The hex helpers write bytes and units just as the script prints them, so
 * results compare as text. The test of the machine's setting writes registry.toml and looks at its
 * effect from a new process.
 */
#include <qzplatform/home.h>
#include <qzplatform/text.h>

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>

#include "support/process.h"
#include "support/testing.h"

namespace nQZPlatform {
namespace {

using namespace nQZTest;

// Python's codecs are the reference. For each character of the first plane, the script prints "E <unit> <bytes>",
// where the bytes are "-" when the codec cannot encode it and "~" when they decode to another character (which only
// a best fit would give). For each
// byte and pair of bytes it prints "D <bytes> <units>", the units "-" when the codec refuses them. All in hex.
constexpr std::string_view kReference = R"(
import sys
codec = sys.argv[1]
single = codec == 'cp1252'
for c in range(0x10000):
    if 0xD800 <= c < 0xE000: continue
    try:
        b = chr(c).encode(codec)
        print('E %04X %s' % (c, b.hex() if b.decode(codec) == chr(c) else '~'))
    except UnicodeError:
        print('E %04X -' % c)
for lead in range(256):
    for trail in [None] + ([] if single else list(range(256))):
        b = bytes([lead] if trail is None else [lead, trail])
        try: print('D %s %s' % (b.hex(), ''.join('%04X' % ord(u) for u in b.decode(codec)) or '.'))
        except UnicodeError: print('D %s -' % b.hex())
)";

// The quoted here-document keeps the shell from expanding anything in the script, which must not
// contain a line that is just EOF. The argument is not quoted, so it must be a plain word. If the
// pipe does not open, the result is empty.
std::string runPython(std::string_view script, std::string_view argument) {
  const std::string command =
      "python3 -c \"$(cat <<'EOF'\n" + std::string(script) + "\nEOF\n)\" " + std::string(argument);
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string output;
  char buffer[65536];
  for (size_t read; pipe && (read = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) output.append(buffer, read);
  return output;
}

// Lower case, like Python's bytes.hex(). The cast matters: where char is signed, 0x82 is negative
// and its shift would give a negative index.
std::string hexOf(std::string_view bytes) {
  std::string text;
  for (const char byte : bytes)
    text += "0123456789abcdef"[static_cast<u8>(byte) >> 4], text += "0123456789abcdef"[byte & 15];
  return text;
}

// Four upper-case digits for each unit, like the script's %04X, so U+00E9 gives 00E9. Empty text
// becomes a dot, because the reader needs a third word on each line.
std::string hexOf(std::u16string_view units) {
  std::string text;
  for (const char16_t unit : units)
    for (int shift = 12; shift >= 0; shift -= 4) text += "0123456789ABCDEF"[unit >> shift & 15];
  return text.empty() ? "." : text;
}

// Takes two digits at a time, so e9 gives the byte 0xE9; an odd last digit is ignored.
std::string bytesOf(std::string_view hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return bytes;
}

TEST(CodePages, AgreeWithPythonsCodecsAndSubstituteTheRest) {
  const struct {
    u32 codePage;
    const char* codec;
  } cases[] = {{1252, "cp1252"}, {932, "cp932"}, {936, "cp936"}, {949, "cp949"}, {kUtf8CodePage, "utf-8"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codec);
    std::istringstream reference(runPython(kReference, c.codec));
    size_t encoded = 0, decoded = 0, otherChoices = 0;
    for (std::string kind, key, value; reference >> kind >> key >> value;) {
      if (kind == "E") {
        // One unit is enough, since the script stays below 0x10000 and leaves out the surrogates.
        const std::u16string text(1, static_cast<char16_t>(std::stoi(key, nullptr, 16)));
        const auto ours = encodeCodePage(text, c.codePage);
        ASSERT_TRUE(ours) << key;
        // For "-" a substitute or a faithful encoding will do, and for hex digits the same bytes
        // or another encoding of the character. For "~" nothing more is checked than that there is
        // a result.
        if (value == "-") {
          // ICU also gives the user-defined areas of 936 and 949 and the C1 controls of 1252 their places, as the
          // system of these code pages does; other characters become '?'.
          // ICU's table of 932 also sends U+F86F to the numero sign that it stood for.
          const bool oneWay = c.codePage == 932 && text == u"\uF86F" && *ours == "\x87\x82";
          // Bytes other than these must lead back to the same character, which rules out a best
          // fit.
          EXPECT_TRUE(*ours == "?" || oneWay || decodeCodePage(*ours, c.codePage) == text)
              << key << " as " << hexOf(*ours);
        } else if (value != "~" && hexOf(*ours) != value) {
          // A character with two encodings: ours must still be one of them.
          ++otherChoices;
          EXPECT_EQ(decodeCodePage(*ours, c.codePage), text) << key << " as " << hexOf(*ours);
        }
        encoded += value != "-";
      } else {
        const auto ours = decodeCodePage(bytesOf(key), c.codePage);
        ASSERT_TRUE(ours) << key;
        // For bytes that Python refuses, only the presence of a result is checked here.
        if (value != "-") {
          EXPECT_EQ(hexOf(*ours), value) << key;
        }
        decoded += value != "-";
      }
    }
    // Without output from Python the loop never runs and nothing above can fail, so these counts
    // must. The smallest codec, cp1252, defines 251 of its 256 bytes, which is still above 200.
    EXPECT_GT(encoded, 200u) << "the reference ran";
    EXPECT_GT(decoded, 200u);
    // ICU encodes some of the characters that 932 has twice with the other choice, and no others.
    EXPECT_LT(otherChoices, c.codePage == 932 ? 400u : 1u);
  }
}

TEST(CodePages, SubstituteWhatTheyCannotHoldAndFailOnlyForAnUnknownCodePage) {
  // The number of substitutes matters: C0 80 gives two, as neither byte can begin a character,
  // while the cut-off E2 82 gives one. The text with a zero inside needs its length spelled out,
  // or it would end there.
  const struct {
    u32 codePage;
    std::string_view bytes;
    std::u16string_view text;
  } decodings[] = {
      {kUtf8CodePage, "a\xC3\xA9", u"a\u00E9"},
      {kUtf8CodePage, "\xF0\x9F\x98\x80", u"\U0001F600"},
      {kUtf8CodePage, "\xC0\x80x", u"\uFFFD\uFFFDx"},
      {kUtf8CodePage, "\xE2\x82", u"\uFFFD"},
      {932, "\x82\xA0\x82", u"\u3042\uFFFD"},
      {932, "\x1A\x1C\x7F", u"\u001A\u001C\u007F"},
      {936, std::string_view("a\0b", 3), std::u16string_view(u"a\0b", 3)},
      {20127, "A\xC1", u"A\uFFFD"},
  };
  for (const auto& c : decodings) EXPECT_EQ(decodeCodePage(c.bytes, c.codePage), c.text) << hexOf(c.bytes);

  // A lone surrogate is encoded as U+FFFD, EF BF BD. The literals are split before the b because a
  // hex escape would take it in as another digit. In 1252 the fullwidth backslash U+FF3C must
  // become '?', not a plain backslash.
  const struct {
    u32 codePage;
    std::u16string_view text;
    std::string_view bytes;
  } encodings[] = {
      {kUtf8CodePage, u"\U0001F600", "\xF0\x9F\x98\x80"},
      {kUtf8CodePage,
       u"a\xD800"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {1252, u"\u20AC\u0100\u00AD\uFF3C", "\x80?\xAD?"},
      {932, u"\u3042\u0100\u00AD", "\x82\xA0??"},
      {20127, u"A\u00E9", "A?"},
  };
  for (const auto& c : encodings) EXPECT_EQ(encodeCodePage(c.text, c.codePage), c.bytes) << printable(c.text);

  // Even a plain letter is refused: an unknown code page gives no value at all instead of
  // substitutes.
  for (const u32 codePage : {1u, 437u, 65535u}) {
    EXPECT_FALSE(isSupportedCodePage(codePage));
    EXPECT_EQ(decodeCodePage("a", codePage), std::nullopt);
    EXPECT_EQ(encodeCodePage(u"a", codePage), std::nullopt);
  }
}

// Takes the expected code page in decimal and the bytes of U+00E9 in hex.
QZ_PROCESS(UsesTheCodePageOfTheSetting) {
  EXPECT_EQ(ansiCodePage(), static_cast<u32>(std::stoul(arguments[0])));
  EXPECT_EQ(encodeCodePage(u"\u00E9", kAnsiCodePage), bytesOf(arguments[1]));
  EXPECT_EQ(decodeCodePage(bytesOf(arguments[1]), kAnsiCodePage), u"\u00E9");
}

TEST(CodePages, TakeTheMachinesFromTheSetting) {
  // With no setting, or with 437, which is not supported, the code page is UTF-8, 65001.
  const struct {
    std::string_view setting;
    const char* codePage;
    const char* bytes;
  } cases[] = {{"", "65001", "c3a9"},
               {"AnsiCodePage = 1252", "1252", "e9"},
               {"AnsiCodePage = 936", "936", "a8a6"},
               {"AnsiCodePage = 437", "65001", "c3a9"}};
  for (const auto& c : cases) {
    writeFile(homeDirectory() / "registry.toml", "['Software\\Qzarin\\Platform']\n" + std::string(c.setting) + "\n");
    // A new process for each case, so that nothing remembered from an earlier setting can answer.
    EXPECT_TRUE(succeedsInNewProcess(UsesTheCodePageOfTheSetting, {c.codePage, c.bytes})) << c.setting;
  }
  // Later tests in this home must not find the last case's setting.
  std::filesystem::remove(homeDirectory() / "registry.toml");
}

TEST(Unicode, ReplacesWhatIsMalformed) {
  EXPECT_EQ(toUtf8(u"a\u00E9\U0001F600"), "a\xC3\xA9\xF0\x9F\x98\x80");
  // The malformed unit or byte is replaced alone; the z after it survives.
  EXPECT_EQ(toUtf8(u"\xDC00z"), "\xEF\xBF\xBDz");
  EXPECT_EQ(toUtf16("a\xC3\xA9\xF0\x9F\x98\x80"), u"a\u00E9\U0001F600");
  EXPECT_EQ(toUtf16("\xFFz"), u"\uFFFDz");
}

TEST(Unicode, ComparesWithoutCase) {
  // One character must match two here, so texts of different lengths cannot be ruled out early.
  EXPECT_TRUE(equalIgnoringCase(u"Stra\u00DFe", u"STRASSE"));
  EXPECT_TRUE(equalIgnoringCase(u"\u03A3", u"\u03C3"));
  EXPECT_FALSE(equalIgnoringCase(u"e", u"\u00E9"));

  // The order is not that of the code units, where B (0x42) comes before a (0x61). Case is ignored
  // but accents count, and the result must be exactly -1, 0 or 1.
  const struct {
    std::u16string_view a, b;
    i32 order;
  } cases[] = {{u"abc", u"ABC", 0}, {u"a", u"B", -1}, {u"b", u"A", 1}, {u"e", u"\u00E9", -1}, {u"", u"a", -1}};
  for (const auto& c : cases) EXPECT_EQ(collateIgnoringCase(c.a, c.b), c.order) << printable(c.a) << printable(c.b);
}

}  // namespace
}  // namespace nQZPlatform
