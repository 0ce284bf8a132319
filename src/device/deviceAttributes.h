// The store attributes and class attributes that only the device area reads. Any thread.
#pragma once

#include <qzorvex/tStatDevCapHierarchyTable.h>

#include "store/attributes.h"
#include "store/classes.h"

namespace nQZORVEX100 {

using nQZPlatform::tTextList;

// Store attributes.
// May be empty: the display name serves then.
inline constexpr tTextAttribute kProductNameForAPIAttribute{0xB8C0002A};
// Of a device whose class comes from a compatibility file.
inline constexpr tTextAttribute kCompatibleDriverClassNameAttribute{0xB8C00020};
inline constexpr tAttribute<tTextList> kConfigurationGlyphNamesAttribute{0xE2C08039};
// Of a connection point among an accessory configuration's settings.
inline constexpr tTextAttribute kConnectionPointGlyphNameAttribute{0xB8C0000A};
// Of a connector object: the product names of the accessories that fit the connector.
inline constexpr tAttribute<tTextList> kConnectorAccessoryNamesAttribute{0xE2C08015};
// Of the connection points of an accessory and their copies among an accessory configuration's settings.
inline constexpr tAttribute<u32> kCJCSettingAttribute{0x58C00015};
inline constexpr tAttribute<std::vector<f64>> kGainPossibilitiesAttribute{0xE2C06015};
inline constexpr tAttribute<std::vector<f64>> kGainSettingsAttribute{0xE2C06017};
// Of a simulation capability of a class from a compatibility file.
inline constexpr tAttribute<i32> kCanSimulateAttribute{0x5AC00014};
// Of the in-chassis digitizer capability.
inline constexpr tAttribute<u32> kDigitizesInChassisAttribute{0x58C00014};
// Of the capabilities that answer single questions about a device.
inline constexpr _GUID kPPSCapabilityCLSID = guid("2F106F1A-3896-3CD8-A655-D7EB7E4A0556");
inline constexpr _GUID kAccessoryTEDSCapabilityCLSID = guid("77D8CD30-8D55-3A9F-9C74-F8EFCA3A2EA7");
inline constexpr _GUID kTEDSDeviceCapabilityCLSID = guid("9ADBDAF8-C023-3E33-BA80-B39EC94DA7A1");
inline constexpr _GUID kPreferencesCapabilityCLSID = guid("0632D852-CDA2-3A25-F9B3-C23343A97322");
// Stored as the device line gives it, not only 0 or 1.
inline constexpr tAttribute<u32> kPPSTristateAttribute{0x58C00014};
inline constexpr tAttribute<tTextList> kPPSPortNamesAttribute{0xE2C08015};
// Only 1 means supported.
inline constexpr tAttribute<u32> kAccessorySupportsTEDSAttribute{0x58C00014};
inline constexpr tAttribute<u32> kTEDSDirectConnectAttribute{0x58C00014};
inline constexpr tAttribute<u32> kTEDSAutoDetectionDisabledAttribute{0x58C00015};
inline constexpr tTextAttribute kTestPanelPreferencesAttribute{0xB8C0000B};
inline constexpr tTextAttribute kAssistantPreferencesAttribute{0xB8C0000A};
// Of a simulation capability.
inline constexpr tAttribute<i32> kOfflineDeviceFamilyAttribute{0x5AC00016};
inline constexpr tAttribute<i32> kSimulatedPXISlotAttribute{0x5AC00017};
inline constexpr tAttribute<i32> kSimulatedPXIChassisAttribute{0x5AC00018};
// Of a device whose class comes from a compatibility file: the programs of its test panel and of its view.
inline constexpr tAttribute<tTextList> kTestPanelGlyphNamesAttribute{0xE2C08037};
inline constexpr tAttribute<tTextList> kDeviceViewGlyphNamesAttribute{0xE2C0803A};

// Of a LYNT bus. Its ID is the cable's name, by which the bus database knows it too.
inline constexpr tTextAttribute kLYNTBusIDAttribute{0xB8C0001E};
// A GUID of its own, made when the bus was, as text.
inline constexpr tTextAttribute kLYNTBusGUIDTextAttribute{0xB8C00021};
inline constexpr tAttribute<u32> kLYNTBusLineReservationAttribute{0x58C00020};
inline constexpr tAttribute<u32> kLYNTBusSimulationStateAttribute{0x58C00022};
// Of a LYNT capability: 1 when the device can join a bus, 2 when it supports LYNT without joining one.
inline constexpr tAttribute<i32> kLYNTSupportAttribute{0x5AC00014};

// Class attributes.
inline constexpr tClassAttribute<tName> kSecondDisplayNameClassAttribute{10691};
// The name that the accessory lists of devices and connectors give.
inline constexpr tClassAttribute<tName> kProductNameClassAttribute{10692};
inline constexpr tClassAttribute<i32> kCanSimulateClassAttribute{10695};
inline constexpr tClassAttribute<i32> kFamilyClassAttribute{10696};
inline constexpr tClassAttribute<tName> kCalInfoProviderClassAttribute{10722};
// The class that stands for the device's bus or connection.
inline constexpr tClassAttribute<_GUID> kBusClassAttribute{10746};
// 10792 + 3 x the platform: whether a class can be simulated on that platform.
inline constexpr tAttributeID kSimulationOnPlatformClassAttribute = 10792;
inline constexpr u32 kPlatformStride = 3;
inline constexpr u32 kLastPlatform = 5;
// The platform of remote targets.
inline constexpr u32 kRemoteTargetPlatform = 4;
inline constexpr tClassAttribute<u32> kExcludedFromSimulationClassAttribute{10811};
inline constexpr tClassAttribute<tName> kDriverClassNameClassAttribute{10817};
inline constexpr tClassAttribute<u32> kCreateDriverForPhantomClassAttribute{10820};
inline constexpr tClassAttribute<u32> kSupportedInDriverAPIClassAttribute{10821};
// The product names of the accessories that fit a device of the class.
inline constexpr tClassAttribute<std::vector<tName>> kAccessoryNamesClassAttribute{10824};
inline constexpr tClassAttribute<std::vector<tName>> kTestPanelGlyphNamesClassAttribute{10825};
inline constexpr tClassAttribute<std::vector<tName>> kConfigurationGlyphNamesClassAttribute{10826};
inline constexpr tClassAttribute<std::vector<tName>> kDeviceViewGlyphNamesClassAttribute{10827};
// New instances start as temporary phantoms.
inline constexpr tClassAttribute<u32> kStartsAsPhantomClassAttribute{10864};
inline constexpr tClassAttribute<u32> kDeviceMonitorSuppressionClassAttribute{10908};
inline constexpr tClassAttribute<i32> kAttributeViewPagePositionClassAttribute{10909};
// One entry for each connector.
inline constexpr tClassAttribute<std::vector<u32>> kZeroCJCAccessoriesClassAttribute{10914};
// As kLYNTSupportAttribute, for every device of the class.
inline constexpr tClassAttribute<i32> kLYNTSupportClassAttribute{10846};
// Destroying an instance leaves its device-tree node, which its driver keeps.
inline constexpr tClassAttribute<u32> kKeepsDeviceTreeNodeClassAttribute{12184};
inline constexpr tClassAttribute<u32> kAccessoryAutoDetectClassAttribute{12147};
inline constexpr tClassAttribute<u32> kAccessorySimulatesClassAttribute{12187};

// 1 when the device's in-chassis digitizer capability says that it digitizes inside its VELD chassis, else 0. What
// keeps the capability from being read is not reported.
u32 digitizesInsideChassis(const IksvObjectEZPtr& device, const tStatus2& status);

}  // namespace nQZORVEX100
