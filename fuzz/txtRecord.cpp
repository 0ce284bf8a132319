// TXT records of the devices' DNS-SD instances, as the network delivers them: items of a length byte and "key=value".
#include <cstring>

#include "fuzzing.h"
#include "network/tDNSSD.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > UINT16_MAX) return 0;
  const auto length = static_cast<u16>(size);
  nQZORVEX100::tTXTRecordMap items;
  nQZORVEX100::readTXTItems(nQZFuzz::textOf(data, size), items);
  nQZFuzz::require(items.size() <= TXTRecordGetCount(length, data), "no more items than the record holds");
  for (const auto& [key, value] : items) nQZFuzz::require(value.size() <= 255, "a value fits its item");
  // Each item by index, with a key buffer that is too small for some.
  for (u16 index = 0; index <= TXTRecordGetCount(length, data); ++index) {
    char key[8];
    u8 valueLength = 0;
    const void* value = nullptr;
    if (TXTRecordGetItemAtIndex(length, data, index, sizeof key, key, &valueLength, &value) != kDNSServiceErr_NoError) {
      continue;
    }
    nQZFuzz::require(std::memchr(key, 0, sizeof key) != nullptr, "a key is terminated");
    if (value != nullptr) {
      const auto* start = static_cast<const uint8_t*>(value);
      nQZFuzz::require(start >= data && start + valueLength <= data + size, "a value lies inside the record");
    }
  }
  return 0;
}
