// Task memory: what one module allocates and another frees, such as the texts that the store hands out. Any thread.
#pragma once

#include <qzplatform/types.h>

#include <cstddef>
#include <memory>
#include <string_view>

extern "C" {
// Both give null when there is no memory.
QZ_EXPORT void* CoTaskMemAlloc(size_t size) noexcept;
QZ_EXPORT void* CoTaskMemRealloc(void* block, size_t size) noexcept;
QZ_EXPORT void CoTaskMemFree(void* block) noexcept;
}

namespace nQZPlatform {

struct tTaskMemoryDeleter {
  void operator()(void* block) const noexcept { CoTaskMemFree(block); }
};

// Owns a NUL-terminated text in task memory.
using tTaskText = std::unique_ptr<char16_t, tTaskMemoryDeleter>;

// A NUL-terminated copy in task memory, or null when there is no memory.
QZ_EXPORT char16_t* copyToTaskMemory(std::u16string_view text) noexcept;

}  // namespace nQZPlatform
