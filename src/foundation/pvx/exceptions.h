// The exceptions of the shared utilities, the one part of the library that reports failures by throwing. Each knows
// the source file and line that threw it. Any thread.
#pragma once

#include <qzplatform/types.h>

#include <exception>
#include <source_location>

namespace qz::pvx::exception {

class Exception : public std::exception {
 public:
  explicit Exception(std::source_location where = std::source_location::current()) noexcept
      : _line(where.line()), _file(where.file_name()) {}

  const char* what() const noexcept override { return "unspecified exception"; }
  // A number that tells the kinds apart.
  virtual u32 code() const noexcept { return 0xFFFFFFFF; }

  u32 line() const noexcept { return _line; }
  const char* file() const noexcept { return _file; }

 private:
  u32 _line;
  const char* _file;
};

// Checked arithmetic or a checked cast left the range of its type.
class OutOfRange : public Exception {
 public:
  using Exception::Exception;
  const char* what() const noexcept override { return "Out of range"; }
  u32 code() const noexcept override { return 0x8ABC7007; }
};

// A number and its text cannot be converted into each other.
class UnableToConvert : public Exception {
 public:
  using Exception::Exception;
  const char* what() const noexcept override { return "Unable to convert."; }
  u32 code() const noexcept override { return 0x8ABC7034; }
};

class BufferOverflow : public Exception {
 public:
  using Exception::Exception;
  const char* what() const noexcept override { return "Buffer overflowed"; }
  u32 code() const noexcept override { return 0x8ABC7017; }
};

// Bytes that are no UTF-8 of one to three bytes.
class InvalidSequence : public Exception {
 public:
  using Exception::Exception;
  const char* what() const noexcept override { return "Invalid UTF8 encoding sequence"; }
  u32 code() const noexcept override { return 0x8ABC7030; }
};

// A locale name that names no code page.
class InvalidLocale : public Exception {
 public:
  using Exception::Exception;
  const char* what() const noexcept override { return "Invalid locale"; }
  u32 code() const noexcept override { return 0x8ABC7024; }
};

}  // namespace qz::pvx::exception
