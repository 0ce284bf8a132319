#include <qzplatform/eventLog.h>
#include <qzplatform/immortal.h>

#include <mutex>

namespace nQZPlatform {
namespace {

struct tLog {
  std::mutex lock;
  std::vector<tPackageEvent> events;
};

// Modules report their unloading after main() has returned, so the log must outlive every static destructor.
tLog& theLog() {
  static const tImmortal<tLog> log;
  return *log;
}

}  // namespace

void pkgModulePackageEventLog(u32 phase, std::string_view module, std::string_view description,
                              std::string_view hookName, const void* hook) noexcept {
  tLog& log = theLog();
  const std::lock_guard hold(log.lock);
  try {
    log.events.push_back({phase, std::string(module), std::string(description), std::string(hookName), hook});
  } catch (const std::exception&) {
    // The log is for looking back; a module loads without it.
  }
}

std::vector<tPackageEvent> packageEvents() {
  tLog& log = theLog();
  const std::lock_guard hold(log.lock);
  return log.events;
}

}  // namespace nQZPlatform
