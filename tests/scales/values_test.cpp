/*
 * Checks the values that scales carry: the defaults of a new scale, the form in which they are
 * stored, and the errors for a wrong kind or damaged data. Setters fill a set of pending edits,
 * the getters prefer those edits, and a save moves them to the object, after which the getters
 * read the object itself. Several tests therefore compare a getter with objectOf before and after
 * the save, or write to the object directly to see whether a getter notices. Values go into two
 * stored lists whose meaning depends on the kind.
 */
#include "scales/scaleFixture.h"

namespace nQZTest {
namespace {

TEST(ScaleValues, ANewScaleStartsWithTheDefaultsOfItsKind) {
  const tSession session = openLocal();
  tScaleConfiguration& scales = session->getScaleConfiguration();
  tStatus2 status;
  f64 slope = 0;
  // The starting values differ from the expected defaults 1 and 0, so a getter that left its
  // outputs alone would not pass. The lists below start with one element for the same reason.
  f64 intercept = 7;
  scales.getLinearScaleAttributes(makeScale(*session, u"L", kLinear), slope, intercept, status);
  EXPECT_EQ(slope, 1);
  EXPECT_EQ(intercept, 0);
  f64 a = 0, b = 0, c = 0, d = 0;
  scales.getMapRangesScaleAttributes(makeScale(*session, u"M", kMapRanges), a, b, c, d, status);
  EXPECT_EQ((std::vector<f64>{a, b, c, d}), (std::vector<f64>{-10, 10, -10, 10}));
  std::vector<f64> first{1};
  std::vector<f64> second{1};
  scales.getPolyScaleAttributes(makeScale(*session, u"P", kPolynomial), first, second, status);
  EXPECT_TRUE(first.empty() && second.empty());
  // Both lists came back empty, so they are filled again before the table getter has to empty
  // them.
  first = second = {1};
  scales.getTableScaleAttributes(makeScale(*session, u"T", kTable), first, second, status);
  EXPECT_TRUE(first.empty() && second.empty());
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST(ScaleValues, ALinearScaleStoresItsLineAndTheReverseLine) {
  const tSession session = openLocal();
  tScaleConfiguration& scales = session->getScaleConfiguration();
  const struct {
    f64 slope;
    f64 intercept;
    std::vector<f64> forward;
    std::vector<f64> reverse;
  } cases[] = {{2, 1, {1, 2}, {-0.5, 0.5}}, {0, 3, {3, 0}, {0, 0}}, {-4, 0, {0, -4}, {0, -0.25}}};
  // The first list is {intercept, slope}. The second solves the line for its input: {-intercept /
  // slope, 1 / slope}. For slope 2 and intercept 1 that gives {-0.5, 0.5}. A slope of 0 has no
  // reverse, and {0, 0} is stored in place of a division by zero.
  for (const auto& c : cases) {
    const _GUID scale =
        makeScale(*session, u"Line" + std::u16string(1, static_cast<char16_t>(u'0' + (&c - cases))), kLinear);
    tStatus2 status;
    scales.setLinearScaleAttributes(scale, c.slope, c.intercept, status);
    f64 slope = 0;
    f64 intercept = 0;
    scales.getLinearScaleAttributes(scale, slope, intercept, status);
    EXPECT_EQ(slope, c.slope);
    EXPECT_EQ(intercept, c.intercept);
    scales.saveCustomScale(scale, status);
    EXPECT_EQ(objectOf(*session, scale).get(kStoredFirst, status), c.forward) << c.slope;
    EXPECT_EQ(objectOf(*session, scale).get(kStoredSecond, status), c.reverse) << c.slope;
    EXPECT_EQ(status.code(), 0) << originOf(status);
  }
}

TEST(ScaleValues, MembersOfOneKindRefuseAScaleOfAnother) {
  const tSession session = openLocal();
  tScaleConfiguration& scales = session->getScaleConfiguration();
  const _GUID linear = makeScale(*session, u"Linear", kLinear);
  const _GUID table = makeScale(*session, u"Table", kTable);
  std::vector<f64> values{1, 2};
  f64 x = 0;
  const struct {
    const char* what;
    std::function<void(tStatus2&)> member;
  } cases[] = {
      {"poly on linear", [&](tStatus2& s) { scales.setPolyScaleAttributes(linear, values, values, s); }},
      {"poly get on linear", [&](tStatus2& s) { scales.getPolyScaleAttributes(linear, values, values, s); }},
      {"map on table", [&](tStatus2& s) { scales.setMapRangesScaleAttributes(table, 1, 2, 3, 4, s); }},
      {"map get on table", [&](tStatus2& s) { scales.getMapRangesScaleAttributes(table, x, x, x, x, s); }},
      {"linear on table", [&](tStatus2& s) { scales.setLinearScaleAttributes(table, 1, 2, s); }},
      {"table on linear", [&](tStatus2& s) { scales.getTableScaleAttributes(linear, values, values, s); }},
  };
  // Getters are refused as strictly as setters. The check of the kind has to come before anything
  // is recorded, which the untouched default slope of 1 confirms afterwards.
  for (const auto& c : cases) {
    tStatus2 status;
    c.member(status);
    EXPECT_THAT(originOf(status), testing::StartsWith("-200601 tScaleConfiguration")) << c.what;
  }
  f64 slope = 0;
  f64 intercept = 0;
  tStatus2 status;
  scales.getLinearScaleAttributes(linear, slope, intercept, status);
  EXPECT_EQ(slope, 1) << "nothing changed";
  tStatus2 missing;
  scales.setScaleRawUnits(guid("00000001-0000-0000-0000-000000000000"), 1, 2, missing);
  // A GUID without an object gives a code of its own and not the -200601 of a wrong kind.
  EXPECT_EQ(missing.code(), -50401);
}

TEST(ScaleValues, EditsAreReadBackAtOnceAndReachTheStoreOnlyWithTheSave) {
  const tSession session = openLocal();
  tScaleConfiguration& scales = session->getScaleConfiguration();
  const _GUID scale = makeSavedScale(*session, u"Edited", kTable);
  tStatus2 status;
  scales.setTableScaleAttributes(scale, {1, 2, 3}, {10, 20, 30}, status);
  scales.setScaleEngineeringUnits(scale, u"kPa", status);
  // The two ends of the i32 range. The lowest is written as a subtraction because 2147483648 does
  // not fit an int, so the plain literal would have a wider type.
  scales.setScaleRawUnits(scale, -2147483647 - 1, 2147483647, status);
  scales.setScaleDescription(scale, u"pressure", status);

  std::vector<f64> first;
  std::vector<f64> second;
  tName units;
  tName description;
  i32 rawFirst = 0;
  i32 rawSecond = 0;
  // Reads through the same getters before and after the save, so that any difference comes from
  // where the values are held.
  const auto readAll = [&] {
    scales.getTableScaleAttributes(scale, first, second, status);
    scales.getScaleEngineeringUnits(scale, units, status);
    scales.getScaleRawUnits(scale, rawFirst, rawSecond, status);
    scales.getScaleDescription(scale, description, status);
  };
  readAll();
  EXPECT_EQ(first, (std::vector<f64>{1, 2, 3}));
  EXPECT_EQ(second, (std::vector<f64>{10, 20, 30}));
  EXPECT_EQ(units.exact(), u"kPa");
  EXPECT_EQ(rawFirst, -2147483647 - 1);
  EXPECT_EQ(rawSecond, 2147483647);
  EXPECT_EQ(description.exact(), u"pressure");
  // The object still has the empty list that it was saved with, although the getter already gives
  // three values.
  EXPECT_EQ(objectOf(*session, scale).get(kStoredFirst, status), std::vector<f64>{});

  // After the save the getters read the store, so a change made there shows.
  scales.saveCustomScale(scale, status);
  EXPECT_EQ(objectOf(*session, scale).get(kStoredSecond, status), (std::vector<f64>{10, 20, 30}));
  // If the save had kept its edits, the getter would go on giving {1, 2, 3} and hide this change.
  objectOf(*session, scale).set(kStoredFirst, {5}, status);
  readAll();
  EXPECT_EQ(first, std::vector<f64>{5});
  EXPECT_EQ(units.exact(), u"kPa");
  EXPECT_EQ(description.exact(), u"pressure");
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST(ScaleValues, AStoredPairWithTooFewValuesIsInconsistent) {
  const tSession session = openLocal();
  tScaleConfiguration& scales = session->getScaleConfiguration();
  const _GUID linear = makeSavedScale(*session, u"ShortLine", kLinear);
  const _GUID map = makeSavedScale(*session, u"ShortMap", kMapRanges);
  tStatus2 status;
  // A line needs two values in the first list, and a map needs its second list filled too. Both
  // scales are saved beforehand, so no pending edits stand between the getters and the shortened
  // lists.
  objectOf(*session, linear).set(kStoredFirst, {1}, status);
  objectOf(*session, map).set(kStoredSecond, {}, status);
  ASSERT_EQ(status.code(), 0);
  f64 x = 9;
  tStatus2 line;
  scales.getLinearScaleAttributes(linear, x, x, line);
  EXPECT_THAT(originOf(line), testing::StartsWith("-223805 tScaleConfiguration"));
  tStatus2 ranges;
  scales.getMapRangesScaleAttributes(map, x, x, x, x, ranges);
  EXPECT_THAT(originOf(ranges), testing::StartsWith("-223805 tScaleConfiguration"));
  // The same variable serves as every output, so its old value 9 shows that neither failed getter
  // wrote a partial result.
  EXPECT_EQ(x, 9);
}

TEST(ScaleValues, WhatASaveRecordsIsThereOnlyOnceTheScaleIsSaved) {
  const tSession session = openLocal();
  tScaleConfiguration& scales = session->getScaleConfiguration();
  const _GUID scale = makeScale(*session, u"Unsaved", kLinear);
  tName author;
  u32 state = 0;
  const struct {
    const char* what;
    std::function<void(tStatus2&)> member;
  } cases[] = {
      {"author", [&](tStatus2& s) { scales.getScaleAuthor(scale, author, s); }},
      {"lock", [&](tStatus2& s) { scales.getScalePandrelLockState(scale, state, s); }},
      {"delete", [&](tStatus2& s) { scales.getScalePandrelDeleteState(scale, state, s); }},
  };
  // An unsaved scale is reported with the code for a name that is not found, together with its
  // name, and not with empty or zero values that could pass for recorded ones.
  for (const auto& c : cases) {
    tStatus2 status;
    c.member(status);
    EXPECT_THAT(originOf(status), testing::StartsWith("-200378 tScaleConfiguration")) << c.what;
    EXPECT_EQ(namedIn(status), std::vector<std::u16string>{u"Unsaved"}) << c.what;
  }
  tStatus2 status;
  // The empty name keeps "Unsaved". The numbers are lock state 5, delete state 6 and permission to
  // overwrite.
  scales.saveCustomScale(scale, {}, u"Cy", 5, 6, 1, status);
  scales.getScaleAuthor(scale, author, status);
  scales.getScalePandrelDeleteState(scale, state, status);
  EXPECT_EQ(author.exact(), u"Cy");
  EXPECT_EQ(state, 6U);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

}  // namespace
}  // namespace nQZTest
