// Counts the allocations of the calling thread, for tests of what must allocate nothing, and makes them fail, for tests
// of running out of memory. A test program that uses it replaces the global operator new.
#pragma once

#include <qzplatform/types.h>

namespace nQZTest {

u64 allocationsOfThisThread();

// While one lives, the next `count` calls of operator new on the thread that made it throw std::bad_alloc, after the
// first `after` have been served. Sweeping `after` over an operation fails each of its allocations in turn.
class tFailingAllocations {
 public:
  explicit tFailingAllocations(u64 count, u64 after = 0);
  tFailingAllocations(const tFailingAllocations&) = delete;
  tFailingAllocations& operator=(const tFailingAllocations&) = delete;
  ~tFailingAllocations();
};

}  // namespace nQZTest
