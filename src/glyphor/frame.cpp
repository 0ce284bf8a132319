#include "glyphor/frame.h"

#include <algorithm>
#include <cstring>

#include "foundation/qznesk/stringUtilities.h"
#include "glyphor/guidText.h"

namespace nQZORVEX100 {
namespace {

// The export's name in what the compiler says of the function: the word before the argument list.
std::string_view exportName(std::string_view function) {
  function = function.substr(0, function.find('('));
  const size_t start = function.find_last_of(" :*&");
  return start == std::string_view::npos ? function : function.substr(start + 1);
}

// What the two exports of a pair have in common.
std::string_view pairName(std::string_view name) {
  for (std::string_view suffix : {"StringLength", "ArrayLength", "Length", "String"}) {
    if (name.ends_with(suffix)) return name.substr(0, name.size() - suffix.size());
  }
  return name;
}

// The source file without its folders and without what follows its first '.': a class spread over files by topic
// still names one file.
std::string_view fileStem(std::string_view path) {
  path = path.substr(path.find_last_of('/') + 1);
  return path.substr(0, path.find('.'));
}

// The sizes that length exports gave this thread and whose getters have not been called yet. A caller that never calls
// the getters must not make it grow, so the oldest goes when it is full.
struct tRememberedSize {
  std::string_view pair;
  tConfigHandle handle;
  u64 arguments;
  size_t size;
};
constexpr size_t kRememberedSizes = 32;
thread_local std::vector<tRememberedSize> rememberedSizes;

auto findRemembered(std::string_view pair, tConfigHandle handle, u64 arguments) {
  return std::find_if(rememberedSizes.begin(), rememberedSizes.end(), [&](const tRememberedSize& entry) {
    return entry.pair == pair && entry.handle == handle && entry.arguments == arguments;
  });
}

std::u16string joinedNames(const std::vector<tName>& names) {
  std::u16string joined;
  for (const tName& name : names) {
    if (&name != names.data()) joined += u'|';
    joined += name.exact();
  }
  return joined;
}

}  // namespace

namespace nFrame {

bool enter(i32* status, tNeeded needed) {
  if (status == nullptr) return false;
  if (std::find(needed.begin(), needed.end(), nullptr) == needed.end()) return true;
  nQZWELM100::mergeCode(*status, kErrorNullArgument);
  return false;
}

bool enter(tConfigHandle handle, i32* status, tNeeded needed, tTrelConfiguration*& session) {
  if (status == nullptr) return false;
  session = tTrelConfiguration::handleToPtr(handle);
  if (session != nullptr) return enter(status, needed);
  nQZWELM100::mergeCode(*status, kErrorInvalidHandle);
  return false;
}

}  // namespace nFrame

tCall::tCall(tTrelConfiguration* session, tConfigHandle handle, i32 callerCode, const std::source_location& where)
    : _session(session), _handle(handle), _where(where) {
  if (callerCode != 0) {
    const tErrorUnit origin = unit();
    status._allocateImplementationObject(callerCode, origin.component, origin.file, _where.line());
  }
}

tErrorUnit tCall::unit() const { return {fileStem(_where.file_name())}; }

std::string_view tCall::pair() const { return pairName(exportName(_where.function_name())); }

u64 tCall::arguments() const {
  constexpr u64 kPrime = 0x100000001B3;
  u64 hash = 0xCBF29CE484222325;
  const auto mix = [&](std::string_view bytes) {
    for (const char byte : bytes) hash = (hash ^ static_cast<u8>(byte)) * kPrime;
    hash = (hash ^ 0xFF) * kPrime;
  };
  for (size_t i = 0; i < _textCount; ++i) mix(_texts[i]);
  for (size_t i = 0; i < _numberCount; ++i) mix({reinterpret_cast<const char*>(&_numbers[i]), sizeof _numbers[i]});
  return hash;
}

void tCall::keep(std::string_view text) {
  if (_textCount < kArguments) _texts[_textCount++] = text;
}

void tCall::fail(const std::exception& exception) {
  unit().raise(status, nQZPlatform::codeOfException(exception), _where.line());
}

void tCall::failNull() { status.setCode(kErrorNullArgument); }

_GUID tCall::guid(const char* text) {
  if (text == nullptr) {
    failNull();
    return kNullGUID;
  }
  const std::string_view given(text);
  keep(given);
  return parseGuidText(given);
}

tName tCall::name(const char* text) {
  std::u16string wide;
  if (text == nullptr) {
    failNull();
    return wide;
  }
  const std::string_view given(text);
  keep(given);
  narrowToWideString(given, wide, status);
  return wide;
}

void tCall::guids(const char* list, std::vector<_GUID>& ids) {
  if (list == nullptr) return failNull();
  const std::string_view given(list);
  keep(given);
  splitGuidList(given, ids);
}

std::vector<tName> tCall::names(const char* list) {
  std::vector<tName> items;
  const tName wide = name(list);
  if (!status.ok()) return items;
  const std::u16string& text = wide.exact();
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find(u'|', start), text.size());
    if (end > start) items.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return items;
}

u32 tCall::value(u32 number) {
  if (_numberCount < kArguments) _numbers[_numberCount++] = number;
  return number;
}

void tCall::remember(size_t size) {
  const std::string_view name = pair();
  const auto found = findRemembered(name, _handle, arguments());
  if (found != rememberedSizes.end()) {
    found->size = size;
    return;
  }
  if (rememberedSizes.size() == kRememberedSizes) rememberedSizes.erase(rememberedSizes.begin());
  rememberedSizes.push_back({name, _handle, arguments(), size});
}

bool tCall::outgrows(size_t size) {
  if (rememberedSizes.empty()) return false;
  const auto found = findRemembered(pair(), _handle, arguments());
  if (found == rememberedSizes.end()) return false;
  _room = found->size;
  rememberedSizes.erase(found);
  if (size <= _room) return false;
  unit().raise(status, kErrorBufferTooSmall, _where.line());
  return true;
}

std::string tCall::narrow(std::u16string_view result) {
  std::string text;
  wideToNarrowString(result, text, status);
  if (status.failed()) text.clear();
  return text;
}

void tCall::putLength(std::u16string_view result, u32* length) {
  if (length == nullptr) return failNull();
  putNarrowLength(narrow(result), length);
}

void tCall::putText(std::u16string_view result, char* text) {
  if (text == nullptr) return failNull();
  putNarrowText(narrow(result), text);
}

void tCall::putNarrowLength(std::string_view result, u32* length) {
  if (length == nullptr) return failNull();
  const size_t size = (status.failed() ? 0 : result.size()) + 1;
  *length = static_cast<u32>(size);
  remember(size);
}

void tCall::putNarrowText(std::string_view result, char* text) {
  if (text == nullptr) return failNull();
  const std::string_view written = status.failed() ? std::string_view() : result;
  if (outgrows(written.size() + 1)) {
    if (_room > 0) text[0] = '\0';
    return;
  }
  text[written.copy(text, written.size())] = '\0';
}

bool tCall::fits(u32 length, char* text) {
  if (!outgrows(length)) return true;
  if (_room > 0) text[0] = '\0';
  return false;
}

void tCall::putUnsizedText(std::u16string_view result, char* text) {
  if (text == nullptr) return failNull();
  const std::string written = narrow(result);
  std::memcpy(text, written.c_str(), written.size() + 1);
}

void tCall::putNameListLength(const std::vector<tName>& names, u32* length) {
  if (length == nullptr) return failNull();
  if (status.ok()) putLength(joinedNames(names), length);
}

void tCall::putNameListLengthOrEmpty(const std::vector<tName>& names, u32* length) {
  if (status.ok()) return putNameListLength(names, length);
  putLength(u"", length);
}

void tCall::putNameList(const std::vector<tName>& names, char* list) {
  putText(status.ok() ? joinedNames(names) : std::u16string(), list);
}

void tCall::putGuid(const _GUID& id, char* text) {
  if (text == nullptr) return failNull();
  const std::string written = formatGuidText(status.failed() ? kNullGUID : id);
  std::memcpy(text, written.c_str(), written.size() + 1);
}

void tCall::putGuidAsWritten(const _GUID& id, char* text) {
  if (text == nullptr) return failNull();
  const std::string written = formatGuidText(id);
  std::memcpy(text, written.c_str(), written.size() + 1);
}

void tCall::putGuidOrEmpty(const _GUID& id, char* text) {
  if (text == nullptr) return failNull();
  const std::string written = id == kNullGUID ? std::string() : formatGuidText(id);
  std::memcpy(text, written.c_str(), written.size() + 1);
}

void tCall::putGuidListLength(const std::vector<_GUID>& ids, u32* length, u32 entrySize) {
  if (length == nullptr) return failNull();
  const size_t size = status.failed() ? 1 : entrySize * ids.size() + 1;
  *length = static_cast<u32>(size);
  remember(size);
}

void tCall::putGuidList(const std::vector<_GUID>& ids, char* list) {
  if (list == nullptr) return failNull();
  const std::string text = status.failed() ? std::string() : guidListText(ids);
  if (outgrows(text.size() + 1)) {
    if (_room > 0) list[0] = '\0';
    return;
  }
  std::memcpy(list, text.c_str(), text.size() + 1);
}

void tCall::putCount(size_t count, u32* length) {
  if (length == nullptr) return failNull();
  if (status.failed()) count = 0;
  *length = static_cast<u32>(count);
  remember(count);
}

}  // namespace nQZORVEX100
