// The fixed case folding of names: each UTF-16 unit folds to one, two or three units, whatever the locale. Any thread.
#pragma once

#include <qzplatform/types.h>

#include <array>

namespace nQZHOVA100 {

// The units from `first` to `last` fold by `entries`, `width` units each, unused ones 0. Every other unit folds to
// itself.
struct tFoldingRange {
  char16_t first;
  char16_t last;
  u8 width;
  const char16_t* entries;
};

// In order of their units. Generated from Unicode's data by scripts/generateCaseFolding.py.
extern const std::array<tFoldingRange, 6> kFoldingRanges;

inline constexpr u32 kMostFoldedUnits = 3;

// Writes the units that `unit` folds to and gives their count, 1 to 3.
u32 foldCodeUnit(char16_t unit, char16_t (&folded)[kMostFoldedUnits]) noexcept;

}  // namespace nQZHOVA100
