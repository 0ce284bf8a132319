// A device's channels named as programs name them, its ports and lines, its digital configurability and connectors.
#include <thread>

#include "device/channelFixture.h"

namespace nQZORVEX100 {
namespace {

using namespace nQZTest;

struct tNamed {
  std::vector<std::u16string> names;
  std::vector<i32> terminalConfigurations;
  std::string outcome;
};

tNamed channelsFor(tDeviceConfiguration& devices, const std::u16string& identifier, std::vector<i32> usage,
                   i32 filter) {
  tNamed named{{u"stale"}, {7}, {}};
  tStatus2 status;
  devices.getFilteredDevicePhysicalChannelsFromUsageType(identifier, usage, filter, named.names,
                                                         named.terminalConfigurations, status);
  named.outcome = originOf(status);
  return named;
}

TEST(DevicePhysicalChannels, AreNamedWithTheIdentifierAsWrittenAndFilteredByLocality) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  makeDevice(*session, kFixtureChannels, u"Dev1");
  const struct {
    i32 filter;
    std::vector<std::u16string> names;
  } cases[] = {
      {1, {u"dev1/l0", u"dev1/l3"}},
      {-1, {u"dev1/l0", u"dev1/l1", u"dev1/l2", u"dev1/l3"}},
      {3, {u"dev1/l0", u"dev1/l1", u"dev1/l2"}},
      {0, {u"dev1/l1", u"dev1/l2", u"dev1/l3"}},
  };
  for (const auto& c : cases) {
    const tNamed named = channelsFor(devices, u"dev1", {10}, c.filter);
    EXPECT_EQ(named.outcome, "0");
    EXPECT_EQ(named.names, c.names) << c.filter;
  }
  EXPECT_EQ(channelsFor(devices, u"dev1", {10}, 1).terminalConfigurations, (std::vector<i32>{10, 12, -1, -1}));

  std::vector<std::u16string> names;
  std::vector<i32> types;
  tStatus2 status;
  devices.getDevicePhysicalChannelsFromUsageType(u"Dev1", {10}, names, types, status);
  EXPECT_EQ(names.size(), 2U) << "without the internal channels";
  devices.getDevicePhysicalChannelsIncludingInternalFromUsageType(u"Dev1", {10}, names, types, status);
  EXPECT_EQ(names.size(), 4U);
  EXPECT_EQ(status.code(), 0);

  const tNamed unknown = channelsFor(devices, u"Dev9", {10}, -1);
  EXPECT_EQ(unknown.outcome.substr(0, 7), "-200220");
  EXPECT_TRUE(unknown.names.empty());
  EXPECT_TRUE(unknown.terminalConfigurations.empty());
}

TEST(DevicePhysicalChannels, OfTheSampleKetraLeaveOutItsInternalChannel) {
  const tSession session = openLocal();
  makeDevice(*session, kKetra16, u"Dev1");
  const tNamed named = channelsFor(session->getDeviceConfiguration(), u"Dev1", {1000010322}, 1);
  ASSERT_EQ(named.names.size(), 16U) << named.outcome;
  EXPECT_EQ(named.names.back(), u"Dev1/ai15");
  EXPECT_EQ(channelsFor(session->getDeviceConfiguration(), u"Dev1", {1000010322}, -1).names.size(), 17U);
}

TEST(Ports, ExpandToTheirLinesAndAreCountedWhenTheirLinesLieInThem) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const _GUID ketra = makeDevice(*session, kKetra16);
  const _GUID fixture = makeDevice(*session, kFixtureChannels);
  const _GUID pelta = makeDevice(*session, kPelta8U);
  tStatus2 status;
  std::vector<tName> lines;
  devices.expandPortPhysicalChannel(ketra, u"PORT0", lines, status);
  ASSERT_EQ(lines.size(), 8U);
  EXPECT_EQ(lines.front().exact(), u"port0/line0");
  devices.expandPortPhysicalChannel(ketra, u"ai0", lines, status);
  EXPECT_EQ(lines, std::vector<tName>{u"ai0"}) << "a name that is no port stands for itself";
  EXPECT_EQ(status.code(), 0);

  const struct {
    _GUID device;
    u32 ports;
  } counted[] = {{ketra, 1}, {fixture, 1}, {pelta, 0}, {ketra, 1}};
  for (const auto& c : counted) EXPECT_EQ(devices.getNumberOfPorts(c.device, status), c.ports);

  EXPECT_EQ(devices.getNumLinesInPort(ketra, u"port0", status), 8U);
  EXPECT_EQ(devices.getNumLinesInPort(ketra, u"port7", status), 1U);
  EXPECT_EQ(status.code(), 0);
  tStatus2 failed;
  failed.setCode(kErrorUnsupported);
  EXPECT_EQ(devices.getNumLinesInPort(ketra, u"port0", failed), 1U);
  EXPECT_EQ(devices.getNumberOfPorts(ketra, failed), 0U);
}

TEST(Ports, OfTwoDevicesCanBeAskedFromTwoThreadsOfOneSession) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const _GUID ketra = makeDevice(*session, kKetra16);
  const _GUID fixture = makeDevice(*session, kFixtureChannels);
  // Each question about the other device rebuilds the port cache that both threads share.
  const auto ask = [&](const _GUID& device, size_t lines, bool& right) {
    right = true;
    for (int i = 0; i < 200; ++i) {
      tStatus2 status;
      std::vector<tName> found;
      devices.expandPortPhysicalChannel(device, u"port0", found, status);
      right =
          right && status.ok() && found.size() == lines && devices.getNumLinesInPort(device, u"port0", status) == lines;
    }
  };
  bool ketraRight = false;
  bool fixtureRight = false;
  std::thread other(ask, ketra, 8, std::ref(ketraRight));
  ask(fixture, 1, fixtureRight);
  other.join();
  EXPECT_TRUE(ketraRight);
  EXPECT_TRUE(fixtureRight);
}

TEST(DigitalConfigurability, IsGivenWhenTheDeviceHasItAndIsNoErrorWhenItHasNot) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const struct {
    _GUID device;
    u32 has;
    std::vector<i32> values;
  } cases[] = {{makeDevice(*session, kKetra16), 1, {0, 1}},
               {makeDevice(*session, kPelta8U), 0, {42}},
               {guid("0000C4A7-0000-0000-0000-0000000000EE"), 0, {42}}};
  for (const auto& c : cases) {
    tStatus2 status;
    std::vector<i32> values{42};
    EXPECT_EQ(devices.getDeviceDigitalConfigurability(c.device, values, status), c.has);
    EXPECT_EQ(status.code(), 0);
    EXPECT_EQ(values, c.values);
  }
  tStatus2 failed;
  failed.setCode(kErrorUnsupported);
  std::vector<i32> values;
  EXPECT_EQ(devices.getDeviceDigitalConfigurability(cases[0].device, values, failed), 0U);
  EXPECT_EQ(failed.code(), kErrorUnsupported);
}

TEST(Connectors, AreCountedAndNamedAsTheDeviceListsThem) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const struct {
    _GUID classID;
    u32 count;
  } cases[] = {{kKetra16, 1}, {kKetra64X, 2}, {kPelta8U, 1}, {kFixtureChannels, 0}};
  for (const auto& c : cases) {
    tStatus2 status;
    u32 count = 99;
    devices.getNumberOfDeviceConnectors(makeDevice(*session, c.classID), count, status);
    EXPECT_EQ(status.code(), 0);
    EXPECT_EQ(count, c.count) << nQZPlatform::toString(c.classID);
  }

  const _GUID ketra = makeDevice(*session, kKetra64X);
  std::u16string name = u"as it was";
  EXPECT_EQ(outcomeOf(devices, &tDeviceConfiguration::getDeviceConnectorName, ketra, 1U, name), "0");
  EXPECT_EQ(name, u"CONNECTOR 1");
  name = u"as it was";
  EXPECT_EQ(outcomeOf(devices, &tDeviceConfiguration::getDeviceConnectorName, ketra, 2U, name),
            "-223829 tDeviceConfiguration:2820");
  EXPECT_EQ(name, u"as it was");
  EXPECT_EQ(outcomeOf(devices, &tDeviceConfiguration::getDeviceConnectorName, makeDevice(*session, kPelta8U), 0U, name),
            "0");
  EXPECT_EQ(name, u"as it was") << "a device that does not list its connectors names none";
}

}  // namespace
}  // namespace nQZORVEX100
