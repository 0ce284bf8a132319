// Process-wide state that outlives main().
#pragma once

#include <new>
#include <utility>

namespace nQZPlatform {

// Holds a T that is never destroyed. A process may exit with sessions open and threads running, and those threads
// must not find their locks and tables gone. Use it as a static inside a function.
template <typename T>
class tImmortal {
 public:
  template <typename... Arguments>
  explicit tImmortal(Arguments&&... arguments) : _object(new(_storage) T(std::forward<Arguments>(arguments)...)) {}
  tImmortal(const tImmortal&) = delete;
  tImmortal& operator=(const tImmortal&) = delete;

  T& operator*() const { return *_object; }
  T* operator->() const { return _object; }

 private:
  alignas(T) unsigned char _storage[sizeof(T)];
  T* _object;
};

}  // namespace nQZPlatform
