// The status that nearly every operation takes as its last argument. A status belongs to one thread at a time.
//
// An operation does nothing when the status already holds an error, so a caller can make several calls and look once.
// The first error wins: an error replaces success or a warning, and a warning replaces only success.
#pragma once

#include <qzplatform/codes.h>
#include <qzplatform/types.h>

#include <memory>
#include <string_view>

namespace nQZQOB100 {
class tObjectReader;
class tObjectWriter;
}  // namespace nQZQOB100

namespace nQZWELM100 {

class tStatus2Description;

// Whether `code` replaces `stored` under the first-error rule.
constexpr bool replacesCode(i32 stored, i32 code) { return code < 0 ? stored >= 0 : code > 0 && stored == 0; }

// The first-error rule for a status that is only a code.
constexpr void mergeCode(i32& stored, i32 code) {
  if (replacesCode(stored, code)) stored = code;
}

// A code and, unless it is bare, where it arose and the values that explain it. Copies are cheap and never fail.
class QZ_EXPORT tStatus2 {
 public:
  i32 code() const { return _code; }
  bool failed() const { return _code < 0; }
  // Success or a warning.
  bool ok() const { return _code >= 0; }

  // Empty, 0 and null for a bare code.
  std::string_view component() const noexcept;
  std::string_view file() const noexcept;
  u32 line() const noexcept;
  const tStatus2Description* description() const noexcept;

  // These three follow the first-error rule. setCode stores a bare code.
  void setCode(i32 code) noexcept {
    if (!replacesCode(_code, code)) return;
    _code = code;
    _details.reset();
  }
  void setCode(i32 code, std::string_view component, std::string_view file, u32 line,
               const tStatus2Description* description = nullptr) noexcept {
    if (replacesCode(_code, code)) _allocateImplementationObject(code, component, file, line, description);
  }
  void merge(const tStatus2& other) noexcept {
    if (replacesCode(_code, other._code)) _assign(other);
  }

  // These three replace whatever the status holds. Without memory for the details, the code is stored bare.
  void clear() noexcept { *this = {}; }
  void _assign(const tStatus2& other) noexcept { *this = other; }
  // The description is copied. Without memory for the copy, the details come without it.
  void _allocateImplementationObject(i32 code, std::string_view component, std::string_view file, u32 line,
                                     const tStatus2Description* description = nullptr) noexcept;

  // The external form, for a status that crosses to another process: framed by the name "nQZWELM100::tStatus2", the
  // code, then the details when there are any. Reading replaces this status with the one read, and only when the whole
  // of it could be read; the report items it creates are only those of the status library's own classes.
  void writeExternal(nQZQOB100::tObjectWriter& writer, i32& status) const noexcept;
  void readExternal(nQZQOB100::tObjectReader& reader, i32& status) noexcept;

 private:
  friend class tStatus2External;
  struct tDetails;

  i32 _code = 0;
  std::shared_ptr<const tDetails> _details;
};

}  // namespace nQZWELM100
