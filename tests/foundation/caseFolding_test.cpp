#include "foundation/caseFolding.h"

#include <qzorvex/tCaseInsensitiveBasicString.h>

#include <random>
#include <unordered_set>
#include <vector>

#include "support/allocations.h"
#include "support/testing.h"

namespace nQZHOVA100 {
namespace {

using nQZTest::printable;
constexpr size_t npos = std::u16string_view::npos;

// The plain way: fold the whole text first.
std::u16string folded(std::u16string_view text) {
  std::u16string result;
  for (const char16_t unit : text) {
    char16_t units[kMostFoldedUnits];
    result.append(units, foldCodeUnit(unit, units));
  }
  return result;
}

i32 plainCompare(std::u16string_view a, std::u16string_view b) {
  const auto order = folded(a) <=> folded(b);
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

u64 plainHash(std::u16string_view text) {
  const std::u16string units = folded(text);
  u64 hash = 5381;
  for (size_t i = 0; i < units.size(); i += 2)
    hash = hash * 33 + (i + 1 < units.size() ? units[i] + static_cast<u64>(units[i + 1]) * 65536 : units[i]);
  return hash;
}

// A position is tried when its unit folds to the start of the needle's first three folded units (or fewer, when the
// needle is shorter), and matches when the needle's folding starts the folding of the rest.
size_t plainFind(std::u16string_view haystack, size_t start, std::u16string_view needle) {
  const std::u16string sought = folded(needle);
  std::u16string prefix;
  for (size_t i = 0; i < needle.size() && prefix.size() < 3; ++i) prefix += folded(needle.substr(i, 1));
  for (size_t position = start; !needle.empty() && position < haystack.size(); ++position) {
    const std::u16string unit = folded(haystack.substr(position, 1));
    const bool tried = haystack[position] == prefix[0] || prefix.starts_with(unit);
    if (tried && folded(haystack.substr(position)).starts_with(sought)) return position;
  }
  return npos;
}

TEST(FoldCodeUnit, FoldsOnlyWithinItsRanges) {
  const struct {
    char16_t unit;
    std::u16string_view folding;
  } cases[] = {
      {u'A', u"a"},
      {u'z', u"z"},
      {u'@', u"@"},
      {u'\u00DF', u"ss"},
      {u'\u0130', u"i\u0307"},
      {u'\u00B5', u"\u03BC"},
      {u'\u017F', u"s"},
      {u'\u0232', u"\u0233"},
      {u'\u1E9B', u"\u1E61"},
      {u'\u1E00', u"\u1E01"},
      {u'\u1E9E', u"\u1E9E"},
      {u'\u1EA0', u"\u1EA0"},
      {u'\u2160', u"\u2170"},
      {u'\u216F', u"\u217F"},
      {u'\u24B6', u"\u24D0"},
      {u'\u24CF', u"\u24E9"},
      {u'\uFB03', u"ffi"},
      {u'\uFB06', u"st"},
      {u'\uFF21', u"\uFF41"},
      {u'\uFF3A', u"\uFF5A"},
      {u'\u03A3', u"\u03A3"},
      {u'\u0410', u"\u0410"},
      {u'\u0000', std::u16string_view(u"\0", 1)},
  };
  for (const auto& c : cases) EXPECT_EQ(folded(std::u16string_view(&c.unit, 1)), c.folding) << printable({&c.unit, 1});
}

TEST(CompareCaseInsensitive, OrdersTheFoldedTexts) {
  const struct {
    std::u16string_view a, b;
    i32 order;
  } cases[] = {
      {u"Stra\u00DFe", u"STRASSE", 0},
      {u"\u00DF", u"ss", 0},
      {u"\u00DF", u"s", 1},
      {u"s", u"\u00DF", -1},
      {u"a", u"B", -1},
      {u"ab", u"a", 1},
      {u"", u"", 0},
      {u"", u"x", -1},
      {u"x", u"", 1},
      {u"\u03A3", u"\u03C3", -1},
      {u"\uFB03", u"FFI", 0},
      {u"\uFB03x", u"FFIy", -1},
      {u"\u24B6", u"\u24D0", 0},
      {u"\u0130", u"i\u0307", 0},
      {u"\u017Ft", u"\uFB05", 0},
      {u"\uFFFF", u"a", 1},
      {u"Dev1", u"dev2", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(compareCaseInsensitive(c.a, c.b), c.order) << printable(c.a) << " " << printable(c.b);
    EXPECT_EQ(compareCaseInsensitive(c.b, c.a), -c.order) << printable(c.b) << " " << printable(c.a);
  }
}

TEST(CompareCaseInsensitive, ReadsNoUnitPastEitherEnd) {
  // Each view is followed by a unit that would change the answer if it were read.
  const std::u16string a = u"a\u00DFs";
  const std::u16string b = u"ass";
  EXPECT_EQ(compareCaseInsensitive(std::u16string_view(a).substr(0, 2), std::u16string_view(b).substr(0, 2)), 1);
  EXPECT_EQ(compareCaseInsensitive(std::u16string_view(b).substr(0, 2), std::u16string_view(a).substr(0, 2)), -1);
  EXPECT_EQ(findCaseInsensitive(std::u16string_view(b).substr(0, 2), 0, u"\u00DF"), npos);
}

TEST(HashCaseInsensitive, PairsTheFoldedUnits) {
  const u64 ab = 5381 * 33 + (0x61 + 0x62 * 65536);
  const struct {
    std::u16string_view text;
    u64 hash;
  } cases[] = {
      {u"", 5381}, {u"ab", ab}, {u"AB", ab}, {u"abc", ab * 33 + 0x63}, {u"\u00DF", 5381 * 33 + (0x73 + 0x73 * 65536)}};
  for (const auto& c : cases) EXPECT_EQ(hashCaseInsensitive(c.text), c.hash) << printable(c.text);
}

TEST(FindCaseInsensitive, FindsTheFirstFoldedMatchFromTheStart) {
  const struct {
    std::u16string_view haystack;
    size_t start;
    std::u16string_view needle;
    size_t found;
  } cases[] = {
      {u"xStraSSe", 0, u"stra\u00DFe", 1},
      {u"xStraSSe", 2, u"stra\u00DFe", npos},
      {u"\u00DF", 0, u"s", npos},
      {u"\u00DF", 0, u"ss", 0},
      {u"a\u00DFb", 0, u"SSB", 1},
      {u"ffix", 0, u"\uFB03X", 0},
      {u"x\uFB03x", 0, u"FFI", 1},
      {u"abcabc", 1, u"ABC", 3},
      {u"abc", 3, u"c", npos},
      {u"abc", 7, u"c", npos},
      {u"abc", 0, u"", npos},
      {u"", 0, u"a", npos},
      {u"ab", 0, u"abc", npos},
      {u"Dev10", 0, u"DEV1", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(findCaseInsensitive(c.haystack, c.start, c.needle), c.found)
        << printable(c.haystack) << " from " << c.start << " for " << printable(c.needle);
}

TEST(CaseInsensitiveBasicString, KeysMapsAndHashMapsWithoutCase) {
  const std::unordered_set<tCaseInsensitiveBasicString> names{u"Dev1", u"STRASSE"};
  EXPECT_TRUE(names.contains(u"dev1"));
  EXPECT_TRUE(names.contains(u"Stra\u00DFe"));
  EXPECT_FALSE(names.contains(u"Dev2"));
  EXPECT_TRUE(tCaseInsensitiveBasicString(u"a") < u"B");
  EXPECT_EQ(tCaseInsensitiveBasicString(u"Dev1").exact(), u"Dev1");
}

// Texts of the units that fold in interesting ways, and their neighbours.
std::u16string randomText(std::mt19937& random) {
  static constexpr char16_t kUnits[] =
      u"aAbsStTfFiIjJ\u00DF\u017F\u0130\u0307\u0131\uFB00\uFB03\uFB05\uFB06\u00B5"
      u"\u03BC\u03A3\u03C3\u1E9B\u1E61\u1E60\u01F0\u030C\u2160\u2170\u24B6\u24D0"
      u"\uFF21\uFF41\u0232\u0233\u1E9E\uFFFF";
  std::uniform_int_distribution<size_t> length(0, 7);
  std::uniform_int_distribution<size_t> pick(0, std::size(kUnits) - 2);
  std::u16string text(length(random), u'\0');
  for (char16_t& unit : text) unit = kUnits[pick(random)];
  return text;
}

TEST(CaseFolding, AgreesWithFoldingFirstOnRandomText) {
  std::mt19937 random(20261229);
  for (int round = 0; round < 200000; ++round) {
    const std::u16string a = randomText(random);
    // Half of the pairs start alike, so that the walks go deep.
    const std::u16string b = round % 2 ? randomText(random) : a.substr(0, a.size() / 2) + randomText(random);
    ASSERT_EQ(compareCaseInsensitive(a, b), plainCompare(a, b)) << printable(a) << " " << printable(b);
    ASSERT_EQ(hashCaseInsensitive(a), plainHash(a)) << printable(a);
    const std::u16string haystack = a + b;
    const std::u16string needle = b.substr(0, 1 + round % 3);
    ASSERT_EQ(findCaseInsensitive(haystack, round % 3, needle), plainFind(haystack, round % 3, needle))
        << printable(haystack) << " " << printable(needle);
  }
}

TEST(CaseFolding, AllocatesNothing) {
  const std::u16string a = u"Stra\u00DFe \uFB03 " + std::u16string(1000, u'x') + u"\u0130";
  const std::u16string b = u"STRASSE FFI " + std::u16string(1000, u'X') + u"i\u0307";
  const u64 before = nQZTest::allocationsOfThisThread();
  const i32 order = compareCaseInsensitive(a, b);
  const u64 hashA = hashCaseInsensitive(a);
  const u64 hashB = hashCaseInsensitive(b);
  const size_t found = findCaseInsensitive(a, 0, u"XXI\u0307");
  const u64 after = nQZTest::allocationsOfThisThread();
  EXPECT_EQ(order, 0);
  EXPECT_EQ(hashA, hashB);
  EXPECT_EQ(found, a.size() - 3);
  EXPECT_EQ(after, before);

  // The counter sees what does allocate.
  const std::u16string copy = a;
  EXPECT_GT(nQZTest::allocationsOfThisThread(), after);
}

}  // namespace
}  // namespace nQZHOVA100
