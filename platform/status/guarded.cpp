#include <qzplatform/guarded.h>

#include <new>
#include <stdexcept>
#include <system_error>

namespace nQZPlatform {

i32 codeOfException(const std::exception& exception) noexcept {
  if (dynamic_cast<const std::bad_alloc*>(&exception) != nullptr) return kErrorOutOfMemory;
  if (dynamic_cast<const std::length_error*>(&exception) != nullptr) return kErrorOutOfMemory;
  if (dynamic_cast<const std::system_error*>(&exception) != nullptr) return kErrorSystemResource;
  return kErrorUnsupported;
}

}  // namespace nQZPlatform
