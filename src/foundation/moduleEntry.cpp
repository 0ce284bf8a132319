#include "foundation/moduleEntry.h"

#include <dlfcn.h>
#include <qzorvex/version.h>
#include <qzplatform/eventLog.h>

#include <string>

namespace nQZORVEX100 {
namespace {

// The hook's phases, as the event log's.
enum : u32 {
  kHookStart = 0,
  kHookStop = 1,
  kHookStarted = 2,
  kHookStopping = 3,
  kHookThreadStart = 4,
  kHookThreadStop = 5
};

void report(u32 phase) noexcept {
  Dl_info where{};
  const char* file = dladdr(reinterpret_cast<const void*>(&kpMain), &where) != 0 ? where.dli_fname : nullptr;
  std::string description = "qzorvexu";
  try {
    i32 status = 0;
    description += ' ' + getCurrentVersion(status).toString();
  } catch (const std::exception&) {
  }
  nQZPlatform::pkgModulePackageEventLog(phase, file != nullptr ? file : "", description, "kpMain",
                                        reinterpret_cast<const void*>(&kpMain));
}

[[gnu::constructor]] void attach() { moduleEntry(kProcessAttach); }
[[gnu::destructor]] void detach() { moduleEntry(kProcessDetach); }

}  // namespace

i32 kpMain(u32 /*phase*/) noexcept { return 0; }

bool moduleEntry(u32 reason) noexcept {
  switch (reason) {
    case kProcessAttach:
      report(nQZPlatform::kPhaseAttaching);
      kpMain(kHookStart);
      report(nQZPlatform::kPhaseAttached);
      kpMain(kHookStarted);
      break;
    case kThreadAttach:
      kpMain(kHookThreadStart);
      break;
    case kThreadDetach:
      kpMain(kHookThreadStop);
      break;
    case kProcessDetach:
      kpMain(kHookStopping);
      report(nQZPlatform::kPhaseDetaching);
      kpMain(kHookStop);
      report(nQZPlatform::kPhaseDetached);
      break;
    default:
      break;
  }
  return true;
}

}  // namespace nQZORVEX100
