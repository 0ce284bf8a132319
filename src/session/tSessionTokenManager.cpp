#include "session/tSessionTokenManager.h"

#include <atomic>

namespace nQZORVEX100 {
namespace {

// Counts the entries removed from every registry, and the registries that ended. What a thread remembers of its last
// lookup still holds while this count is the one that it saw then.
std::atomic<u64> removals{0};

// A flat export looks its handle up at every call, and a thread mostly names the session of its last call again.
struct tLastLookup {
  const tSessionTokenManager* registry = nullptr;
  const tTokenKind* kind = nullptr;
  u32 token = 0;
  void* pointer = nullptr;
  u64 removalsSeen = 0;
};
thread_local tLastLookup lastLookup;

}  // namespace

bool tSessionTokenManager::isOfKind(const tEntry& entry, const tTokenKind& kind) {
  return entry.kind == &kind || &kind == &kAnyToken;
}

tSessionTokenManager::~tSessionTokenManager() { removals.fetch_add(1, std::memory_order_release); }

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
  tLastLookup& last = lastLookup;
  if (last.registry == this && last.token == token && last.kind == &kind &&
      last.removalsSeen == removals.load(std::memory_order_acquire)) {
    return last.pointer;
  }
  const std::scoped_lock hold(_lock);
  const auto entry = _entries.find(token);
  if (entry == _entries.end() || !isOfKind(entry->second, kind)) {
    status.setCode(kErrorUnknownToken);
    return nullptr;
  }
  // Every removal from this registry counts under its lock, so the count read here is older than any removal to come.
  last = {this, &kind, token, entry->second.pointer, removals.load(std::memory_order_acquire)};
  return entry->second.pointer;
}

void* tSessionTokenManager::release(const tTokenKind& kind, u32 token, tStatus2& status) {
  if (status.failed()) return nullptr;
  const std::scoped_lock hold(_lock);
  const auto entry = _entries.find(token);
  if (entry == _entries.end() || !isOfKind(entry->second, kind)) {
    status.setCode(kErrorUnknownToken);
    return nullptr;
  }
  void* const pointer = entry->second.pointer;
  _entries.erase(entry);
  removals.fetch_add(1, std::memory_order_release);
  return pointer;
}

}  // namespace nQZORVEX100
