/*
 * Checks the search for the next free numbered name over a table of existing names, then the two
 * ways the search can fail. The helper runs one search on a clean status and returns the exact
 * spelling, because comparing names directly would hide a wrong letter case. The failure tests
 * start from a result that holds a known word and expect that word afterwards.
 */
#include <qzorvex/nameUtilities.h>

#include "support/allocations.h"
#include "support/testing.h"

namespace nQZORVEX100 {
namespace {

using nQZTest::printable;

// The result with its letter case: names compare without it.
std::u16string nextName(const std::vector<tName>& existing, std::u16string_view prefix, u32 start) {
  tName result = u"untouched";
  tStatus2 status;
  getNextAvailableName(existing, tName(std::u16string(prefix)), start, result, status);
  EXPECT_EQ(status.code(), 0);
  return result.exact();
}

TEST(NextAvailableName, TakesTheFirstGapAfterTheSmallestNumber) {
  // With Dev1, dev2 and Dev4 the search begins at 1, finds 2 taken in another case and stops at 3.
  // The start number matters only when no name counts or the smallest number lies above it.
  const struct {
    std::vector<tName> existing;
    std::u16string_view prefix;
    u32 start;
    std::u16string_view name;
  } cases[] = {
      {{u"Dev1", u"dev2", u"Dev4"}, u"Dev", 1, u"Dev3"},
      {{}, u"Dev", 1, u"Dev1"},
      {{u"Dev2", u"Dev3"}, u"Dev", 1, u"Dev1"},  // the smallest lies above the start
      {{u"Dev1", u"Dev2"}, u"Dev", 5, u"Dev3"},  // below the start
      {{u"Dev0", u"Dev1"}, u"Dev", 1, u"Dev2"},
      {{u"Dev", u"Dev01", u"Dev+3", u"Dev 5", u"Dev1x", u"Dev-1", u"Dev\uFF11"}, u"Dev", 1, u"Dev1"},  // none count
      {{u"DEV1", u"dEv2"}, u"dev", 1, u"dev3"},  // the prefix's own case
      {{u"Dev2147483647"}, u"Dev", 2147483647, u"Dev2147483648"},
      {{u"Dev2147483648", u"Dev4294967296"}, u"Dev", 7, u"Dev7"},  // too large to count
      {{u"Mod1"}, u"", 1, u"1"},
      {{u"1", u"2", u"x"}, u"", 1, u"3"},
      {{u"SC1Mod1"}, u"SC1Mod", 1, u"SC1Mod2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nextName(c.existing, c.prefix, c.start), c.name) << printable(c.prefix) << " " << c.start;
  }
}

TEST(NextAvailableName, LeavesTheResultAloneOverAnError) {
  tName result = u"kept";
  tStatus2 status;
  status.setCode(-1);
  getNextAvailableName({}, tName(u"Dev"), 1, result, status);
  EXPECT_EQ(result.exact(), u"kept");
  EXPECT_EQ(status.code(), -1);
}

TEST(NextAvailableName, ReportsRunningOutOfMemoryAndLeavesTheResultAlone) {
  const std::vector<tName> existing = {u"Dev1", u"Dev2"};
  // Built before allocations begin to fail and then moved in, so the failure falls inside the
  // search.
  tName prefix(u"Dev");
  tName result = u"kept";
  tStatus2 status;
  {
    const nQZTest::tFailingAllocations failing(1);  // the first number taken
    getNextAvailableName(existing, std::move(prefix), 1, result, status);
  }
  // Twenty characters cover the code and the file name and leave out the line number that follows.
  EXPECT_EQ(nQZTest::originOf(status).substr(0, 20), "-50352 nameUtilities");
  EXPECT_EQ(status.component(), "qzorvexu");
  EXPECT_EQ(result.exact(), u"kept");
}

}  // namespace
}  // namespace nQZORVEX100
