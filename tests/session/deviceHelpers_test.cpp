/*
 * Checks two questions that the session's implementation answers by searching its primary storage:
 * whether a chassis identifier or address is taken, and which numbered name is free next. Each
 * test fills the storage with a few objects first and then asks, without saving. The conflict test
 * reads the returned flag together with the code and origin left in the status, since these tell a
 * name conflict from an address conflict.
 */
#include "session/sessionFixture.h"
#include "session/tTrelConfigurationImpl.h"
#include "store/attributes.h"
#include "store/classes.h"

namespace nQZORVEX100 {
namespace {

using nQZTest::openLocal;
using nQZTest::originOf;
using nQZTest::tSession;

constexpr _GUID kKetra16 = guid("AF8FA9EB-77DC-50B2-B37A-70874B86BA19");
constexpr tTextAttribute kChassisIdentifier{0xB8C00020};
constexpr tReferenceAttribute kVELDCommunicator{0x20C00023};
constexpr tReferenceAttribute kTEDSCommunicator{0x20C00021};
constexpr tAttribute<u32> kAddress{0x58C0001F};

// The caller passes the link because the two configuration classes refer to their communicator
// through different attributes. Failures gather in the one status, which the caller has to check.
IksvObjectEZPtr makeConfiguration(const IksvStorageEZPtr& storage, const _GUID& classID, tReferenceAttribute link,
                                  const IksvObjectEZPtr& communicator, u32 address, const std::u16string& identifier,
                                  tStatus2& status) {
  const IksvObjectEZPtr configuration = storage.create(classID, status);
  configuration.set(link, communicator, status);
  configuration.set(kAddress, address, status);
  configuration.set(kChassisIdentifier, identifier, status);
  return configuration;
}

TEST(ChassisIdentifiers, ConflictByNameWithoutCaseOrByAddressOnTheSameCommunicator) {
  const tSession session = openLocal();
  tTrelConfigurationImpl& impl = session->impl();
  tStatus2 status;
  const IksvStorageEZPtr storage = impl.primaryStorage();
  const IksvObjectEZPtr ketra = storage.create(kKetra16, status);
  const IksvObjectEZPtr other = storage.create(kKetra16, status);
  const _GUID chassis =
      makeConfiguration(storage, kVELDChassisConfigurationCLSID, kVELDCommunicator, ketra, 3, u"SC1Mod1", status)
          .guid(status);
  const _GUID carrier =
      makeConfiguration(storage, kTEDSCarrierConfigurationCLSID, kTEDSCommunicator, ketra, 5, u"TEDS1", status)
          .guid(status);
  // The cases below expect conflicts with these two objects, so they mean nothing unless both were
  // written.
  ASSERT_EQ(status.code(), 0) << originOf(status);

  const struct {
    _GUID communicator;
    // The configuration on whose behalf the question is asked, left out of the search; null for
    // one that is not stored yet. The chassis can thus keep address 3 and its own name.
    _GUID self;
    u32 address;
    std::u16string identifier;
    // With address 3 in use on `ketra`, "SC2" at 3 conflicts there but not on `other`. The
    // carrier's address 5 counts against a chassis too, and "sc1mod1" conflicts at the free
    // address 7 by its name alone.
    u32 taken;
    std::string outcome;
  } cases[] = {
      {ketra.guid(status), kNullGUID, 7, u"sc1mod1", 1, "-223808 tTrelConfigurationImpl:1100"},
      {ketra.guid(status), chassis, 3, u"SC1Mod1", 0, "0"},
      {ketra.guid(status), kNullGUID, 3, u"SC2", 1, "-223809 tTrelConfigurationImpl:1118"},
      {other.guid(status), kNullGUID, 3, u"SC2", 0, "0"},
      {ketra.guid(status), kNullGUID, 5, u"SC2", 1, "-223809 tTrelConfigurationImpl:1118"},
      {ketra.guid(status), carrier, 5, u"TEDS1", 0, "0"},
  };
  for (const auto& c : cases) {
    // A conflict leaves its code in the status, so each case gets a new one.
    tStatus2 asked;
    EXPECT_EQ(impl.isChassisIdentifierOrAddressTaken(c.communicator, c.self, c.address, c.identifier, asked), c.taken)
        << nQZTest::printable(c.identifier) << ' ' << c.address;
    EXPECT_EQ(originOf(asked), c.outcome) << nQZTest::printable(c.identifier) << ' ' << c.address;
  }
}

TEST(NextAvailableName, CountsOnlyTheObjectsOfTheClass) {
  const tSession session = openLocal();
  tTrelConfigurationImpl& impl = session->impl();
  tStatus2 status;
  const IksvStorageEZPtr storage = impl.primaryStorage();
  storage.create(kKetra16, status).set(kDeviceIdentifierAttribute, u"Dev1", status);
  // A chassis configuration's identifier is no device's.
  storage.create(kVELDChassisConfigurationCLSID, status).set(kDeviceIdentifierAttribute, u"Dev2", status);
  tName name;
  // Dev1 belongs to a device, and Dev2 to a chassis configuration alone, so Dev2 is still free for
  // a device.
  impl.getNextAvailableName(kDeviceCLSID, kDeviceIdentifierAttribute, 1, u"Dev", name, status);
  EXPECT_EQ(name.exact(), u"Dev2");
  // Asked for the other class, the same storage gives Dev1, because there just Dev2 is in use.
  impl.getNextAvailableName(kVELDChassisConfigurationCLSID, kDeviceIdentifierAttribute, 1, u"Dev", name, status);
  EXPECT_EQ(name.exact(), u"Dev1");
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

}  // namespace
}  // namespace nQZORVEX100
