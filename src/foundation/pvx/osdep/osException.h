// Failures of the operating system, as the shared utilities throw them. Any thread.
#pragma once

#include <qzplatform/types.h>

#include "foundation/pvx/exceptions.h"
#include "foundation/pvx/taskMemString.h"

namespace qz::pvx::osdep {

class OSException : public exception::Exception {
 public:
  explicit OSException(u32 osError, std::source_location where = std::source_location::current())
      : Exception(where), _osError(osError) {}

  const char* what() const noexcept override { return _message.c_str(); }
  u32 code() const noexcept override { return 42; }
  // The system's number for the failure.
  virtual u32 osError() const noexcept { return _osError; }

 protected:
  TaskMemString _message{"Unknown error"};

 private:
  u32 _osError;
};

// A failing system call, by the error number that it reported. Its message is the system's, without the full stop and
// line break at its end; "Unknown error" when the system has none.
class WinError : public OSException {
 public:
  explicit WinError(u32 error, std::source_location where = std::source_location::current());

  // The shared utilities' number for the kind of failure.
  u32 code() const noexcept override;
};

}  // namespace qz::pvx::osdep
