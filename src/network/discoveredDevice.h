// The record of one discovered device: INI text with one section "DEVICE", whose keys name the store attributes that
// a caller fills from it when it adds the device.
#pragma once

#include <qzplatform/types.h>

#include <string_view>

namespace nQZORVEX100::nDiscoveredDevice {

inline constexpr std::string_view kSection = "DEVICE";
inline constexpr std::string_view kHostname = "kAttributeIDDevTCPIPHostname";
inline constexpr std::string_view kProductDisplayName = "kAttributeIDSDCProductDisplayName";
inline constexpr std::string_view kWirelessIP = "kAttributeIDDevTCPIPWirelessIP";
inline constexpr std::string_view kEthernetIP = "kAttributeIDDevTCPIPEthernetIP";
inline constexpr std::string_view kPreferredConnection = "kAttributeIDTCPIPInternalPreferredConnection";
inline constexpr std::string_view kCarrierSerial = "kAttributeIDCarrierSerialNum";
inline constexpr std::string_view kDeviceSerial = "kAttributeIDDevDevSerialNum";
inline constexpr std::string_view kProductNumber = "kAttributeIDDevProductNum";
inline constexpr std::string_view kWirelessMAC = "kAttributeIDDevTCPIPWirelessMAC";
inline constexpr std::string_view kEthernetMAC = "kAttributeIDDevTCPIPEthernetMAC";
inline constexpr std::string_view kServiceInstance = "kAttributeIDDevTCPIPEthernetMDNSServiceInstance";

// The values of kPreferredConnection.
inline constexpr u32 kConnectionEthernet = 15947;
inline constexpr u32 kConnectionWireless = 15948;

}  // namespace nQZORVEX100::nDiscoveredDevice
