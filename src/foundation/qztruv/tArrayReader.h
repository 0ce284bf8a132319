// The bytes that a tVirtualDataReader takes its values from, and how far it has come. The caller owns the bytes and
// keeps them alive while they are read. One thread at a time.
#pragma once

#include <qzplatform/types.h>

namespace nQZTRUV100 {

struct tArrayReader {
  const u8* data = nullptr;
  u32 length = 0;
  u32 position = 0;  // of the next byte to read

  u32 remaining() const noexcept { return position < length ? length - position : 0; }

  // Copies up to `count` bytes to `out` and moves past them; the number copied. Fewer than `count` stores the warning
  // kWarningReadPastEnd in a status that holds nothing yet.
  u32 read(u8* out, u32 count, i32& status) noexcept;
};

}  // namespace nQZTRUV100
