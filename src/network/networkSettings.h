// Where a networked device keeps its network settings in the store.
#pragma once

#include "foundation/operation.h"
#include "store/attributes.h"

namespace nQZORVEX100 {

inline constexpr _GUID kTCPIPSettingsCapabilityCLSID = guid("EF62B08D-AE49-3A1E-8A35-E5BFB21C73A9");
inline constexpr _GUID kSleeveCapabilityCLSID = guid("9699E0FB-7E9B-38A1-7A8D-D9AACB902174");

// On the TCP/IP settings object.
inline constexpr tTextAttribute kHostnameAttribute{0xB8C00016};
inline constexpr tTextAttribute kEthernetIPAttribute{0xB8C00014};
inline constexpr tTextAttribute kWirelessIPAttribute{0xB8C00015};
inline constexpr tAttribute<u32> kIPPreferenceAttribute{0x58C00017};
// On the sleeve object.
inline constexpr tAttribute<u32> kSleeveSerialAttribute{0x58C00014};
// On the device's bus object.
inline constexpr tAttribute<u32> kModuleSerialAttribute{0x58C0000B};

// What stands for no address.
inline constexpr std::u16string_view kNoAddress = u"0.0.0.0";

// The ids that error descriptions name the settings by.
inline constexpr u32 kHostnameProperty = 10891;
inline constexpr u32 kEthernetIPProperty = 10892;
inline constexpr u32 kWirelessIPProperty = 10893;
inline constexpr u32 kSleeveSerialProperty = 10890;
inline constexpr u32 kModuleSerialProperty = 1586;

// Report item ids.
inline constexpr i32 kItemDeviceName = 1;
inline constexpr i32 kItemPropertyID = 43;
inline constexpr i32 kItemText = 53;
inline constexpr i32 kItemOtherText = 54;
inline constexpr i32 kItemPropertyText = 83;
inline constexpr i32 kItemPath = 137;
inline constexpr i32 kItemMismatchedProperty = 323;

}  // namespace nQZORVEX100
