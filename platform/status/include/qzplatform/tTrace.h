// The trace: lines for a person, written whole to standard error. Any thread; each thread builds its own line, so two
// threads never mix their pieces.
//
//   tTrace::getInstance().putPrefix("qzorvexu", 0, 212, "version", kTraceLevelWarning, 0).putf("%d", code).endl();
#pragma once

#include <qzplatform/types.h>

#include <string_view>

namespace nQZWELM100 {

inline constexpr u32 kTraceLevelInformation = 104;
inline constexpr u32 kTraceLevelWarning = 105;

class QZ_EXPORT tTrace {
 public:
  // The trace of the process. The argument is unused and may be null.
  static tTrace& getInstance(const void* reserved = nullptr) noexcept;

  // Begins a line of this thread: "<component>: <file>:<line>: ". The version, level and type say what the line is
  // about; they do not change how it reads.
  tTrace& putPrefix(std::string_view component, u32 version, u32 line, std::string_view file, u32 level,
                    u32 type) noexcept;
  tTrace& put(std::string_view text) noexcept;
  tTrace& putf(const char* format, ...) noexcept __attribute__((format(printf, 2, 3)));
  // Writes the line of this thread, and begins a new one.
  void endl() noexcept;

 private:
  tTrace() = default;
};

// A check that failed is reported in three steps: evalCheck says whether a report of that kind is wanted at all; if so,
// notificationAction is told the expression that failed, continuationAction is asked to go on, and the caller then
// writes its trace line. Every report is wanted. No debugger hook is attached to the notification, and a check never
// stops the process, so the two actions have nothing to do here beyond their place in that order.
QZ_EXPORT bool evalCheck(std::string_view kind, std::string_view component, u32 version, u32 line,
                         std::string_view file) noexcept;
QZ_EXPORT void notificationAction(std::string_view kind, std::string_view component, u32 version, u32 line,
                                  std::string_view file, std::string_view expression) noexcept;
QZ_EXPORT void continuationAction(std::string_view kind, std::string_view component, u32 version, u32 line,
                                  std::string_view file) noexcept;

}  // namespace nQZWELM100
