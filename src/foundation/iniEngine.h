// The INI text engine: sections of `key = value` items, read line by line from any source and written line by line to
// any sink. tINIString is built on it; code that only needs to read a few items of a reply uses it directly.
//
// Results are integers: negative is an error, and reportIniError turns one into a status. One thread at a time per
// file object; lookups reuse a buffer of the object.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/operation.h"

namespace nQZORVEX100 {

struct tIniFile;

// Results of the engine.
inline constexpr i32 kIniOutOfMemory = -12;
inline constexpr i32 kIniInvalidArgument = -6;  // an empty section or key, or no file object
inline constexpr i32 kIniMalformedI32 = -5021;
inline constexpr i32 kIniMalformedU32 = -5022;

// Quote stripping on read: a value enclosed in such quotes loses them.
inline constexpr u32 kIniStripDoubleQuotes = 1;
inline constexpr u32 kIniStripSingleQuotes = 2;

struct tIniFileDeleter {
  void operator()(tIniFile* file) const noexcept;
};
using tIniFilePtr = std::unique_ptr<tIniFile, tIniFileDeleter>;

// An empty file object that allows no empty values and strips no quotes. Null when memory ran out.
tIniFilePtr createIniFile() noexcept;
void destroyIniFile(tIniFile* file) noexcept;

void setIniReadOptions(tIniFile* file, bool allowEmptyValues, u32 quoteStripping) noexcept;

// Gives the next line without its line end: 1 with a line, 0 at the end of the text, or a negative result.
using tIniLineReader = i32 (*)(void* context, std::string& line) noexcept;
// Takes one line without its line end: 0, or a negative result that stops the writing.
using tIniLineWriter = i32 (*)(void* context, std::string_view line) noexcept;

// Adds the sections of the text to those of the file. Lines that are no comment, header or item are skipped.
i32 readIniText(tIniFile* file, tIniLineReader reader, void* context) noexcept;
// Writes every section with its items, each item on one line, and an empty line after each section.
i32 writeIniText(const tIniFile* file, tIniLineWriter writer, void* context) noexcept;

// The unescaped value of the first matching key in the first matching section: 1, or 0 when there is none. The value
// stays valid until the next lookup in the same file.
i32 getIniString(tIniFile* file, std::string_view section, std::string_view key, std::string_view& value) noexcept;
// A decimal value: 1, and `value` replaced; 0 when the item is missing or blank, and `value` kept; kIniMalformedU32
// or kIniMalformedI32 when it is not a number of that type, and `value` kept.
i32 getIniU32(tIniFile* file, std::string_view section, std::string_view key, u32& value) noexcept;
i32 getIniI32(tIniFile* file, std::string_view section, std::string_view key, i32& value) noexcept;

// Replace every item of the key in the section with one new item at the section's end, and append the section when
// it is missing. A text value is escaped and written in double quotes; a number in decimal, without quotes.
i32 putIniU32(tIniFile* file, std::string_view section, std::string_view key, u32 value) noexcept;
i32 putIniString(tIniFile* file, std::string_view section, std::string_view key, std::string_view value) noexcept;

// A line reader over text in memory. A null text gives kErrorNullArgument in the range's own status.
struct tIniTextRange {
  const char* text = nullptr;
  size_t length = 0;
  size_t position = 0;
  tStatus2 status;
};
i32 readNextIniLine(void* range, std::string& line) noexcept;

// A line writer that appends each line and "\n" to the std::string behind `text`.
i32 appendIniLine(void* text, std::string_view line) noexcept;

// Stores the status code of a negative result, unless the status holds an error already.
void reportIniError(i32 result, tStatus2& status) noexcept;

}  // namespace nQZORVEX100
