/*
 * Checks two helpers against tables of cases: the sign of naturalCompare, with two exact results,
 * and the answer of isLocalHost, also for a status that already holds an error.
 */
#include <algorithm>

#include "store/storeHelpers.h"
#include "support/testing.h"

namespace nQZORVEX100 {
namespace {

using nQZTest::printable;

int signOf(i32 value) { return (value > 0) - (value < 0); }

TEST(NaturalCompare, OrdersNumbersByValueAndLettersWithoutCase) {
  const struct {
    std::u16string_view a;
    std::u16string_view b;
    int sign;
  } cases[] = {
      {u"Dev2", u"Dev10", -1},
      {u"Dev10", u"Dev9", +1},
      {u"a", u"A", 0},
      {u"dev1", u"DEV1", 0},
      {u"Dev1", u"Dev1a", -1},
      {u"x1", u"x01", -1},
      {u"x01", u"x1", +1},
      {u"", u"", 0},
      {u"", u"a", -1},
      {u"10", u"9", +1},
      {u"Dev_1", u"DevA", +1},              // '_' sorts after upper case
      {u"2147483647", u"99999999999", -1},  // saturation, then length
      {u"\u00E9", u"\u00C9", +1},           // no case beyond ASCII
      {u"1a", u"01", 0},  // equal numbers leave it to the lengths, so ties do not chain: "01" ties "1b" as well
  };
  for (const auto& c : cases) {
    EXPECT_EQ(signOf(naturalCompare(c.a, c.b)), c.sign) << printable(c.a) << " : " << printable(c.b);
    // Swapping the arguments must turn the sign, so a tie has to be a tie both ways.
    EXPECT_EQ(signOf(naturalCompare(c.b, c.a)), -c.sign) << printable(c.b) << " : " << printable(c.a);
  }
  // The result is a distance, not just a sign: 10 - 7 gives 3, and b against A is 1 once case is
  // ignored.
  EXPECT_EQ(naturalCompare(u"Dev10", u"Dev7"), 3);
  EXPECT_EQ(naturalCompare(u"b", u"A"), 1);
}

TEST(IsLocalHost, KnowsThreeNamesWithCase) {
  const struct {
    std::u16string_view host;
    u32 local;
  } cases[] = {{u"", 1},          {u"localhost", 1}, {u"127.0.0.1", 1}, {u"LOCALHOST", 0},
               {u"127.0.0.2", 0}, {u"10.1.2.3", 0},  {u" localhost", 0}};
  for (const auto& c : cases) {
    tStatus2 status;
    EXPECT_EQ(isLocalHost(std::u16string(c.host), status), c.local) << printable(c.host);
  }
  // The empty host counts as local above, so the 0 below comes from the error set here.
  tStatus2 failed;
  failed.setCode(-1);
  EXPECT_EQ(isLocalHost(u"", failed), 0u);
}

}  // namespace
}  // namespace nQZORVEX100
