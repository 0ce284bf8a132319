#include "foundation/pvx/utf8.h"

#include "foundation/pvx/exceptions.h"
#include "foundation/pvx/safeInteger.h"
#include "foundation/pvx/taskMemString.h"

namespace qz::pvx {
namespace {

bool isContinuation(u8 byte) { return byte >= 0x80 && byte <= 0xBF; }

// Decodes the sequence at `at` into `unit` and gives its length. Throws for what the header forbids.
u32 decodeOne(const u8* at, const u8* end, char16_t& unit) {
  const u8 lead = at[0];
  if (lead < 0x80) {
    unit = lead;
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    if (end - at < 2 || !isContinuation(at[1])) throw exception::InvalidSequence();
    unit = static_cast<char16_t>((lead & 0x1F) << 6 | (at[1] & 0x3F));
    return 2;
  }
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (end - at < 3 || !isContinuation(at[1]) || !isContinuation(at[2]) || (lead == 0xE0 && at[1] < 0xA0))
      throw exception::InvalidSequence();
    unit = static_cast<char16_t>((lead & 0x0F) << 12 | (at[1] & 0x3F) << 6 | (at[2] & 0x3F));
    return 3;
  }
  throw exception::InvalidSequence();
}

}  // namespace

nQZPlatform::tTaskText Utf8ToWide(const char* bytes, u32 length) {
  const u8* const begin = reinterpret_cast<const u8*>(bytes);
  const u8* const end = bytes == nullptr ? begin : begin + length;

  // The first pass validates everything before any memory is taken.
  u32 count = 0;
  char16_t unit;
  for (const u8* at = begin; at != end; ++count) at += decodeOne(at, end, unit);

  nQZPlatform::tTaskText text(
      static_cast<char16_t*>(allocateTaskMem((SafeInteger(count) + SafeInteger(1)).doubled().value())));
  u32 written = 0;
  const u8* at = begin;
  while (at != end && written < count) at += decodeOne(at, end, text.get()[written++]);
  if (at != end) throw exception::BufferOverflow();
  text.get()[written] = u'\0';
  return text;
}

}  // namespace qz::pvx
