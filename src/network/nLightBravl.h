// The system-query service of devices: one question by HTTP POST on port 3580, answered by a UTF-16 XML document of
// property bags. One bag describes the device, the others its network interfaces.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "foundation/operation.h"
#include "network/tHTTPWrapper.h"

namespace nQZORVEX100 {

// One bag of a reply: its values by property tag, one map per type.
struct tPropertyBag {
  std::map<u32, i32> type1;
  std::map<u32, i32> type2;
  std::map<u32, u32> numbers;
  std::map<u32, std::u16string> texts;

  const std::u16string* text(u32 tag) const {
    const auto found = texts.find(tag);
    return found != texts.end() ? &found->second : nullptr;
  }
  const u32* number(u32 tag) const {
    const auto found = numbers.find(tag);
    return found != numbers.end() ? &found->second : nullptr;
  }
};

// The property tags that the library reads.
namespace nBravlTag {
inline constexpr u32 kBagKind = 0x103A000;  // 4 device, 5 network interface
inline constexpr u32 kDeviceClass = 0x103C000;
inline constexpr u32 kProductNumber = 0x1005000;
inline constexpr u32 kProductDisplayName = 0x1006000;
inline constexpr u32 kSerialNumber = 0x1007000;  // hexadecimal text
inline constexpr u32 kEthernetMAC = 0x1033000;
inline constexpr u32 kHostname = 0x101F000;
inline constexpr u32 kServiceInstance = 0x2000000;
inline constexpr u32 kEthernetInterface = 0xD12A000;  // the identifier of the device's Ethernet interface
inline constexpr u32 kInterfaceIdentifier = 0x101D000;
inline constexpr u32 kInterfaceAddress = 0xD107000;
inline constexpr u32 kInterfaceMAC = 0xD104000;
inline constexpr u32 kInterfaceKind = 0xD12C000;  // 2 wireless
}  // namespace nBravlTag

inline constexpr u32 kWirelessInterfaceKind = 2;
// The device class of the devices that the library configures.
inline constexpr std::u16string_view kDriverDeviceClass = u"Zentri Device";

namespace nLightBravl {

// Bags in reply order. An empty reply gives none and no error; a reply that breaks the vocabulary gives
// kErrorUnusableReply.
void parseResults(std::string_view reply, std::vector<tPropertyBag>& bags, tStatus2& status);

// Asks the address (a host name or dotted text). A reply without a device bag or without an interface bag gives
// kErrorUnusableReply; so do five failed sends in a row.
void searchForItemsAndProperties(tHTTPWrapper& wrapper, const std::u16string& address, tPropertyBag& device,
                                 std::vector<tPropertyBag>& interfaces, tStatus2& status);

// Like the C library's unsigned conversion of 32 bits: white space, a sign, in radix 16 an optional 0x, the digits
// up to the first that is none. Beyond 32 bits it gives 0xFFFFFFFF.
u32 readUnsigned(std::u16string_view text, int radix);

}  // namespace nLightBravl

namespace bravlHelpers {

// Resolves the name, asks the dotted address, and gives that address's text (empty after an error). When no interface
// bag names that address, each is given it.
std::u16string queryHostByName(const std::u16string& hostname, tHTTPWrapper& wrapper, tPropertyBag& device,
                               std::vector<tPropertyBag>& interfaces, tStatus2& status);
std::u16string queryHostByNameWithTimeout(const std::u16string& hostname, u32 timeoutMilliseconds, tPropertyBag& device,
                                          std::vector<tPropertyBag>& interfaces, tStatus2& status);

}  // namespace bravlHelpers

}  // namespace nQZORVEX100
