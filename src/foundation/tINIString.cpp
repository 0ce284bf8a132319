/*
 * Reads INI text from memory, gets and puts single items, and writes the whole back as text, all
 * through the engine on the file that the object owns. The engine moves text one line at a time
 * through two callbacks: read passes readNextIniLine with a tIniTextRange, and write passes
 * appendIniLine with the output string. Negative engine results are failures, which reportIniError
 * turns into status codes.
 */
#include <qzorvex/tINIString.h>

#include <algorithm>
#include <stdexcept>

#include "foundation/iniEngine.h"

namespace nQZORVEX100 {
namespace {

constexpr tErrorUnit kUnit{"tINIString"};

// The engine's results include those of a file-based reader, so that every reader's failures map alike.
i32 statusCodeOf(i32 result) {
  // Several results share a code, so the code does not tell them apart: -13, -22, -24 and -5001
  // all give kErrorCannotOpenFile. A result with no case gives kErrorIniFailure.
  switch (result) {
    case kIniOutOfMemory:
      return kErrorOutOfMemory;
    case kIniMalformedI32:
    case kIniMalformedU32:
    case -5023:
      return kErrorIniMalformedNumber;
    case -3:
      return kErrorIniFileMissing;
    case -5:
    case -5003:
    case -5004:
      return kErrorFileFault;
    case -5002:
      return kErrorCannotReadFile;
    case -28:
      return kErrorCannotWriteFile;
    case -13:
    case -22:
    case -24:
    case -5001:
      return kErrorCannotOpenFile;
    default:
      return kErrorIniFailure;
  }
}

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

// Results of 0 and above are no failure, and an error already in the status is kept.
void reportIniError(i32 result, tStatus2& status) noexcept {
  if (result < 0 && !status.failed()) kUnit.raise(status, statusCodeOf(result));
}

// Gives 1 with a line, 0 at the end of the text and a negative result on failure. For "a\r\n\nb"
// the calls give "a", then "b", then 0. The last line needs no line end, and a null text fails
// even when its length is 0.
i32 readNextIniLine(void* context, std::string& line) noexcept {
  auto& range = *static_cast<tIniTextRange*>(context);
  if (range.text == nullptr) {
    kUnit.raise(range.status, kErrorNullArgument);
    return kIniInvalidArgument;
  }
  const char* const end = range.text + range.length;
  const char* begin = range.text + std::min(range.position, range.length);
  // Empty lines vanish: a run of line ends, however mixed, separates two lines.
  begin = std::find_if_not(begin, end, isLineEnd);
  const char* const lineEnd = std::find_if(begin, end, isLineEnd);
  // The position stops at the line end, not behind it; the next call skips it along with any
  // others that follow.
  range.position = static_cast<size_t>(lineEnd - range.text);
  if (begin == end) return 0;
  try {
    line.assign(begin, lineEnd);
    return 1;
  } catch (const std::bad_alloc&) {
    return kIniOutOfMemory;
  }
}

// Exceptions become a result here, because one that left this noexcept function would end the
// program. Each line gets a single "\n", whatever line ends the text was read with.
i32 appendIniLine(void* context, std::string_view line) noexcept {
  try {
    static_cast<std::string*>(context)->append(line).append("\n");
    return 0;
  } catch (const std::bad_alloc&) {
    return kIniOutOfMemory;
  } catch (const std::length_error&) {
    return kIniOutOfMemory;
  }
}

void tINIString::tFileDeleter::operator()(tIniFile* file) const noexcept { destroyIniFile(file); }

// When the engine gives no file, _file stays null and only the status tells the caller.
tINIString::tINIString(tStatus2& status) {
  tIniFilePtr file = createIniFile();
  if (file == nullptr) {
    kUnit.raise(status, kErrorOutOfMemory);
    return;
  }
  setIniReadOptions(file.get(), true, kIniStripDoubleQuotes);
  // Ownership passes to the member, whose tFileDeleter destroys the file.
  _file.reset(file.release());
}

tINIString::~tINIString() = default;

void tINIString::read(const char* text, size_t length, tStatus2& status) {
  if (status.failed()) return;
  tIniTextRange range{text, length};
  const i32 result = readIniText(_file.get(), readNextIniLine, &range);
  // Merged before the engine's result, so that a null text is reported as kErrorNullArgument;
  // reportIniError then leaves that error in place.
  status.merge(range.status);
  reportIniError(result, status);
}

void tINIString::getItem(std::string_view section, std::string_view key, std::string& value, tStatus2& status) const {
  guarded(status, [&] {
    std::string_view found;
    const i32 result = getIniString(_file.get(), section, key, found);
    if (result < 0) return reportIniError(result, status);
    // The engine gives a view, and copying it can run out of memory, so this overload works inside
    // guarded. A failed lookup returns earlier and leaves the value as it was.
    value.assign(found);
  });
}

void tINIString::getItem(std::string_view section, std::string_view key, u32& value, tStatus2& status) const {
  if (!status.failed()) reportIniError(getIniU32(_file.get(), section, key, value), status);
}

void tINIString::getItem(std::string_view section, std::string_view key, i32& value, tStatus2& status) const {
  if (!status.failed()) reportIniError(getIniI32(_file.get(), section, key, value), status);
}

void tINIString::putItem(std::string_view section, std::string_view key, u32 value, tStatus2& status) {
  if (!status.failed()) reportIniError(putIniU32(_file.get(), section, key, value), status);
}

void tINIString::putItem(std::string_view section, std::string_view key, std::string_view value, tStatus2& status) {
  if (!status.failed()) reportIniError(putIniString(_file.get(), section, key, value), status);
}

void tINIString::putItem(std::string_view section, std::string_view key, const char* value, tStatus2& status) {
  // A string_view cannot be built from a null pointer, as it would look for the length there.
  putItem(section, key, std::string_view(value != nullptr ? value : ""), status);
}

void tINIString::write(std::string& text, tStatus2& status) const {
  if (status.failed()) return;
  // Cleared first, because appendIniLine only adds. After a failure the text can hold part of the
  // lines.
  text.clear();
  reportIniError(writeIniText(_file.get(), appendIniLine, &text), status);
}

}  // namespace nQZORVEX100
