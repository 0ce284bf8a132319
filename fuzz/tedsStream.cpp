// Sensors' electronic data sheets, as a sensor or a caller hands over their bits: the template walker and the field
// reader on any stream.
#include <fuzzer/FuzzedDataProvider.h>

#include "fuzzing.h"
#include "teds/tedsTemplates.h"

using namespace nQZORVEX100;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const tTedsBits bits(data, data + size);
  const size_t total = bits.size() * 8;
  std::vector<tTedsTemplateEntry> entries;
  i32 status = 0;
  walkTedsTemplates(bits, entries, status);
  u32 previous = 0;
  for (const tTedsTemplateEntry& entry : entries) {
    nQZFuzz::require(entry.position >= 64 && entry.position < total, "a template lies inside the stream");
    nQZFuzz::require(entry.position > previous || previous == 0, "templates follow each other");
    previous = entry.position;
    i32 local = 0;
    const u32 next = nextTedsTemplatePosition(bits, entry, local);
    nQZFuzz::require(local < 0 || next > entry.position, "a template takes its ID at least");
    tedsTemplateListContains(entries, entry.id, local);
  }

  // Fields anywhere, the stream's tail choosing where.
  FuzzedDataProvider choices(data, size);
  for (int field = 0; field < 8 && choices.remaining_bytes() > 0; ++field) {
    i32 local = 0;
    const u32 position = choices.ConsumeIntegralInRange<u32>(0, static_cast<u32>(total + 40));
    const u8 count = choices.ConsumeIntegralInRange<u8>(0, 40);
    const u32 value = readTedsBits(bits, position, count, local);
    nQZFuzz::require(count >= 32 || value >> count == 0, "a field has no more bits than asked");
    nQZFuzz::require(local == 0 || value == 0 || position + count > total, "a fault comes only from the end");
  }
  return 0;
}
