// Finding devices on the network, as a caller does it: through a session's network configuration and its tokens.
#include <qzorvex/tDeviceConfiguration.h>
#include <qzorvex/tINIString.h>
#include <qzorvex/tNetworkConfiguration.h>
#include <qzorvex/tTrelConfiguration.h>

#include <algorithm>
#include <set>

#include "network/testDevice.h"
#include "session/sessionFixture.h"

namespace nQZTest {
namespace {

using nQZORVEX100::kAsyncOpFinished;
using nQZORVEX100::kAsyncOpResultReady;
using nQZORVEX100::tAsyncOpToken;
using nQZORVEX100::tINIString;
using nQZORVEX100::tName;
using nQZORVEX100::tNetworkConfiguration;

std::map<std::string, std::string> device(const std::string& address, u32 serial) {
  return {{"address", text(address)},
          {"serial", std::to_string(serial)},
          {"sleeve", "77"},
          {"hostname", text("lumio-" + std::to_string(serial))},
          {"product", std::to_string(0x7301)}};
}

// The records of a broadcast discovery that runs for that many seconds in a session of its own; fails the test when
// the discovery reports an error.
std::vector<std::unique_ptr<tINIString>> broadcastFor(double seconds) {
  auto session = openLocal();
  auto& network = session->getNetworkConfiguration();
  tStatus2 status;
  const tAsyncOpToken token = network.discoverDevice("", seconds, 0, status);
  auto records = collect(network, token);
  network.destroyAsyncOp(token, status);
  EXPECT_EQ(status.code(), 0);
  return records;
}

TEST(UDPDiscovery, FindsEveryDeviceOnTheBridgeByBroadcast) {
  const tTestDevice first(device("10.77.0.2", 0x1001));
  const tTestDevice second(device("10.77.0.3", 0x1002));
  auto session = openLocal();
  auto& network = session->getNetworkConfiguration();
  tStatus2 status;
  const tAsyncOpToken token = network.discoverDevice("", 2.0, 0, status);
  EXPECT_EQ(token, 1024u);
  const auto records = collect(network, token);
  network.destroyAsyncOp(token, status);
  EXPECT_EQ(status.code(), 0);

  std::set<std::string> hosts;
  for (const auto& record : records) {
    hosts.insert(deviceItem(*record, "kAttributeIDDevTCPIPHostname"));
    EXPECT_EQ(deviceItem(*record, "kAttributeIDSDCProductDisplayName"), "Lumio-N4");
    EXPECT_EQ(deviceItem(*record, "kAttributeIDDevProductNum"), std::to_string(0x7301));
    EXPECT_EQ(deviceItem(*record, "kAttributeIDTCPIPInternalPreferredConnection"), "15947");
    EXPECT_EQ(deviceItem(*record, "kAttributeIDDevTCPIPWirelessIP"), "0.0.0.0");
    EXPECT_EQ(deviceItem(*record, "kAttributeIDCarrierSerialNum"), "77");
  }
  EXPECT_EQ(hosts, (std::set<std::string>{"lumio-4097", "lumio-4098"}));
}

TEST(UDPDiscovery, FindsADeviceOnThisComputer) {
  const tTestDevice local(device("127.0.0.1", 0x7F01));
  const auto records = broadcastFor(1.0);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(deviceItem(*records.front(), "kAttributeIDDevTCPIPEthernetIP"), "127.0.0.1");
  EXPECT_EQ(deviceItem(*records.front(), "kAttributeIDDevDevSerialNum"), std::to_string(0x7F01));
}

TEST(UDPDiscovery, AsksANamedHostAndGivesTheRawReply) {
  auto settings = device("10.77.0.4", 0x2A);
  settings["wireless"] = text("10.77.1.4");
  const tTestDevice target(settings);
  auto session = openLocal();
  auto& network = session->getNetworkConfiguration();
  tStatus2 status;
  const tAsyncOpToken token = network.discoverDevice("10.77.0.4", 3.0, 0, status);
  ASSERT_TRUE(eventually([&] { return network.pollAsyncOp(token, status) == kAsyncOpResultReady; }));
  nQZZOLK100::tFENODiscoveryPacket packet{};
  network.getDiscoveredDeviceFromAsyncOp(token, packet, status);
  EXPECT_EQ(status.code(), 0);
  EXPECT_EQ(u32{packet.moduleSerial}, 0x2Au);
  EXPECT_EQ(u32{packet.productNumber}, 0x7301u);
  EXPECT_EQ(u32{packet.ethernetAddress}, 0x0A4D0004u);
  EXPECT_EQ(u32{packet.wirelessAddress}, 0x0A4D0104u);
  // Taken once only.
  network.getDiscoveredDeviceFromAsyncOp(token, packet, status);
  EXPECT_EQ(status.code(), kErrorNoResult);
  status.clear();
  network.destroyAsyncOp(token, status);
  EXPECT_EQ(status.code(), 0);

  // The device saw its own address in reverse order.
  const auto log = target.log();
  ASSERT_FALSE(log.empty());
  EXPECT_THAT(log.front(), testing::HasSubstr("[4, 0, 77, 10]"));
}

TEST(UDPDiscovery, ABadDeviceCostsNothingButItsOwnAnswer) {
  const tTestDevice good(device("10.77.0.5", 0x5));
  auto silent = device("10.77.0.6", 0x6);
  silent["behaviour"] = text("silent");
  auto nonsense = device("10.77.0.7", 0x7);
  nonsense["behaviour"] = text("nonsense");
  auto cut = device("10.77.0.8", 0x8);
  cut["behaviour"] = text("cut");
  auto foreign = device("10.77.0.9", 0x9);
  foreign["code"] = "1234";
  std::vector<std::unique_ptr<tTestDevice>> bad;
  for (const auto& settings : {silent, nonsense, cut, foreign}) bad.push_back(std::make_unique<tTestDevice>(settings));
  const auto records = broadcastFor(2.0);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(deviceItem(*records.front(), "kAttributeIDDevDevSerialNum"), "5");
}

TEST(UDPDiscovery, LeavesOutTheDevicesThatTheSessionHoldsWhenAsked) {
  const tTestDevice configured(device("10.77.0.14", 0x14));
  const tTestDevice other(device("10.77.0.15", 0x15));
  auto session = openLocal();
  auto& network = session->getNetworkConfiguration();
  tStatus2 status;
  // Only a present device is left out, as the device loader makes one that it has seen.
  const _GUID held = network.createNetworkedDevice(0x7301, tName(u"lumio-20"), tName(u""), tName(u"10.77.0.14"),
                                                   tName(u"held"), 77, 0x14, status);
  session->getDeviceConfiguration().setDevicePresentState(held, 1, status);
  ASSERT_EQ(status.code(), 0);

  const struct {
    std::string hostname;
    u32 excludeConfigured;
    std::set<std::string> serials;
  } cases[] = {{"", 1, {"21"}}, {"", 0, {"20", "21"}}, {"10.77.0.14", 1, {}}, {"10.77.0.14", 0, {"20"}}};
  for (const auto& c : cases) {
    const tAsyncOpToken token = network.discoverDevice(c.hostname, 2.0, c.excludeConfigured, status);
    std::set<std::string> serials;
    for (const auto& record : collect(network, token)) {
      serials.insert(deviceItem(*record, "kAttributeIDDevDevSerialNum"));
    }
    network.destroyAsyncOp(token, status);
    EXPECT_EQ(status.code(), 0) << c.hostname << " " << c.excludeConfigured;
    EXPECT_EQ(serials, c.serials) << c.hostname << " " << c.excludeConfigured;
  }
}

TEST(UDPDiscovery, ASilentNamedHostEndsInATimeOut) {
  auto silent = device("10.77.0.10", 0xA);
  silent["behaviour"] = text("silent");
  const tTestDevice target(silent);
  auto session = openLocal();
  auto& network = session->getNetworkConfiguration();
  tStatus2 status;
  const tAsyncOpToken token = network.discoverDevice("10.77.0.10", 0.3, 0, status);
  ASSERT_TRUE(eventually([&] { return network.pollAsyncOp(token, status) == kAsyncOpFinished; }));
  network.destroyAsyncOp(token, status);
  EXPECT_EQ(status.code(), kErrorTimedOut);
}

TEST(HostDiscovery, AHugeQueryReplyIsRefusedOnceAndNotAskedAgain) {
  auto settings = device("10.77.0.13", 0x13);
  settings["code"] = "1";
  // Over 16 MiB in all.
  settings["bravl_pad"] = std::to_string(9 << 20);
  const tTestDevice target(settings);
  auto session = openLocal();
  auto& network = session->getNetworkConfiguration();
  tStatus2 status;
  const tAsyncOpToken token = network.discoverDeviceEx("10.77.0.13", 3.0, 0, status);
  EXPECT_TRUE(collect(network, token).empty());
  network.destroyAsyncOp(token, status);
  EXPECT_EQ(status.code(), kErrorReceiveFailed);
  const auto log = target.log();
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& line) { return line.find("\"bravl\"") != std::string::npos; }),
            1);
}

}  // namespace
}  // namespace nQZTest

namespace nQZTest {
namespace {

TEST(HostDiscovery, AsksTheHostByUDPAndByItsQueryService) {
  auto settings = device("10.77.0.11", 0x1A2B);
  settings["wireless"] = text("10.77.1.11");
  settings["instance"] = text("");
  const tTestDevice target(settings);
  auto session = openLocal();
  auto& network = session->getNetworkConfiguration();
  tStatus2 status;
  const tAsyncOpToken token = network.discoverDeviceEx("10.77.0.11", 3.0, 0, status);
  const auto records = collect(network, token);
  // Only the UDP child's raw packet can be taken alone.
  nQZZOLK100::tFENODiscoveryPacket packet{};
  network.getDiscoveredDeviceFromAsyncOp(token, packet, status);
  EXPECT_EQ(status.code(), kErrorUnsupported);
  status.clear();
  network.destroyAsyncOp(token, status);
  EXPECT_EQ(status.code(), 0);

  ASSERT_EQ(records.size(), 2u);
  const auto& query = deviceItem(*records[0], "kAttributeIDDevTCPIPEthernetMAC").empty() ? *records[1] : *records[0];
  EXPECT_EQ(deviceItem(query, "kAttributeIDDevTCPIPEthernetIP"), "10.77.0.11");
  EXPECT_EQ(deviceItem(query, "kAttributeIDDevTCPIPWirelessIP"), "10.77.1.11");
  EXPECT_EQ(deviceItem(query, "kAttributeIDDevTCPIPWirelessMAC"), "00:80:2f:00:00:02");
  EXPECT_EQ(deviceItem(query, "kAttributeIDDevDevSerialNum"), "6699");
  EXPECT_EQ(deviceItem(query, "kAttributeIDDevProductNum"), std::to_string(0x7301));
  EXPECT_EQ(deviceItem(query, "kAttributeIDTCPIPInternalPreferredConnection"), "15947");
}

TEST(HostDiscovery, AWirelessInterfaceWithoutItsMACMakesTheQueryRecordUnusable) {
  auto settings = device("10.77.0.14", 0x14);
  settings["wireless"] = text("10.77.1.14");
  settings["wireless_mac"] = "null";
  const tTestDevice target(settings);
  auto session = openLocal();
  auto& network = session->getNetworkConfiguration();
  tStatus2 status;
  const tAsyncOpToken token = network.discoverDeviceEx("10.77.0.14", 3.0, 0, status);
  const auto [records, refusals] = takeAll(network, token);
  network.destroyAsyncOp(token, status);
  // The answer by UDP still comes through.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(deviceItem(*records[0], "kAttributeIDDevTCPIPEthernetMAC"), "");
  ASSERT_EQ(refusals.size(), 1u);
  EXPECT_EQ(refusals[0].code(), -201401);
  EXPECT_EQ(refusals[0].line(), 106u);
}

TEST(HostDiscovery, AHostOfAnotherClassGivesNothingAndNoError) {
  auto settings = device("10.77.0.12", 0x12);
  settings["device_class"] = text("zentri device");
  settings["code"] = "1";
  const tTestDevice target(settings);
  auto session = openLocal();
  auto& network = session->getNetworkConfiguration();
  tStatus2 status;
  const tAsyncOpToken token = network.discoverDeviceEx("10.77.0.12", 1.0, 0, status);
  const auto records = collect(network, token);
  network.destroyAsyncOp(token, status);
  EXPECT_TRUE(records.empty());
  // The UDP child heard a reply of another code, and the query found a device of another class.
  EXPECT_EQ(status.code(), 0);
}

}  // namespace
}  // namespace nQZTest
