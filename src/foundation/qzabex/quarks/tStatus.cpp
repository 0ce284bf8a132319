/*
 * Writes an error code and its origin into a plain status record. A merge goes through
 * setStatusRecord too, so one rule decides for both whether a code is replaced.
 */
#include "foundation/qzabex/quarks/tStatus.h"

#include <qzplatform/tStatus2.h>

#include <algorithm>
#include <cstring>

namespace nQZORVEX100::nQZABEX000 {
namespace {

template <size_t size>
void copyCut(char (&field)[size], std::string_view text) {
  // The last place is kept for a terminating zero, so a field of 10 takes at most 9 characters.
  const size_t length = std::min(text.size(), size - 1);
  std::memcpy(field, text.data(), length);
  std::memset(field + length, 0, size - length);
}

bool isFull(const tStatus& record) { return record.structSize >= nQZABEXS100::kFullStatusSize; }

}  // namespace

bool setStatusRecord(tStatus& record, i32 code, std::string_view component, std::string_view file, u32 line) noexcept {
  // Tested before any write, so a refused code leaves the record's older code together with its
  // own origin.
  if (!nQZWELM100::replacesCode(record.code, code)) return false;
  record.code = code;
  if (isFull(record)) {
    copyCut(record.component, component);
    copyCut(record.file, file);
    record.line = line;
    std::memset(record.extension, 0, 8);
  }
  return true;
}

bool mergeStatusRecord(tStatus& destination, const tStatus& source) noexcept {
  const bool full = isFull(source);
  // A short source has no text fields to read.
  const std::string_view component = full ? std::string_view(source.component, strnlen(source.component, 10)) : "";
  const std::string_view file = full ? std::string_view(source.file, strnlen(source.file, 101)) : "";
  if (!setStatusRecord(destination, source.code, component, file, full ? source.line : 0)) return false;
  // Must follow setStatusRecord, which clears the first 8 bytes of the extension.
  if (full && isFull(destination)) std::memcpy(destination.extension, source.extension, sizeof source.extension);
  return true;
}

}  // namespace nQZORVEX100::nQZABEX000
