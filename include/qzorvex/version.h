// The library's version, and the check that a caller's range of versions can work with it. Any thread.
#pragma once

#include <qzplatform/tKPVersion.h>
#include <qzplatform/types.h>

namespace nQZORVEX100 {

using nQZPlatform::tKPVersion;

// 2.1.0f0. The status is not touched.
QZ_EXPORT tKPVersion getCurrentVersion(i32& status) noexcept;

// 1.0.0a5120: a caller built for an earlier version cannot use this one. The status is not touched.
QZ_EXPORT tKPVersion getOldestCompatibleVersion(i32& status) noexcept;

// Whether a caller that works with the versions from lowest to highest desired can use this library:
//   kErrorInvalidRange    highest lies below lowest
//   kErrorVersionTooNew   highest lies below the oldest compatible version
//   kErrorVersionTooOld   lowest lies above the current version
// A failing check also writes a trace line with both ranges, naming the component when it is given. Does nothing when
// the status already holds an error.
QZ_EXPORT void compareVersion(const tKPVersion& highestDesired, const tKPVersion& lowestDesired, i32& status,
                              const char* component = nullptr) noexcept;

}  // namespace nQZORVEX100
