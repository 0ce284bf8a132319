/*
 * Tests the exports that put devices on a LYNT bus, where two records work together: the bus in
 * the platform's database, whose GUID the callers hold, and a store bus in the session's storage,
 * which carries the devices. Adding the first device makes the store bus and links it to the
 * database's bus, and removing the last one deletes it again while the database's bus stays. The
 * tests act through the flat functions and then look behind them through the class interface, the
 * device tree and the database itself. Further tests cover a restart, an offline session, an
 * unreadable database and phantom devices.
 */
#include <qzorvex/tDeviceConfiguration.h>
#include <qzplatform/deviceTree.h>
#include <qzplatform/home.h>
#include <qzplatform/lynt.h>

#include <cstring>
#include <fstream>
#include <functional>

#include "glyphor/flatFixture.h"
#include "support/process.h"

namespace nQZTest {
namespace {

constexpr _GUID kKetra16 = nQZPlatform::guid("AF8FA9EB-77DC-50B2-B37A-70874B86BA19");
constexpr _GUID kKetra64X = nQZPlatform::guid("2F6C1F79-A113-5C3D-B20F-86A4707A79A2");

std::string newBus(tConfigHandle session) {
  char bus[kLargeBuffer];
  i32 status = 0;
  gxCreateLYNTBus(session, bus, &status);
  EXPECT_EQ(status, 0);
  return bus;
}

// Reads a text in the two steps of a caller, with the length function and the getter passed in.
// The status runs through both, so an error of the first step is what the getter sees on entry and
// what the caller of this helper gets back.
std::string list(tConfigHandle session, void (*length)(tConfigHandle, const char*, u32*, i32*),
                 void (*get)(tConfigHandle, const char*, char*, i32*), const char* bus, i32& status) {
  u32 size = 0;
  length(session, bus, &size, &status);
  // The extra character keeps the buffer from being empty when the length query fails and leaves
  // size at 0. The getter must write a terminator, as the buffer is filled with 'x' and is read as
  // a C string.
  std::vector<char> text(size + 1, 'x');
  get(session, bus, text.data(), &status);
  return text.data();
}

std::string busID(tConfigHandle session, const std::string& bus, i32& status) {
  return list(session, gxGetLYNTBusIDStringLength, gxGetLYNTBusID, bus.c_str(), status);
}

std::string devicesOn(tConfigHandle session, const std::string& bus, i32& status) {
  return list(session, gxGetDevicesOnLYNTBusStringLength, gxGetDevicesOnLYNTBus, bus.c_str(), status);
}

std::string busOf(tConfigHandle session, const std::string& device, i32& status) {
  // The marker tells a call that writes an empty text, for a device on no bus, from one that
  // writes nothing.
  char bus[kLargeBuffer] = "untouched";
  gxGetLYNTBusFromDevice(session, device.c_str(), bus, &status);
  return bus;
}

// Goes past the flat functions to the class interface of the same session. The tests need it to
// see or make store buses, which the exports used here don't create on their own.
nQZORVEX100::tDeviceConfiguration& devicesOf(tConfigHandle session) {
  return nQZORVEX100::tTrelConfiguration::handleToPtr(session)->getDeviceConfiguration();
}

// Looks in the session's current storage, which for an offline session can differ from its primary
// one.
bool storeHolds(tConfigHandle session, const _GUID& object) {
  tStatus2 status;
  return holds(nQZORVEX100::tTrelConfiguration::handleToPtr(session)->getStorage(status), object);
}

void setBusID(tConfigHandle session, const std::string& bus, const char* id) {
  i32 status = 0;
  gxSetLYNTBusID(session, bus.c_str(), id, &status);
  EXPECT_EQ(status, 0);
}

void addToBus(tConfigHandle session, const std::string& bus, const std::string& device) {
  i32 status = 0;
  gxAddDeviceToLYNTBus(session, bus.c_str(), device.c_str(), &status);
  EXPECT_EQ(status, 0);
}

// Every object of the storage that a query can find.
std::vector<_GUID> everything(IksvStorage* storage) {
  tStatus2 status;
  std::vector<_GUID> all =
      IksvStorageEZPtr(storage).runQuery(nQZPlatform::guid("C6F302B8-5260-43C3-A81D-BF741E6D3A80"), {}, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  // Sorting makes two snapshots comparable whatever order the query returns the objects in.
  std::ranges::sort(all);
  return all;
}

TEST(LYNTBusExports, ACableKeepsItsDevicesWhenTheDatabaseRenamesItAndLosesItsStoreBusWithTheLast) {
  const tHandle session(openFlat());
  const std::string bus = newBus(session);
  i32 status = 0;
  u32 length = 0;
  gxGetConfiguredLYNTBusesStringLength(session, &length, &status);
  std::vector<char> buses(length, 'x');
  gxGetConfiguredLYNTBuses(session, buses.data(), &status);
  EXPECT_EQ(std::string(buses.data()), bus);
  EXPECT_EQ(busID(session, bus, status), "") << "a new bus has no ID";
  gxSetLYNTBusID(session, bus.c_str(), "Rack", &status);
  ASSERT_EQ(status, 0);
  {
    // Sets the reservation state directly in the database before any device is added, so that the
    // store bus made later has something to copy. The block ends the writer and its database
    // session before the exports go on.
    nQZABEXS100::tStatus record;
    nQZCLYNT100::tLYNTSession database(u"", record);
    nQZCLYNT100::tLYNTWriterWithLock writer(database, record);
    writer.setLineReservationState(nQZPlatform::parseGuid(bus).value(), 3, record);
    writer.commit(record);
    ASSERT_EQ(record.code, 0);
  }

  const std::string first = createObject(session, kKetra16);
  const std::string second = createObject(session, kKetra64X);
  // The device tree notes the database's bus on the node of a device that has one.
  nQZPlatform::iDeviceTree* const tree = nQZPlatform::iDeviceTree::getDeviceTree();
  // Just the first device gets a node in the device tree. Adding the second one works without it.
  const nQZPlatform::tDeviceRef node = tree->createDevice();
  node->setGuid(nQZPlatform::tGuidSelector::kDevice, nQZPlatform::parseGuid(first).value());
  tStatus2 inserted;
  tree->insertDevice(node, nullptr, inserted);
  gxAddDeviceToLYNTBus(session, bus.c_str(), first.c_str(), &status);
  gxAddDeviceToLYNTBus(session, bus.c_str(), second.c_str(), &status);
  ASSERT_EQ(status, 0);
  // The node notes the GUID of the database's bus and not that of the store bus.
  EXPECT_EQ(node->getGuid(nQZPlatform::tGuidSelector::kLYNTBus), nQZPlatform::parseGuid(bus).value());
  tStatus2 local;
  _GUID storeBus = nQZPlatform::kNullGUID;
  // The store bus has a GUID of its own, which is reached here through its device. It is kept for
  // the checks below on when that bus goes away.
  devicesOf(session).getLYNTBusFromDevice(nQZPlatform::parseGuid(first).value(), storeBus, local);
  nQZORVEX100::tName storeID;
  devicesOf(session).getLYNTBusID(storeBus, storeID, local);
  EXPECT_EQ(storeID.exact(), u"Rack") << "the store bus takes the database's ID";
  u32 storeReservation = 0;
  devicesOf(session).getLYNTBusLineReservationState(storeBus, storeReservation, local);
  EXPECT_EQ(storeReservation, 3U) << "and its line reservation state";

  // The rename changes the ID in the database. If devices were looked up by ID, the store bus
  // still called "Rack" would no longer be found.
  gxSetLYNTBusID(session, bus.c_str(), "Rack 2", &status);
  EXPECT_EQ(devicesOn(session, bus, status), first + "|" + second) << "linked by GUID, not by ID";
  EXPECT_EQ(busOf(session, second, status), bus);
  const std::string storeText = nQZPlatform::toString(storeBus);
  // The two reservation exports get the GUID of the store bus here, whereas the other bus exports
  // in this test get that of the database's bus.
  gxSetLYNTBusLineReservationState(session, storeText.c_str(), 2, &status);
  u32 reservation = 0;
  gxGetLYNTBusLineReservationState(session, storeText.c_str(), &reservation, &status);
  EXPECT_EQ(reservation, 2U);
  EXPECT_EQ(status, 0);

  // The second device is still on the cable, so the store bus must survive this removal. The note
  // on the first device's node is cleared at once.
  gxRemoveDeviceFromLYNTBus(session, bus.c_str(), first.c_str(), &status);
  EXPECT_TRUE(storeHolds(session, storeBus));
  EXPECT_EQ(node->getGuid(nQZPlatform::tGuidSelector::kLYNTBus), nQZPlatform::kNullGUID);
  // Takes out the node that this test inserted, before the last device leaves the bus.
  tree->removeDevice(node);
  gxRemoveDeviceFromLYNTBus(session, bus.c_str(), second.c_str(), &status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(storeHolds(session, storeBus)) << "the last device takes the store bus with it";
  EXPECT_EQ(busOf(session, first, status), "");
  EXPECT_EQ(busID(session, bus, status), "Rack 2") << "the database's bus stays";
  gxRemoveDeviceFromLYNTBus(session, bus.c_str(), first.c_str(), &status);
  EXPECT_EQ(status, -223807) << "the device is on no bus";

  // The failed removal has left an error in the status, and the next call would do nothing with
  // it.
  status = 0;
  gxAddDeviceToLYNTBus(session, bus.c_str(), first.c_str(), &status);
  EXPECT_EQ(status, 0) << "a database ID that is no valid name leaves the new store bus its own";
  EXPECT_EQ(devicesOn(session, bus, status), first);
}

// Runs in a new process and gets the bus and both devices as arguments. The bus must be found from
// its own GUID, from the second device and, through the connected devices, from the first.
QZ_PROCESS(FindsTheCableFromEitherDevice) {
  const tHandle session(openFlat());
  const std::string& bus = arguments[0];
  const std::string& first = arguments[1];
  const std::string& second = arguments[2];
  i32 status = 0;
  EXPECT_EQ(devicesOn(session, bus, status), first + "|" + second);
  EXPECT_EQ(busOf(session, second, status), bus);
  EXPECT_EQ(busID(session, bus, status), "Bench");
  u32 length = 0;
  gxGetHOLTConnectedDevicesStringLength(session, first.c_str(), &length, &status);
  std::vector<char> connected(length, 'x');
  gxGetHOLTConnectedDevices(session, first.c_str(), length, connected.data(), &status);
  // The list of connected devices includes the one that was asked about.
  EXPECT_EQ(std::string(connected.data()), first + "|" + second);
  EXPECT_EQ(status, 0);
}

TEST(LYNTBusExports, TwoDevicesOnACableAreFoundAfterRenamesASaveAndARestart) {
  const tHandle session(openFlat());
  const std::string bus = newBus(session);
  setBusID(session, bus, "Rack");
  const std::string first = createObject(session, kKetra16);
  const std::string second = createObject(session, kKetra64X);
  addToBus(session, bus, first);
  addToBus(session, bus, second);
  i32 status = 0;
  // Both devices and the bus are renamed after they were joined and before the save. The new
  // process therefore sees just the new names and has to follow the saved links.
  gxSetDeviceIdentifier(session, first.c_str(), "Bench1", &status);
  gxSetDeviceIdentifier(session, second.c_str(), "Bench2", &status);
  setBusID(session, bus, "Bench");
  gxSaveConfiguration(session, &status);
  ASSERT_EQ(status, 0);
  EXPECT_TRUE(succeedsInNewProcess(FindsTheCableFromEitherDevice, {bus, first, second}));
}

// A store bus that is linked to its database bus answers for that one only; one that is not (made through the class
// interface, or kept from before the link) is found by its ID.
TEST(LYNTBusExports, AStoreBusIsFoundByItsLinkElseByItsIDWithoutRegardToCase) {
  const tHandle session(openFlat());
  const std::string linked = newBus(session);
  setBusID(session, linked, "Rack");
  const std::string onLinked = createObject(session, kKetra16);
  addToBus(session, linked, onLinked);

  tStatus2 local;
  _GUID unlinked = nQZPlatform::kNullGUID;
  // Made through the class interface, this store bus has no link to a database bus. Its ID "Old"
  // is the one way to find it.
  devicesOf(session).createLYNTBus(unlinked, local);
  devicesOf(session).setLYNTBusID(unlinked, nQZORVEX100::tName(u"Old"), local);
  const std::string onUnlinked = createObject(session, kKetra16);
  devicesOf(session).addDeviceToLYNTBus(unlinked, nQZPlatform::parseGuid(onUnlinked).value(), local);
  ASSERT_EQ(local.code(), 0) << originOf(local);

  // "rack" equals the ID "Rack" of the linked store bus except for case. That bus already belongs
  // to another database bus, so it must not answer here, and the case below expects -50401.
  const std::string sameID = newBus(session);
  setBusID(session, sameID, "rack");
  // "OLD" finds the unlinked store bus called "Old", which shows that the ID is compared without
  // regard to case.
  const std::string oldID = newBus(session);
  setBusID(session, oldID, "OLD");
  // A database bus without a store bus asks the store for the null GUID's bus.
  const struct {
    std::string bus;
    std::string devices;
    i32 status;
  } cases[] = {{linked, onLinked, 0},
               {sameID, "", -50401},
               {oldID, onUnlinked, 0},
               {"", "", -50401},
               {newBus(session), "", -50401}};
  for (const auto& c : cases) {
    i32 status = 0;
    EXPECT_EQ(devicesOn(session, c.bus, status), c.devices) << c.bus;
    EXPECT_EQ(status, c.status) << c.bus;
  }
}

TEST(LYNTBusExports, AnOfflineSessionKeepsItsStoreBusInItsCurrentStorage) {
  const tSession offline = openOffline();
  tStatus2 local;
  u32 changed = 0;
  // Naming a host for the offline storage gives the session a current storage apart from its
  // primary one. The assertion below guards this, as the test would prove nothing with a single
  // storage.
  offline->setOfflineStorageComputingDeviceHostname(u"127.0.0.1", changed, local);
  IksvStorage* const current = offline->getStorage(local);
  IksvStorage* const primary = offline->getPrimaryStorage(local);
  ASSERT_NE(current, primary);
  const tConfigHandle session = offline->ptrToHandle();
  const std::string device = nQZPlatform::toString(createIn(current, kKetra16));
  // The snapshots are taken after the device was created, so the bus is what can make a later one
  // differ.
  const std::vector<_GUID> currentBefore = everything(current);
  const std::vector<_GUID> primaryBefore = everything(primary);

  const std::string bus = newBus(session);
  addToBus(session, bus, device);
  i32 status = 0;
  EXPECT_EQ(devicesOn(session, bus, status), device);
  EXPECT_NE(everything(current), currentBefore) << "the store bus";
  gxRemoveDeviceFromLYNTBus(session, bus.c_str(), device.c_str(), &status);
  EXPECT_EQ(status, 0);
  // The database's bus still exists at this point. That the snapshots are equal again shows that
  // it is not kept in this storage.
  EXPECT_EQ(everything(current), currentBefore) << "the emptied bus is gone";
  EXPECT_EQ(everything(primary), primaryBefore);
}

TEST(LYNTBusExports, ListTheDatabasesBusesAndNothingAfterAnIncomingError) {
  const tHandle session(openFlat());
  const struct {
    i32 incoming;
    u32 length;
    std::string list;
  } cases[] = {{0, 1, ""}, {-1, 77, "untouched"}};
  for (const auto& c : cases) {
    i32 status = c.incoming;
    u32 length = 77;
    gxGetConfiguredLYNTBusesStringLength(session, &length, &status);
    EXPECT_EQ(length, c.length) << c.incoming;
    char list[kLargeBuffer] = "untouched";
    gxGetConfiguredLYNTBuses(session, list, &status);
    EXPECT_EQ(std::string(list), c.list) << c.incoming;
    EXPECT_EQ(status, c.incoming);
  }
}

TEST(LYNTBusExports, ReportTheDatabasesFailureFromEveryExportThatAsksIt) {
  // A file that is no storage: the database refuses it.
  std::ofstream(nQZPlatform::homeDirectory() / "lynt.db") << std::string(8192, 'q');
  const tHandle session(openFlat());
  const std::string device = createObject(session, kKetra16);
  tStatus2 local;
  _GUID storeBus = nQZPlatform::kNullGUID;
  // The store bus is made through the class interface, because newBus would already need the
  // database. It holds the device, so a lookup from that device has a bus to start from.
  devicesOf(session).createLYNTBus(storeBus, local);
  devicesOf(session).addDeviceToLYNTBus(storeBus, nQZPlatform::parseGuid(device).value(), local);
  ASSERT_EQ(local.code(), 0) << originOf(local);
  const std::string storeText = nQZPlatform::toString(storeBus);
  const std::string databaseBus = "0000B005-0000-0000-0000-000000000001";
  char text[kLargeBuffer];
  u32 number = 0;
  // Each call takes the status pointer as its one parameter, so the loop can give it a fresh 0 and
  // no failure can come from the call before. The text and the number are scratch space that they
  // share.
  const std::function<void(i32*)> calls[] = {
      [&](i32* s) { gxCreateLYNTBus(session, text, s); },
      [&](i32* s) { gxGetConfiguredLYNTBusesStringLength(session, &number, s); },
      [&](i32* s) { gxGetConfiguredLYNTBuses(session, text, s); },
      [&](i32* s) { gxGetLYNTBusIDStringLength(session, databaseBus.c_str(), &number, s); },
      [&](i32* s) { gxGetLYNTBusID(session, databaseBus.c_str(), text, s); },
      [&](i32* s) { gxSetLYNTBusID(session, databaseBus.c_str(), "Rack", s); },
      [&](i32* s) { gxSetLYNTBusLineReservationState(session, storeText.c_str(), 1, s); },
      [&](i32* s) { gxGetLYNTBusLineReservationState(session, storeText.c_str(), &number, s); },
      [&](i32* s) { gxAddDeviceToLYNTBus(session, databaseBus.c_str(), device.c_str(), s); },
      [&](i32* s) { gxRemoveDeviceFromLYNTBus(session, databaseBus.c_str(), device.c_str(), s); },
      [&](i32* s) { gxGetDevicesOnLYNTBusStringLength(session, databaseBus.c_str(), &number, s); },
      [&](i32* s) { gxGetLYNTBusFromDevice(session, device.c_str(), text, s); },
  };
  // The expected failures may trace to stderr. What they write is captured and dropped.
  testing::internal::CaptureStderr();
  for (size_t i = 0; i < std::size(calls); ++i) {
    i32 status = 0;
    calls[i](&status);
    EXPECT_LT(status, 0) << "call " << i;
  }
  testing::internal::GetCapturedStderr();
  std::vector<_GUID> members;
  // After the failed calls, the device must still be on its store bus, including after the
  // attempts to add and remove it.
  devicesOf(session).getDevicesOnLYNTBus(storeBus, members, local);
  EXPECT_EQ(members.size(), 1U) << "the store bus is left as it was";
}

TEST(LYNTBusExports, APhantomAndARealDeviceNeverShareABus) {
  const tHandle session(openFlat());
  const std::string bus = newBus(session);
  const std::string real = createObject(session, kKetra16);
  const std::string phantom = createObject(session, kKetra16);
  tStatus2 local;
  // The state has to be set before the device meets a bus, since adding it is where the two kinds
  // are compared.
  devicesOf(session).setPhantomDeviceState(nQZPlatform::parseGuid(phantom).value(), 1, local);
  i32 status = 0;
  gxAddDeviceToLYNTBus(session, bus.c_str(), real.c_str(), &status);
  ASSERT_EQ(status, 0);
  gxAddDeviceToLYNTBus(session, bus.c_str(), phantom.c_str(), &status);
  EXPECT_EQ(status, -201205);
  status = 0;
  EXPECT_EQ(devicesOn(session, bus, status), real);

  // A bus that has lost its devices takes the simulation state of the next.
  gxRemoveDeviceFromLYNTBus(session, bus.c_str(), real.c_str(), &status);
  // The emptied bus accepts the phantom device, and from then on it refuses a real one. The kind
  // of the first device decides, and it is forgotten when the bus is empty.
  gxAddDeviceToLYNTBus(session, bus.c_str(), phantom.c_str(), &status);
  EXPECT_EQ(status, 0);
  gxAddDeviceToLYNTBus(session, bus.c_str(), createObject(session, kKetra16).c_str(), &status);
  EXPECT_EQ(status, -201205);
}

TEST(LYNTBusExports, SupportIsAskedOnlyWithACleanStatus) {
  const tHandle session(openFlat());
  const std::string device = createObject(session, kKetra16);
  const struct {
    i32 incoming;
    u32 result;
    i32 support;
    i32 outgoing;
  } cases[] = {{0, 1, 1, 0}, {5, 0, -9, 5}, {-1, 0, -9, -1}};
  for (const auto& c : cases) {
    i32 status = c.incoming;
    i32 support = -9;
    EXPECT_EQ(gxDeviceSupportsLYNT(session, device.c_str(), &support, &status), c.result);
    EXPECT_EQ(support, c.support);
    EXPECT_EQ(status, c.outgoing);
  }
}

}  // namespace
}  // namespace nQZTest
