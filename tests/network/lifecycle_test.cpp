// A networked device from discovery to the store and back to the network, and the ways that a caller stops it all.
#include <arpa/inet.h>
#include <dirent.h>
#include <qzorvex/tAddressResolver.h>
#include <qzorvex/tBexDeviceCreator.h>
#include <qzorvex/tINIString.h>
#include <qzorvex/tNetworkConfiguration.h>
#include <qzorvex/tTrelConfiguration.h>
#include <qzplatform/deviceTree.h>
#include <qzplatform/ksvEZPtr.h>
#include <qzplatform/reportables.h>
#include <qzplatform/tStatus2Description.h>

#include <chrono>
#include <thread>

#include "network/testDevice.h"
#include "session/sessionFixture.h"

namespace nQZTest {
namespace {

using namespace nQZORVEX100;

constexpr nQZPlatform::tAttribute<u32> kPhantom{0x58C00025};

std::map<std::string, std::string> lumio(const std::string& address, const std::string& wireless) {
  return {{"address", text(address)},
          {"wireless", text(wireless)},
          {"serial", "80"},
          {"sleeve", "81"},
          {"hostname", text("lumio-80")}};
}

u32 number(const tINIString& record, std::string_view key) {
  return static_cast<u32>(std::stoul(deviceItem(record, key)));
}

tName wide(const std::string& text) { return tName(std::u16string(text.begin(), text.end())); }

// The entries of a folder of /proc/self.
size_t countOf(const char* folder) {
  size_t count = 0;
  if (DIR* directory = opendir(folder)) {
    while (readdir(directory) != nullptr) ++count;
    closedir(directory);
  }
  return count;
}

TEST(NetworkedDevice, IsFoundAddedAndFoundAgainAtItsOtherAddress) {
  trustDeviceAuthority(tTestDevice::authorityFile());
  auto session = openLocal();
  auto& network = session->getNetworkConfiguration();
  _GUID device{};
  {
    const tTestDevice first(lumio("10.77.0.80", "10.77.1.80"), true);
    tStatus2 status;
    const auto token = network.discoverDevice("", 1.5, 0, status);
    ASSERT_TRUE(eventually([&] { return network.pollAsyncOp(token, status) == kAsyncOpResultReady; }));
    const auto record = network.getDiscoveredDeviceFromAsyncOpEx(token, status);
    network.destroyAsyncOp(token, status);
    ASSERT_NE(record, nullptr);
    device = network.createNetworkedDevice(
        number(*record, "kAttributeIDDevProductNum"), wide(deviceItem(*record, "kAttributeIDDevTCPIPHostname")),
        wide(deviceItem(*record, "kAttributeIDDevTCPIPWirelessIP")),
        wide(deviceItem(*record, "kAttributeIDDevTCPIPEthernetIP")), tName(u"bench lumio"),
        number(*record, "kAttributeIDCarrierSerialNum"), number(*record, "kAttributeIDDevDevSerialNum"), status);
    session->saveConfiguration(status);
    ASSERT_EQ(status.code(), 0);
    EXPECT_EQ(finishRequest(network, network.lockNetworkedDevice(device, "first", status)).code(), 0);
    EXPECT_EQ(first.log().back().find("\"body\": \"first\"") != std::string::npos, true);
  }
  // The device comes back with another Ethernet address; its wireless one still reaches it.
  const tTestDevice moved(lumio("10.77.0.81", "10.77.1.80"), true);
  tStatus2 status;
  EXPECT_EQ(finishRequest(network, network.lockNetworkedDevice(device, "second", status)).code(), 0);
  EXPECT_NE(moved.log().back().find("\"body\": \"second\""), std::string::npos);
  std::u16string ethernet;
  network.getEthernetIP(device, ethernet, status);
  EXPECT_EQ(ethernet, u"10.77.0.81");
  EXPECT_EQ(network.getIPPreference(device, status), kIPPreferenceWireless);
  EXPECT_EQ(network.getSleeveSerial(device, status), 81u);

  // Saved: a second session sees it.
  auto second = openLocal();
  second->getNetworkConfiguration().getEthernetIP(device, ethernet, status);
  EXPECT_EQ(ethernet, u"10.77.0.81");
  EXPECT_EQ(status.code(), 0);
}

TEST(NetworkedDevice, CreatingDescribesWhatCannotBeCreated) {
  auto session = openLocal();
  auto& network = session->getNetworkConfiguration();
  const struct {
    u32 product;
    tName hostname;
    tName ethernet;
    i32 code;
    std::u16string describedBy;
  } cases[] = {{0, tName(u"lumio"), tName(u""), kErrorNoProductNumber, u"lumio"},
               {0x7FFF, tName(u""), tName(u"0.0.0.0"), kErrorUnknownProduct, u"10.0.0.6"}};
  for (const auto& c : cases) {
    tStatus2 status;
    EXPECT_EQ(
        network.createNetworkedDevice(c.product, c.hostname, tName(u"10.0.0.6"), c.ethernet, tName(u"x"), 0, 0, status),
        kNullGUID);
    EXPECT_EQ(status.code(), c.code);
    // The device is named by its host name, else by an address that is one.
    const auto* description = status.description();
    ASSERT_NE(description, nullptr);
    const auto* named = description->findReportItem<nQZWELM100::tWStringReportable>(53);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->getValues(), std::vector<std::u16string>{c.describedBy});
  }
  // A taken identifier gives way to the first free default name.
  tStatus2 status;
  const _GUID first =
      network.createNetworkedDevice(0x7301, tName(u"a"), tName(u""), tName(u""), tName(u"rig"), 0, 0, status);
  const _GUID second =
      network.createNetworkedDevice(0x7301, tName(u"b"), tName(u""), tName(u"10.0.0.7"), tName(u"RIG"), 0, 0, status);
  EXPECT_EQ(status.code(), 0);
  EXPECT_NE(first, second);
  EXPECT_EQ(network.getIPPreference(first, status), kIPPreferenceWireless);
  EXPECT_EQ(network.getIPPreference(second, status), kIPPreferenceEthernet);
  std::u16string address;
  network.getWirelessIP(first, address, status);
  EXPECT_EQ(address, u"0.0.0.0");
}

TEST(NetworkedDevice, GetsOneNodeInTheDeviceTree) {
  auto session = openLocal();
  auto& network = session->getNetworkConfiguration();
  tStatus2 status;
  const _GUID device =
      network.createNetworkedDevice(0x7301, tName(u"lumio"), tName(u""), tName(u"10.0.0.9"), tName(u"n"), 5, 6, status);
  EXPECT_EQ(tBexDeviceCreator::getDeviceNodeByGuid(device, status), nullptr);
  network.createNetworkedBexObjects(device, 0, status);
  const auto node = tBexDeviceCreator::getDeviceNodeByGuid(device, status);
  ASSERT_NE(node, nullptr);
  const size_t nodes = nQZPlatform::iDeviceTree::getDeviceTree()->getDevices().size();
  network.createNetworkedBexObjects(device, 0, status);
  EXPECT_EQ(nQZPlatform::iDeviceTree::getDeviceTree()->getDevices().size(), nodes);
  EXPECT_EQ(status.code(), 0);
}

TEST(AddressResolver, SkipsWhatIsNoAddressAndNamesTheMismatch) {
  auto settings = lumio("10.77.0.82", "");
  settings.erase("wireless");
  settings["serial"] = "7";
  const tTestDevice other(settings);
  auto session = openLocal();
  auto& network = session->getNetworkConfiguration();
  tStatus2 status;
  // Nothing stored to try: no traffic, and no device found.
  const _GUID empty =
      network.createNetworkedDevice(0x7301, tName(u""), tName(u""), tName(u"0.0.0.0"), tName(u"e"), 0, 0, status);
  tAddressResolver none(session.get(), empty, status);
  EXPECT_EQ(none.resolve(1000, status), 0u);
  EXPECT_EQ(status.code(), kErrorHostNotFound);

  // The device at the address has another serial number.
  status.clear();
  const _GUID wrong =
      network.createNetworkedDevice(0x7301, tName(u""), tName(u""), tName(u"10.77.0.82"), tName(u"w"), 81, 80, status);
  tAddressResolver mismatch(session.get(), wrong, status);
  EXPECT_EQ(mismatch.resolve(1000, status), 0u);
  EXPECT_EQ(status.code(), kErrorSerialMismatch);
  ASSERT_NE(status.description(), nullptr);

  // A device that is not present is not looked for.
  status.clear();
  const IksvStorageEZPtr storage(session->getPrimaryStorage(status));
  storage.open(wrong, status).set(kPhantom, 1u, status);
  tAddressResolver phantom(session.get(), wrong, status);
  EXPECT_EQ(phantom.resolve(1000, status), 0u);
  EXPECT_EQ(status.code(), 0);
}

TEST(AddressResolver, SavesTheSessionOnlyWhenTheReplyChangedWhatItHolds) {
  const tTestDevice device(lumio("10.77.0.86", "10.77.1.86"));
  const struct {
    std::u16string storedHostname;
    bool saved;
  } cases[] = {{u"lumio-80", false}, {u"LUMIO-80", false}, {u"lumio-79", true}};
  for (const auto& c : cases) {
    auto session = openLocal();
    auto& network = session->getNetworkConfiguration();
    tStatus2 status;
    const _GUID known = network.createNetworkedDevice(0x7301, tName(c.storedHostname), tName(u"10.77.1.86"),
                                                      tName(u"10.77.0.86"), tName(u"known"), 81, 80, status);
    session->saveConfiguration(status);
    const _GUID unsaved =
        network.createNetworkedDevice(0x7301, tName(u""), tName(u""), tName(u"10.0.0.1"), tName(u"u"), 0, 0, status);
    tAddressResolver resolver(session.get(), known, status);
    EXPECT_EQ(resolver.resolve(3000, status), htonl(0x0A4D0056));
    ASSERT_EQ(status.code(), 0);

    // The write-back saves every pending change of the session, so the unsaved device shows whether it saved.
    auto other = openLocal();
    std::u16string address;
    other->getNetworkConfiguration().getEthernetIP(unsaved, address, status);
    EXPECT_EQ(status.ok(), c.saved) << status.code();
    tName hostname;
    status.clear();
    other->getNetworkConfiguration().getHostname(known, hostname, status);
    EXPECT_EQ(hostname, tName(c.saved ? u"lumio-80" : c.storedHostname));
  }
}

QZ_PROCESS(RemovesTheSettings) {
  auto session = openLocal();
  tStatus2 status;
  const _GUID device = nQZPlatform::parseGuid(arguments[0]).value_or(kNullGUID);
  const IksvStorageEZPtr storage(session->getPrimaryStorage(status));
  nQZPlatform::tObjectList capabilities;
  storage.open(device, status).read(nQZPlatform::tListAttribute{0xEEC00014}, capabilities, status);
  for (const auto& capability : capabilities) {
    _GUID id{};
    capability.copyGUIDTo(id, status);
    storage.destroy(id, status);
  }
  storage.commit(status);
  EXPECT_EQ(status.code(), 0);
}

TEST(AddressResolver, AFailedRereadKeepsTheUnsavedWork) {
  trustDeviceAuthority(tTestDevice::authorityFile());
  auto settings = lumio("10.77.0.85", "10.77.1.85");
  settings["behaviour"] = text("slow");
  settings["delay"] = "2";
  settings["serial"] = "0";
  const tTestDevice device(settings, true);
  auto session = openLocal();
  auto& network = session->getNetworkConfiguration();
  tStatus2 status;
  const _GUID saved =
      network.createNetworkedDevice(0x7301, tName(u""), tName(u""), tName(u"10.77.0.85"), tName(u"r"), 0, 0, status);
  session->saveConfiguration(status);
  // Work of the caller's that is not saved yet.
  const _GUID unsaved =
      network.createNetworkedDevice(0x7301, tName(u""), tName(u""), tName(u"10.0.0.1"), tName(u"u"), 0, 0, status);
  ASSERT_EQ(status.code(), 0);

  tStatus2 resolved;
  std::thread resolving([&] {
    tAddressResolver resolver(session.get(), saved, resolved);
    resolver.resolve(9000, resolved);
  });
  // While the device takes its time to answer, another process takes the device's settings away.
  EXPECT_TRUE(eventually([&] { return !device.log().empty(); }));
  EXPECT_TRUE(succeedsInNewProcess(RemovesTheSettings, {nQZPlatform::toString(saved)}));
  resolving.join();
  EXPECT_EQ(resolved.code(), kErrorNoNetworkSettings);
  std::u16string address;
  network.getEthernetIP(unsaved, address, status);
  EXPECT_EQ(address, u"10.0.0.1");
  EXPECT_EQ(status.code(), 0);
}

TEST(Cancelling, DestroyingATokenStopsItAtEveryStageAndLeaksNothing) {
  trustDeviceAuthority(tTestDevice::authorityFile());
  auto slow = lumio("10.77.0.83", "10.77.1.83");
  slow["behaviour"] = text("slow");
  slow["delay"] = "30";
  const tTestDevice device(slow, true);
  auto session = openLocal();
  auto& network = session->getNetworkConfiguration();
  tStatus2 status;
  const _GUID silent =
      network.createNetworkedDevice(0x7301, tName(u""), tName(u""), tName(u"10.77.0.83"), tName(u"s"), 81, 80, status);
  using tStart = std::function<tAsyncOpToken()>;
  const std::pair<const char*, tStart> stages[] = {
      {"broadcast", [&] { return network.discoverDevice("", 60, 0, status); }},
      {"named query", [&] { return network.discoverDeviceEx("10.77.0.83", 60, 0, status); }},
      {"mDNS browse", [&] { return network.discoverDeviceEx("", 60, 0, status); }},
      {"resolving", [&] { return network.rebootNetworkedDevice(silent, status); }},
  };
  const auto runAll = [&](int pause) {
    for (const auto& [stage, begin] : stages) {
      const tAsyncOpToken token = begin();
      ASSERT_NE(token, 0u) << stage;
      std::this_thread::sleep_for(std::chrono::milliseconds(pause));
      tStatus2 destroyed;
      network.destroyAsyncOp(token, destroyed);
      tStatus2 polled;
      EXPECT_EQ(network.pollAsyncOp(token, polled), kAsyncOpFinished) << stage << " after " << pause << " ms";
      EXPECT_EQ(polled.code(), kErrorUnknownToken);
    }
  };
  // The first round also starts what the process keeps: the mDNS responder's thread and sockets.
  runAll(0);
  const size_t descriptors = countOf("/proc/self/fd");
  const size_t threads = countOf("/proc/self/task");
  for (const int pause : {0, 50, 400}) runAll(pause);
  // A worker may still be on its way out when its token is gone; what counts is that none stays.
  EXPECT_TRUE(eventually([&] { return countOf("/proc/self/fd") == descriptors; })) << countOf("/proc/self/fd");
  EXPECT_TRUE(eventually([&] { return countOf("/proc/self/task") == threads; })) << countOf("/proc/self/task");
}

QZ_PROCESS(EndsWithADiscoveryRunning) {
  auto session = openLocal();
  tStatus2 status;
  session->getNetworkConfiguration().discoverDeviceEx("", 60, 0, status);
  session->getNetworkConfiguration().discoverDevice("", 60, 0, status);
  EXPECT_EQ(status.code(), 0);
  // The session is left open: the process ends with both discoveries at work.
  session.release();
}

TEST(Cancelling, AProcessEndsCleanlyWithADiscoveryRunning) {
  EXPECT_TRUE(succeedsInNewProcess(EndsWithADiscoveryRunning));
}

TEST(Cancelling, EndingTheSessionStopsItsOperations) {
  auto session = openLocal();
  tStatus2 status;
  session->getNetworkConfiguration().discoverDeviceEx("", 60, 0, status);
  session->getNetworkConfiguration().discoverDevice("10.77.0.84", 60, 0, status);
  const size_t threads = countOf("/proc/self/task");
  session.reset();
  EXPECT_LT(countOf("/proc/self/task"), threads);
}

}  // namespace
}  // namespace nQZTest
