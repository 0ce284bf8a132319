#include <qzorvex/tDeviceConfiguration.h>

#include <cstring>

#include "glyphor/flatFixture.h"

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

std::string list(tConfigHandle session, void (*length)(tConfigHandle, const char*, u32*, i32*),
                 void (*get)(tConfigHandle, const char*, char*, i32*), const char* bus, i32& status) {
  u32 size = 0;
  length(session, bus, &size, &status);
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
  char bus[kLargeBuffer] = "untouched";
  gxGetLYNTBusFromDevice(session, device.c_str(), bus, &status);
  return bus;
}

nQZORVEX100::tDeviceConfiguration& devicesOf(tConfigHandle session) {
  return nQZORVEX100::tTrelConfiguration::handleToPtr(session)->getDeviceConfiguration();
}

bool storeHolds(tConfigHandle session, const _GUID& object) {
  tStatus2 status;
  return holds(nQZORVEX100::tTrelConfiguration::handleToPtr(session)->getStorage(status), object);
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

  const std::string first = createObject(session, kKetra16);
  const std::string second = createObject(session, kKetra64X);
  gxAddDeviceToLYNTBus(session, bus.c_str(), first.c_str(), &status);
  gxAddDeviceToLYNTBus(session, bus.c_str(), second.c_str(), &status);
  ASSERT_EQ(status, 0);
  tStatus2 local;
  _GUID storeBus = nQZPlatform::kNullGUID;
  devicesOf(session).getLYNTBusFromDevice(nQZPlatform::parseGuid(first).value(), storeBus, local);
  nQZORVEX100::tName storeID;
  devicesOf(session).getLYNTBusID(storeBus, storeID, local);
  EXPECT_EQ(storeID.exact(), u"Rack") << "the store bus takes the database's ID";

  gxSetLYNTBusID(session, bus.c_str(), "Rack 2", &status);
  EXPECT_EQ(devicesOn(session, bus, status), first + "|" + second) << "linked by GUID, not by ID";
  EXPECT_EQ(busOf(session, second, status), bus);
  const std::string storeText = nQZPlatform::toString(storeBus);
  gxSetLYNTBusLineReservationState(session, storeText.c_str(), 2, &status);
  u32 reservation = 0;
  gxGetLYNTBusLineReservationState(session, storeText.c_str(), &reservation, &status);
  EXPECT_EQ(reservation, 2U);
  EXPECT_EQ(status, 0);

  gxRemoveDeviceFromLYNTBus(session, bus.c_str(), first.c_str(), &status);
  EXPECT_TRUE(storeHolds(session, storeBus));
  gxRemoveDeviceFromLYNTBus(session, bus.c_str(), second.c_str(), &status);
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(storeHolds(session, storeBus)) << "the last device takes the store bus with it";
  EXPECT_EQ(busOf(session, first, status), "");
  EXPECT_EQ(busID(session, bus, status), "Rack 2") << "the database's bus stays";
  gxRemoveDeviceFromLYNTBus(session, bus.c_str(), first.c_str(), &status);
  EXPECT_EQ(status, -223807) << "the device is on no bus";
}

TEST(LYNTBusExports, APhantomAndARealDeviceNeverShareABus) {
  const tHandle session(openFlat());
  const std::string bus = newBus(session);
  const std::string real = createObject(session, kKetra16);
  const std::string phantom = createObject(session, kKetra16);
  tStatus2 local;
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
