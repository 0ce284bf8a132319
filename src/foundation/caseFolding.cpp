#include "foundation/caseFolding.h"

#include <qzorvex/tCaseInsensitiveBasicString.h>

#include <algorithm>

namespace nQZHOVA100 {

u32 foldCodeUnit(char16_t unit, char16_t (&folded)[kMostFoldedUnits]) noexcept {
  for (const tFoldingRange& range : kFoldingRanges) {
    if (unit < range.first) break;
    if (unit > range.last) continue;
    const char16_t* entry = range.entries + static_cast<size_t>(unit - range.first) * range.width;
    u32 count = 0;
    while (count < range.width && entry[count] != 0) folded[count] = entry[count], ++count;
    return count;
  }
  folded[0] = unit;
  return 1;
}

namespace {

// Reads the folded units of a text one at a time, folding a unit only when it is reached. Between two units it may
// also skip raw units, which is how equal texts are compared without folding them.
class tFoldedReader {
 public:
  explicit tFoldedReader(std::u16string_view text) : _next(text.data()), _end(text.data() + text.size()) {}

  // Whether no folded unit of the current raw unit is left to take.
  bool atUnit() const { return _taken == _count; }
  bool atEnd() const { return atUnit() && _next == _end; }

  char16_t take() {
    if (atUnit()) {
      _count = foldCodeUnit(*_next++, _folded);
      _taken = 0;
    }
    return _folded[_taken++];
  }

  // Equal raw units fold alike, so both readers may pass them unfolded.
  static void skipEqualUnits(tFoldedReader& a, tFoldedReader& b) {
    if (!a.atUnit() || !b.atUnit()) return;
    const auto [nextA, nextB] = std::mismatch(a._next, a._end, b._next, b._end);
    a._next = nextA;
    b._next = nextB;
  }

 private:
  const char16_t* _next;
  const char16_t* _end;
  char16_t _folded[kMostFoldedUnits] = {};
  u32 _count = 0;
  u32 _taken = 0;
};

// -1, 0 or +1 for what is left of the two folded texts; with `prefixOnly`, 0 as soon as b ends.
i32 compareFolded(tFoldedReader& a, tFoldedReader& b, bool prefixOnly) {
  for (;;) {
    tFoldedReader::skipEqualUnits(a, b);
    if (b.atEnd()) return a.atEnd() || prefixOnly ? 0 : 1;
    if (a.atEnd()) return -1;
    const char16_t unitA = a.take();
    const char16_t unitB = b.take();
    if (unitA != unitB) return unitA < unitB ? -1 : 1;
  }
}

}  // namespace

i32 compareCaseInsensitive(std::u16string_view a, std::u16string_view b) noexcept {
  tFoldedReader readerA(a);
  tFoldedReader readerB(b);
  return compareFolded(readerA, readerB, false);
}

u64 hashCaseInsensitive(std::u16string_view text) noexcept {
  // The folded units go in by pairs, the first of each pair as the low half.
  u64 hash = 5381;
  char16_t low = 0;
  bool pending = false;
  for (const char16_t unit : text) {
    char16_t folded[kMostFoldedUnits];
    const u32 count = foldCodeUnit(unit, folded);
    for (u32 i = 0; i < count; ++i) {
      if (pending) hash = hash * 33 + (low + static_cast<u64>(folded[i]) * 65536);
      low = folded[i];
      pending = !pending;
    }
  }
  return pending ? hash * 33 + low : hash;
}

size_t findCaseInsensitive(std::u16string_view haystack, size_t start, std::u16string_view needle) noexcept {
  if (needle.empty()) return std::u16string_view::npos;

  // The first folded units of the needle pick the positions worth comparing.
  char16_t prefix[2 + kMostFoldedUnits] = {};
  u32 held = 0;
  for (size_t i = 0; i < needle.size() && held < 3; ++i) {
    char16_t folded[kMostFoldedUnits];
    const u32 count = foldCodeUnit(needle[i], folded);
    std::copy_n(folded, count, prefix + held);
    held += count;
  }

  for (size_t position = start; position < haystack.size(); ++position) {
    const char16_t unit = haystack[position];
    if (unit != prefix[0]) {
      // A unit whose folding is longer than the needle's prefix meets a 0 there, which no folding holds.
      char16_t folded[kMostFoldedUnits];
      const u32 count = foldCodeUnit(unit, folded);
      if (!std::equal(folded, folded + count, prefix)) continue;
    }
    tFoldedReader text(haystack.substr(position));
    tFoldedReader sought(needle);
    if (compareFolded(text, sought, true) == 0) return position;
  }
  return std::u16string_view::npos;
}

}  // namespace nQZHOVA100
