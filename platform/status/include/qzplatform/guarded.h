// How an operation with a status begins and how it raises its errors. Any thread.
#pragma once

#include <qzplatform/tStatus2.h>

#include <exception>
#include <source_location>
#include <type_traits>

namespace nQZPlatform {

using nQZWELM100::tStatus2;

// The code for an exception that reaches the edge of an operation: out of memory, or a resource that the system
// refused, or else kErrorUnsupported.
QZ_EXPORT i32 codeOfException(const std::exception& exception) noexcept;

// Runs the body of an operation, unless the status holds an error. An exception becomes a bare code in the status.
// The result is the body's, or zero or empty when the body did not run to its end.
template <typename Body>
auto guarded(tStatus2& status, Body&& body) noexcept -> std::invoke_result_t<Body> {
  if (status.ok()) {
    try {
      return body();
    } catch (const std::exception& exception) {
      status.setCode(codeOfException(exception));
    }
  }
  return std::invoke_result_t<Body>();
}

// The same, for an operation that answers `fallback` when it cannot run.
template <typename Result, typename Body>
Result guardedOr(Result fallback, tStatus2& status, Body&& body) noexcept {
  guarded(status, [&] { fallback = body(); });
  return fallback;
}

// The same, for an operation that reports into a bare code, such as the i32 of an interface without a tStatus2: the
// body gets a status of its own that starts from the code, and the code takes the status's by the first-error rule
// once the body is done.
template <typename Body>
auto guardedCode(i32& code, Body&& body) noexcept -> std::invoke_result_t<Body, tStatus2&> {
  tStatus2 status;
  status.setCode(code);
  const struct tGiveBack {
    i32& code;
    const tStatus2& status;
    ~tGiveBack() { nQZWELM100::mergeCode(code, status.code()); }
  } giveBack{code, status};
  return guarded(status, [&] { return body(status); });
}

// The origin that errors name. Callers log and search for the lines, so a published line is a fixed number that stays
// when code moves. Where none is given, it is the real one.
struct tErrorUnit {
  std::string_view file;
  std::string_view component = "qzorvexu";

  void raise(tStatus2& status, i32 code, u32 line = std::source_location::current().line()) const noexcept {
    status.setCode(code, component, file, line);
  }

  void raise(tStatus2& status, i32 code, const nQZWELM100::tStatus2Description& description,
             u32 line = std::source_location::current().line()) const noexcept {
    status.setCode(code, component, file, line, &description);
  }

  // Raises the code in place of whatever the status holds, an error included.
  void replace(tStatus2& status, i32 code, u32 line = std::source_location::current().line()) const noexcept {
    status._allocateImplementationObject(code, component, file, line);
  }

  // guarded(), for an operation that publishes a line for running out of memory.
  template <typename Body>
  auto guarded(tStatus2& status, u32 line, Body&& body) const noexcept -> std::invoke_result_t<Body> {
    if (status.ok()) {
      try {
        return body();
      } catch (const std::exception& exception) {
        raise(status, codeOfException(exception), line);
      }
    }
    return std::invoke_result_t<Body>();
  }
};

}  // namespace nQZPlatform
