// Clocks and sleeps of the platform. Any thread.
#pragma once

#include <qzplatform/types.h>

namespace nQZPlatform {

// The units of time, from the finest to the coarsest.
enum tTimerTimeUnit : u32 {
  kTimerPicoseconds,
  kTimerNanoseconds,
  kTimerMicroseconds,
  kTimerMilliseconds,
  kTimerSeconds,
  kTimerMinutes,
  kTimerHours
};
inline constexpr u32 kTimerUnitCount = 7;

struct QZ_EXPORT tTimerUtility {
  // How many of the finer of two units make one of the coarser, indexed [from][to]: an amount going to a coarser
  // unit is divided by the factor, one going to a finer unit is multiplied by it.
  static const u64 conversionTable[kTimerUnitCount][kTimerUnitCount];
};

// A counter that never goes back while the process runs, in steps of a fixed amount of time. A test may derive from
// it to play a clock of its own. Each call gives 0 when the status holds an error.
class QZ_EXPORT tTimerTimebaseEfficient {
 public:
  virtual ~tTimerTimebaseEfficient() = default;

  // The unit of a step, and how many of that unit one step takes.
  virtual tTimerTimeUnit getResolutionTimeUnit(i32& status) const noexcept;
  virtual u64 getResolutionValue(i32& status) const noexcept;
  virtual u64 getCounterValue(i32& status) const noexcept;
};

struct QZ_EXPORT tThreadUtility {
  // Sleeps for at least that long, also through signals.
  static void sleep(u32 milliseconds) noexcept;
};

}  // namespace nQZPlatform
