// The asynchronous operations of one session, each under a u32 token. Any thread.
//
// The operations' workers read and write the store through their session, so the session ends them all before it
// lets go of anything of the store: the manager's destructor cancels every pending operation and waits for it.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "foundation/operation.h"

namespace nQZORVEX100 {

// An operation that runs on a worker of its own.
class iAsyncOperation {
 public:
  virtual ~iAsyncOperation() = default;
  // Asks the worker to stop soon; returns at once.
  virtual void cancel() noexcept = 0;
  // Returns when the worker has finished.
  virtual void wait() noexcept = 0;
};

class tAsyncTokenManager {
 public:
  // Tokens below 1024 are never issued.
  static constexpr u32 kFirstToken = 1024;

  explicit tAsyncTokenManager(tStatus2&) {}
  tAsyncTokenManager(const tAsyncTokenManager&) = delete;
  tAsyncTokenManager& operator=(const tAsyncTokenManager&) = delete;

  ~tAsyncTokenManager() {
    const std::lock_guard hold(_lock);
    for (auto& [token, operation] : _pending) {
      operation->cancel();
      operation->wait();
      operation.reset();
    }
    _pending.clear();
  }

 private:
  std::mutex _lock;
  // In token order, which is the order in which the destructor ends them.
  std::map<u32, std::unique_ptr<iAsyncOperation>> _pending;
  [[maybe_unused]] u32 _nextToken = kFirstToken;
};

}  // namespace nQZORVEX100
