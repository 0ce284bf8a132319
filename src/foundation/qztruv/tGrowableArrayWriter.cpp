#include "foundation/qztruv/tGrowableArrayWriter.h"

#include <new>
#include <stdexcept>

namespace nQZTRUV100 {

namespace {

constexpr size_t kReservedBytes = 1024;

}  // namespace

bool tGrowableArrayWriter::append(u8 byte) noexcept {
  if (allocationFailed) return false;
  try {
    if (bytes.size() == bytes.capacity()) bytes.reserve(bytes.empty() ? 1 : 2 * bytes.size());
    bytes.push_back(byte);
    return true;
  } catch (const std::exception&) {
    // Out of memory, or past what a vector can hold: the flag tells the caller.
    allocationFailed = true;
    return false;
  }
}

bool reserveByteArray(tGrowableArrayWriter& array) noexcept {
  try {
    if (array.bytes.capacity() < kReservedBytes) array.bytes.reserve(kReservedBytes);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace nQZTRUV100
