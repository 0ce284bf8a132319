/*
 * Hands out bytes in order: with 3 left, a read of 4 copies 3, moves the position to the end and
 * merges the warning.
 */
#include "foundation/qztruv/tArrayReader.h"

#include <qzplatform/tStatus2.h>

#include <algorithm>

namespace nQZTRUV100 {

u32 tArrayReader::read(u8* out, u32 count, i32& status) noexcept {
  const u32 taken = std::min(count, remaining());
  if (taken != 0) std::copy_n(data + position, taken, out);
  position += taken;
  if (taken < count) nQZWELM100::mergeCode(status, kWarningReadPastEnd);
  return taken;
}

}  // namespace nQZTRUV100
