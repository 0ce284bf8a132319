// The store attributes and classes of physical channels, capabilities, triggers, counters and connectors. Any thread.
#pragma once

#include <qzorvex/tStatDevCapHierarchyTable.h>

#include <string>

#include "store/attributes.h"
#include "store/classes.h"

namespace nQZORVEX100 {

using nQZPlatform::tTextList;

// Physical channels.
inline constexpr _GUID kPhysicalChannelCLSID = guid("25264738-9172-3FF7-0B02-840CE5045975");
// A digital line.
inline constexpr _GUID kHUVChannelCLSID = guid("C02D22F6-6933-3C97-0EB0-917F80792EEE");
inline constexpr tTextAttribute kChannelNameAttribute{0xB8C0000A};
inline constexpr tAttribute<std::vector<i32>> kTerminalConfigurationsAttribute{0xE2C0200B};
inline constexpr tAttribute<std::vector<i32>> kUsageTypesAttribute{0xE2C0200C};
inline constexpr tTextAttribute kExpertAttribute{0xB8C0000D};
inline constexpr tAttribute<u32> kIsBusAttribute{0x58C0000E};
inline constexpr tAttribute<i32> kChannelLocalityAttribute{0x5AC0000F};
inline constexpr tAttribute<u32> kIsDigitalPortAttribute{0x58C00013};
inline constexpr tAttribute<tTextList> kChannelAliasesAttribute{0xE2C08011};
inline constexpr tAttribute<tTextList> kExpansionListAttribute{0xE2C08012};
inline constexpr tAttribute<u32> kDigitalSubdeviceAttribute{0x58C0001E};
inline constexpr tAttribute<u32> kDigitalLineAttribute{0x58C0001F};

// Capabilities. A device's capability objects are all of this class or of one below it.
inline constexpr _GUID kCapabilityCLSID = guid("11CE020D-6A45-421B-BFDE-C49207960CD6");
inline constexpr _GUID kConfiguratorCapabilityCLSID = guid("3648DC88-C16D-3FC2-6927-B4F0F15188AF");
inline constexpr _GUID kCounterCompanionCapabilityCLSID = guid("E6CEF042-C918-3F43-EBD5-A1B7A394E4A2");
inline constexpr _GUID kDigitalConfigurabilityCapabilityCLSID = guid("0891B9A3-5B02-3CF9-B78D-C9B0F35EC01D");
inline constexpr tAttribute<u32> kMultipleChannelsInTaskAttribute{0x58C00014};
inline constexpr tAttribute<u32> kSameChannelTwiceInTaskAttribute{0x58C00015};
inline constexpr tTextAttribute kChannelGlyphNameAttribute{0xB8C00016};
inline constexpr tTextAttribute kTaskGlyphNameAttribute{0xB8C00017};
inline constexpr tReferenceAttribute kStartTriggerAttribute{0x20C00018};
inline constexpr tReferenceAttribute kStopTriggerAttribute{0x20C00019};
inline constexpr tAttribute<std::vector<i32>> kDigitalConfigurabilityAttribute{0xE2C02014};

// Triggers.
inline constexpr tAttribute<tTextList> kAnalogLevelSourcesAttribute{0xE2C0800A};
inline constexpr tAttribute<tTextList> kAnalogWindowSourcesAttribute{0xE2C0800B};
inline constexpr tAttribute<tTextList> kDigitalEdgeSourcesAttribute{0xE2C0800C};
inline constexpr tAttribute<tTextList> kDigitalPatternSourcesAttribute{0xE2C0800D};

// Counters, in the counter capability's list, and their companions, in the companion capability's capability list.
inline constexpr _GUID kCounterCLSID = guid("CFE83D3E-7D1B-3FD7-73E3-EBFE0845FFBA");
inline constexpr _GUID kCounterCompanionCLSID = guid("1D6A4EF5-B5F2-3B71-5B72-D04F41710BF3");
inline constexpr tListAttribute kCountersAttribute{0xEEC0001E};
inline constexpr tTextAttribute kCounterNameAttribute{0xB8C0000A};
inline constexpr tTextAttribute kCounterDisplayNameAttribute{0xB8C0000B};
inline constexpr tAttribute<u32> kCounterWidthAttribute{0x58C0000C};
inline constexpr tAttribute<tTextList> kCounterSourceTerminalsAttribute{0xE2C0800D};
inline constexpr tAttribute<tTextList> kCounterGateTerminalsAttribute{0xE2C0800E};
inline constexpr tAttribute<tTextList> kCounterOutputTerminalsAttribute{0xE2C0800F};
inline constexpr tTextAttribute kCounterDefaultSourceAttribute{0xB8C00010};
inline constexpr tTextAttribute kCounterDefaultGateAttribute{0xB8C00011};
inline constexpr tTextAttribute kCounterDefaultOutputAttribute{0xB8C00012};
inline constexpr tAttribute<tTextList> kArmStartTerminalsAttribute{0xE2C0800B};
inline constexpr tAttribute<tTextList> kPauseTerminalsAttribute{0xE2C0800C};
inline constexpr tAttribute<tTextList> kSampleClockTerminalsAttribute{0xE2C0800D};
inline constexpr tAttribute<tTextList> kFilterTerminalsAttribute{0xE2C0800A};
inline constexpr tTextAttribute kDefaultArmStartAttribute{0xB8C0000F};
inline constexpr tTextAttribute kDefaultPauseAttribute{0xB8C00010};
inline constexpr tTextAttribute kDefaultSampleClockAttribute{0xB8C00011};
inline constexpr tTextAttribute kDefaultFilterAttribute{0xB8C0000E};

// Connectors, in the connectors capability's capability list.
inline constexpr tTextAttribute kConnectorNameAttribute{0xB8C00016};

// Class attributes: the plug-ins that serve a device class. Empty for none.
inline constexpr tClassAttribute<tName> kPhysicalChannelSupplierClassAttribute{10822};
inline constexpr tClassAttribute<tName> kParentChannelMapperClassAttribute{10823};

// The kind of a capability object as the configurator capabilities name it: "AI", "AO", "CIO", "DIO", else "UNK";
// "ERR" with an error in the status.
void capabilityTypeName(const IksvObjectEZPtr& capability, std::u16string& name, tStatus2& status);

}  // namespace nQZORVEX100
