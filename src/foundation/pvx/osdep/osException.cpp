#include "foundation/pvx/osdep/osException.h"

#include <qzplatform/systemError.h>

#include <string_view>

namespace qz::pvx::osdep {

WinError::WinError(u32 error, std::source_location where) : OSException(error, where) {
  const auto message = nQZPlatform::systemErrorMessage(error);
  if (!message) return;
  // The system's messages end in a full stop and CR LF: the text stops before the character in front of the CR.
  const size_t cr = message->find('\r');
  const size_t length = cr == std::string_view::npos ? message->size() : cr == 0 ? 0 : cr - 1;
  _message.assign(message->data(), static_cast<u32>(length));
}

u32 WinError::code() const noexcept {
  switch (osError()) {
    case 0:
      return 0;
    case 2:
    case 3:
    case 15:
      return 7;
    case 4:
      return 11;
    case 5:
      return 0x80070005;
    case 6:
    case 87:
      return 1;
    case 8:
    case 14:
      return 2;
    case 11:
      return 23;
    case 16:
    case 19:
    case 32:
    case 33:
      return 8;
    case 20:
      return 37;
    case 23:
      return static_cast<u32>(-508);
    case 38:
      return 4;
    case 39:
      return 9;
    case 80:
      return static_cast<u32>(-98);
    default:
      return 42;
  }
}

}  // namespace qz::pvx::osdep
