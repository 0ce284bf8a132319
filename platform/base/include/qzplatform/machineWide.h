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

// Maps the block of that name, which starts as zeros, for the rest of the process. Null when it cannot be mapped.
QZ_EXPORT void* openSharedMemory(std::string_view name, size_t size) noexcept;

}  // namespace nQZPlatform
