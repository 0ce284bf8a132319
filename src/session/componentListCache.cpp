/*
 * Supplies the hash and the equality of the cache's keys, and the one map that the process shares,
 * made on the first call.
 */
#include "session/componentListCache.h"

#include <algorithm>
#include <array>
#include <bit>

namespace nQZORVEX100 {

size_t hashComponentInfo(const _tComponentInfo& component) noexcept {
  const auto words = std::bit_cast<std::array<u32, 4>>(component.device);
  u64 hash = words[0] ^ words[1] ^ words[2] ^ words[3];
  for (const std::u16string& name : component.channelNames) {
    u64 text = 5831;
    for (const char16_t unit : name) text = text * 33 + unit;
    // Exclusive or ignores the order of the names, which sameComponent heeds: the names A, B and
    // B, A share a hash but stay different keys.
    hash ^= text;
  }
  return hash;
}

bool sameComponent(const _tComponentInfo& a, const _tComponentInfo& b) noexcept {
  return a.device == b.device &&
         std::ranges::equal(a.channelNames, b.channelNames, [](const std::u16string& x, const std::u16string& y) {
           return nQZHOVA100::compareCaseInsensitive(x, y) == 0;
         });
}

tComponentListCache& componentListCache() {
  static const tImmortal<tComponentListCache> cache(100);
  return *cache;
}

}  // namespace nQZORVEX100
