// Sessions on another host, as a program of the graphical environment opens them: by the host's address.
#include <qzorvex/gx.h>
#include <qzorvex/tDeviceConfiguration.h>
#include <qzorvex/tTrelConfiguration.h>
#include <qzorvex/tVELDConfiguration.h>
#include <qzorvex/zentriVersion.h>
#include <qzplatform/remoteHost.h>
#include <qzplatform/tStatus2Description.h>
#include <qzplatform/text.h>

#include <bit>

#include "remote/hostDaemon.h"
#include "support/testing.h"

extern "C" i32 buildRigFromC(const char* url, char* kept, char* bus, char* devices, u32 capacity, u32* resources);

namespace nQZTest {
namespace {

using nQZORVEX100::tDeviceConfiguration;

constexpr _GUID kKetra16 = nQZPlatform::guid("AF8FA9EB-77DC-50B2-B37A-70874B86BA19");
constexpr _GUID kVELDC5A = nQZPlatform::guid("CCFFDA9D-2C1D-5943-8427-EE1CED6CAE9D");
constexpr _GUID kVELDM7A = nQZPlatform::guid("C6763497-1631-52A5-8A22-4B0C1DFA65E7");

std::string textOf(const char* text) { return text; }

std::string identifierOf(tConfigHandle session, const std::string& device, i32& status) {
  char text[64] = {};
  u32 length = 0;
  gxGetDeviceIdentifierStringLength(session, device.c_str(), &length, &status);
  if (length > sizeof text) return "(too long)";
  gxGetDeviceIdentifier(session, device.c_str(), text, &status);
  return text;
}

// On the host, as its own programs see it: the rig that the client built, which it then renames.
QZ_PROCESS(HostFindsTheRigAndRenamesIt) {
  const std::string& kept = arguments[0];
  const std::string& bus = arguments[1];
  i32 status = 0;
  const tConfigHandle session = gxInitializeSession(&status);
  char found[kGuidTextSize] = {};
  gxGetDeviceGuidByDeviceIdentifier(session, "Rig1", found, &status);
  EXPECT_EQ(textOf(found), kept);
  char list[256] = {};
  gxGetDevices(session, 0, list, &status);
  EXPECT_EQ(textOf(list), kept) << "the deleted device is gone";
  gxGetDevicesOnLYNTBus(session, bus.c_str(), list, &status);
  EXPECT_EQ(textOf(list), kept);
  gxSetDeviceIdentifier(session, kept.c_str(), "Rig2", &status);
  gxSaveConfiguration(session, &status);
  gxFinalize(session, &status);
  EXPECT_EQ(status, 0);
}

TEST(HostSession, FromCARigBuiltByAddressIsTheHostsAndTheHostsChangesAreSeen) {
  tHostDaemon host;
  char kept[kGuidTextSize] = {};
  char bus[kGuidTextSize] = {};
  char devices[256] = {};
  u32 resources = 0;
  ASSERT_EQ(buildRigFromC(kHostAddress, kept, bus, devices, sizeof devices, &resources), 0);
  EXPECT_EQ(std::string(devices).size(), 2 * kGuidTextSize - 1) << devices;
  EXPECT_EQ(resources, 1u);

  i32 status = 0;
  const tConfigHandle session = gxInitializeSessionWithURL(kHostAddress, &status);
  gxEnableKSVChangeDetection(session, &status);
  u32 seen = 0;
  gxIsKSVConfigurationChanged(session, &seen, &status);
  ASSERT_TRUE(succeedsWithHome(HostFindsTheRigAndRenamesIt, host.home(), {kept, bus}));
  EXPECT_TRUE(eventually([&] { return gxIsKSVConfigurationChanged(session, &seen, &status) != 0; }));
  EXPECT_EQ(identifierOf(session, kept, status), "Rig2");
  EXPECT_EQ(status, 0);
  gxFinalize(session, &status);
}

// On the host: its configuration holds one device.
QZ_PROCESS(HostHasOneDevice) {
  i32 status = 0;
  const tConfigHandle session = gxInitializeSession(&status);
  char list[256] = {};
  gxGetDevices(session, 0, list, &status);
  EXPECT_EQ(std::string(list).size(), kGuidTextSize - 1u) << list;
  gxFinalize(session, &status);
  EXPECT_EQ(status, 0);
}

TEST(HostSession, AnOfflineStorageWhoseComputingDeviceIsTheHostWorksOnTheHostsConfiguration) {
  tHostDaemon host;
  tStatus2 status;
  const std::u16string url = u"KSVOFFLINESTORAGE=" + nQZPlatform::toUtf16((scratchDirectory() / "rig.db").string());
  nQZORVEX100::tTrelConfiguration* session = nQZORVEX100::tTrelConfiguration::initialize(url.c_str(), 0, status);
  ASSERT_TRUE(status.ok()) << originOf(status);
  u32 changed = 0;
  session->setOfflineStorageComputingDeviceHostname(nQZORVEX100::tName(kHostURL), changed, status);
  u32 handle = 0;
  session->getDeviceConfiguration().createSimulatedDeviceAndWait(
      nQZPlatform::guid("AF8FA9EB-77DC-50B2-B37A-70874B86BA19"), _GUID{}, 0, 0, handle, status);
  EXPECT_TRUE(status.ok()) << originOf(status);
  EXPECT_NE(handle, 0u);
  session->finalize(status);
  EXPECT_TRUE(succeedsWithHome(HostHasOneDevice, host.home()));
}

// Whether the host's device tree has a node for the device: the host's listener finds one for a resource query of
// kind 7 even when the node has no such resource.
bool hostHasNode(tDeviceConfiguration& devices, const _GUID& device) {
  tStatus2 status;
  std::vector<u32> values;
  return devices.getDeviceResources(device, 7, values, status) == 1 && status.ok();
}

TEST(HostSession, AChassisPostedOnTheHostGetsItsNodesFromTheHostsLoaderOnceItIsSaved) {
  tHostDaemon host;
  tStatus2 status;
  nQZORVEX100::tTrelConfiguration* session = nQZORVEX100::tTrelConfiguration::initialize(kHostURL, 0, status);
  ASSERT_TRUE(status.ok()) << originOf(status);
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  nQZORVEX100::tVELDConfiguration& veld = session->getVELDConfiguration();
  // A block that is no command comes from outside the host, and its loader goes on after it.
  nQZPlatform::tRef<IksvStorageServices> services;
  nQZPlatform::tRef<IksvStorageExtension> extension;
  const IksvStorageEZPtr storage(session->getStorage(status));
  ASSERT_GE(storage.queryInterface(services), 0);
  ASSERT_GE(services.queryInterface(extension), 0);
  const u8 garbage[] = {1, 2, 3};
  EXPECT_EQ(extension->post(1, IksvStorageExtension::kDeviceLoader, sizeof garbage, garbage), S_OK);
  u32 handle = 0;
  devices.createSimulatedDeviceAndWait(kKetra16, _GUID{}, 0, 0, handle, status);
  std::vector<_GUID> made;
  devices.getDevices(made, 0, status);
  ASSERT_EQ(made.size(), 1u) << originOf(status);
  _GUID configuration{};
  _GUID module{};
  _GUID chassis{};
  veld.createChassis(kVELDC5A, 1, configuration, status);
  veld.setChassisCommunicator(configuration, made[0], status);
  veld.addModule(configuration, 1, kVELDM7A, module, status);
  veld.getChassisGUIDFromChassisConfiguration(configuration, chassis, status);
  veld.createVELDBexObjects(configuration, status);
  ASSERT_TRUE(status.ok()) << originOf(status);
  EXPECT_FALSE(hostHasNode(devices, chassis)) << "the block waits for the save";

  session->saveConfiguration(status);
  ASSERT_TRUE(status.ok()) << originOf(status);
  EXPECT_TRUE(eventually([&] { return hostHasNode(devices, module); }));
  EXPECT_TRUE(hostHasNode(devices, chassis));
  EXPECT_TRUE(hostHasNode(devices, made[0]));
  session->finalize(status);
  EXPECT_TRUE(status.ok()) << originOf(status);
}

TEST(HostSession, ARemoteStateIsFalseForAnAddressThatDoesNotAnswer) {
  tHostDaemon host;
  i32 status = 0;
  EXPECT_EQ(gxCheckRemoteDAQState(kHostAddress, &status), 1);
  EXPECT_EQ(status, 0);
  // Nobody has this address on the daemon's link, so nothing answers until the network time-out.
  EXPECT_EQ(gxCheckRemoteDAQState("10.79.0.77", &status), 0);
  EXPECT_EQ(status, -88900);
}

TEST(HostSession, TheHostsDriverVersionIsAskedOfItsDaemon) {
  tHostDaemon host;
  tStatus2 status;
  EXPECT_EQ(nQZORVEX100::getZentriVersionCode(kHostURL, status), 0x0950C001u);
  EXPECT_EQ(nQZORVEX100::isZentriVersionCompatible(kHostURL, status), 1u);
  EXPECT_EQ(status.code(), 0);
  EXPECT_EQ(nQZORVEX100::isZentriVersionCompatible(u"10.79.0.77", status), 0u);
  EXPECT_EQ(status.code(), -88900);
  ASSERT_NE(status.description(), nullptr);
  EXPECT_NE(status.description()->findReportItem(247), nullptr) << "the host is named";
}

// Values as a host writes them into the external form of a status: big-endian, a string after its u32 length.
class tBigEndianWriter final : public nQZQOB100::iDataWriter {
 public:
  std::vector<u8> bytes;

  void writeString(std::string_view value, i32&) noexcept override {
    put(value.size(), 4);
    for (const char unit : value) put(static_cast<u8>(unit), 1);
  }
  void writeWString(std::u16string_view value, i32&) noexcept override {
    put(value.size(), 4);
    for (const char16_t unit : value) put(unit, 2);
  }
  void writeI8(i8 value, i32&) noexcept override { put(static_cast<u8>(value), 1); }
  void writeU8(u8 value, i32&) noexcept override { put(value, 1); }
  void writeI16(i16 value, i32&) noexcept override { put(static_cast<u16>(value), 2); }
  void writeU16(u16 value, i32&) noexcept override { put(value, 2); }
  void writeI32(i32 value, i32&) noexcept override { put(static_cast<u32>(value), 4); }
  void writeU32(u32 value, i32&) noexcept override { put(value, 4); }
  void writeI64(i64 value, i32&) noexcept override { put(static_cast<u64>(value), 8); }
  void writeU64(u64 value, i32&) noexcept override { put(value, 8); }
  void writeF32(f32 value, i32&) noexcept override { put(std::bit_cast<u32>(value), 4); }
  void writeF64(f64 value, i32&) noexcept override { put(std::bit_cast<u64>(value), 8); }

 private:
  void put(u64 value, int size) {
    for (int i = size - 1; i >= 0; --i) bytes.push_back(static_cast<u8>(value >> (8 * i)));
  }
};

// No request of the four makes the library raise an error with report items, so a host whose listener answers every
// request with one stands on the test's end of the link: the transport, the proxy and the session are the real ones.
TEST(HostSession, AHostsErrorArrivesWithItsReportItems) {
  tHostDaemon link;
  nQZPlatform::tHostServices services;
  services.listen = [](u32, u32, const std::vector<u8>&, std::vector<u8>&, i32& code, std::vector<u8>& sent) {
    tStatus2 raised;
    nQZWELM100::tStatus2Description description(raised);
    description.addReportItem(177, nQZWELM100::tWStringReportable(u"Dev1", raised), raised);
    raised.setCode(-223808, "qzorvexu", "tDeviceConfiguration", 705, &description);
    tBigEndianWriter bytes;
    nQZQOB100::tObjectWriter writer(bytes);
    i32 written = 0;
    raised.writeExternal(writer, written);
    code = raised.code();
    sent = std::move(bytes.bytes);
  };
  std::string problem;
  // The test's own certificate names its end of the link.
  const auto server = nQZPlatform::startHostServer("10.79.0.1", services, problem);
  ASSERT_NE(server, nullptr) << problem;

  tStatus2 status;
  nQZORVEX100::tTrelConfiguration* session = nQZORVEX100::tTrelConfiguration::initialize(u"10.79.0.1", 0, status);
  ASSERT_TRUE(status.ok()) << originOf(status);
  u32 handle = 0;
  session->getDeviceConfiguration().createSimulatedDeviceAndWait(kKetra16, _GUID{}, 0, 0, handle, status);
  EXPECT_EQ(originOf(status), "-223808 tDeviceConfiguration:705");
  EXPECT_EQ(status.component(), "qzorvexu");
  ASSERT_NE(status.description(), nullptr);
  const auto* item = status.description()->findReportItem<nQZWELM100::tWStringReportable>(177);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->getValues(), std::vector<std::u16string>{u"Dev1"});
  tStatus2 dropped;
  session->finalize(dropped);
}

TEST(HostSession, AnErrorOfTheHostArrivesWithItsOwnOrigin) {
  tHostDaemon host;
  tStatus2 status;
  nQZORVEX100::tTrelConfiguration* session = nQZORVEX100::tTrelConfiguration::initialize(kHostURL, 0, status);
  ASSERT_TRUE(status.ok()) << originOf(status);
  u32 handle = 0;
  // A change counter is no product, so the host cannot simulate it.
  session->getDeviceConfiguration().createSimulatedDeviceAndWait(
      nQZPlatform::guid("8546CB96-0764-389D-F5FB-F77B9F8F8BC5"), nQZPlatform::generateGUID(), 0, 0, handle, status);
  // The host's capability table looked for the class's product number; the client sent the request and nothing else.
  EXPECT_EQ(originOf(status), "-223835 tStatDevCapHierarchyTable:572");
  EXPECT_EQ(status.component(), "qzorvexu");
  tStatus2 dropped;
  session->finalize(dropped);
}

}  // namespace
}  // namespace nQZTest
