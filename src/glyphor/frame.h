// The one frame of every flat export: the handle, the caller's status, null pointers, exceptions, and the conversions
// of text, GUIDs and lists in and out. An export names the pointers it needs and hands the frame a body that calls
// members; the body sees a tCall, whose status is the local one of the call. Any thread.
//
//   void gxGetDeviceIdentifier(tConfigHandle session, const char* device, char* text, i32* status) {
//     frame(session, status, {device, text}, [&](tCall& call) { call.putText(deviceIdentifier(call, device), text); });
//   }
//
// The frame, in order:
// - A null status pointer: nothing is done, and a value-returning export gives its fallback.
// - A handle that names no session (also a token of another kind), or a null pointer among those the export needs: the
//   caller's error stays, else kErrorInvalidHandle or kErrorNullArgument; nothing else is done.
// - The local status holds the caller's code, with this file and the export's line when it is not 0. A warning is
//   carried through; an error makes every member return at once, and the outputs are written as empty results.
// - An exception that leaves the body is raised into the local status with the export's file and line.
// - The caller's status receives the local code.
//
// Errors name the component "qzorvexu", the export's source file up to its first '.', and the export's line.
//
// A result may grow between a length export and its getter. So the frame remembers, per thread, the size that a length
// export last gave for that pair, handle and arguments, until the getter of the pair is called: a result that has
// outgrown it gives kErrorBufferTooSmall and the empty result, and where the size was 0, nothing at all. A pair is told
// by its names: the getter's name is the length export's without "StringLength", "ArrayLength" or "Length". The
// arguments are those that the body reads through the call's inputs.
#pragma once

#include <qzorvex/tCapabilityAccess.h>
#include <qzorvex/tDeviceConfiguration.h>
#include <qzorvex/tTrelConfiguration.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/operation.h"
#include "glyphor/guidText.h"
#include "session/tSessionTokenManager.h"

namespace nQZORVEX100 {

using tConfigHandle = u32;

// The pointers that an export cannot do without.
using tNeeded = std::initializer_list<const void*>;

class tCall {
 public:
  // The local status of the call.
  tStatus2 status;

  // Only for an export that takes a handle.
  tTrelConfiguration& session() const { return *_session; }
  tTrelConfigurationImpl& impl() const { return _session->impl(); }
  tDeviceConfiguration& devices() const { return _session->getDeviceConfiguration(); }
  tCapabilityAccess& capabilities() const { return _session->getCapabilityAccess(); }

  // Inputs, read in argument order. Each is part of what a remembered size is kept for.
  _GUID guid(const char* text);
  tName name(const char* text);
  void guids(const char* list, std::vector<_GUID>& ids);
  // A '|' list of names; empty items, also before the first and after the last '|', are no names.
  std::vector<tName> names(const char* list);
  u32 value(u32 number);

  // A text pair: the narrow byte count and its NUL, then the narrow text with its NUL.
  void putLength(std::u16string_view result, u32* length);
  void putText(std::u16string_view result, char* text);
  // The same for a result that is narrow text already.
  void putNarrowLength(std::string_view result, u32* length);
  void putNarrowText(std::string_view result, char* text);
  // The narrow text with its NUL, into a buffer that the caller sized without asking.
  void putUnsizedText(std::u16string_view result, char* text);
  // A text pair whose text another, such as a driver, writes into the caller's buffer: the length export keeps the
  // byte count that it gave, as putLength does, and the getter asks whether a text of that byte count still fits, as
  // putText does. When it does not, kErrorBufferTooSmall is in the status and the empty text is written where the
  // buffer has room.
  void keepLength(u32 length) { remember(length); }
  bool fits(u32 length, char* text);
  // A name list pair: the items' narrow forms joined by '|', with the NUL. The length is written only when the status
  // holds no error, so that an output which the export zeroed stays 0; the list is the empty text then.
  void putNameListLength(const std::vector<tName>& names, u32* length);
  // The same, for the areas whose length beside an error is that of the empty list that the getter writes.
  void putNameListLengthOrEmpty(const std::vector<tName>& names, u32* length);
  void putNameList(const std::vector<tName>& names, char* list);
  // Always the 36 characters and a NUL: the null GUID's when the status holds an error.
  void putGuid(const _GUID& id, char* text);
  // The same, with the GUID as the member left it even beside an error, for a member that gives its result with one.
  void putGuidAsWritten(const _GUID& id, char* text);
  // The same, with the empty text for the null GUID.
  void putGuidOrEmpty(const _GUID& id, char* text);
  // A GUID list pair: 40 bytes for each GUID and 1 (or `entrySize` for each), then the list with its NUL.
  void putGuidListLength(const std::vector<_GUID>& ids, u32* length, u32 entrySize = kGuidListEntrySize);
  void putGuidList(const std::vector<_GUID>& ids, char* list);
  // An array pair: the number of values, then the values. A null array with nothing to copy is no fault.
  void putCount(size_t count, u32* length);
  template <typename T, typename Value>
  void putArray(const std::vector<Value>& values, T* array) {
    const size_t count = status.failed() ? 0 : values.size();
    if (outgrows(count) || count == 0) return;
    if (array == nullptr) return failNull();
    for (size_t i = 0; i < count; ++i) array[i] = static_cast<T>(values[i]);
  }

  // Parked results. park writes the token under which the result waits for the second export of its pair; with an
  // error in the status, or when no token can be issued, the result is released, and the token is kInvalidToken or
  // kNoToken. redeem gives the result and forgets the token, or null, with kErrorUnknownToken for a token that is not
  // registered or holds another kind of result; with an error in the status it looks nothing up.
  template <typename T>
  void park(std::unique_ptr<T> result, u32* token) {
    if (!status.ok()) {
      *token = kInvalidToken;
      return;
    }
    *token = tSessionTokenManager::instance().issue(result.get(), status);
    if (*token != kNoToken) result.release();
  }
  template <typename T>
  std::unique_ptr<T> redeem(u32 token) {
    if (!status.ok()) return nullptr;
    return std::unique_ptr<T>(tSessionTokenManager::instance().release<T>(token, status));
  }
  // A result that stays registered under its token, as redeem finds it; the token is part of what a remembered size is
  // kept for.
  template <typename T>
  T* lookup(u32 token) {
    value(token);
    if (!status.ok()) return nullptr;
    return tSessionTokenManager::instance().lookup<T>(token, status);
  }

  // For the frame.
  tCall(tTrelConfiguration* session, tConfigHandle handle, i32 callerCode, const std::source_location& where);
  tCall(const tCall&) = delete;
  tCall& operator=(const tCall&) = delete;
  // Raises the exception into the local status.
  void fail(const std::exception& exception);
  // Raises the code into the local status with the export's file and line, by the first-error rule.
  void raise(i32 code) { unit().raise(status, code, _where.line()); }

 private:
  // With the size that the length export gave this thread, forgets it and tells whether `size` exceeds it; then the
  // empty result is due, and kErrorBufferTooSmall is in the status.
  bool outgrows(size_t size);
  void remember(size_t size);
  void failNull();
  // The result as narrow text; empty when the status holds an error.
  std::string narrow(std::u16string_view result);

  // What errors name, and what a remembered size is kept for, as the names of the export give them. Worked out only
  // when they are needed, since most calls need neither.
  tErrorUnit unit() const;
  std::string_view pair() const;
  // A hash of the arguments that the body read: a collision could only mistake one remembered size for another.
  u64 arguments() const;
  void keep(std::string_view text);

  tTrelConfiguration* _session;
  tConfigHandle _handle;
  std::source_location _where;
  // The arguments read so far, as the caller passed them; the texts stay the caller's for the whole call.
  static constexpr size_t kArguments = 4;
  std::array<std::string_view, kArguments> _texts;
  size_t _textCount = 0;
  std::array<u32, kArguments> _numbers{};
  size_t _numberCount = 0;
  // The size that the length export gave, once outgrows() found one.
  size_t _room = 0;
};

namespace nFrame {

// Gives the session of the handle and true, or sets the code for a call that must do nothing and gives false.
bool enter(tConfigHandle handle, i32* status, tNeeded needed, tTrelConfiguration*& session);
bool enter(i32* status, tNeeded needed);

template <typename Body>
auto run(tCall& call, Body& body) -> decltype(body(call)) {
  try {
    return body(call);
  } catch (const std::exception& exception) {
    call.fail(exception);
  }
  return decltype(body(call))();
}

}  // namespace nFrame

template <typename Body>
void frame(tConfigHandle handle, i32* status, tNeeded needed, Body&& body,
           const std::source_location& where = std::source_location::current()) {
  tTrelConfiguration* session = nullptr;
  if (!nFrame::enter(handle, status, needed, session)) return;
  tCall call(session, handle, *status, where);
  nFrame::run(call, body);
  *status = call.status.code();
}

// The same, for an export that gives a value.
template <typename Result, typename Body>
Result frameOr(Result fallback, tConfigHandle handle, i32* status, tNeeded needed, Body&& body,
               const std::source_location& where = std::source_location::current()) {
  tTrelConfiguration* session = nullptr;
  if (!nFrame::enter(handle, status, needed, session)) return fallback;
  tCall call(session, handle, *status, where);
  const Result result = nFrame::run(call, body);
  *status = call.status.code();
  return result;
}

// The same two, for an export that takes no handle.
template <typename Body>
void frameWithoutSession(i32* status, tNeeded needed, Body&& body,
                         const std::source_location& where = std::source_location::current()) {
  if (!nFrame::enter(status, needed)) return;
  tCall call(nullptr, 0, *status, where);
  nFrame::run(call, body);
  *status = call.status.code();
}

template <typename Result, typename Body>
Result frameWithoutSessionOr(Result fallback, i32* status, tNeeded needed, Body&& body,
                             const std::source_location& where = std::source_location::current()) {
  if (!nFrame::enter(status, needed)) return fallback;
  tCall call(nullptr, 0, *status, where);
  const Result result = nFrame::run(call, body);
  *status = call.status.code();
  return result;
}

}  // namespace nQZORVEX100
