#include "foundation/qzabex/quarks/tLibrary.h"

#include <qzplatform/codes.h>

#include <filesystem>
#include <source_location>
#include <string>

namespace nQZORVEX100::nQZABEX000 {
namespace {

void fail(tStatus& record, std::source_location where = std::source_location::current()) {
  setStatusRecord(record, kErrorLibraryLoad, "qzorvexu", "library", where.line());
}

}  // namespace

void tLibrary::load(std::u16string_view path, tStatus& record) {
  if (record.code < 0) return;
  // A path cut short at a NUL would name another file.
  if (path.empty() || path.find(u'\0') != std::u16string_view::npos) return fail(record);
  nQZPlatform::tModule module;
  try {
    module = nQZPlatform::tModule::load(std::filesystem::path(std::u16string(path)));
  } catch (const std::exception&) {
    return fail(record);
  }
  if (!module) return fail(record);
  _module = module;
  _loaded = 1;
}

void* tLibrary::getSymbol(const char* name, tStatus& record) {
  if (record.code < 0) return nullptr;
  if (!isLoaded()) {
    fail(record);
    return nullptr;
  }
  void* const symbol = name != nullptr ? _module.findSymbol(name) : nullptr;
  if (symbol == nullptr) fail(record);
  return symbol;
}

void tLibrary::unload(tStatus& record) {
  if (record.code < 0 || !isLoaded()) return;
  if (!_module.unload()) return fail(record);
  _loaded = 0;
}

}  // namespace nQZORVEX100::nQZABEX000
