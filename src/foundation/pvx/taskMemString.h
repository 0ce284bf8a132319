// Strings on task memory, which one module may allocate and another free, and the calls that take that memory.
// A string belongs to one thread at a time.
#pragma once

#include <qzplatform/types.h>

#include <concepts>
#include <cstddef>
#include <string_view>
#include <type_traits>

#include "foundation/pvx/safeInteger.h"

namespace qz::pvx {

// Each throws std::bad_alloc when there is no memory. Reallocating to size 0 may give null.
void* allocateTaskMem(size_t size);
void* reallocateTaskMem(void* block, size_t size);
// Takes null.
void freeTaskMem(void* block) noexcept;

// Text of `Unit`s. Its buffer always holds one unit more than its capacity, for the NUL at the end, so even an empty
// string has one. Lengths are u32, and every length passes through checked arithmetic. A constructor that throws
// leaves no buffer behind, and an assignment that throws leaves the string as it was.
template <typename Unit>
class TaskMemBasicString {
 public:
  TaskMemBasicString() : TaskMemBasicString(nullptr, 0) {}
  TaskMemBasicString(const TaskMemBasicString& other) : TaskMemBasicString(other.c_str(), other.length()) {}
  // Null counts as empty, also with a count.
  TaskMemBasicString(const Unit* text);  // NOLINT(*-explicit-*): a C string is a string
  TaskMemBasicString(const Unit* text, u32 count);
  // In the machine's code page: a narrow string from wide text, a wide one from narrow text. Null counts as empty.
  explicit TaskMemBasicString(const std::conditional_t<sizeof(Unit) == 1, char16_t, char>* text);
  // The narrow string of wide text.
  template <std::same_as<char16_t> Wide>
  explicit TaskMemBasicString(const TaskMemBasicString<Wide>& wide) : TaskMemBasicString(wide.c_str()) {
    static_assert(sizeof(Unit) == 1, "a wide string is made from narrow text only");
  }
  ~TaskMemBasicString() { freeTaskMem(_begin); }

  // assign() leaves its own buffer alone, so assigning a string to itself is safe.
  TaskMemBasicString& operator=(const TaskMemBasicString& other) {  // NOLINT(bugprone-unhandled-self-assignment)
    return assign(other.c_str(), other.length());
  }

  // Nothing when `text` is this string's own buffer. The buffer is made anew when the length exceeds the capacity, or
  // is less than half of it. Null counts as empty.
  TaskMemBasicString& assign(const Unit* text, u32 length);
  TaskMemBasicString& assign(const Unit* text) { return assign(text, measure(text)); }

  u32 length() const { return static_cast<u32>(_end - _begin); }
  u32 capacity() const { return static_cast<u32>(_capacityEnd - _begin); }
  const Unit* c_str() const { return _begin; }
  Unit operator[](u32 index) const { return _begin[index]; }
  std::basic_string_view<Unit> view() const { return {_begin, length()}; }

  static u32 measure(const Unit* text) {
    return text == nullptr ? 0 : NumericCast<u32>(std::basic_string_view<Unit>(text).size());
  }

 private:
  // Takes a buffer of capacity + 1 units, whose text the caller writes.
  static Unit* allocate(u32 capacity) {
    return static_cast<Unit*>(allocateTaskMem((SafeInteger(capacity) + SafeInteger(1)).value() * sizeof(Unit)));
  }

  Unit* _begin = nullptr;
  Unit* _end = nullptr;
  Unit* _capacityEnd = nullptr;
};

using TaskMemString = TaskMemBasicString<char>;
using TaskMemWString = TaskMemBasicString<char16_t>;

extern template class TaskMemBasicString<char>;
extern template class TaskMemBasicString<char16_t>;

// The index of the first unit at or after `start` that is not in `set`; 0xFFFFFFFF when there is none or `start` is
// at or past the end. An empty set gives `start`.
u32 findFirstNotOf(const TaskMemWString& text, std::u16string_view set, u32 start);

}  // namespace qz::pvx
