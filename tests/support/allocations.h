// Counts the allocations of the calling thread, for tests of what must allocate nothing. A test program that uses it
// replaces the global operator new.
#pragma once

#include <qzplatform/types.h>

namespace nQZTest {

u64 allocationsOfThisThread();

}  // namespace nQZTest
