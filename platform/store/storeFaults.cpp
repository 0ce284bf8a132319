#include "storeFaults.h"

#include "storeCalls.h"

#ifdef QZ_STORE_FAULTS
namespace nQZPlatform {
namespace {

thread_local u64 calls = 0;
thread_local u64 failing = 0;

}  // namespace

bool storeCallFails() noexcept { return ++calls == failing; }

u64 failStoreCall(u64 call) noexcept {
  const u64 made = calls;
  calls = 0;
  failing = call;
  return made;
}

}  // namespace nQZPlatform
#endif
