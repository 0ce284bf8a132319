#include "session/processState.h"

#include <qzplatform/machineWide.h>
#include <qzplatform/tTrace.h>

namespace nQZORVEX100 {

namespace {

u32* sharedBlock(const char* name) { return static_cast<u32*>(nQZPlatform::openSharedMemory(name, sizeof(u32))); }

struct tProcessGUID {
  _GUID value{};
};

tProcessGUID& processGUIDHolder() {
  static const tImmortal<tProcessGUID> holder;
  return *holder;
}

}  // namespace

tPerProcessMutexCreator& perProcessMutex() {
  static const tImmortal<tPerProcessMutexCreator> mutex;
  return *mutex;
}

_GUID processGUID() {
  const std::lock_guard hold(perProcessMutex().mutex());
  return processGUIDHolder().value;
}

void makeProcessGUID(tStatus2& status) {
  guarded(status, [&] {
    const std::lock_guard hold(perProcessMutex().mutex());
    if (processGUIDHolder().value == kNullGUID) processGUIDHolder().value = nQZPlatform::generateGUID();
  });
}

tSharedChangeCounter::tSharedChangeCounter(const char* blockName)
    : _shared(false), _value([&]() -> u32& {
        u32* block = sharedBlock(blockName);
        _shared = block != nullptr;
        return _shared ? *block : _fallback;
      }()) {
  if (_shared) return;
  // The kind by which readers of the trace find this line.
  constexpr u32 kKindOfLine = 56;
  nQZWELM100::tTrace::getInstance()
      .putPrefix("qzorvexu", 0, 104, "tSharedChangeCounter", kKindOfLine, 0)
      .put("Thwarted! Error opening shared memory file! ")
      .endl();
}

tSharedChangeCounter& sharedChangeCounter() {
  static const tImmortal<tSharedChangeCounter> counter("QZORVEX_SharedData");
  return *counter;
}

}  // namespace nQZORVEX100
