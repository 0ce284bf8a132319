#include "teds/tedsTemplates.h"

#include <algorithm>
#include <array>

namespace nQZORVEX100 {
namespace {

constexpr u32 kBasicDataBits = 64;
constexpr u32 kSelectorBits = 2;
constexpr u32 kIDBits = 8;
constexpr u32 kSelectorTemplate = 0;
constexpr u32 kSelectorEnd = 3;
// The largest value of a select field that names one of the 46 choices of its table.
constexpr u32 kLastTableChoice = 45;

// A data sheet is a few hundred bits. A stream this large would let positions wrap, so it counts as malformed.
constexpr size_t kLargestStream = size_t{1} << 28;

void fail(i32& status) { status = kErrorMalformedTEDS; }

u32 bitCountOf(const tTedsBits& bits) { return static_cast<u32>(bits.size() * 8); }

// The fields of one template, read relative to its ID field. Once a read fails, every later one gives 0 and the
// position that the layout computes from them is discarded.
class tTemplateFields {
 public:
  tTemplateFields(const tTedsBits& bits, i32& status) : _bits(&bits), _status(&status) {}

  u32 bits(u32 position, u8 count) const { return readTedsBits(*_bits, position, count, *_status); }
  u32 bit(u32 position) const { return bits(position, 1); }
  bool failed() const { return *_status < 0; }
  // A select field whose value no layout has.
  u32 refuse() const {
    fail(*_status);
    return 0;
  }

 private:
  const tTedsBits* _bits;
  i32* _status;
};

constexpr u32 roundedDown(u32 position) { return position & ~7U; }

// Templates whose layout reads one or more select fields. Each gives the position after the template.
u32 afterAccelerationOrForce(const tTemplateFields& f, u32 p) {
  const std::array<u32, 4> starts = {p + 34, p + 61, p + 46, p + 79};
  const u32 q = starts[f.bit(p + 8) * 2 + f.bit(p + 9)];
  return f.bit(q + 9) == 0 ? q + 77 : q + 115;
}

// Templates 26 and 43 share their layout up to the size of their last part.
u32 afterBranchedTemplate(const tTemplateFields& f, u32 p, u32 shortEnd, u32 longEnd, u32 lastPart) {
  if (f.bit(p + 8) == 0) return f.bit(p + 9) == 0 ? p + shortEnd : p + longEnd;
  const u32 r = f.bit(p + 73) == 0 ? p + 105 : p + 132;
  return f.bit(r + 2) == 0 ? r + 77 : r + lastPart;
}

u32 afterMicrophone27(const tTemplateFields& f, u32 p) {
  const u32 q = f.bit(p + 8) == 0 ? p + 25 : p + 44;
  const u32 r = f.bit(q + 10) == 0 ? q + 11 : q + 21;
  return f.bit(r + 12) == 0 ? r + 68 : r + 128;
}

u32 afterMicrophone28(const tTemplateFields& f, u32 p) {
  switch (f.bits(p + 8, 2)) {
    case 0: {
      const u32 r = f.bit(p + 43) == 0 ? p + 56 : p + 71;
      return f.bit(r) == 0 ? r + 75 : r + 144 + 5 * f.bits(r + 70, 5);
    }
    case 1: {
      const u32 q = f.bit(p + 10) == 0 ? p + 27 : p + 46;
      const u32 r = q + 65;
      const u32 t = f.bit(r + 2) == 0 ? r + 3 : r + 13;
      return f.bit(t + 12) == 0 ? t + 87 : t + 147;
    }
    case 2:
      return f.bit(p + 43) == 0 ? p + 308 : p + 323;
    default:
      return f.refuse();
  }
}

// The templates 30 to 33 begin with a 6-bit choice from a table of 46 and share their first 78 bits.
bool hasTableChoice(const tTemplateFields& f, u32 p) {
  if (f.bits(p + 8, 6) <= kLastTableChoice) return true;
  f.refuse();
  return false;
}

u32 afterVoltage(const tTemplateFields& f, u32 p) {
  if (!hasTableChoice(f, p)) return 0;
  const u32 q = p + 78;
  const u32 s = f.bits(q, 2);
  const u32 r = s <= 1 ? q + 2 : s == 2 ? q + 24 : q + 66;
  return f.bit(r + 19) == 0 ? r + 74 : r + 109;
}

u32 afterCurrent(const tTemplateFields& f, u32 p) {
  if (!hasTableChoice(f, p)) return 0;
  const u32 q = p + 78;
  const u32 r = f.bit(q) == 0 ? q + 1 : q + 65;
  return f.bit(r + 6) == 0 ? r + 79 : r + 95;
}

u32 afterResistance(const tTemplateFields& f, u32 p) {
  if (!hasTableChoice(f, p)) return 0;
  const u32 q = p + 78;
  constexpr std::array<u32, 4> kSizes = {94, 100, 112, 144};
  return q + kSizes[f.bits(q, 2)];
}

u32 afterBridge(const tTemplateFields& f, u32 p) {
  if (!hasTableChoice(f, p)) return 0;
  const u32 q = p + 78;
  constexpr std::array<u32, 3> kSizes = {131, 147, 173};
  const u32 s = f.bits(q, 2);
  return s < kSizes.size() ? q + kSizes[s] : f.refuse();
}

u32 afterLVDT(const tTemplateFields& f, u32 p) {
  if (f.bits(p + 8, 3) > 4) return f.refuse();
  return f.bit(p + 75) == 0 ? p + 217 : p + 259;
}

u32 afterRTD(const tTemplateFields& f, u32 p) {
  const u32 q = f.bits(p + 54, 2) <= 2 ? p + 56 : p + 76;
  const u32 k = f.bits(q, 3);
  return k <= 5 ? q + 79 : k == 6 ? q + 109 : q + 175;
}

u32 afterCustomVoltage(const tTemplateFields& f, u32 p) {
  if (!hasTableChoice(f, p)) return 0;
  return f.bit(p + 78) == 0 ? p + 180 : p + 220;
}

// A count of entries, each of 20 bits and a number of 39-bit records that its own 7-bit field gives.
u32 afterCalibrationTable(const tTemplateFields& f, u32 p) {
  const u32 entries = f.bits(p + 9, 8);
  u32 q = p + 17;
  for (u32 i = 0; i < entries && !f.failed(); ++i) {
    q += 20;
    q += 39 * f.bits(q - 7, 7);
  }
  return q;
}

u32 positionAfter(const tTemplateFields& f, u8 id, u32 p) {
  switch (id) {
    case 0:
      return roundedDown(p + 72) + 8;
    case 1:
      return roundedDown(p + 123) + 8;
    case 12:
      return roundedDown(p + 50) + 8;
    case 24:
      return p + 123;
    case 25:
      return afterAccelerationOrForce(f, p);
    case 26:
      return afterBranchedTemplate(f, p, 112, 136, 108);
    case 27:
      return afterMicrophone27(f, p);
    case 28:
      return afterMicrophone28(f, p);
    case 29:
      return p + 122;
    case 30:
      return afterVoltage(f, p);
    case 31:
      return afterCurrent(f, p);
    case 32:
      return afterResistance(f, p);
    case 33:
      return afterBridge(f, p);
    case 34:
      return afterLVDT(f, p);
    case 35:
      return p + 237;
    case 36:
      return p + 121;
    case 37:
      return afterRTD(f, p);
    case 38:
      return p + 263;
    case 39:
      return afterCustomVoltage(f, p);
    case 40:
      return p + 16 + 37 * f.bits(p + 9, 7);
    case 41:
      return afterCalibrationTable(f, p);
    case 42:
      return p + 15 + 36 * f.bits(p + 8, 7);
    case 43:
      return afterBranchedTemplate(f, p, 111, 134, 120);
    default:
      return f.refuse();
  }
}

}  // namespace

u32 readTedsBits(const tTedsBits& bits, u32 position, u8 count, i32& status) {
  if (status < 0) return 0;
  if (bits.size() >= kLargestStream || position >= bitCountOf(bits) || count > 32) {
    fail(status);
    return 0;
  }
  u64 value = 0;
  u32 taken = 0;
  size_t byte = position / 8;
  u32 offset = position % 8;
  while (taken < count) {
    if (byte >= bits.size()) {
      fail(status);
      break;
    }
    const u32 wanted = std::min<u32>(8 - offset, count - taken);
    const u64 part = (static_cast<u64>(bits[byte]) >> offset) & ((u64{1} << wanted) - 1);
    value |= part << taken;
    taken += wanted;
    offset = 0;
    ++byte;
  }
  return static_cast<u32>(value);
}

u32 nextTedsTemplatePosition(const tTedsBits& bits, const tTedsTemplateEntry& entry, i32& status) {
  if (status < 0) return entry.position;
  const tTemplateFields fields(bits, status);
  const u32 next = positionAfter(fields, entry.id, entry.position);
  return status < 0 ? entry.position : next;
}

u32 tedsTemplateListContains(const std::vector<tTedsTemplateEntry>& entries, u32 id, i32& status) {
  if (status < 0) return 0;
  return std::ranges::any_of(entries, [&](const tTedsTemplateEntry& entry) { return entry.id == id; }) ? 1 : 0;
}

void walkTedsTemplates(const tTedsBits& bits, std::vector<tTedsTemplateEntry>& entries, i32& status) {
  if (status < 0) return;
  if (bits.empty() || bits.size() >= kLargestStream) return fail(status);
  const u32 end = bitCountOf(bits);
  u32 position = kBasicDataBits;
  while (position < end && status >= 0) {
    const u32 selector = readTedsBits(bits, position, kSelectorBits, status);
    if (status < 0 || selector == kSelectorEnd) break;
    if (selector != kSelectorTemplate) return fail(status);
    const tTedsTemplateEntry entry{static_cast<u8>(readTedsBits(bits, position + kSelectorBits, kIDBits, status)),
                                   position + kSelectorBits};
    if (status < 0) break;
    entries.push_back(entry);
    const u32 next = nextTedsTemplatePosition(bits, entry, status);
    if (status < 0) break;
    position = next;
  }
  // The basic templates 0 and 1 may end in the middle of their last byte, so a chain that has one may run over.
  if (position > end) {
    i32 lookup = 0;
    const bool cutShort =
        tedsTemplateListContains(entries, 0, lookup) != 0 || tedsTemplateListContains(entries, 1, lookup) != 0;
    if (!cutShort) fail(status);
  }
}

}  // namespace nQZORVEX100
