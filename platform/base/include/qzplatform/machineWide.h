// What the processes of one machine share. Each is a file in the home folder. Any thread.
#pragma once

#include <qzplatform/types.h>

#include <cstddef>
#include <memory>
#include <string_view>

namespace nQZPlatform {

// A recursive mutex of all threads of all processes. It is a file lock, so a holder that dies releases it.
class QZ_EXPORT tNamedMutex {
 public:
  // Throws std::system_error when the file cannot be opened.
  explicit tNamedMutex(std::string_view name);

  void lock();
  void unlock() noexcept;

 private:
  struct tState;
  std::shared_ptr<tState> _state;
};

// A lock of all threads of all processes that readers share and a writer holds alone, held for the object's life. Each
// holder has a file description of its own, so the threads of one process exclude each other as processes do: a
// thread that holds it must not wait for it again. A holder that dies releases it. Throws std::system_error when the
// file cannot be opened or locked.
class QZ_EXPORT tReadWriteLock {
 public:
  enum class tMode { kRead, kWrite };
  tReadWriteLock(std::string_view name, tMode mode);
  ~tReadWriteLock();
  tReadWriteLock(const tReadWriteLock&) = delete;
  tReadWriteLock& operator=(const tReadWriteLock&) = delete;

 private:
  int _descriptor;
};

// Maps the block of that name, which starts as zeros, for the rest of the process. Null when it cannot be mapped.
QZ_EXPORT void* openSharedMemory(std::string_view name, size_t size) noexcept;

}  // namespace nQZPlatform
