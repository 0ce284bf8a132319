// The asynchronous operations of one session, each under a u32 token. Any thread.
//
// The operations' workers read and write the store through their session, so the session ends them all before it
// lets go of anything of the store: the manager's destructor cancels every pending operation and waits for it.
// Removing a token holds the manager's lock until the operation's worker has ended, so the session's other token calls
// wait meanwhile.
#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "network/tAsyncOp.h"

namespace nQZORVEX100 {

class tAsyncTokenManager {
 public:
  // Tokens below 1024 are issued only after the counter has gone round; 0 never is.
  static constexpr u32 kFirstToken = 1024;

  explicit tAsyncTokenManager(tStatus2&) {}
  tAsyncTokenManager(const tAsyncTokenManager&) = delete;
  tAsyncTokenManager& operator=(const tAsyncTokenManager&) = delete;
  ~tAsyncTokenManager();

  // Takes ownership and gives the token; 0, with the operation left to the caller, for an error in the status, a null
  // operation, or kErrorDuplicateToken when the counter meets a token that is still registered.
  tAsyncOpToken addOp(iAsyncOp* operation, tStatus2& status);
  // The operation, which stays the manager's; kErrorUnknownToken when it is not registered.
  iAsyncOp* getOp(tAsyncOpToken token, tStatus2& status);
  // Cancels, waits for and deletes the operation, giving its errors, whatever the status held. An unknown token is
  // nothing to do.
  void removeOp(tAsyncOpToken token, tStatus2& status);

  // For tests: where the counter stands.
  void setNextToken(u32 next) { _nextToken = next; }

 private:
  std::mutex _lock;
  // In token order, which is the order in which the destructor ends them.
  std::map<tAsyncOpToken, std::unique_ptr<iAsyncOp>> _pending;
  u32 _nextToken = kFirstToken;
};

}  // namespace nQZORVEX100
