#include "device/deviceFixture.h"
#include "support/process.h"

namespace nQZTest {
namespace {

inline constexpr _GUID kLYNTCapabilityCLSID = guid("118D8F27-74DE-3FC7-4EAB-D8EE73702A78");
inline constexpr nQZPlatform::tTextAttribute kBusID{0xB8C0001E};
inline constexpr nQZPlatform::tTextAttribute kBusGUIDText{0xB8C00021};
inline constexpr nQZPlatform::tAttribute<i32> kLYNTSupport{0x5AC00014};
inline constexpr nQZPlatform::tListAttribute kCapabilities{0xEEC00014};

_GUID makeBus(tDeviceConfiguration& devices) {
  tStatus2 status;
  _GUID bus = kNullGUID;
  devices.createLYNTBus(bus, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  return bus;
}

std::u16string idOf(tDeviceConfiguration& devices, const _GUID& bus) {
  tStatus2 status;
  tName id;
  devices.getLYNTBusID(bus, id, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  return id.exact();
}

// Gives the device's own LYNT capability that value.
void setCapabilitySupport(const IksvStorageEZPtr& storage, const _GUID& device, i32 support) {
  tStatus2 status;
  for (const IksvObjectEZPtr& capability : storage.open(device, status).get(kCapabilities, status)) {
    if (capability.isA(kLYNTCapabilityCLSID, status)) capability.set(kLYNTSupport, support, status);
  }
  ASSERT_EQ(status.code(), 0) << originOf(status);
}

TEST(LYNTBuses, ANewBusTakesTheSmallestFreeCableNumberWithoutRegardToCase) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const IksvStorageEZPtr storage = storageOf(*session);
  const _GUID first = makeBus(devices);
  EXPECT_EQ(idOf(devices, first), u"LYNTCable0");
  tStatus2 status;
  const std::u16string text = storage.open(first, status).get(kBusGUIDText, status);
  ASSERT_EQ(text.size(), 36U);
  const std::string own = nQZPlatform::toString(first);
  EXPECT_NE(text, std::u16string(own.begin(), own.end())) << "a GUID of its own";

  const _GUID renamed = makeBus(devices);
  devices.setLYNTBusID(renamed, tName(u"lyntcable2"), status);
  EXPECT_EQ(idOf(devices, makeBus(devices)), u"LYNTCable1");
  EXPECT_EQ(idOf(devices, makeBus(devices)), u"LYNTCable3");
  std::vector<_GUID> buses;
  devices.getConfiguredLYNTBuses(buses, status);
  EXPECT_EQ(buses.size(), 4U);
  EXPECT_EQ(buses.front(), first);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST(LYNTBuses, AnIDIsANameThatNoOtherBusHolds) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const _GUID other = makeBus(devices);
  const _GUID bus = makeBus(devices);
  const struct {
    std::u16string id;
    std::string outcome;
    std::u16string stored;
  } cases[] = {
      {u"lyntcable0", "-223808 tDeviceConfiguration:1543", u"LYNTCable1"},
      {u"lyntCABLE1", "0", u"lyntCABLE1"},
      {u"", "-200467", u"lyntCABLE1"},
      {u"A B", "-200552", u"lyntCABLE1"},
      {u"Rack-A", "0", u"Rack-A"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(outcomeOf(devices, &tDeviceConfiguration::setLYNTBusID, bus, tName(c.id)).substr(0, c.outcome.size()),
              c.outcome)
        << printable(c.id);
    EXPECT_EQ(idOf(devices, bus), c.stored) << printable(c.id);
  }
  EXPECT_EQ(idOf(devices, other), u"LYNTCable0");
}

TEST(LYNTBuses, SupportComesFromTheClassElseFromTheDevicesCapability) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const IksvStorageEZPtr storage = storageOf(*session);
  const _GUID ketra16 = makeDevice(*session, kKetra16);
  const _GUID ketra64 = makeDevice(*session, kKetra64X);
  const _GUID onlyReports = makeDevice(*session, kKetra64X);
  const _GUID pelta = makeDevice(*session, kPelta8U);
  setCapabilitySupport(storage, onlyReports, 2);
  // The class's value stands over the capability's.
  setCapabilitySupport(storage, ketra16, 0);
  const struct {
    _GUID device;
    u32 result;
    i32 support;
  } cases[] = {{ketra16, 1, 1}, {ketra64, 1, 1}, {onlyReports, 1, 2}, {pelta, 0, 0}};
  for (const auto& c : cases) {
    tStatus2 status;
    i32 support = -7;
    EXPECT_EQ(devices.deviceSupportsLYNT(c.device, support, status), c.result);
    EXPECT_EQ(support, c.support);
    EXPECT_EQ(status.code(), 0) << originOf(status);
  }
  tStatus2 status;
  i32 support = 0;
  EXPECT_EQ(devices.deviceSupportsLYNT(guid("0000BAD0-0000-0000-0000-000000000000"), support, status), 0U);
  EXPECT_EQ(status.code(), -50401);

  const _GUID bus = makeBus(devices);
  for (const _GUID& refused : {onlyReports, pelta}) {
    EXPECT_EQ(outcomeOf(devices, &tDeviceConfiguration::addDeviceToLYNTBus, bus, refused),
              "-223810 tDeviceConfiguration:1618");
  }
  std::vector<_GUID> members;
  devices.getDevicesOnLYNTBus(bus, members, status);
  EXPECT_TRUE(members.empty());
}

TEST(LYNTBuses, ADeviceIsOnOneBusAtMost) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const _GUID first = makeDevice(*session, kKetra16);
  const _GUID second = makeDevice(*session, kKetra64X);
  const _GUID bus = makeBus(devices);
  const _GUID otherBus = makeBus(devices);
  tStatus2 status;
  devices.addDeviceToLYNTBus(bus, second, status);
  devices.addDeviceToLYNTBus(bus, first, status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  for (const _GUID& target : {bus, otherBus}) {
    EXPECT_EQ(outcomeOf(devices, &tDeviceConfiguration::addDeviceToLYNTBus, target, first),
              "-223809 tDeviceConfiguration:1608");
  }
  std::vector<_GUID> members;
  devices.getDevicesOnLYNTBus(bus, members, status);
  EXPECT_EQ(members, (std::vector<_GUID>{second, first})) << "in the order they joined";
  _GUID found = kNullGUID;
  devices.getLYNTBusFromDevice(first, found, status);
  EXPECT_EQ(found, bus);
  found = bus;
  devices.getLYNTBusFromDevice(makeDevice(*session, kKetra16), found, status);
  EXPECT_EQ(found, kNullGUID);
  EXPECT_EQ(status.code(), 0) << originOf(status);

  devices.removeDeviceFromLYNTBus(bus, first, status);
  devices.getDevicesOnLYNTBus(bus, members, status);
  EXPECT_EQ(members, (std::vector<_GUID>{second}));
  EXPECT_EQ(status.code(), 0) << originOf(status);
  devices.addDeviceToLYNTBus(otherBus, first, status);
  EXPECT_EQ(status.code(), 0) << "free to join another once it has left";

  // Whatever goes wrong, the caller learns only that the device is not on that bus.
  const _GUID unknown = guid("0000BAD0-0000-0000-0000-000000000000");
  const struct {
    _GUID bus;
    _GUID device;
  } removals[] = {{bus, first}, {unknown, second}, {bus, unknown}};
  for (const auto& r : removals) {
    EXPECT_EQ(outcomeOf(devices, &tDeviceConfiguration::removeDeviceFromLYNTBus, r.bus, r.device),
              "-223807 tDeviceConfiguration:1638");
  }
}

TEST(LYNTBuses, StatesAreStoredAsGiven) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const _GUID bus = makeBus(devices);
  tStatus2 status;
  EXPECT_EQ(devices.getLYNTBusSimulationState(bus, status), 0U);
  devices.setLYNTBusSimulationState(bus, 5, status);
  EXPECT_EQ(devices.getLYNTBusSimulationState(bus, status), 1U);
  devices.setLYNTBusLineReservationState(bus, 7, status);
  u32 state = 0;
  devices.getLYNTBusLineReservationState(bus, state, status);
  EXPECT_EQ(state, 7U);
  EXPECT_EQ(status.code(), 0) << originOf(status);

  const _GUID unknown = guid("0000BAD0-0000-0000-0000-000000000000");
  devices.getLYNTBusLineReservationState(unknown, state, status);
  EXPECT_EQ(state, 7U) << "left as it was";
  EXPECT_EQ(status.code(), -50401);
  status.clear();
  EXPECT_EQ(devices.getLYNTBusSimulationState(unknown, status), 0U);
  EXPECT_EQ(status.code(), -50401);
}

TEST(LYNTBuses, DestroyingADeviceTakesItOffItsBus) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const _GUID leaving = makeDevice(*session, kKetra16);
  const _GUID staying = makeDevice(*session, kKetra64X);
  const _GUID bus = makeBus(devices);
  tStatus2 status;
  devices.addDeviceToLYNTBus(bus, leaving, status);
  devices.addDeviceToLYNTBus(bus, staying, status);
  devices.destroyProductInstance(leaving, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  std::vector<_GUID> members;
  devices.getDevicesOnLYNTBus(bus, members, status);
  EXPECT_EQ(members, (std::vector<_GUID>{staying}));
  devices.destroyProductInstance(staying, status);
  devices.getDevicesOnLYNTBus(bus, members, status);
  EXPECT_TRUE(members.empty());
  EXPECT_EQ(idOf(devices, bus), u"LYNTCable0") << "an emptied bus stays configured";
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

}  // namespace
}  // namespace nQZTest
