// Named events of the process: a flag that threads wait for and that others set and clear, found by its name. Every
// open of one name reaches the same event. An event lives until the process ends, so its state stays while nobody has
// it open. Any thread; one handle belongs to one thread at a time.
#pragma once

#include <qzplatform/tStatus2.h>
#include <qzplatform/types.h>

namespace nQZPlatform {

inline constexpr u32 kSyncVersion = 1;
inline constexpr u32 kSyncKindEvent = 3;

// What a handle may do.
inline constexpr u32 kSyncCreate = 1;  // make the event when it does not exist yet
inline constexpr u32 kSyncWait = 4;    // acquire and checkState
inline constexpr u32 kSyncSignal = 8;  // set and reset

// No limit on a wait. A time-out of 0 means the same.
inline constexpr u32 kSyncNoTimeout = 0xFFFFFFFF;

struct tSyncParameters {
  u32 version = kSyncVersion;
  u32 kind = kSyncKindEvent;
  u32 access = kSyncCreate | kSyncWait | kSyncSignal;
  const char* name = nullptr;
  u32 reserved = 0;
  // Which side of a pair of events the opener is on: 0 or 1. It tells nothing to the event itself.
  u32 side = 0;
};

// A handle to an open event. An event starts set.
class QZ_EXPORT tSyncObject {
 public:
  // Waits until the event is set, at most that many milliseconds; it stays set. A wait that ends without it gives
  // kErrorTimedOut; a handle without kSyncWait gives kErrorFeatureDisabled. The word follows the first-error rule.
  void acquire(u32 timeoutMilliseconds, i32& word) noexcept;
  // The same wait, without a limit, as a check that the event is in the state that waiters want. Both arguments are
  // reserved and must be 0 (else kErrorInvalidArgument).
  void checkState(u32 first, u32 second, i32& word) noexcept;

  // For a handle with kSyncSignal (else kErrorFeatureDisabled). Setting wakes every waiter.
  void set(i32& word) noexcept;
  void reset(i32& word) noexcept;
  bool isSet() const noexcept;

  struct tEvent;
  tSyncObject(tEvent& event, u32 access) : _event(&event), _access(access) {}

 private:
  tEvent* _event;
  u32 _access;
};

// Opens the event of the record's name. Null, with the code in the status, when the record is not one of an event
// (kErrorUnsupported), it has no name (kErrorNullArgument), or the event does not exist and the record may not create
// it (kErrorNotInitialized).
QZ_EXPORT tSyncObject* syncOpen(const tSyncParameters& parameters, nQZWELM100::tStatus2& status) noexcept;
// Closes the handle, whatever the status holds; the event itself stays. A null handle is left alone.
QZ_EXPORT void syncClose(tSyncObject* handle, nQZWELM100::tStatus2& status) noexcept;

}  // namespace nQZPlatform
