// The entry points of the store module. A URL names the storage:
//
//   empty, "localhost" or "127.0.0.1"      $QZ_HOME/config.db, created when missing
//   "KSVOFFLINESTORAGE=<path>"             that file, created when missing
//   "a.b.c.d"                              the configuration of the daemon on that host; a ":port" is ignored
//   "a.b.c.d::RT::name"                    targets/<name>.db of that daemon
//   "a.b.c.d::DB::lynt"                    the LYNT bus database beside that daemon's configuration
#include <dlfcn.h>
#include <qzplatform/home.h>
#include <qzplatform/immortal.h>
#include <qzplatform/module.h>

#include <filesystem>
#include <string>

#include "../remote/entryPoints.h"
#include "configuration.h"

namespace nQZStore {
namespace {

// Matched exactly, case included, and only at the start of the URL. What follows it is taken whole
// as the path, so colons in it are kept.
constexpr std::u16string_view kOfflinePrefix = u"KSVOFFLINESTORAGE=";

// Encodes UTF-16 as UTF-8, one code point at a time.
std::string utf8(std::u16string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    u32 point = text[i];
    // Both halves are checked before they are joined, and the increment in the next line consumes
    // the second one. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which takes four
    // bytes.
    if (point >= 0xD800 && point < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      point = 0x10000 + ((point - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    if (point < 0x80) {
      out += static_cast<char>(point);
    } else if (point < 0x800) {
      out += static_cast<char>(0xC0 | point >> 6);
      out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
      out += static_cast<char>(0xE0 | point >> 12);
      out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | point >> 18);
      out += static_cast<char>(0x80 | (point >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (point >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (point & 0x3F));
    }
  }
  return out;
}

bool isDottedQuad(std::string_view text) {
  int parts = 0;
  // The bound includes text.size() so that an empty last part is still looked at: "1.2.3." comes
  // round with begin at 6 and is refused there, as is an empty text at 0.
  for (size_t begin = 0; begin <= text.size(); ++parts) {
    const size_t end = std::min(text.find('.', begin), text.size());
    const std::string_view part = text.substr(begin, end - begin);
    // The order matters: std::stoi runs only on one to three digits, so it can neither throw nor
    // overflow.
    if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string_view::npos ||
        std::stoi(std::string(part)) > 255) {
      return false;
    }
    begin = end + 1;
  }
  return parts == 4;
}

// The module of remote hosts, beside this one. Loaded on the first remote URL only, and for the rest of the process.
tOpenRemoteBackEnd* remoteEntry() {
  // Initialised once, even when several threads come here together. A null result is kept too, so
  // a module that could not be found is not tried again.
  static tOpenRemoteBackEnd* entry = [] {
    Dl_info about{};
    // The address of a function defined here makes dladdr give the path of this very module, whose
    // directory is then searched, not the working directory.
    if (dladdr(reinterpret_cast<void*>(&isDottedQuad), &about) == 0 || about.dli_fname == nullptr) {
      return static_cast<tOpenRemoteBackEnd*>(nullptr);
    }
    static const nQZPlatform::tImmortal<nQZPlatform::tModule> module(
        nQZPlatform::tModule::load(std::filesystem::path(about.dli_fname).parent_path() / kRemoteModuleName));
    return module->find<tOpenRemoteBackEnd>(kOpenRemoteBackEndEntry);
  }();
  return entry;
}

// A storage on another host: its host, then "::RT::" and a target's name, or else anything after a ':'.
HRESULT openRemote(const std::string& url, std::shared_ptr<tMirror>& mirror, std::u16string& shown) {
  const std::string host = url.substr(0, url.find(':'));
  if (!isDottedQuad(host)) return E_INVALIDARG;
  constexpr std::string_view kTarget = "::RT::";
  constexpr std::string_view kDatabase = "::DB::";
  // The name after a marker, up to the next ':'.
  const auto named = [&](std::string_view marker, std::string& name) {
    if (url.compare(host.size(), marker.size(), marker) != 0) return true;
    name = url.substr(host.size() + marker.size());
    name = name.substr(0, name.find(':'));
    return !name.empty();
  };
  std::string target;
  std::string database;
  if (!named(kTarget, target) || !named(kDatabase, database)) return E_INVALIDARG;
  // Asked for only once the URL has proved well formed, so a mistyped one does not load the
  // module.
  tOpenRemoteBackEnd* entry = remoteEntry();
  if (entry == nullptr) return E_FAIL;
  const std::string name = !target.empty()     ? host + std::string(kTarget) + target
                           : !database.empty() ? host + std::string(kDatabase) + database
                                               : host;
  shown.assign(name.begin(), name.end());
  return tMirror::open(
      "remote:" + name,
      [&](std::unique_ptr<tBackEnd>& backEnd) {
        tBackEnd* opened = nullptr;
        const HRESULT result = entry(host.c_str(), target.c_str(), database.c_str(), &opened);
        // Ownership is taken before the result is looked at, so a back end handed out along with a
        // failure is still freed.
        backEnd.reset(opened);
        return result;
      },
      mirror);
}

// On success the caller owns one reference, taken by AddRef because a new configuration starts at
// zero. On failure the pointer given back is null.
HRESULT open(const char16_t* url, IksvConfiguration** configuration) {
  if (configuration == nullptr) return E_POINTER;
  *configuration = nullptr;
  // No exception may leave through the C entry points, so each becomes a failing HRESULT.
  try {
    const std::u16string_view name = url != nullptr ? url : u"";
    std::u16string shown;
    std::shared_ptr<tMirror> mirror;
    HRESULT result = S_OK;
    if (name.empty() || name == u"localhost" || name == u"127.0.0.1") {
      shown = u"127.0.0.1";
      result = tMirror::open((nQZPlatform::homeDirectory() / "config.db").string(), mirror);
    } else if (name.starts_with(kOfflinePrefix) && name.size() > kOfflinePrefix.size()) {
      shown = name;
      result = tMirror::open(utf8(name.substr(kOfflinePrefix.size())), mirror);
    } else {
      result = openRemote(utf8(name), mirror, shown);
    }
    if (result < 0) return result;
    *configuration = new tConfiguration(std::move(mirror), std::move(shown));
    (*configuration)->AddRef();
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

}  // namespace
}  // namespace nQZStore

extern "C" {

QZ_EXPORT HRESULT ksvInitialize(u32) { return S_OK; }

QZ_EXPORT HRESULT ksvFinalize() { return S_OK; }

// The second argument is ignored.
QZ_EXPORT HRESULT ksvGetConfiguration(const char16_t* url, u32, IksvConfiguration** configuration) {
  return nQZStore::open(url, configuration);
}

QZ_EXPORT HRESULT ksvGetConfigurationEx(const _ksvStartupOptions* options, IksvConfiguration** configuration) {
  if (options == nullptr) return E_POINTER;
  // The size is checked before any later field is read. A larger structure is accepted.
  if (options->size < sizeof(_ksvStartupOptions)) return E_INVALIDARG;
  // Without the flag hostOrURL is not looked at, and the null opens the local configuration.
  const char16_t* url = (options->fields & _ksvStartupOptions::kHasHost) != 0 ? options->hostOrURL : nullptr;
  return nQZStore::open(url, configuration);
}
}
