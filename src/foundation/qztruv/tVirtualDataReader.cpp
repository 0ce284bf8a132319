/*
 * Turns big-endian bytes back into numbers and strings. Numbers go through readNumber to
 * readBigEndian, strings through readCount to readText, and all of them advance the one position
 * in the tArrayReader. The bytes carry no marks of type, so values must be read in the order and
 * widths in which they were written.
 */
#include "foundation/qztruv/tVirtualDataReader.h"

#include <qzplatform/tStatus2.h>

#include <algorithm>
#include <bit>
#include <exception>
#include <type_traits>

namespace nQZTRUV100 {

namespace {

using nQZWELM100::mergeCode;

// How far a string's count may reach past the end of the bytes and still be read, padded with zeros.
constexpr u64 kLongestOverrun = 65536;

// The count must have passed readCount, because the memory for all of it is reserved before the
// first unit is read. With that room reserved, push_back does not allocate, so nothing throws out
// of this noexcept function.
template <typename Text>
Text readText(tArrayReader& bytes, u32 count, i32& status) noexcept {
  using tUnit = typename Text::value_type;
  Text text;
  try {
    text.reserve(count);
  } catch (const std::exception&) {
    mergeCode(status, kErrorOutOfMemory);
    return {};
  }
  u8 unit[sizeof(tUnit)] = {};
  for (u32 i = 0; i < count; ++i) {
    const u32 taken = bytes.read(unit, sizeof(tUnit), status);
    // Clears what the read did not fill; otherwise the padding would repeat bytes of the unit
    // before.
    std::fill(unit + taken, unit + sizeof(tUnit), u8{0});
    if constexpr (sizeof(tUnit) == 1) {
      text.push_back(static_cast<tUnit>(unit[0]));
    } else {
      // A lone last byte 41 becomes the unit 0x4100.
      text.push_back(static_cast<tUnit>(unit[0] << 8 | unit[1]));
    }
  }
  return text;
}

}  // namespace

// The width is at most 8. Missing bytes stay zero at the low end: 12 34 read with a width of 4
// gives 0x12340000.
bool tVirtualDataReader::readBigEndian(u32 width, u64& value, i32& status) noexcept {
  value = 0;
  if (status < 0) return false;
  u8 bytes[8] = {};
  const u32 taken = _bytes->read(bytes, width, status);
  for (u32 i = 0; i < width; ++i) value = value << 8 | bytes[i];
  return taken == width;
}

bool tVirtualDataReader::readCount(u32 unitSize, u32& count, i32& status) noexcept {
  u64 value = 0;
  // A count that is itself cut short is not used, so the string is empty and the status may hold
  // only the warning.
  if (!readBigEndian(4, value, status)) return false;
  count = static_cast<u32>(value);
  // With 10 bytes left and units of 2 bytes, counts up to 5 + 65536 = 65541 pass.
  if (count > _bytes->remaining() / unitSize + kLongestOverrun) {
    mergeCode(status, kErrorOutOfMemory);
    return false;
  }
  return true;
}

std::string tVirtualDataReader::readString(i32& status) noexcept {
  u32 count = 0;
  if (!readCount(1, count, status)) return {};
  return readText<std::string>(*_bytes, count, status);
}

std::u16string tVirtualDataReader::readWString(i32& status) noexcept {
  u32 count = 0;
  if (!readCount(2, count, status)) return {};
  return readText<std::u16string>(*_bytes, count, status);
}

template <typename Number>
Number tVirtualDataReader::readNumber(i32& status) noexcept {
  u64 value = 0;
  // The result is not tested, since a padded value is still given and an error has left the value
  // 0.
  readBigEndian(sizeof(Number), value, status);
  if constexpr (std::is_floating_point_v<Number>) {
    using tBits = std::conditional_t<sizeof(Number) == 4, u32, u64>;
    return std::bit_cast<Number>(static_cast<tBits>(value));
  } else {
    // The bytes FF FE read as i16 become 65534 and then -2.
    return static_cast<Number>(static_cast<std::make_unsigned_t<Number>>(value));
  }
}

i8 tVirtualDataReader::readI8(i32& status) noexcept { return readNumber<i8>(status); }
u8 tVirtualDataReader::readU8(i32& status) noexcept { return readNumber<u8>(status); }
i16 tVirtualDataReader::readI16(i32& status) noexcept { return readNumber<i16>(status); }
u16 tVirtualDataReader::readU16(i32& status) noexcept { return readNumber<u16>(status); }
i32 tVirtualDataReader::readI32(i32& status) noexcept { return readNumber<i32>(status); }
u32 tVirtualDataReader::readU32(i32& status) noexcept { return readNumber<u32>(status); }
i64 tVirtualDataReader::readI64(i32& status) noexcept { return readNumber<i64>(status); }
u64 tVirtualDataReader::readU64(i32& status) noexcept { return readNumber<u64>(status); }
f32 tVirtualDataReader::readF32(i32& status) noexcept { return readNumber<f32>(status); }
f64 tVirtualDataReader::readF64(i32& status) noexcept { return readNumber<f64>(status); }

}  // namespace nQZTRUV100
