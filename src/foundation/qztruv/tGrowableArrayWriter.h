// The bytes that a tVirtualDataWriter appends to, owned by the caller. One thread at a time.
#pragma once

#include <qzplatform/types.h>

#include <vector>

namespace nQZTRUV100 {

struct tGrowableArrayWriter {
  std::vector<u8> bytes;
  // Set when memory ran out. While it stays set every byte is refused, so that the bytes never hold a gap.
  bool allocationFailed = false;

  // When the bytes fill their capacity, it becomes twice their number (1 when there are none). False when the byte is
  // refused.
  bool append(u8 byte) noexcept;
};

// Gives the bytes a capacity of at least 1024 and keeps them. False when memory ran out; the bytes stay as they were.
[[nodiscard]] bool reserveByteArray(tGrowableArrayWriter& array) noexcept;

}  // namespace nQZTRUV100
