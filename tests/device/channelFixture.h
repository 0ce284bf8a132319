// Devices with channels, capabilities and channel plug-ins: the sample products and the fixture classes of
// channels.toml, whose plug-ins the test driver of plugins/ supplies.
#pragma once

#include <qzorvex/tCapabilityAccess.h>

#include "device/deviceFixture.h"

namespace nQZTest {

using nQZORVEX100::tCapabilityAccess;
using nQZORVEX100::tPhysicalChannelInfo;

// The fixture classes.
inline constexpr _GUID kFixtureChannels = guid("0000C4A7-0000-0000-0000-000000000001");
inline constexpr _GUID kFixtureMapped = guid("0000C4A7-0000-0000-0000-000000000002");
inline constexpr _GUID kFixtureSupplied = guid("0000C4A7-0000-0000-0000-000000000003");
inline constexpr _GUID kFixtureWrongMapper = guid("0000C4A7-0000-0000-0000-000000000004");
inline constexpr _GUID kFixtureMissingSupplier = guid("0000C4A7-0000-0000-0000-000000000005");
inline constexpr _GUID kFixtureCountersFirst = guid("0000C4A7-0000-0000-0000-000000000006");
inline constexpr _GUID kFixtureCompanionsFirst = guid("0000C4A7-0000-0000-0000-000000000007");
// The device that the supplier's channel s1 names.
inline constexpr _GUID kSuppliersOtherDevice = guid("0000C4A7-0000-0000-0000-0000000000DD");

// The channel objects of a device, and one of them by name.
inline constexpr nQZPlatform::tListAttribute kSubObjects{0xEEC00033};
inline constexpr nQZPlatform::tTextAttribute kChannelName{0xB8C0000A};
IksvObjectEZPtr channelObject(tTrelConfiguration& session, const _GUID& device, std::u16string_view name);

// The device's channels through the capability access; fails the test on an error.
std::vector<tPhysicalChannelInfo> channelsOf(tTrelConfiguration& session, const _GUID& device);
std::vector<std::u16string> namesOf(const std::vector<tPhysicalChannelInfo>& channels);

}  // namespace nQZTest
