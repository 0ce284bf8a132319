#include "foundation/pvx/taskMemString.h"

#include <qzplatform/taskMemory.h>

#include <algorithm>
#include <new>

#include "foundation/pvx/osdep/codePages.h"

namespace qz::pvx {

void* allocateTaskMem(size_t size) {
  void* block = CoTaskMemAlloc(size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

void* reallocateTaskMem(void* block, size_t size) {
  void* moved = CoTaskMemRealloc(block, size);
  if (moved == nullptr && size != 0) throw std::bad_alloc();
  return moved;
}

void freeTaskMem(void* block) noexcept {
  if (block != nullptr) CoTaskMemFree(block);
}

template <typename Unit>
TaskMemBasicString<Unit>::TaskMemBasicString(const Unit* text) : TaskMemBasicString(text, measure(text)) {}

template <typename Unit>
TaskMemBasicString<Unit>::TaskMemBasicString(const Unit* text, u32 count) {
  if (text == nullptr) count = 0;
  _begin = allocate(count);
  std::copy_n(text, count, _begin);
  _end = _capacityEnd = _begin + count;
  *_end = Unit{};
}

// The size is asked for first, then the text converted into a buffer of that size.
template <typename Unit>
TaskMemBasicString<Unit>::TaskMemBasicString(const std::conditional_t<sizeof(Unit) == 1, char16_t, char>* text) {
  using tOther = std::remove_cvref_t<decltype(*text)>;
  const u32 count = text == nullptr ? 0 : NumericCast<u32>(std::basic_string_view<tOther>(text).size());
  const tOther* const end = text + count;
  const auto convert = [&](auto... output) {
    if constexpr (sizeof(Unit) == 1)
      return WideToAnsi(text, end, "", output...);
    else
      return AnsiToWide(text, end, "", output...);
  };
  const u32 size = count == 0 ? 0 : NumericCast<u32>(convert());
  // The wide buffer's size in bytes is its units doubled, checked like the rest.
  const u32 units = (SafeInteger(size) + SafeInteger(1)).value();
  const u32 bytes = sizeof(Unit) == 1 ? units : SafeInteger(units).doubled().value();
  _begin = static_cast<Unit*>(allocateTaskMem(bytes));
  try {
    const u32 written = size == 0 ? 0 : NumericCast<u32>(convert(_begin, _begin + size));
    _end = _capacityEnd = _begin + written;
    *_end = Unit{};
  } catch (...) {
    freeTaskMem(_begin);
    throw;
  }
}

template <typename Unit>
TaskMemBasicString<Unit>& TaskMemBasicString<Unit>::assign(const Unit* text, u32 length) {
  if (text == _begin) return *this;
  if (text == nullptr) length = 0;
  if (length > capacity() || length < capacity() / 2) {
    // A new buffer first, so that a failure leaves the string as it was and the text may lie in the old one.
    Unit* buffer = allocate(length);
    std::copy_n(text, length, buffer);
    freeTaskMem(_begin);
    _begin = buffer;
    _capacityEnd = _begin + length;
  } else {
    std::copy_n(text, length, _begin);
  }
  _end = _begin + length;
  *_end = Unit{};
  return *this;
}

template class TaskMemBasicString<char>;
template class TaskMemBasicString<char16_t>;

u32 findFirstNotOf(const TaskMemWString& text, std::u16string_view set, u32 start) {
  if (start >= text.length()) return 0xFFFFFFFF;
  if (set.empty()) return start;
  const size_t found = text.view().find_first_not_of(set, start);
  return found == std::u16string_view::npos ? 0xFFFFFFFF : static_cast<u32>(found);
}

}  // namespace qz::pvx
