#include <qzplatform/guid.h>

#include <uuid/uuid.h>

#include <algorithm>

namespace nQZPlatform {

std::string toString(const _GUID& id) {
  std::string text;
  text.reserve(36);
  const auto append = [&](u32 value, int digits) {
    while (digits-- > 0) text += "0123456789abcdef"[value >> 4 * digits & 0xF];
  };
  append(id.Data1, 8);
  text += '-';
  append(id.Data2, 4);
  text += '-';
  append(id.Data3, 4);
  for (int i = 0; i < 8; ++i) {
    if (i == 0 || i == 2) text += '-';
    append(id.Data4[i], 2);
  }
  return text;
}

_GUID generateGUID() noexcept {
  uuid_t bytes;
  uuid_generate_random(bytes);
  // The bytes come most significant first, and the version digit must end up at the top of Data3.
  std::reverse(bytes, bytes + 4);
  std::reverse(bytes + 4, bytes + 6);
  std::reverse(bytes + 6, bytes + 8);
  return std::bit_cast<_GUID>(bytes);
}

}  // namespace nQZPlatform
