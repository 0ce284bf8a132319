#include "network/zentriversion/readVersion.h"

#include <qzplatform/registry.h>

#include <array>

#include "foundation/operation.h"

namespace nQZORVEX100 {
namespace {

constexpr tErrorUnit kUnit{"readVersion"};

constexpr std::string_view kVersionKey = R"(SOFTWARE\Wow6432Node\Qzarin\QZ-Zentri\CurrentVersion)";
// The registry's text is read into 64 bytes, so that at most 63 of it count.
constexpr size_t kLongestText = 63;

// major, minor, update, phase, build.
enum tField : size_t { kMajor, kMinor, kUpdate, kPhase, kBuild, kFieldCount };

bool isDigit(char unit) { return unit >= '0' && unit <= '9'; }

}  // namespace

u32 readVersionString(std::string_view text, tStatus2& status) {
  std::array<u32, kFieldCount> fields{0, 0, 0, 3, 0};
  return kUnit.guarded(status, __LINE__, [&]() -> u32 {
    size_t at = 0;
    size_t field = kMajor;
    bool any = false;
    for (; at < text.size() && status.ok(); ++at) {
      const char unit = text[at];
      if (isDigit(unit)) {
        fields[field] = fields[field] * 10 + static_cast<u32>(unit - '0');
        any = true;
      } else if (unit == '.') {
        if (field == kUpdate) kUnit.raise(status, kErrorMalformedVersion);
        ++field;
        any = false;
      } else {
        break;
      }
    }
    if (!status.ok()) return 0;
    // The field to fill next is the one after the last number read.
    size_t next = any ? field + 1 : field;
    if (at < text.size()) {
      constexpr std::string_view kPhases = "dabf";
      const size_t phase = kPhases.find(text[at]);
      if (phase == std::string_view::npos || next >= kFieldCount) {
        kUnit.raise(status, kErrorMalformedVersion);
        return 0;
      }
      fields[next++] = static_cast<u32>(phase);
      u32 number = 0;
      for (++at; at < text.size() && text[at] != 'p'; ++at) {
        if (!isDigit(text[at])) {
          kUnit.raise(status, kErrorMalformedVersion);
          return 0;
        }
        number = number * 10 + static_cast<u32>(text[at] - '0');
      }
      if (next < kFieldCount) fields[next] = number;
    }
    return fields[kMajor] << 24 | fields[kMinor] << 20 | fields[kUpdate] << 16 | fields[kPhase] << 14 | fields[kBuild];
  });
}

u32 readInstalledVersion(tStatus2& status) {
  return kUnit.guarded(status, __LINE__, [&]() -> u32 {
    if (!nQZPlatform::registryHasKey(kVersionKey)) {
      kUnit.raise(status, kErrorMalformedVersion);
      return 0;
    }
    const auto text = nQZPlatform::registryText(kVersionKey, "VersionString");
    if (!text) return 0;
    return readVersionString(std::string_view(*text).substr(0, kLongestText), status);
  });
}

}  // namespace nQZORVEX100
