// A seam for tests of failing storage: counted over every back end of the process, the call that a test names gives a
// failing result in place of what the back end would do. Built only with QZ_STORE_FAULTS, which no release has.
#pragma once

#include <memory>

#include "backEnd.h"

namespace nQZStore {

// Gives the back end that the mirror calls: `backEnd` itself, or in a build for tests, a wrapper that counts its calls.
std::unique_ptr<tBackEnd> countingCalls(std::unique_ptr<tBackEnd> backEnd);

}  // namespace nQZStore
