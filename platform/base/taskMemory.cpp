#include <qzplatform/taskMemory.h>

#include <cstdlib>

void* CoTaskMemAlloc(size_t size) noexcept { return std::malloc(size == 0 ? 1 : size); }

void* CoTaskMemRealloc(void* block, size_t size) noexcept { return std::realloc(block, size); }

void CoTaskMemFree(void* block) noexcept { std::free(block); }

namespace nQZPlatform {

char16_t* copyToTaskMemory(std::u16string_view text) noexcept {
  auto* copy = static_cast<char16_t*>(CoTaskMemAlloc((text.size() + 1) * sizeof(char16_t)));
  if (copy != nullptr) copy[text.copy(copy, text.size())] = u'\0';
  return copy;
}

}  // namespace nQZPlatform
