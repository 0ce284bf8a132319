// Reads the values that a tVirtualDataWriter wrote. One thread at a time.
#pragma once

#include <qzplatform/objects.h>

#include "foundation/qztruv/tArrayReader.h"

namespace nQZTRUV100 {

// Each call gives 0 or an empty string, and reads nothing, when the status holds an error; a warning does not stop it.
// A value that runs past the end of the bytes is read as if they went on with zeros, and the warning
// kWarningReadPastEnd is stored in a status that holds nothing yet.
class tVirtualDataReader final : public nQZQOB100::iDataReader {
 public:
  explicit tVirtualDataReader(tArrayReader& bytes) noexcept : _bytes(&bytes) {}

  // A string whose count runs a little past the end keeps its length, padded with zeros. A count that claims more
  // than 65536 bytes or units beyond the end comes from no writer: kErrorOutOfMemory and an empty string, so that a
  // few bytes from a peer cannot make the reader fill gigabytes. So does a failed allocation.
  std::string readString(i32& status) noexcept override;
  std::u16string readWString(i32& status) noexcept override;
  i8 readI8(i32& status) noexcept override;
  u8 readU8(i32& status) noexcept override;
  i16 readI16(i32& status) noexcept override;
  u16 readU16(i32& status) noexcept override;
  i32 readI32(i32& status) noexcept override;
  u32 readU32(i32& status) noexcept override;
  i64 readI64(i32& status) noexcept override;
  u64 readU64(i32& status) noexcept override;
  f32 readF32(i32& status) noexcept override;
  f64 readF64(i32& status) noexcept override;

 private:
  // False, with the value padded, when the bytes ended before it did.
  bool readBigEndian(u32 width, u64& value, i32& status) noexcept;
  // The count of a string, unless it cannot be read or claims too much.
  bool readCount(u32 unitSize, u32& count, i32& status) noexcept;
  template <typename Number>
  Number readNumber(i32& status) noexcept;

  tArrayReader* _bytes;
};

}  // namespace nQZTRUV100
