// Time units, the clock that waits and time-outs are measured with, and sleeps. Any thread.
#pragma once

#include <qzplatform/types.h>

namespace nQZPlatform {

// From finest to coarsest.
enum class tTimerTimeUnit : u32 {
  kPicoseconds = 0,
  kNanoseconds = 1,
  kMicroseconds = 2,
  kMilliseconds = 3,
  kSeconds = 4,
  kMinutes = 5,
  kHours = 6
};

inline constexpr u32 kTimerTimeUnits = 7;

struct QZ_EXPORT tTimerUtility {
  // [from][to]: how many of the finer unit make one of the coarser. Going to a coarser unit divides by the factor and
  // truncates; going to a finer one multiplies.
  static const u64 conversionTable[kTimerTimeUnits][kTimerTimeUnits];

  // A value too large for the finer unit becomes the largest u64 rather than wrapping around.
  static u64 convert(u64 value, tTimerTimeUnit from, tTimerTimeUnit to) noexcept;
};

// A counter that advances in steps of a fixed length. Each call takes an i32 status by pointer, which may be null, and
// may store an error in it.
class QZ_EXPORT iTimerTimebase {
 public:
  virtual ~iTimerTimebase() = default;

  // The unit of one step's length.
  virtual tTimerTimeUnit getResolutionTimeUnit(i32* status) const = 0;
  // How many of that unit one step lasts.
  virtual u64 getResolutionValue(i32* status) const = 0;
  virtual u64 getCounterValue(i32* status) const = 0;
};

// The system's monotonic clock, in steps of one nanosecond. It never fails and never goes back.
class QZ_EXPORT tTimerTimebaseEfficient final : public iTimerTimebase {
 public:
  static const tTimerTimebaseEfficient& instance() noexcept;

  tTimerTimeUnit getResolutionTimeUnit(i32* status) const override;
  u64 getResolutionValue(i32* status) const override;
  u64 getCounterValue(i32* status) const override;
};

struct QZ_EXPORT tThreadUtility {
  // Sleeps for at least that long, also through signals.
  static void sleep(u32 milliseconds) noexcept;
};

}  // namespace nQZPlatform
