// The store's change number: one object of its own class holds it, as 8 bytes with the least significant first.

#include "store/classes.h"
#include "store/storeHelpers.h"

namespace nQZORVEX100 {
namespace {

constexpr tAttribute<nQZPlatform::tBytes> kChangeNumberAttribute{0xE2C00028};
constexpr size_t kChangeNumberSize = 8;

// None when there is none, or when the query fails: a new counter then starts again at 1.
IksvObjectEZPtr findChangeCounter(const IksvStorageEZPtr& storage) {
  tStatus2 unreported;
  tObjectList counters;
  runObjectQuery(storage, kChangeCounterCLSID, {}, counters, unreported);
  return counters.empty() ? IksvObjectEZPtr() : counters.front();
}

u64 readChangeNumber(const IksvObjectEZPtr& counter, tStatus2& status) {
  const nQZPlatform::tBytes bytes = counter.get(kChangeNumberAttribute, status);
  u64 number = 0;
  for (size_t i = 0; i < bytes.size() && i < kChangeNumberSize; ++i) number |= u64{bytes[i]} << 8 * i;
  return number;
}

void writeChangeNumber(const IksvObjectEZPtr& counter, u64 number, tStatus2& status) {
  guarded(status, [&] {
    nQZPlatform::tBytes bytes(kChangeNumberSize);
    for (size_t i = 0; i < kChangeNumberSize; ++i) bytes[i] = static_cast<u8>(number >> 8 * i);
    counter.set(kChangeNumberAttribute, bytes, status);
  });
}

}  // namespace

void incrementChangeCounter(IksvStorageEZPtr storage, tStatus2& status) {
  guarded(status, [&] {
    IksvObjectEZPtr counter = findChangeCounter(storage);
    if (counter) {
      const u64 number = readChangeNumber(counter, status);
      writeChangeNumber(counter, number + 1, status);
    } else {
      writeChangeNumber(storage.create(kChangeCounterCLSID, status), 1, status);
    }
  });
}

}  // namespace nQZORVEX100
