/*
 * Finds the platform's folders: home from environment variables, modules from where the loaded
 * library lies. Both are settled on first use and kept for the process, while the shared folder is
 * looked up at each call.
 */
#include <dlfcn.h>
#include <qzplatform/home.h>
#include <qzplatform/immortal.h>
#include <qzplatform/registry.h>
#include <qzplatform/traceLine.h>

#include <cstdlib>
#include <system_error>

namespace nQZPlatform {
namespace {

std::filesystem::path environmentPath(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::filesystem::path(value) : std::filesystem::path();
}

std::filesystem::path settleHome() {
  std::filesystem::path home = environmentPath("QZ_HOME");
  if (home.empty()) {
    const std::filesystem::path state = environmentPath("XDG_STATE_HOME");
    // With only HOME=/home/u set, this gives /home/u/.local/state/qzarin; without HOME the path is
    // relative, so it lands below the current directory.
    home = !state.empty() ? state / "qzarin" : environmentPath("HOME") / ".local" / "state" / "qzarin";
  }
  home = std::filesystem::absolute(home);

  // Only the folder itself is private: the ones above it belong to the user's own layout.
  std::error_code error;
  // Asked before the creation, since a folder that was already there keeps its permissions.
  const bool existed = std::filesystem::exists(home, error);
  std::filesystem::create_directories(home, error);
  if (error) {
    traceLine("platform", "cannot create the home folder " + home.string() + ": " + error.message());
  } else if (!existed) {
    std::filesystem::permissions(home, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                                 error);
  }
  return home;
}

std::filesystem::path settleModules() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&settleModules), &info) == 0 || info.dli_fname == nullptr) return {};
  std::error_code error;
  // Resolves symbolic links, so a link to /opt/q/lib.so gives /opt/q/qzarin.
  std::filesystem::path library = std::filesystem::canonical(info.dli_fname, error);
  if (error) library = std::filesystem::absolute(info.dli_fname);
  return library.parent_path() / "qzarin";
}

}  // namespace

const std::filesystem::path& homeDirectory() {
  static const tImmortal<std::filesystem::path> home(settleHome());
  return *home;
}

const std::filesystem::path& moduleDirectory() {
  static const tImmortal<std::filesystem::path> modules(settleModules());
  return *modules;
}

std::filesystem::path sharedDirectory() {
  // The fallback is evaluated even when the registry has a value, so the first call also settles
  // the home folder.
  return registryPath(kPlatformKey, "SharedDirectory").value_or(homeDirectory());
}

}  // namespace nQZPlatform
