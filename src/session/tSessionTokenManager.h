// The process-wide registry that turns pointers into the u32 tokens of the flat interface: session handles, and the
// results that a pair of flat exports parks between its two calls. Any thread; each operation holds the registry's
// lock for itself alone and calls nothing while it holds it.
//
// A thread remembers the entry of its last lookup until any registry removes an entry, so that looking up the same
// token again takes no lock.
//
// The registry never owns, frees or looks into what it holds. Each entry remembers the kind of what it holds, so a
// token of one kind never yields a pointer of another: a lookup of the wrong kind fails as an unknown token would, and
// leaves the entry registered. Only a lookup of kAnyToken finds an entry of every kind: the class interface's callers
// may hold any token that the library issued.
#pragma once

#include <map>
#include <mutex>

#include "foundation/operation.h"

namespace nQZORVEX100 {

// Tokens are issued upward from the first to the last, then again from the first, passing over those still held.
inline constexpr u32 kFirstToken = 0xC0000000;
inline constexpr u32 kLastToken = 0xCFFFFFFE;
// What issuing gives when no token is free, or when it fails.
inline constexpr u32 kNoToken = 0xCFFFFFFF;
// Stands for a pointer that is not registered: the token of a session that has none yet, and the answer of a request
// made with an error in the status.
inline constexpr u32 kInvalidToken = 0xBAADF00D;

// Tells the kinds of registered pointer apart. Each kind is one object, compared by address.
struct tTokenKind {
  const char* name;
};

// Pointers that callers of the class interface register themselves, with no kind of their own.
inline constexpr tTokenKind kUntypedToken{"untyped"};
// Looks up or releases an entry whatever its kind. Nothing is issued under it.
inline constexpr tTokenKind kAnyToken{"any"};

// The kind of a registered T.
template <typename T>
inline constexpr tTokenKind kTokenKindOf{"typed"};

class tSessionTokenManager {
 public:
  // A registry of its own, whose first candidate may be set to see the numbering wrap.
  explicit tSessionTokenManager(u32 firstCandidate = kFirstToken) : _nextCandidate(firstCandidate) {}
  tSessionTokenManager(const tSessionTokenManager&) = delete;
  tSessionTokenManager& operator=(const tSessionTokenManager&) = delete;
  ~tSessionTokenManager();

  // The one registry of the process.
  static tSessionTokenManager& instance();

  // These three give kNoToken or null, and change nothing, when the status holds an error. Their codes are bare:
  // kErrorUnsupported when every token is taken, kErrorOutOfMemory, and kErrorUnknownToken for a token that is not
  // registered or is of another kind.
  u32 issue(const tTokenKind& kind, void* pointer, tStatus2& status);
  void* lookup(const tTokenKind& kind, u32 token, tStatus2& status) const;
  // Looks the token up and removes it in one hold of the lock, so that two threads cannot both redeem it.
  void* release(const tTokenKind& kind, u32 token, tStatus2& status);

  template <typename T>
  u32 issue(T* pointer, tStatus2& status) {
    return issue(kTokenKindOf<T>, pointer, status);
  }
  template <typename T>
  T* lookup(u32 token, tStatus2& status) const {
    return static_cast<T*>(lookup(kTokenKindOf<T>, token, status));
  }
  template <typename T>
  T* release(u32 token, tStatus2& status) {
    return static_cast<T*>(release(kTokenKindOf<T>, token, status));
  }

 private:
  struct tEntry {
    const tTokenKind* kind;
    void* pointer;
  };

  static bool isOfKind(const tEntry& entry, const tTokenKind& kind);
  // The token to issue next, or kNoToken when every token is taken. The caller holds the lock.
  u32 nextFreeToken();

  mutable std::mutex _lock;
  std::map<u32, tEntry> _entries;
  u32 _nextCandidate;
};

}  // namespace nQZORVEX100
