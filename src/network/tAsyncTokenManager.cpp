#include "network/tAsyncTokenManager.h"

namespace nQZORVEX100 {
namespace {

constexpr tErrorUnit kUnit{"tAsyncTokenManager"};

}  // namespace

tAsyncTokenManager::~tAsyncTokenManager() {
  const std::lock_guard hold(_lock);
  for (auto& [token, operation] : _pending) {
    tStatus2 dropped;
    operation->cancel(dropped);
    operation->wait(dropped);
    operation.reset();
  }
  _pending.clear();
}

tAsyncOpToken tAsyncTokenManager::addOp(iAsyncOp* operation, tStatus2& status) {
  if (status.failed() || operation == nullptr) return 0;
  return guarded(status, [&]() -> tAsyncOpToken {
    const std::lock_guard hold(_lock);
    const tAsyncOpToken token = _nextToken;
    _nextToken = _nextToken == 0xFFFFFFFF ? 1 : _nextToken + 1;
    if (_pending.contains(token)) {
      kUnit.raise(status, kErrorDuplicateToken);
      return 0;
    }
    _pending.emplace(token, nullptr);
    // Owned only once the entry stands, so that a failed insertion leaves the operation to the caller.
    _pending[token].reset(operation);
    return token;
  });
}

iAsyncOp* tAsyncTokenManager::getOp(tAsyncOpToken token, tStatus2& status) {
  if (status.failed()) return nullptr;
  const std::lock_guard hold(_lock);
  const auto found = _pending.find(token);
  if (found == _pending.end()) {
    kUnit.raise(status, kErrorUnknownToken);
    return nullptr;
  }
  return found->second.get();
}

void tAsyncTokenManager::removeOp(tAsyncOpToken token, tStatus2& status) {
  const std::lock_guard hold(_lock);
  const auto found = _pending.find(token);
  if (found == _pending.end()) return;
  found->second->cancel(status);
  found->second->wait(status);
  _pending.erase(found);
}

}  // namespace nQZORVEX100
