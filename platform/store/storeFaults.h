// A seam for tests of a failing store, in builds with QZ_STORE_FAULTS only, which no release has: one call of the
// store, as the library makes them through its object and storage wrappers, gives a failing result (E_FAIL) in place
// of what the store would answer. Calls are counted on each thread by itself, so that a sweep over the calls of one
// operation is the same every time.
#pragma once

#include <qzplatform/types.h>

namespace nQZPlatform {

// From now on the `call`-th store call of the calling thread fails (0: none). Gives the number of its store calls since
// the previous use.
QZ_EXPORT u64 failStoreCall(u64 call) noexcept;

}  // namespace nQZPlatform
