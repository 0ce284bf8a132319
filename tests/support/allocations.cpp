#include "support/allocations.h"

#include <cstdlib>
#include <new>

namespace {

thread_local u64 allocations = 0;
thread_local u64 failing = 0;
thread_local u64 passing = 0;

void* allocate(size_t size) {
  ++allocations;
  if (passing > 0) {
    --passing;
  } else if (failing > 0) {
    --failing;
    throw std::bad_alloc();
  }
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

}  // namespace

// The other forms of new and delete, the aligned ones aside, end up in these.
void* operator new(size_t size) { return allocate(size); }
void* operator new[](size_t size) { return allocate(size); }
// The sanitizers give the nothrow forms their own allocator, which must not meet the delete below.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
void operator delete[](void* block, size_t) noexcept { std::free(block); }

namespace nQZTest {

u64 allocationsOfThisThread() { return allocations; }

tFailingAllocations::tFailingAllocations(u64 count, u64 after) {
  passing = after;
  failing = count;
}
tFailingAllocations::~tFailingAllocations() {
  passing = 0;
  failing = 0;
}

}  // namespace nQZTest
