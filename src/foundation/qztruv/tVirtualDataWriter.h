// Writes values as big-endian bytes, the same on every machine: integers most significant byte first, floating point
// numbers as the integers of their IEEE 754 bits, and a string as its u32 count of bytes or of UTF-16 units followed
// by them. A signed and an unsigned integer of one width are written alike. One thread at a time.
#pragma once

#include <qzplatform/objects.h>

#include "foundation/qztruv/tGrowableArrayWriter.h"

namespace nQZTRUV100 {

// Each call does nothing when the status holds an error. When the bytes cannot grow, kErrorOutOfMemory.
class tVirtualDataWriter final : public nQZQOB100::iDataWriter {
 public:
  explicit tVirtualDataWriter(tGrowableArrayWriter& bytes) noexcept : _bytes(&bytes) {}

  // A string of more than 4294967295 bytes or units has no count: kErrorInvalidArgument, and nothing is written.
  void writeString(std::string_view value, i32& status) noexcept override;
  void writeWString(std::u16string_view value, i32& status) noexcept override;
  void writeI8(i8 value, i32& status) noexcept override;
  void writeU8(u8 value, i32& status) noexcept override;
  void writeI16(i16 value, i32& status) noexcept override;
  void writeU16(u16 value, i32& status) noexcept override;
  void writeI32(i32 value, i32& status) noexcept override;
  void writeU32(u32 value, i32& status) noexcept override;
  void writeI64(i64 value, i32& status) noexcept override;
  void writeU64(u64 value, i32& status) noexcept override;
  void writeF32(f32 value, i32& status) noexcept override;
  void writeF64(f64 value, i32& status) noexcept override;

 private:
  void writeBigEndian(u64 value, u32 width, i32& status) noexcept;

  tGrowableArrayWriter* _bytes;
};

}  // namespace nQZTRUV100
