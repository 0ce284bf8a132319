#include "session/tSessionTokenManager.h"

namespace nQZORVEX100 {

tSessionTokenManager& tSessionTokenManager::instance() {
  static tImmortal<tSessionTokenManager> registry;
  return *registry;
}

u32 tSessionTokenManager::nextFreeToken() {
  u32 candidate = _nextCandidate;
  bool wrapped = false;
  while (_entries.contains(candidate)) {
    if (++candidate == kNoToken) {
      if (wrapped) return kNoToken;
      wrapped = true;
      candidate = kFirstToken;
    }
  }
  _nextCandidate = candidate == kLastToken ? kFirstToken : candidate + 1;
  return candidate;
}

u32 tSessionTokenManager::issue(const tTokenKind& kind, void* pointer, tStatus2& status) {
  if (status.failed()) return kNoToken;
  try {
    const std::scoped_lock hold(_lock);
    const u32 token = nextFreeToken();
    if (token == kNoToken) {
      status.setCode(kErrorUnsupported);
      return kNoToken;
    }
    _entries.emplace(token, tEntry{&kind, pointer});
    return token;
  } catch (const std::exception& exception) {
    status.setCode(nQZPlatform::codeOfException(exception));
    return kNoToken;
  }
}

void* tSessionTokenManager::lookup(const tTokenKind& kind, u32 token, tStatus2& status) const {
  if (status.failed()) return nullptr;
  const std::scoped_lock hold(_lock);
  const auto entry = _entries.find(token);
  if (entry == _entries.end() || entry->second.kind != &kind) {
    status.setCode(kErrorUnknownToken);
    return nullptr;
  }
  return entry->second.pointer;
}

void* tSessionTokenManager::release(const tTokenKind& kind, u32 token, tStatus2& status) {
  if (status.failed()) return nullptr;
  const std::scoped_lock hold(_lock);
  const auto entry = _entries.find(token);
  if (entry == _entries.end() || entry->second.kind != &kind) {
    status.setCode(kErrorUnknownToken);
    return nullptr;
  }
  void* const pointer = entry->second.pointer;
  _entries.erase(entry);
  return pointer;
}

}  // namespace nQZORVEX100
