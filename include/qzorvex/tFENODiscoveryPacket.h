// The 184-byte request and reply of the UDP discovery of networked devices.
//
// On the wire every number is big-endian. A packet handed to a caller has every number in host order except
// productNumber, which stays as it came (big-endian); the caller converts it.
#pragma once

#include <qzplatform/types.h>

namespace nQZZOLK100 {

#pragma pack(push, 1)
struct tFENODiscoveryPacket {
  char magic[2];  // "ED"
  u8 kind;        // 1 request, 8 reply
  u16 reserved3;
  u8 fixedCode;  // 2
  u16 code;
  u16 reserved8;
  u32 sleeveSerial;
  u8 reserved14[14];
  // NUL-padded, not necessarily terminated.
  char productDisplayName[32];
  char hostName[32];
  u8 reserved92[54];
  u32 productNumber;
  u8 reserved150[6];
  u16 reserved156;
  // The first octet in the high byte. In a request to one device, its address with the octets in reverse order.
  u32 ethernetAddress;
  u32 reserved162[3];
  u32 wirelessAddress;  // 0 when the device has none
  u32 moduleSerial;
  char tail[2];  // "QZ"
};
#pragma pack(pop)
static_assert(sizeof(tFENODiscoveryPacket) == 184);

}  // namespace nQZZOLK100
