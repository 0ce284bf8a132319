/*
 * Checks how a session creates, finds, names and destroys objects, and how the capabilities of a
 * device are looked up. The first test needs a primary and a current storage that differ, so it
 * gives an offline session a computing device; the others run on this computer's configuration.
 * Nothing is saved, so the objects made here stay in the open session.
 */
#include "session/sessionFixture.h"

namespace nQZTest {
namespace {

using nQZORVEX100::tName;
using nQZPlatform::guid;
using nQZPlatform::kNullGUID;

constexpr _GUID kKetra16 = guid("AF8FA9EB-77DC-50B2-B37A-70874B86BA19");
constexpr _GUID kCustomScaleCLSID = guid("6DE678D3-3FAF-3CB6-ABFB-BE5963D42809");
constexpr _GUID kCapabilities = guid("11CE020D-6A45-421B-BFDE-C49207960CD6");
constexpr _GUID kConfiguratorCapabilityCLSID = guid("3648DC88-C16D-3FC2-6927-B4F0F15188AF");
constexpr _GUID kAICapabilityCLSID = guid("5E428640-1767-3BF3-9813-DDDC9D1D6EBB");
constexpr _GUID kDIOCapabilityCLSID = guid("3ECDDA07-C211-3C62-2E14-FA0B95F9FD7A");
constexpr _GUID kConnectorsCapabilityCLSID = guid("81AE5F2E-2296-3837-FC65-DDCD8A4577B1");
constexpr _GUID kChangeCounterCLSID = guid("8546CB96-0764-389D-F5FB-F77B9F8F8BC5");

constexpr nQZPlatform::tTextAttribute kProductName{0xB8C0001E};

TEST(SessionObjects, AreCreatedInThePrimaryStorageAndReadInTheCurrentOne) {
  const tSession session = openOffline();
  tStatus2 status;
  u32 changed = 0;
  // From here on the current storage is this computer's, while the primary one remains the offline
  // storage.
  session->setOfflineStorageComputingDeviceHostname(u"127.0.0.1", changed, status);

  _GUID object{};
  session->createObject(kCustomScaleCLSID, object, status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  EXPECT_TRUE(holds(session->getPrimaryStorage(status), object));
  EXPECT_FALSE(holds(session->getStorage(status), object));

  // Made directly in the current storage, because createObject would put it in the primary one,
  // where getObjectClass does not look.
  const _GUID device = createIn(session->getStorage(status), kKetra16);
  _GUID classID{};
  session->getObjectClass(device, classID, status);
  EXPECT_EQ(classID, kKetra16);
  EXPECT_EQ(status.code(), 0) << originOf(status);

  // `classID` still holds the class of the device, so the null expected below shows that a failed
  // lookup resets it.
  session->getObjectClass(object, classID, status);
  EXPECT_EQ(status.code(), -50401) << "the object is not in the current storage";
  EXPECT_EQ(classID, kNullGUID);

  // Removes the code of the expected failure, so that the one checked at the end comes from the
  // second destroyObject.
  status.clear();
  // destroyObject works on the primary storage, like createObject. The second call finds nothing
  // and fails with the same code as the lookup above.
  session->destroyObject(object, status);
  EXPECT_FALSE(holds(session->getPrimaryStorage(status), object));
  session->destroyObject(object, status);
  EXPECT_EQ(status.code(), -50401);
}

TEST(SessionObjects, HaveTheProductNameOfTheObjectElseOfTheClass) {
  const tSession session = openLocal();
  tStatus2 status;
  const IksvStorageEZPtr storage(session->getStorage(status));
  const IksvObjectEZPtr device = storage.create(kKetra16, status);
  device.set(kProductName, u"Renamed", status);

  tName name;
  session->getProductName(device.guid(status), name, status);
  EXPECT_EQ(name.exact(), u"Renamed");
  // The id of a class is accepted where that of an object is expected. The expected name is read
  // from the class itself, so the test depends on no particular product text.
  session->getProductName(kKetra16, name, status);
  EXPECT_EQ(name.exact(), storage.openClass(kKetra16, status).get(kProductName, status));
  EXPECT_EQ(status.code(), 0) << originOf(status);

  session->getProductName(guid("00000000-0000-0000-0000-0000000000AB"), name, status);
  EXPECT_LT(status.code(), 0) << "neither an object nor a class";
}

TEST(Capabilities, AreFoundByTheirClassOrAClassAboveIt) {
  const tSession session = openLocal();
  tStatus2 status;
  IksvObjectEZPtr device = IksvStorageEZPtr(session->getStorage(status)).create(kKetra16, status);

  // The result has the class of the capability itself, not the one asked for: the configurator
  // class leads to an AI capability. The search stops at one match, as kCapabilities also gives
  // the AI one although the device has a DIO one too.
  const struct {
    _GUID wanted;
    u32 found;
    _GUID classFound;
  } cases[] = {
      {kDIOCapabilityCLSID, 1, kDIOCapabilityCLSID},
      {kConfiguratorCapabilityCLSID, 1, kAICapabilityCLSID},
      {kCapabilities, 1, kAICapabilityCLSID},
      {kChangeCounterCLSID, 0, kNullGUID},
  };
  for (const auto& c : cases) {
    // A new pointer in each case, so a miss cannot show the capability found before it. A miss is
    // no error: it returns 0, leaves the pointer empty and the status at 0.
    IksvObjectEZPtr capability;
    EXPECT_EQ(tTrelConfiguration::getCapabilityByCLSID(device, c.wanted, capability, status), c.found);
    EXPECT_EQ(capability.classGUID(status), c.classFound);
  }
  EXPECT_EQ(status.code(), 0) << originOf(status);

  IksvObjectEZPtr capability;
  EXPECT_EQ(tTrelConfiguration::getCapabilityByCLSID(device, kConnectorsCapabilityCLSID, capability, status), 1U);
  // The length of the list serves as a connector number that is just too high: with two
  // connectors, number 2 is refused.
  const u32 connectors = static_cast<u32>(capability.get(nQZPlatform::tListAttribute{0xEEC00014}, status).size());
  IksvObjectEZPtr onConnector;
  EXPECT_EQ(tTrelConfiguration::getCapabilityByCLSIDByConnectorNumber(device, connectors, kAICapabilityCLSID,
                                                                      onConnector, status),
            0U);
  // Unlike a capability that is simply absent, a connector number out of range is reported in the
  // status.
  EXPECT_EQ(originOf(status), "-223829 tTrelConfiguration:696");
}

}  // namespace
}  // namespace nQZTest
