// Fails one store call of the calling thread, through the store's seam for failing calls, for as long as it lives.
// Only builds for tests have the seam, and a program that uses this adds the seam's folder, platform/store, to its
// includes.
#pragma once

#include "storeFaults.h"

namespace nQZTest {

// From its making until it goes, the `call`-th store call of this thread fails. Made in place: a copy that went away
// would end the failing early.
class tFailingStoreCall {
 public:
  explicit tFailingStoreCall(u64 call) { nQZPlatform::failStoreCall(call); }
  tFailingStoreCall(const tFailingStoreCall&) = delete;
  tFailingStoreCall& operator=(const tFailingStoreCall&) = delete;
  ~tFailingStoreCall() { nQZPlatform::failStoreCall(0); }
};

}  // namespace nQZTest
