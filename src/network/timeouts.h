// Time-outs as callers give them, made safe to use: a negative one, or one that is no number, counts as none, and a
// huge one as the longest that the clocks below can take.
#pragma once

#include <cmath>

#include "foundation/operation.h"

namespace nQZORVEX100 {

// Whole milliseconds, truncated.
inline u32 timeoutMilliseconds(f64 seconds) {
  if (!(seconds > 0)) return 0;
  const f64 milliseconds = seconds * 1000.0;
  return milliseconds >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<u32>(milliseconds);
}

// Whole seconds, rounded up, small enough to be counted in milliseconds.
inline u32 timeoutSecondsRoundedUp(f64 seconds) {
  if (!(seconds > 0)) return 0;
  const f64 whole = std::ceil(seconds);
  return whole >= 4294967.0 ? 4294967u : static_cast<u32>(whole);
}

}  // namespace nQZORVEX100
