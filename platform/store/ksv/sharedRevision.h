// The block of shared memory that carries the newest revision of one storage that any process of the machine has
// committed or learnt of, and a word that wakes those who wait for it. The block lies in a file mapping, so the wait
// and the wake reach every process that maps it. Any thread.
#pragma once

#include <qzplatform/types.h>

#include <atomic>
#include <chrono>
#include <string>

namespace nQZStore {

struct tSharedRevision {
  std::atomic<u64> revision;
  std::atomic<u32> wakes;
};

// The block of the storage of that identity, mapped for the rest of the process; null when it cannot be mapped.
tSharedRevision* openSharedRevision(const std::string& identity);

// Raises the revision to `revision` unless it is newer already, and wakes every waiter.
void publishRevision(tSharedRevision& shared, u64 revision);
void wakeWaiters(tSharedRevision& shared);
// Waits until `wakes` is no longer `seen`, or `limit` passes.
void waitForWake(tSharedRevision& shared, u32 seen, std::chrono::milliseconds limit);

}  // namespace nQZStore
