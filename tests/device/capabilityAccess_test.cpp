// The channels of all devices by usage, and the counters of a device with their companions.
#include "device/channelFixture.h"

namespace nQZORVEX100 {
namespace {

using namespace nQZTest;

// Makes a record by hand, with no session, store object or device behind it. The filter test needs
// no more than the name and the usage types, and the next test uses it to put a stale entry into
// an output list.
tPhysicalChannelInfo channelServing(std::u16string name, std::vector<i32> usageTypes) {
  tPhysicalChannelInfo channel;
  channel.setName(name);
  channel.setUsageTypes(usageTypes);
  return channel;
}

TEST(FilterPhysicalChannelsByUsage, KeepsInOrderTheChannelsThatServeOneOfTheTypes) {
  const std::vector<tPhysicalChannelInfo> channels = {channelServing(u"a", {30, 20}), channelServing(u"b", {30}),
                                                      channelServing(u"c", {}), channelServing(u"d", {10})};
  // Kept channels follow the order of the list, not that of the wanted types: {10, 20} gives a,
  // which serves 20, before d, which serves 10. An empty wanted list keeps nothing, and c, which
  // serves no type, is in no result.
  const struct {
    std::vector<i32> wanted;
    std::vector<std::u16string> kept;
  } cases[] = {{{10, 20}, {u"a", u"d"}}, {{30}, {u"a", u"b"}}, {{}, {}}, {{40}, {}}};
  for (const auto& c : cases) {
    // The filter works in place, so each case starts from a fresh copy of the four channels.
    std::vector<tPhysicalChannelInfo> filtered = channels;
    filterPhysicalChannelsByUsage(c.wanted, filtered);
    EXPECT_EQ(namesOf(filtered), c.kept);
  }
}

TEST(CapabilityAccess, ListsTheChannelsOfPresentDevicesAndPassesOverOnesThatFail) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const _GUID failing = makeDevice(*session, kFixtureSupplied);
  const _GUID pelta = makeDevice(*session, kPelta8U);
  const _GUID absent = makeDevice(*session, kKetra16);
  tStatus2 status;
  devices.setDevicePandrelDisplayName(failing, u"fail", status);
  devices.setDevicePresentState(failing, 1, status);
  devices.setDevicePresentState(pelta, 1, status);
  devices.setDevicePresentState(absent, 0, status);
  ASSERT_EQ(status.code(), 0);

  // The stale entry shows that the call replaces the list: appending would leave nine names
  // instead of the eight expected.
  std::vector<tPhysicalChannelInfo> channels{channelServing(u"stale", {1})};
  session->getCapabilityAccess().getAllPhysicalChannels(channels, status);
  EXPECT_EQ(status.code(), 0) << "a device whose channels fail is no failure of the list";
  EXPECT_EQ(namesOf(channels),
            (std::vector<std::u16string>{u"ai0", u"ai1", u"ai2", u"ai3", u"ai4", u"ai5", u"ai6", u"ai7"}));

  // The list still holds the eight channels of the last call, so finding it empty shows that
  // asking for no usage clears the output as well.
  session->getCapabilityAccess().queryPCListByUsage({}, channels, status);
  EXPECT_EQ(status.code(), 0);
  EXPECT_TRUE(channels.empty());
  session->getCapabilityAccess().queryPCListByUsage({1000010322}, channels, status);
  EXPECT_EQ(channels.size(), 8U);
}

TEST(CapabilityAccess, AsksForTheChannelsOfAllDevicesAgainWithoutReadingAnyAndEachRecordChangesApart) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  // The first and last device share a class, so the list holds equal names twice and the expected
  // size counts each device: 28 + 8 + 28 = 64.
  const std::vector<_GUID> present = {makeDevice(*session, kKetra16), makeDevice(*session, kPelta8U),
                                      makeDevice(*session, kKetra16)};
  tStatus2 status;
  for (const _GUID& device : present) devices.setDevicePresentState(device, 1, status);
  std::vector<tPhysicalChannelInfo> first;
  session->getCapabilityAccess().getAllPhysicalChannels(first, status);
  ASSERT_EQ(status.code(), 0);
  ASSERT_EQ(first.size(), 28U + 8U + 28U);

  // Channels come with their class: once read, the store is not asked for them again.
  for (const _GUID& device : present)
    storageOf(*session).destroy(channelObject(*session, device, u"ai0").guid(status), status);
  // Without this check a failed destroy would leave the channel objects in the store, and the
  // second list would match without proving anything.
  ASSERT_EQ(status.code(), 0);
  std::vector<tPhysicalChannelInfo> second;
  session->getCapabilityAccess().getAllPhysicalChannels(second, status);
  EXPECT_EQ(namesOf(second), namesOf(first));

  // The change is made to the caller's second list; the third list must still match the first, and
  // the neighbour at index 1 must keep its name.
  second[0].setName(u"changed");
  std::vector<tPhysicalChannelInfo> third;
  session->getCapabilityAccess().getAllPhysicalChannels(third, status);
  EXPECT_EQ(namesOf(third), namesOf(first)) << "a caller's change stays in the caller's record";
  EXPECT_EQ(namesOf(second)[1], u"ai1");
  EXPECT_EQ(status.code(), 0);
}

TEST(CapabilityAccess, KeepsTheChannelsOfADeviceApartFromThoseOfItsCopyInACopiedConfiguration) {
  _GUID device{};
  {
    // The inner block ends this session before the file is copied; the device reaches original.db
    // through saveConfiguration.
    const tSession original = openOffline("original.db");
    device = makeDevice(*original, kKetra16, u"Dev1");
    tStatus2 status;
    original->saveConfiguration(status);
    ASSERT_EQ(status.code(), 0) << originOf(status);
  }
  // Both files now hold the device under one GUID, so a record of channels kept by GUID alone
  // would serve one session with the other's.
  std::filesystem::copy_file(scratchDirectory() / "original.db", scratchDirectory() / "copy.db");
  const tSession original = openOffline("original.db");
  const tSession copy = openOffline("copy.db");
  tStatus2 status;
  storageOf(*copy).open(device, status);
  ASSERT_EQ(status.code(), 0) << "the copy holds the same device " << originOf(status);

  // The original is asked first and again after the rename in the copy, so a mix-up would show in
  // either direction.
  ASSERT_EQ(namesOf(channelsOf(*original, device)).front(), u"ai0");
  channelObject(*copy, device, u"ai0").set(kChannelName, u"renamed", status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  EXPECT_EQ(namesOf(channelsOf(*copy, device)).front(), u"renamed") << "the copy's own channels";
  EXPECT_EQ(namesOf(channelsOf(*original, device)).front(), u"ai0");
}

std::vector<std::u16string> counterNames(const std::vector<tCounterCapabilitiesInfo>& counters) {
  std::vector<std::u16string> names;
  for (const auto& counter : counters) names.push_back(counter.name);
  return names;
}

TEST(CapabilityAccess, GivesEachCounterWithTheCompanionOfItsPlace) {
  const tSession session = openLocal();
  tCapabilityAccess& access = session->getCapabilityAccess();
  tStatus2 status;
  // The same list goes through all four calls without being cleared, so the exact names and the
  // final empty list also show that each call starts it afresh.
  std::vector<tCounterCapabilitiesInfo> counters;

  access.getDeviceCounterCapabilities(makeDevice(*session, kKetra16), counters, status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  ASSERT_EQ(counterNames(counters), (std::vector<std::u16string>{u"ctr0", u"ctr1"}));
  EXPECT_EQ(counters[1].displayName, u"Counter 1");
  EXPECT_EQ(counters[1].width, 32U);
  EXPECT_EQ(counters[1].gateTerminals, std::vector<tName>{u"PFI2"});
  EXPECT_EQ(counters[1].defaultOutput, u"PFI3");
  EXPECT_EQ(counters[1].sampleClockTerminals, std::vector<tName>{u"PFI7"});
  EXPECT_EQ(counters[1].defaultFilter, u"PFI4");

  // The later of two counter capabilities holds; the third counter has no companion.
  access.getDeviceCounterCapabilities(makeDevice(*session, kFixtureCountersFirst), counters, status);
  ASSERT_EQ(counterNames(counters), (std::vector<std::u16string>{u"B0", u"B1", u"B2"}));
  EXPECT_EQ(counters[1].defaultFilter, u"filter1");
  EXPECT_EQ(counters[1].filterTerminals, std::vector<tName>{u"PFI9"});
  // A counter without a companion stays in the list with empty filter fields; it neither fails the
  // call nor takes over filter1 from the place before it.
  EXPECT_TRUE(counters[2].defaultFilter.empty());
  EXPECT_TRUE(counters[2].filterTerminals.empty());

  // Once both kinds are known the rest of the list is not looked at.
  access.getDeviceCounterCapabilities(makeDevice(*session, kFixtureCompanionsFirst), counters, status);
  EXPECT_EQ(counterNames(counters), std::vector<std::u16string>{u"A0"});

  access.getDeviceCounterCapabilities(makeDevice(*session, kPelta8U), counters, status);
  EXPECT_EQ(status.code(), 0);
  EXPECT_TRUE(counters.empty());
}

TEST(CapabilityAccess, ReportsADeviceThatIsNotThereWithEmptyResults) {
  const tSession session = openLocal();
  const _GUID missing = guid("0000C4A7-0000-0000-0000-0000000000EE");
  tStatus2 status;
  std::vector<tCounterCapabilitiesInfo> counters(1);
  session->getCapabilityAccess().getDeviceCounterCapabilities(missing, counters, status);
  EXPECT_EQ(status.code(), kErrorObjectMissing);
  EXPECT_TRUE(counters.empty());
  // Cleared so that the second code is that of the second call and not left over from the first.
  status.clear();
  std::vector<tConfiguratorCapabilitiesInfo> capabilities(1);
  session->getCapabilityAccess().getDeviceConfiguratorCapabilities(missing, capabilities, status);
  EXPECT_EQ(status.code(), kErrorObjectMissing);
  EXPECT_TRUE(capabilities.empty());
}

}  // namespace
}  // namespace nQZORVEX100
