// The byte stream of externalised objects, as it comes from another process: every kind of value read in an order
// that the input chooses. A value never reads beyond the bytes, and a string never claims much more than they hold.
#include "foundation/qztruv/tVirtualDataReader.h"
#include "fuzzing.h"

namespace {

// The most that a string may hold beyond the bytes that are left, in bytes.
constexpr size_t kStringSlack = 65536 * 2;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte says how many of the next bytes choose what to read; the rest is the stream.
  if (size == 0) return 0;
  const size_t steps = std::min<size_t>(data[0] % 32, size - 1);
  const uint8_t* order = data + 1;
  nQZTRUV100::tArrayReader bytes{order + steps, static_cast<u32>(size - 1 - steps), 0};
  nQZTRUV100::tVirtualDataReader reader(bytes);
  nQZQOB100::tObjectReader objects(reader);

  i32 status = 0;
  for (size_t step = 0; step < steps && status >= 0; ++step) {
    const u32 left = bytes.remaining();
    switch (order[step] % 15) {
      case 0:
        nQZFuzz::require(reader.readString(status).size() <= left + kStringSlack, "a string is bounded");
        break;
      case 1:
        nQZFuzz::require(reader.readWString(status).size() * 2 <= left + kStringSlack, "a string is bounded");
        break;
      case 2:
        reader.readI8(status);
        break;
      case 3:
        reader.readU8(status);
        break;
      case 4:
        reader.readI16(status);
        break;
      case 5:
        reader.readU16(status);
        break;
      case 6:
        reader.readI32(status);
        break;
      case 7:
        reader.readU32(status);
        break;
      case 8:
        reader.readI64(status);
        break;
      case 9:
        reader.readU64(status);
        break;
      case 10:
        reader.readF32(status);
        break;
      case 11:
        reader.readF64(status);
        break;
      case 12:
        objects.readGUID(status);
        break;
      case 13:
        objects.readClassName(status);
        break;
      default: {
        u8 chunk[16];
        nQZFuzz::require(bytes.read(chunk, sizeof chunk, status) <= sizeof chunk, "a read copies at most its count");
      }
    }
    nQZFuzz::require(bytes.position <= bytes.length || bytes.length == 0, "the reader stays within the bytes");
  }
  return 0;
}
