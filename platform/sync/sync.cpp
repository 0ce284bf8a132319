#include <qzplatform/immortal.h>
#include <qzplatform/sync.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

namespace nQZPlatform {

struct tSyncObject::tEvent {
  mutable std::mutex mutex;
  std::condition_variable changed;
  bool set = true;
};

namespace {

using nQZWELM100::mergeCode;

std::mutex& eventsMutex() {
  static tImmortal<std::mutex> mutex;
  return *mutex;
}

// Nodes of a map stay where they are, so a handle may keep a reference to its event.
std::map<std::string, tSyncObject::tEvent, std::less<>>& events() {
  static tImmortal<std::map<std::string, tSyncObject::tEvent, std::less<>>> byName;
  return *byName;
}

}  // namespace

void tSyncObject::acquire(u32 timeoutMilliseconds, i32& word) noexcept {
  if ((_access & kSyncWait) == 0) return mergeCode(word, kErrorFeatureDisabled);
  std::unique_lock hold(_event->mutex);
  const auto isSet = [&] { return _event->set; };
  if (timeoutMilliseconds == 0 || timeoutMilliseconds == kSyncNoTimeout) {
    _event->changed.wait(hold, isSet);
  } else if (!_event->changed.wait_for(hold, std::chrono::milliseconds(timeoutMilliseconds), isSet)) {
    mergeCode(word, kErrorTimedOut);
  }
}

void tSyncObject::checkState(u32 first, u32 second, i32& word) noexcept {
  if (first != 0 || second != 0) return mergeCode(word, kErrorInvalidArgument);
  acquire(kSyncNoTimeout, word);
}

void tSyncObject::set(i32& word) noexcept {
  if ((_access & kSyncSignal) == 0) return mergeCode(word, kErrorFeatureDisabled);
  const std::lock_guard hold(_event->mutex);
  _event->set = true;
  _event->changed.notify_all();
}

void tSyncObject::reset(i32& word) noexcept {
  if ((_access & kSyncSignal) == 0) return mergeCode(word, kErrorFeatureDisabled);
  const std::lock_guard hold(_event->mutex);
  _event->set = false;
}

bool tSyncObject::isSet() const noexcept {
  const std::lock_guard hold(_event->mutex);
  return _event->set;
}

tSyncObject* syncOpen(const tSyncParameters& parameters, nQZWELM100::tStatus2& status) noexcept {
  if (status.failed()) return nullptr;
  if (parameters.version != kSyncVersion || parameters.kind != kSyncKindEvent || parameters.reserved != 0 ||
      parameters.side > 1) {
    status.setCode(kErrorUnsupported);
    return nullptr;
  }
  if (parameters.name == nullptr) {
    status.setCode(kErrorNullArgument);
    return nullptr;
  }
  try {
    const std::lock_guard hold(eventsMutex());
    auto found = events().find(parameters.name);
    if (found == events().end()) {
      if ((parameters.access & kSyncCreate) == 0) {
        status.setCode(kErrorNotInitialized);
        return nullptr;
      }
      found = events().try_emplace(parameters.name).first;
    }
    return new tSyncObject(found->second, parameters.access);
  } catch (const std::bad_alloc&) {
    status.setCode(kErrorOutOfMemory);
    return nullptr;
  }
}

void syncClose(tSyncObject* handle, nQZWELM100::tStatus2&) noexcept { delete handle; }

}  // namespace nQZPlatform
