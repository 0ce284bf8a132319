/*
 * Checks that custom scales survive a save into another process and that concurrent sessions can
 * edit them side by side. One table of values drives it: each row is written by edit, read back by
 * valuesOf and compared with expected. The first test saves the scales and then starts
 * ReadsTheSavedScales as a new process, which finds them again by name alone. The second repeats
 * the round trip in several threads and counts the result through a fresh session.
 */
#include <thread>

#include "scales/scaleFixture.h"
#include "support/process.h"

namespace nQZTest {
namespace {

// The values that the tests give each kind, and what they read back.
struct tValues {
  // Picks the branch in edit, valuesOf and expected; a kind without a case of its own goes through
  // the table-scale calls there.
  i32 kind;
  std::vector<f64> first;
  std::vector<f64> second;
};

// edit passes the numbers of the linear and map-ranges rows as literals, so a change to either row
// has to be made there too.
const tValues kValues[] = {{kLinear, {1, 2}, {-0.5, 0.5}},
                           {kMapRanges, {0, 5}, {0, 100}},
                           {kPolynomial, {0, 1, 0.5}, {0, 1}},
                           {kTable, {1, 2, 3}, {4, 5, 6}}};

// Only the last decimal digit goes into the name, so kinds 3 and 13 would both give "Kind3". The
// kinds in the table must differ in that digit, since scales are looked up by this name.
std::u16string nameOfKind(i32 kind) { return u"Kind" + std::u16string(1, static_cast<char16_t>(u'0' + kind % 10)); }

void edit(tScaleConfiguration& scales, const _GUID& scale, const tValues& values, tStatus2& status) {
  switch (values.kind) {
    case kLinear:
      return scales.setLinearScaleAttributes(scale, 2, 1, status);
    case kMapRanges:
      return scales.setMapRangesScaleAttributes(scale, 0, 5, 0, 100, status);
    case kPolynomial:
      return scales.setPolyScaleAttributes(scale, values.first, values.second, status);
    default:
      return scales.setTableScaleAttributes(scale, values.first, values.second, status);
  }
}

// Through the members of the kind, as a caller reads them.
std::vector<std::vector<f64>> valuesOf(tScaleConfiguration& scales, const _GUID& scale, i32 kind, tStatus2& status) {
  std::vector<f64> first;
  std::vector<f64> second;
  f64 a = 0, b = 0, c = 0, d = 0;
  switch (kind) {
    case kLinear:
      // The pair is turned round to match the table: edit sets 2 and 1, they come back as a = 2
      // and b = 1, and {1, 2} is the row's first list.
      scales.getLinearScaleAttributes(scale, a, b, status);
      return {{b, a}};
    case kMapRanges:
      scales.getMapRangesScaleAttributes(scale, a, b, c, d, status);
      return {{a, b}, {c, d}};
    case kPolynomial:
      scales.getPolyScaleAttributes(scale, first, second, status);
      return {first, second};
    default:
      scales.getTableScaleAttributes(scale, first, second, status);
      return {first, second};
  }
}

// The linear getter yields a single pair, so one list is expected for that kind and two for the
// others.
std::vector<std::vector<f64>> expected(const tValues& values) {
  if (values.kind == kLinear) return {values.first};
  return {values.first, values.second};
}

// Runs after the parent has saved, with a session of its own, so what it reads can't come from the
// parent's memory.
QZ_PROCESS(ReadsTheSavedScales) {
  const tSession session = openLocal();
  tScaleConfiguration& scales = session->getScaleConfiguration();
  for (const tValues& values : kValues) {
    tStatus2 status;
    const _GUID scale = scaleNamed(*session, nameOfKind(values.kind));
    // Stops at a missing scale, because the reads below would have no scale to work on.
    ASSERT_NE(scale, kNullGUID) << values.kind;
    EXPECT_EQ(valuesOf(scales, scale, values.kind, status), expected(values)) << values.kind;
    tName units;
    scales.getScaleEngineeringUnits(scale, units, status);
    EXPECT_EQ(units.exact(), u"V");
    EXPECT_EQ(status.code(), 0) << originOf(status);
  }
  // The parent made this scale but never passed it to saveCustomScale. The count below catches the
  // same leak under any other name.
  EXPECT_EQ(scaleNamed(*session, u"Unsaved"), kNullGUID);
  std::vector<_GUID> all;
  tStatus2 status;
  scales.getAllScales(0, all, status);
  EXPECT_EQ(all.size(), std::size(kValues)) << "no temporary scale of another process";
}

TEST(ScaleProcesses, AScaleOfEachKindKeepsItsValuesAndATemporaryOneStaysWithItsProcess) {
  const tSession session = openLocal();
  tScaleConfiguration& scales = session->getScaleConfiguration();
  tStatus2 status;
  for (const tValues& values : kValues) {
    const _GUID scale = makeScale(*session, nameOfKind(values.kind), values.kind);
    edit(scales, scale, values, status);
    scales.setScaleEngineeringUnits(scale, u"V", status);
    // Marks this scale to be kept; the session's save further down writes it out. Without this
    // call it would stay temporary, as "Unsaved" does.
    scales.saveCustomScale(scale, status);
    EXPECT_EQ(valuesOf(scales, scale, values.kind, status), expected(values)) << values.kind;
  }
  // Made before the session is saved, which shows that saving the configuration alone doesn't keep
  // a scale.
  const _GUID unsaved = makeScale(*session, u"Unsaved", kTable);
  session->saveConfiguration(status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  EXPECT_TRUE(succeedsInNewProcess(ReadsTheSavedScales));
  std::vector<_GUID> all;
  scales.getAllScales(0, all, status);
  // Relies on the list ending with the scale that was made last.
  EXPECT_EQ(all.back(), unsaved) << "this process sees its own";
}

// Each thread has its own session and its own scales; the record cache and the name caches are shared.
TEST(ScaleProcesses, ThreadsEditScalesThroughTheirOwnSessions) {
  constexpr int kThreads = 4;
  std::vector<std::thread> threads;
  // Sized before any thread starts, so each thread appends to its own element without a lock and
  // the vector never reallocates under them.
  std::vector<std::string> failures(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    // The index is captured by value because the loop goes on changing it; the failures outlive
    // the threads, which are joined below.
    threads.emplace_back([t, &failures] {
      const tSession session = openLocal();
      tScaleConfiguration& scales = session->getScaleConfiguration();
      tStatus2 status;
      for (const tValues& values : kValues) {
        // The letter keeps the names of the threads apart: thread 2 adds "_c" to each of its
        // names.
        const std::u16string name = nameOfKind(values.kind) + u"_" + std::u16string(1, static_cast<char16_t>(u'a' + t));
        _GUID scale = kNullGUID;
        scales.createCustomScale(name, values.kind, scale, status);
        edit(scales, scale, values, status);
        tName found;
        scales.getScaleName(scale, found, status);
        scales.saveCustomScale(scale, status);
        if (valuesOf(scales, scale, values.kind, status) != expected(values)) failures[t] += "values ";
        if (scaleNamed(*session, name) != scale) failures[t] += "name ";
      }
      session->saveConfiguration(status);
      if (status.failed()) failures[t] += originOf(status);
    });
  }
  // The failures may be read only after every thread has ended.
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], "") << t;

  const tSession session = openLocal();
  std::vector<_GUID> all;
  tStatus2 status;
  session->getScaleConfiguration().getAllScales(0, all, status);
  // Four threads with four kinds each make 16 scales; a smaller number means that one session's
  // save lost another's.
  EXPECT_EQ(all.size(), kThreads * std::size(kValues));
}

}  // namespace
}  // namespace nQZTest
