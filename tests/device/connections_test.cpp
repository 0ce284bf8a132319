/*
 * Checks which devices can be reached from given ones over buses and over connections that drivers
 * add, and what the interconnect manager says of a connection that changes or goes. The helpers
 * build the links: cable edits the session's configuration, while tDriverConnection registers
 * directly with the manager and takes its link back at the end of its scope. A bus counts for the
 * search once the configuration is saved, so the tests save between cabling and asking. The last
 * test asks again in a new process, which shares no memory with the one that did the cabling.
 */
#include <qzplatform/interconnect.h>

#include "device/deviceFixture.h"
#include "support/process.h"

namespace nQZTest {
namespace {

using nQZHOLT_1_4::iDeviceInterconnectManager;
using nQZHOLT_1_4::tConnectionDescriptor;

// A connection that a driver adds, for as long as the test runs.
class tDriverConnection {
 public:
  // The descriptor that addConnection fills in is kept, because the destructor needs it to say
  // which connection to remove.
  tDriverConnection(u32 kind, const std::vector<_GUID>& devices) {
    i32 code = 0;
    iDeviceInterconnectManager::getInstance(code)->addConnection(kind, devices, _descriptor, code);
    EXPECT_EQ(code, 0);
  }
  // The result is checked with EXPECT because the ASSERT macros return from the function and do
  // not compile in a constructor or destructor.
  ~tDriverConnection() {
    i32 code = 0;
    iDeviceInterconnectManager::getInstance(code)->removeConnection(_descriptor, code);
    EXPECT_EQ(code, 0);
  }
  // A copy would hold the same descriptor, and the second destructor would try to remove a
  // connection that is already gone.
  tDriverConnection(const tDriverConnection&) = delete;
  tDriverConnection& operator=(const tDriverConnection&) = delete;

 private:
  tConnectionDescriptor _descriptor;
};

// The call appends to its output, so each question starts with an empty vector and the result
// holds one answer alone.
std::vector<_GUID> connectedTo(tDeviceConfiguration& devices, const std::vector<_GUID>& asked) {
  tStatus2 status;
  std::vector<_GUID> connected;
  devices.getHOLTConnectedDevices(asked, connected, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  return connected;
}

// Both devices on one new bus.
_GUID cable(tDeviceConfiguration& devices, const _GUID& first, const _GUID& second) {
  // One status runs through all three calls and is checked once at the end. The bus is not saved
  // here; that is left to the caller.
  tStatus2 status;
  _GUID bus = kNullGUID;
  devices.createLYNTBus(bus, status);
  devices.addDeviceToLYNTBus(bus, first, status);
  devices.addDeviceToLYNTBus(bus, second, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  return bus;
}

TEST(ConnectedDevices, AreReachedInRoundsOverSavedBusesAndDriversConnections) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const _GUID d1 = makeDevice(*session, kKetra16);
  const _GUID d2 = makeDevice(*session, kKetra64X);
  const _GUID d3 = makeDevice(*session, kPelta8U);
  const _GUID alone = makeDevice(*session, kPelta8U);
  cable(devices, d1, d2);
  const tDriverConnection wired(nQZHOLT_1_4::kDefaultConnection, {d2, d3});
  // A GUID without a version is a line or a terminal, and leads nowhere.
  const _GUID terminal = guid("12345678-9ABC-0FFF-8000-000000000001");
  // If the terminal led anywhere, or counted as a device, it would turn up in the answers below
  // that contain d3.
  const tDriverConnection toTerminal(nQZHOLT_1_4::kTriggerConnection, {d3, terminal});

  EXPECT_EQ(connectedTo(devices, {d1}), (std::vector<_GUID>{d1})) << "a bus counts once it is saved";
  tStatus2 status;
  session->saveConfiguration(status);
  ASSERT_EQ(status.code(), 0) << originOf(status);

  const struct {
    std::vector<_GUID> asked;
    std::vector<_GUID> connected;
  } cases[] = {
      {{d1}, {d1, d2, d3}}, {{d3}, {d3, d2, d1}},         {{d1, d2}, {d1, d2, d3}}, {{d2, kNullGUID, d2}, {d2, d1, d3}},
      {{alone}, {alone}},   {{kNullGUID, kNullGUID}, {}},
  };
  // The order of the answer is compared too: first the asked devices, then those of each round.
  // From d3 the first round finds d2 over the driver's connection and the second finds d1 over the
  // bus, giving {d3, d2, d1}. In {d2, null, d2} the null GUID and the repeated device are dropped
  // before d1 and d3 follow.
  for (const auto& c : cases) EXPECT_EQ(connectedTo(devices, c.asked), c.connected);

  std::vector<_GUID> connected{alone};
  devices.getHOLTConnectedDevices({d2}, connected, status);
  EXPECT_EQ(connected, (std::vector<_GUID>{alone, d2, d1, d3})) << "appended to what the output held";

  // The four entries checked below are those of the call before: alone, d2, d1 and d3.
  status.setCode(-1);
  devices.getHOLTConnectedDevices({d2}, connected, status);
  EXPECT_EQ(connected.size(), 4U) << "an incoming error does nothing";
}

TEST(InterconnectManager, ReportsAConnectionThatHasGoneAndARemovalOfNone) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const _GUID first = makeDevice(*session, kKetra16);
  const _GUID bus = cable(devices, first, makeDevice(*session, kKetra64X));
  tStatus2 status;
  session->saveConfiguration(status);
  i32 code = 0;
  iDeviceInterconnectManager* const manager = iDeviceInterconnectManager::getInstance(code);
  std::vector<tConnectionDescriptor> listed;
  manager->getConnections(nQZHOLT_1_4::kTriggerConnection, listed, code, nQZHOLT_1_4::kTriggerConnection);
  ASSERT_EQ(listed.size(), 1U) << "one kind asked twice is listed once";

  devices.removeDeviceFromLYNTBus(bus, first, status);
  session->saveConfiguration(status);
  // The descriptor was listed while the bus had two devices, yet it still resolves after one has
  // left, and the endpoints show the present state: one instead of two.
  nQZHOLT_1_4::iConnection* connection = manager->getConnection(listed.data(), code);
  ASSERT_NE(connection, nullptr);
  std::vector<const nQZHOLT_1_4::iEndpoint*> endpoints;
  connection->getEndpoints(endpoints, code);
  EXPECT_EQ(endpoints.size(), 1U) << "as the bus is now";
  // A connection obtained with getConnection is given back here, before its bus is destroyed.
  manager->releaseConnection(*connection, code);
  EXPECT_EQ(code, 0);

  storageOf(*session).destroy(bus, status);
  session->saveConfiguration(status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  EXPECT_EQ(manager->getConnection(listed.data(), code), nullptr);
  EXPECT_EQ(code, -50401);
  // Reset because code still holds -50401; otherwise the next check could not tell the removal's
  // own error from the old one.
  code = 0;
  manager->removeConnection(listed.front(), code);
  EXPECT_EQ(code, -50003) << "a bus is no driver's connection";
}

// Runs in the new process that the test below starts. The names Bench1, Bench2 and Rack must match
// those that the test saves.
QZ_PROCESS(FindsTheCabledDevices) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  tStatus2 status;
  _GUID first = kNullGUID;
  _GUID second = kNullGUID;
  devices.getDeviceGuidByDeviceIdentifier(tName(u"Bench1"), first, status);
  devices.getDeviceGuidByDeviceIdentifier(tName(u"Bench2"), second, status);
  _GUID bus = kNullGUID;
  devices.getLYNTBusFromDevice(first, bus, status);
  tName id;
  devices.getLYNTBusID(bus, id, status);
  EXPECT_EQ(id.exact(), u"Rack");
  std::vector<_GUID> members;
  devices.getDevicesOnLYNTBus(bus, members, status);
  // The members come in the order in which cable added them, not in that of the question.
  EXPECT_EQ(members, (std::vector<_GUID>{first, second}));
  EXPECT_EQ(status.code(), 0) << originOf(status);
  EXPECT_EQ(connectedTo(devices, {second}), (std::vector<_GUID>{second, first}));
}

TEST(ConnectedDevices, TwoDevicesOnABusAreFoundAfterRenamesASaveAndARestart) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const _GUID first = makeDevice(*session, kKetra16, u"Dev1");
  const _GUID second = makeDevice(*session, kKetra64X, u"Dev2");
  const _GUID bus = cable(devices, first, second);
  tStatus2 status;
  session->saveConfiguration(status);
  // The bus and the devices are already saved at this point, so the second save has to carry
  // changed names of existing objects.
  devices.setDeviceIdentifier(first, tName(u"Bench1"), status);
  devices.setDeviceIdentifier(second, tName(u"Bench2"), status);
  devices.setLYNTBusID(bus, tName(u"Rack"), status);
  session->saveConfiguration(status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  EXPECT_TRUE(succeedsInNewProcess(FindsTheCabledDevices));
}

}  // namespace
}  // namespace nQZTest
