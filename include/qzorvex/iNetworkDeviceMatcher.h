// Finds a networked device again from the ways to reach it, and lets the caller decide whether what answered is the
// device it wants. Runs on the caller's thread.
#pragma once

#include <qzorvex/common.h>

#include <map>
#include <memory>
#include <vector>

namespace nQZJURN100 {
using tAttributeID = u32;
}  // namespace nQZJURN100

namespace nQZORVEX100 {

// The kinds of a way to reach a device.
inline constexpr i32 kConnectionEthernetIP = 700;
inline constexpr i32 kConnectionWirelessIP = 701;
inline constexpr i32 kConnectionHostname = 702;
inline constexpr i32 kConnectionMDNSInstance = 703;

struct tConnectionInfo {
  i32 kind = kConnectionEthernetIP;
  // An address, a host name or a DNS-SD service instance's name.
  tName text;
};

// What a device told about itself, by attribute id: 12271 the address that was asked, 10892 and 10893 the Ethernet
// and wireless addresses, 12200 and 12258 their MAC addresses, 1586 the serial number and 8989 the product number in
// hexadecimal, 10690 the product's name, 12231 the device class, 10891 the host name, 12201 the service instance.
using tDeviceAttributeMap = std::map<nQZJURN100::tAttributeID, tName>;

class QZ_EXPORT iNetworkDeviceMatcher {
 public:
  virtual ~iNetworkDeviceMatcher() = default;

  // Whether the device is the one sought. It may store a status.
  virtual u32 matches(const tDeviceAttributeMap& attributes, tStatus2& status) const = 0;

  // Tries the connections in order: an address or host name by the device's system-query service, an instance by
  // DNS-SD. Gives the first device that the matcher accepts (a null matcher accepts none), with the matcher's status.
  // Otherwise the last connection's device, or null when it gave none, with the first failure met (described by the
  // device's name and the connections), or kErrorHostNotFound when the devices were all rejected and nothing failed.
  // An unknown kind gives kErrorUnsupported, and the connections after it are still tried.
  static std::unique_ptr<tDeviceAttributeMap> resolveConnection(const tName& deviceName,
                                                                const std::vector<tConnectionInfo>& connections,
                                                                const iNetworkDeviceMatcher* matcher,
                                                                u32 timeoutMilliseconds, tStatus2& status);
};

}  // namespace nQZORVEX100
