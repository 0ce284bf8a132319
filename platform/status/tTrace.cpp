#include <qzplatform/tTrace.h>
#include <qzplatform/traceLine.h>

#include <cstdarg>
#include <cstdio>
#include <string>

namespace nQZWELM100 {
namespace {

struct tLine {
  std::string component;
  std::string text;
};

tLine& lineOfThisThread() {
  thread_local tLine line;
  return line;
}

}  // namespace

tTrace& tTrace::getInstance(const void* /*reserved*/) noexcept {
  static tTrace trace;
  return trace;
}

tTrace& tTrace::putPrefix(std::string_view component, u32 /*version*/, u32 line, std::string_view file, u32 /*level*/,
                          u32 /*type*/) noexcept {
  tLine& current = lineOfThisThread();
  try {
    current.component.assign(component);
    current.text.assign(file).append(":").append(std::to_string(line)).append(": ");
  } catch (const std::exception&) {
    // A trace line that cannot be had is lost; the operation that writes it goes on.
  }
  return *this;
}

tTrace& tTrace::put(std::string_view text) noexcept {
  try {
    lineOfThisThread().text.append(text);
  } catch (const std::exception&) {
  }
  return *this;
}

tTrace& tTrace::putf(const char* format, ...) noexcept {
  if (format == nullptr) return *this;
  std::va_list arguments;
  va_start(arguments, format);
  std::va_list again;
  va_copy(again, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, arguments);
  va_end(arguments);
  if (length > 0) {
    try {
      std::string& text = lineOfThisThread().text;
      const size_t end = text.size();
      text.resize(end + static_cast<size_t>(length) + 1);
      std::vsnprintf(text.data() + end, static_cast<size_t>(length) + 1, format, again);
      text.resize(end + static_cast<size_t>(length));
    } catch (const std::exception&) {
    }
  }
  va_end(again);
  return *this;
}

void tTrace::endl() noexcept {
  tLine& current = lineOfThisThread();
  nQZPlatform::traceLine(current.component, current.text);
  current.component.clear();
  current.text.clear();
}

bool evalCheck(std::string_view /*kind*/, std::string_view /*component*/, u32 /*version*/, u32 /*line*/,
               std::string_view /*file*/) noexcept {
  return true;
}

void notificationAction(std::string_view /*kind*/, std::string_view /*component*/, u32 /*version*/, u32 /*line*/,
                        std::string_view /*file*/, std::string_view /*expression*/) noexcept {}

void continuationAction(std::string_view /*kind*/, std::string_view /*component*/, u32 /*version*/, u32 /*line*/,
                        std::string_view /*file*/) noexcept {}

}  // namespace nQZWELM100
