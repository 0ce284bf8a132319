// The entry points of the store module. A URL names the storage:
//
//   empty, "localhost" or "127.0.0.1"      $QZ_HOME/config.db, created when missing
//   "KSVOFFLINESTORAGE=<path>"             that file, created when missing
//   anything else                          a storage on another host, which this build does not reach
#include <qzplatform/home.h>

#include <string>

#include "configuration.h"

namespace nQZStore {
namespace {

constexpr std::u16string_view kOfflinePrefix = u"KSVOFFLINESTORAGE=";

std::string utf8(std::u16string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    u32 point = text[i];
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

HRESULT open(const char16_t* url, IksvConfiguration** configuration) {
  if (configuration == nullptr) return E_POINTER;
  *configuration = nullptr;
  try {
    const std::u16string_view name = url != nullptr ? url : u"";
    std::string path;
    std::u16string shown;
    if (name.empty() || name == u"localhost" || name == u"127.0.0.1") {
      path = (nQZPlatform::homeDirectory() / "config.db").string();
      shown = u"127.0.0.1";
    } else if (name.starts_with(kOfflinePrefix) && name.size() > kOfflinePrefix.size()) {
      path = utf8(name.substr(kOfflinePrefix.size()));
      shown = name;
    } else {
      // The remote back end is not part of this build.
      return E_NOTIMPL;
    }

    std::shared_ptr<tMirror> mirror;
    if (const HRESULT result = tMirror::open(path, mirror); result < 0) return result;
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

QZ_EXPORT HRESULT ksvGetConfiguration(const char16_t* url, u32, IksvConfiguration** configuration) {
  return nQZStore::open(url, configuration);
}

QZ_EXPORT HRESULT ksvGetConfigurationEx(const _ksvStartupOptions* options, IksvConfiguration** configuration) {
  if (options == nullptr) return E_POINTER;
  if (options->size < sizeof(_ksvStartupOptions)) return E_INVALIDARG;
  const char16_t* url = (options->fields & _ksvStartupOptions::kHasHost) != 0 ? options->hostOrURL : nullptr;
  return nQZStore::open(url, configuration);
}
}
