// Finding devices by their mDNS advertisements, and finding one again from its ways of being reached.
#include <qzorvex/iNetworkDeviceMatcher.h>
#include <qzorvex/tINIString.h>
#include <qzorvex/tNetworkConfiguration.h>
#include <qzorvex/tTrelConfiguration.h>

#include <algorithm>
#include <set>

#include "network/testDevice.h"
#include "session/sessionFixture.h"

namespace nQZTest {
namespace {

using namespace nQZORVEX100;

// A device that the UDP discovery does not take, so that only its advertisement finds it.
std::map<std::string, std::string> advertised(const std::string& address, u32 serial, const std::string& instance) {
  return {{"address", text(address)},
          {"serial", std::to_string(serial)},
          {"code", "1"},
          {"hostname", text("lumio-" + std::to_string(serial))},
          {"instance", text(instance)}};
}

TEST(mDNSDiscovery, AsksEveryAdvertisedDeviceOfTheDriver) {
  const tTestDevice first(advertised("10.77.0.40", 0x40, "lumio forty"));
  const tTestDevice second(advertised("10.77.0.41", 0x41, "lumio forty-one"));
  auto other = advertised("10.77.0.42", 0x42, "other device");
  other["device_class"] = text("Someone Else");
  const tTestDevice third(other);
  auto session = openLocal();
  auto& network = session->getNetworkConfiguration();
  tStatus2 status;
  const auto token = network.discoverDeviceEx("", 3.0, 0, status);
  std::set<std::string> instances;
  for (const auto& record : collect(network, token)) {
    instances.insert(deviceItem(*record, "kAttributeIDDevTCPIPEthernetMDNSServiceInstance"));
  }
  network.destroyAsyncOp(token, status);
  EXPECT_EQ(status.code(), 0);
  EXPECT_EQ(instances, (std::set<std::string>{"lumio forty", "lumio forty-one"}));
}

bool asked(const tTestDevice& device) {
  for (const auto& line : device.log()) {
    if (line.find("\"bravl\"") != std::string::npos) return true;
  }
  return false;
}

TEST(mDNSDiscovery, ABadAdvertisementHidesNoOtherDevice) {
  const tTestDevice good(advertised("10.77.0.45", 0x45, "lumio good"));
  auto malformed = advertised("10.77.0.46", 0x46, "lumio malformed");
  malformed["no_interface_identifier"] = "true";
  const tTestDevice bad(malformed);
  auto huge = advertised("10.77.0.47", 0x47, "lumio huge");
  huge["txt"] = R"({"SerialNo": "1FFFFFFFF"})";
  const tTestDevice tooLarge(huge);
  auto session = openLocal();
  auto& network = session->getNetworkConfiguration();
  tStatus2 status;
  const auto token = network.discoverDeviceEx("", 3.0, 0, status);
  const auto [records, refusals] = takeAll(network, token);
  std::set<std::string> instances;
  for (const auto& record : records) {
    instances.insert(deviceItem(*record, "kAttributeIDDevTCPIPEthernetMDNSServiceInstance"));
  }
  network.destroyAsyncOp(token, status);
  EXPECT_EQ(instances, (std::set<std::string>{"lumio good"}));
  EXPECT_EQ(
      std::ranges::count_if(refusals, [](const tStatus2& refusal) { return refusal.code() == kErrorUnusableReply; }),
      1);
  EXPECT_TRUE(asked(bad));
  EXPECT_FALSE(asked(tooLarge));
}

TEST(mDNSDiscovery, KeepsOfferingAResultThatWaitsWhenTheBrowseEnds) {
  const tTestDevice device(advertised("10.77.0.48", 0x48, "lumio patient"));
  auto session = openLocal();
  auto& network = session->getNetworkConfiguration();
  tStatus2 status;
  const auto browse = network.discoverDeviceEx("", 3.0, 0, status);
  // Not polled until a discovery that began later and lasts longer has ended: the browse is over by then.
  const auto later = network.discoverDevice("", 4.5, 0, status);
  ASSERT_TRUE(eventually([&] { return network.pollAsyncOp(later, status) == kAsyncOpFinished; }));
  ASSERT_EQ(network.pollAsyncOp(browse, status), kAsyncOpResultReady);
  const auto record = network.getDiscoveredDeviceFromAsyncOpEx(browse, status);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(deviceItem(*record, "kAttributeIDDevTCPIPEthernetMDNSServiceInstance"), "lumio patient");
  EXPECT_TRUE(eventually([&] { return network.pollAsyncOp(browse, status) == kAsyncOpFinished; }));
  network.destroyAsyncOp(browse, status);
  network.destroyAsyncOp(later, status);
  EXPECT_EQ(status.code(), 0);
}

class tSerialMatcher final : public iNetworkDeviceMatcher {
 public:
  explicit tSerialMatcher(std::u16string serial) : _serial(std::move(serial)) {}
  u32 matches(const tDeviceAttributeMap& attributes, tStatus2&) const override {
    const auto found = attributes.find(1586);
    return found != attributes.end() && std::u16string(found->second) == _serial ? 1 : 0;
  }

 private:
  std::u16string _serial;
};

std::u16string attribute(const tDeviceAttributeMap& map, u32 id) {
  const auto found = map.find(id);
  return found != map.end() ? std::u16string(found->second) : u"(none)";
}

TEST(NetworkDeviceMatcher, TakesTheFirstConnectionThatTheMatcherAccepts) {
  const tTestDevice device(advertised("10.77.0.43", 0x43, "lumio forty-three"));
  const tSerialMatcher wanted(u"43");
  tStatus2 status;
  const auto map = iNetworkDeviceMatcher::resolveConnection(
      tName(u"bench"), {{kConnectionEthernetIP, tName(u"10.77.0.99")}, {kConnectionHostname, tName(u"10.77.0.43")}},
      &wanted, 500, status);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(status.code(), 0);
  EXPECT_EQ(attribute(*map, 12271), u"10.77.0.43");
  EXPECT_EQ(attribute(*map, 10892), u"10.77.0.43");
  EXPECT_EQ(attribute(*map, 8989), u"7301");
  EXPECT_EQ(attribute(*map, 12201), u"lumio forty-three");

  const auto byInstance = iNetworkDeviceMatcher::resolveConnection(
      tName(u"bench"), {{kConnectionMDNSInstance, tName(u"lumio forty-three")}}, &wanted, 3000, status);
  ASSERT_NE(byInstance, nullptr);
  EXPECT_EQ(status.code(), 0);
  EXPECT_EQ(attribute(*byInstance, 10892), u"10.77.0.43");
  EXPECT_EQ(attribute(*byInstance, 10690), u"Lumio-N4");
  EXPECT_EQ(attribute(*byInstance, 12201), u"lumio forty-three");
}

TEST(NetworkDeviceMatcher, ReportsWhyNothingWasAccepted) {
  const tTestDevice device(advertised("10.77.0.44", 0x44, "lumio forty-four"));
  const tSerialMatcher other(u"99");
  tStatus2 rejected;
  const auto last = iNetworkDeviceMatcher::resolveConnection(
      tName(u"bench"), {{kConnectionEthernetIP, tName(u"10.77.0.44")}}, &other, 500, rejected);
  // The device is still handed back, but not as if it had been accepted.
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(rejected.code(), kErrorHostNotFound);

  tStatus2 unreachable;
  EXPECT_EQ(iNetworkDeviceMatcher::resolveConnection(tName(u"bench"), {{kConnectionWirelessIP, tName(u"10.77.0.98")}},
                                                     &other, 300, unreachable),
            nullptr);
  EXPECT_LT(unreachable.code(), 0);
  ASSERT_NE(unreachable.description(), nullptr);

  tStatus2 unknown;
  EXPECT_EQ(iNetworkDeviceMatcher::resolveConnection(tName(u"bench"), {{704, tName(u"x")}}, &other, 300, unknown),
            nullptr);
  EXPECT_EQ(unknown.code(), kErrorUnsupported);
}

}  // namespace
}  // namespace nQZTest
