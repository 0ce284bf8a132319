// The items of a DNS-SD text record: each is a length byte, then "key=value", "key" alone, or "key=" with an empty
// value. A length that runs past the record's end is cut to what the record holds.
#include <qzplatform/dnsSD.h>

#include <algorithm>
#include <cstring>

extern "C" {

u16 TXTRecordGetCount(u16 txtLen, const void* txtRecord) {
  const auto* bytes = static_cast<const u8*>(txtRecord);
  u16 count = 0;
  for (size_t at = 0; bytes != nullptr && at < txtLen; at += 1 + bytes[at]) ++count;
  return count;
}

DNSServiceErrorType TXTRecordGetItemAtIndex(u16 txtLen, const void* txtRecord, u16 itemIndex, u16 keyBufLen, char* key,
                                            u8* valueLen, const void** value) {
  const auto* bytes = static_cast<const u8*>(txtRecord);
  size_t at = 0;
  for (u16 index = 0; bytes != nullptr && at < txtLen; ++index, at += 1 + bytes[at]) {
    if (index != itemIndex) continue;
    const size_t length = std::min<size_t>(bytes[at], txtLen - at - 1);
    const u8* item = bytes + at + 1;
    const u8* equals = static_cast<const u8*>(std::memchr(item, '=', length));
    const size_t keyLength = equals != nullptr ? static_cast<size_t>(equals - item) : length;
    if (key == nullptr || keyLength + 1 > keyBufLen) return kDNSServiceErr_NoMemory;
    std::memcpy(key, item, keyLength);
    key[keyLength] = '\0';
    if (valueLen != nullptr) *valueLen = equals != nullptr ? static_cast<u8>(length - keyLength - 1) : 0;
    if (value != nullptr) *value = equals != nullptr ? equals + 1 : nullptr;
    return kDNSServiceErr_NoError;
  }
  return kDNSServiceErr_Invalid;
}
}
