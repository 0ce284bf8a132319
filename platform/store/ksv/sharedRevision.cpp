/*
 * Publishing raises the revision first and then changes and wakes the futex word, so a woken
 * waiter finds the new revision.
 */
#include "sharedRevision.h"

#include <linux/futex.h>
#include <qzplatform/machineWide.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <ctime>

namespace nQZStore {

tSharedRevision* openSharedRevision(const std::string& identity) {
  return static_cast<tSharedRevision*>(nQZPlatform::openSharedMemory("ksv-" + identity, sizeof(tSharedRevision)));
}

void publishRevision(tSharedRevision& shared, u64 revision) {
  u64 known = shared.revision.load();
  // A failed exchange reloads `known`, so the revision never falls: publishing 7 over 9 leaves 9.
  while (known < revision && !shared.revision.compare_exchange_weak(known, revision)) {
  }
  wakeWaiters(shared);
}

void wakeWaiters(tSharedRevision& shared) {
  shared.wakes.fetch_add(1);
  ::syscall(SYS_futex, reinterpret_cast<u32*>(&shared.wakes), FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

void waitForWake(tSharedRevision& shared, u32 seen, std::chrono::milliseconds limit) {
  // 1500 ms become 1 s and 500,000,000 ns. The wait may also end early, as on a signal, so callers
  // read the revision again.
  const timespec timeout{static_cast<time_t>(limit.count() / 1000),
                         static_cast<long>(limit.count() % 1000) * 1'000'000};
  ::syscall(SYS_futex, reinterpret_cast<u32*>(&shared.wakes), FUTEX_WAIT, seen, &timeout, nullptr, 0);
}

}  // namespace nQZStore
