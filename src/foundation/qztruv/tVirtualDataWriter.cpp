/*
 * Appends values to a growable byte array, with writeBigEndian as the one place that touches it. A
 * write that fails midway leaves the bytes already appended, and the array's allocationFailed flag
 * makes later writes fail too, even with a fresh status.
 */
#include "foundation/qztruv/tVirtualDataWriter.h"

#include <qzplatform/tStatus2.h>

#include <bit>
#include <limits>

namespace nQZTRUV100 {

using nQZWELM100::mergeCode;

// Takes the low `width` bytes of the value, at most 8. The shift is lowered before it is used, so
// a width of 8 starts at 56 and not at 64, which would be undefined for a u64. With a width of 2,
// 0x1234 gives 12 and then 34.
void tVirtualDataWriter::writeBigEndian(u64 value, u32 width, i32& status) noexcept {
  if (status < 0) return;
  for (u32 shift = 8 * width; shift != 0;) {
    shift -= 8;
    if (!_bytes->append(static_cast<u8>(value >> shift))) return mergeCode(status, kErrorOutOfMemory);
  }
}

void tVirtualDataWriter::writeString(std::string_view value, i32& status) noexcept {
  if (status < 0) return;
  // Without this test a size of 4294967296 would be written as the count 0.
  if (value.size() > std::numeric_limits<u32>::max()) return mergeCode(status, kErrorInvalidArgument);
  writeBigEndian(value.size(), 4, status);
  // Once a byte is refused, the remaining calls return at their status test.
  for (const char byte : value) writeBigEndian(static_cast<u8>(byte), 1, status);
}

void tVirtualDataWriter::writeWString(std::u16string_view value, i32& status) noexcept {
  if (status < 0) return;
  if (value.size() > std::numeric_limits<u32>::max()) return mergeCode(status, kErrorInvalidArgument);
  // The count is in units, not bytes: u"AB" becomes 00 00 00 02 00 41 00 42.
  writeBigEndian(value.size(), 4, status);
  for (const char16_t unit : value) writeBigEndian(unit, 2, status);
}

void tVirtualDataWriter::writeI8(i8 value, i32& status) noexcept { writeBigEndian(static_cast<u8>(value), 1, status); }
void tVirtualDataWriter::writeU8(u8 value, i32& status) noexcept { writeBigEndian(value, 1, status); }
void tVirtualDataWriter::writeI16(i16 value, i32& status) noexcept {
  // -2 becomes 65534 and is written as FF FE.
  writeBigEndian(static_cast<u16>(value), 2, status);
}
void tVirtualDataWriter::writeU16(u16 value, i32& status) noexcept { writeBigEndian(value, 2, status); }
void tVirtualDataWriter::writeI32(i32 value, i32& status) noexcept {
  writeBigEndian(static_cast<u32>(value), 4, status);
}
void tVirtualDataWriter::writeU32(u32 value, i32& status) noexcept { writeBigEndian(value, 4, status); }
void tVirtualDataWriter::writeI64(i64 value, i32& status) noexcept {
  writeBigEndian(static_cast<u64>(value), 8, status);
}
void tVirtualDataWriter::writeU64(u64 value, i32& status) noexcept { writeBigEndian(value, 8, status); }
void tVirtualDataWriter::writeF32(f32 value, i32& status) noexcept {
  // The bits are kept, not the number rounded: 1.0f is written as 3F 80 00 00.
  writeBigEndian(std::bit_cast<u32>(value), 4, status);
}
void tVirtualDataWriter::writeF64(f64 value, i32& status) noexcept {
  writeBigEndian(std::bit_cast<u64>(value), 8, status);
}

}  // namespace nQZTRUV100
