#include <qzorvex/version.h>
#include <qzplatform/codes.h>
#include <qzplatform/tStatus2.h>
#include <qzplatform/tTrace.h>

#include <source_location>

namespace nQZORVEX100 {
namespace {

constexpr tKPVersion kCurrentVersion{2, 1, 0, tKPVersion::kFinal, 0};
constexpr tKPVersion kOldestCompatibleVersion{1, 0, 0, tKPVersion::kAlpha, 5120};
static_assert(kCurrentVersion.packed() == 0x0210C000 && kOldestCompatibleVersion.packed() == 0x01005400);

constexpr std::string_view kComponent = "qzorvexu";
constexpr std::string_view kFile = "version";

i32 codeOfCheck(const tKPVersion& highest, const tKPVersion& lowest) {
  if (highest < lowest) return kErrorInvalidRange;
  if (highest < kOldestCompatibleVersion) return kErrorVersionTooNew;
  if (lowest > kCurrentVersion) return kErrorVersionTooOld;
  return 0;
}

void reportFailedCheck(const tKPVersion& highest, const tKPVersion& lowest, i32 status, const char* component) {
  const u32 checkLine = std::source_location::current().line();
  if (!nQZWELM100::evalCheck("warning", kComponent, 0, checkLine, kFile)) return;
  nQZWELM100::notificationAction("warning", kComponent, 0, checkLine, kFile, "CHECK(bexStatusIsNonfatal(status))");
  nQZWELM100::continuationAction("warning", kComponent, 0, checkLine, kFile);

  const std::string low = lowest.toString();
  const std::string high = highest.toString();
  const std::string oldest = kOldestCompatibleVersion.toString();
  const std::string current = kCurrentVersion.toString();
  auto& trace = nQZWELM100::tTrace::getInstance(nullptr);
  if (component != nullptr) {
    trace.putPrefix(kComponent, 0, std::source_location::current().line(), kFile, nQZWELM100::kTraceLevelWarning, 0)
        .putf(
            "version check failed with status = %d. Component '%s' desires the range %s - %s however the installed "
            "range is %s - %s",
            status, component, low.c_str(), high.c_str(), oldest.c_str(), current.c_str());
  } else {
    trace.putPrefix(kComponent, 0, std::source_location::current().line(), kFile, nQZWELM100::kTraceLevelWarning, 0)
        .putf(
            "version check failed with status = %d. The calling component desires the range %s - %s however the "
            "installed range is %s - %s",
            status, low.c_str(), high.c_str(), oldest.c_str(), current.c_str());
  }
  trace.endl();
}

}  // namespace

tKPVersion getCurrentVersion(i32& /*status*/) noexcept { return kCurrentVersion; }

tKPVersion getOldestCompatibleVersion(i32& /*status*/) noexcept { return kOldestCompatibleVersion; }

void compareVersion(const tKPVersion& highestDesired, const tKPVersion& lowestDesired, i32& status,
                    const char* component) noexcept {
  if (status < 0) return;
  nQZWELM100::mergeCode(status, codeOfCheck(highestDesired, lowestDesired));
  if (status >= 0) return;
  try {
    reportFailedCheck(highestDesired, lowestDesired, status, component);
  } catch (const std::exception&) {
    // Without memory for the report, the status still says what failed.
  }
}

}  // namespace nQZORVEX100
