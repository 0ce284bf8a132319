// A reader-writer lock for data that is read far more often than it is written, as the mirror's records are: a reader
// that meets no writer pays one atomic operation to enter and one to leave. A writer that waits keeps new readers out,
// so that a stream of reads cannot starve a commit. Readers must not nest: one that waited for a writer which waits
// for it would wait for ever.
//
// Any thread. Meets the standard's SharedMutex requirements, for std::shared_lock and std::unique_lock.
#pragma once

#include <qzplatform/types.h>

#include <atomic>
#include <mutex>
#include <shared_mutex>

namespace nQZStore {

class tReadMostlyLock {
 public:
  void lock_shared() noexcept {
    for (;;) {
      const u32 before = _state.fetch_add(1, std::memory_order_acquire);
      if ((before & kWriter) == 0) return;
      // A writer holds the lock or waits for it: step back and wait until it is done.
      leave();
      u32 now = _state.load(std::memory_order_relaxed);
      while ((now & kWriter) != 0) {
        _state.wait(now, std::memory_order_relaxed);
        now = _state.load(std::memory_order_relaxed);
      }
    }
  }

  void unlock_shared() noexcept { leave(); }

  void lock() {
    _writers.lock();
    u32 now = _state.fetch_or(kWriter, std::memory_order_acquire) | kWriter;
    while (now != kWriter) {
      _state.wait(now, std::memory_order_acquire);
      now = _state.load(std::memory_order_acquire);
    }
  }

  void unlock() noexcept {
    _state.fetch_and(~kWriter, std::memory_order_release);
    _state.notify_all();
    _writers.unlock();
  }

 private:
  // The top bit: a writer holds the lock or waits for the readers to leave. The rest counts the readers inside.
  static constexpr u32 kWriter = 0x80000000u;

  void leave() noexcept {
    // The last reader to leave wakes the writer that waits for it.
    if (_state.fetch_sub(1, std::memory_order_release) - 1 == kWriter) _state.notify_all();
  }

  std::atomic<u32> _state{0};
  // Writers queue here, one at a time.
  std::mutex _writers;
};

}  // namespace nQZStore
