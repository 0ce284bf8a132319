/*
 * Checks the library's own version numbers, the comparison of a caller's desired range with the
 * installed one, and the events that the module entry leaves in the platform's event log. The
 * comparisons go through traceOf, which captures what one check writes to stderr while the code
 * comes back through the status reference. The tests can therefore hold the code and the trace
 * against each other.
 */
#include <qzorvex/version.h>
#include <qzplatform/codes.h>
#include <qzplatform/eventLog.h>

#include <algorithm>

#include "foundation/moduleEntry.h"
#include "support/testing.h"

namespace nQZORVEX100 {
namespace {

using testing::HasSubstr;

// The trace that one check writes.
std::string traceOf(u32 highest, u32 lowest, i32& status, const char* component = nullptr) {
  testing::internal::CaptureStderr();
  compareVersion(tKPVersion(highest), tKPVersion(lowest), status, component);
  return testing::internal::GetCapturedStderr();
}

TEST(Version, StatesItsOwnAndTheOldestCompatibleOne) {
  i32 status = 3;
  EXPECT_EQ(getCurrentVersion(status).packed(), 0x0210C000u);
  EXPECT_EQ(getCurrentVersion(status).toString(), "2.1.0f0");
  // The low 16 bits hold the phase and the build number. In 0x5400 the top two bits are 01, which
  // print as "a", and the other fourteen are 0x1400, which is 5120.
  EXPECT_EQ(getOldestCompatibleVersion(status).packed(), 0x01005400u);
  EXPECT_EQ(getOldestCompatibleVersion(status).toString(), "1.0.0a5120");
  EXPECT_EQ(status, 3);
}

TEST(CompareVersion, ChecksTheDesiredRangeAgainstTheInstalledOne) {
  // The order of the two bounds is judged before their place. With 0x01000000 as the highest
  // version the sixth case would otherwise end as kErrorVersionTooNew.
  const struct {
    u32 highest;
    u32 lowest;
    i32 code;
  } cases[] = {
      {0x0210C000, 0x01005400, 0},                    // exactly the installed range
      {0x02110000, 0x02000000, 0},                    // overlapping it
      {0x01000000, 0x01000000, kErrorVersionTooNew},  // all below the oldest compatible version
      {0x01005400, 0x01000000, 0},                    // reaching the oldest compatible version
      {0x02110000, 0x02110000, kErrorVersionTooOld},  // all above the current version
      {0x01000000, 0x02110000, kErrorInvalidRange},   // upside down, which also lies outside
      {0x0210C000, 0x0210C001, kErrorInvalidRange},
  };
  for (const auto& c : cases) {
    i32 status = 0;
    const std::string trace = traceOf(c.highest, c.lowest, status);
    EXPECT_EQ(status, c.code) << std::hex << c.highest << " " << c.lowest;
    EXPECT_EQ(trace.empty(), c.code == 0) << trace;
  }
}

TEST(CompareVersion, TracesAFailedCheckWithBothRanges) {
  i32 status = 0;
  EXPECT_THAT(traceOf(0x01000000, 0x01000000, status, "qzcaller"),
              HasSubstr("version check failed with status = -50253. Component 'qzcaller' desires the range 1.0.0d0 - "
                        "1.0.0d0 however the installed range is 1.0.0a5120 - 2.1.0f0\n"));

  status = 0;
  const std::string anonymous = traceOf(0x02110000, 0x02110000, status);
  EXPECT_THAT(anonymous, HasSubstr("version check failed with status = -50252. The calling component desires the range "
                                   "2.1.1d0 - 2.1.1d0 however the installed range is 1.0.0a5120 - 2.1.0f0\n"));
  EXPECT_THAT(anonymous, testing::StartsWith("qzorvexu: version:"));
  EXPECT_EQ(std::count(anonymous.begin(), anonymous.end(), '\n'), 1);
}

TEST(CompareVersion, FollowsTheFirstErrorRule) {
  i32 status = 42;  // a warning stays when the check passes
  EXPECT_EQ(traceOf(0x0210C000, 0x01005400, status), "");
  EXPECT_EQ(status, 42);

  EXPECT_THAT(traceOf(0x01000000, 0x01000000, status), HasSubstr("status = -50253"));  // and yields to an error
  EXPECT_EQ(status, kErrorVersionTooNew);

  status = -1;  // an incoming error: nothing happens
  // This range is upside down and would fail if it were looked at, so the empty trace shows that
  // the check returns before comparing.
  EXPECT_EQ(traceOf(0x01000000, 0x02110000, status), "");
  EXPECT_EQ(status, -1);
}

TEST(ModuleEntry, ReportsTheLoadingAndUnloadingPhases) {
  // Picks the events of this module's hook by its address and keeps their order. Events of other
  // hooks in the log don't disturb the comparison.
  const auto phasesOfTheHook = [] {
    std::vector<u32> phases;
    for (const auto& event : nQZPlatform::packageEvents()) {
      if (event.hook == reinterpret_cast<const void*>(&kpMain)) {
        EXPECT_EQ(event.hookName, "kpMain");
        EXPECT_EQ(event.description, "qzorvexu 2.1.0f0");
        EXPECT_FALSE(event.module.empty());
        phases.push_back(event.phase);
      }
    }
    return phases;
  };
  // The loader reported the attaching when this program started.
  EXPECT_EQ(phasesOfTheHook(), (std::vector<u32>{0, 2}));

  // Three notifications add just two phases, 3 and then 1, so not each of them leaves an event.
  EXPECT_TRUE(moduleEntry(kThreadAttach));
  EXPECT_TRUE(moduleEntry(kThreadDetach));
  EXPECT_TRUE(moduleEntry(kProcessDetach));
  EXPECT_EQ(phasesOfTheHook(), (std::vector<u32>{0, 2, 3, 1}));
  EXPECT_EQ(kpMain(0), 0);
}

}  // namespace
}  // namespace nQZORVEX100
