// The network settings of networked devices in the store, and what their failures say.
#include <qzorvex/tNetworkConfiguration.h>
#include <qzorvex/tTrelConfiguration.h>
#include <qzplatform/ksvEZPtr.h>
#include <qzplatform/reportables.h>
#include <qzplatform/tStatus2Description.h>

#include <functional>

#include "session/faultyStore.h"
#include "session/sessionFixture.h"

namespace nQZTest {
namespace {

using namespace nQZORVEX100;

constexpr _GUID kLumioCLSID = nQZPlatform::guid("B7E5B166-5145-53AC-9CBB-5E5816365915");
constexpr i32 kItemPropertyID = 43;
constexpr tKSVAttributeID kCapabilities = 0xEEC00014;
constexpr tKSVAttributeID kInstanceInUse = 0x5AC00009;

_GUID addLumio(tNetworkConfiguration& network) {
  tStatus2 status;
  const _GUID device = network.createNetworkedDevice(0x7301, tName(u"lumio"), tName(u""), tName(u"10.0.0.5"),
                                                     tName(u"net"), 81, 80, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  return device;
}

// The setting that the failure names; 0 when it names none.
u32 namedProperty(const tStatus2& status) {
  const auto* description = status.description();
  const auto* item =
      description != nullptr ? description->findReportItem<nQZWELM100::tU32Reportable>(kItemPropertyID) : nullptr;
  return item != nullptr && !item->getValues().empty() ? item->getValues().front() : 0;
}

TEST(NetworkSettings, AnErrorThatCameInIsLeftAsItCame) {
  auto session = openLocal();
  auto& network = session->getNetworkConfiguration();
  const _GUID device = addLumio(network);
  tStatus2 store;
  const IksvObjectEZPtr object = IksvStorageEZPtr(session->getPrimaryStorage(store)).open(device, store);
  ASSERT_EQ(store.code(), 0);

  tName hostname(u"kept");
  std::u16string address = u"kept";
  const std::function<void(tStatus2&)> calls[] = {
      [&](tStatus2& s) { network.getHostname(device, hostname, s); },
      [&](tStatus2& s) { network.getEthernetIP(device, address, s); },
      [&](tStatus2& s) { network.getWirelessIP(device, address, s); },
      [&](tStatus2& s) { EXPECT_EQ(network.getSleeveSerial(device, s), 0u); },
      [&](tStatus2& s) { EXPECT_EQ(network.getModuleSerial(device, s), 0u); },
      [&](tStatus2& s) { network.getIPPreference(device, s); },
      [&](tStatus2& s) { network.setHostname(device, tName(u"other"), s); },
      [&](tStatus2& s) { network.setEthernetIP(device, tName(u"10.0.0.6"), s); },
      [&](tStatus2& s) { network.setWirelessIP(device, tName(u"10.0.0.7"), s); },
      [&](tStatus2& s) { network.setSleeveSerial(device, 9, s); },
      [&](tStatus2& s) { network.setIPPreference(device, kIPPreferenceWireless, s); },
      [&](tStatus2& s) { network.createHLCaps(device, s); },
      [&](tStatus2& s) {
        EXPECT_EQ(network.createNetworkedDevice(0x7301, tName(u"b"), tName(u""), tName(u""), tName(u"b"), 1, 2, s),
                  kNullGUID);
      },
      [&](tStatus2& s) { network.recreateNetworkedDevice(object, 0, s); },
      [&](tStatus2& s) { network.createNetworkedBexObjects(device, 0, s); },
  };
  for (const auto& call : calls) {
    tStatus2 status;
    status.setCode(-7, "other", "otherFile", 99);
    call(status);
    EXPECT_EQ(originOf(status), "-7 otherFile:99") << &call - calls;
    EXPECT_EQ(status.component(), "other") << &call - calls;
    EXPECT_EQ(status.description(), nullptr) << &call - calls;
  }
  EXPECT_EQ(hostname, tName(u"kept"));
  EXPECT_EQ(address, u"kept");

  // Nothing was written either.
  tStatus2 status;
  network.getHostname(device, hostname, status);
  EXPECT_EQ(hostname, tName(u"lumio"));
  EXPECT_EQ(network.getSleeveSerial(device, status), 81u);
  EXPECT_EQ(network.getIPPreference(device, status), kIPPreferenceEthernet);
  EXPECT_EQ(status.code(), 0);
}

TEST(NetworkSettings, AFailureNamesItsSettingAndKeepsWhereItArose) {
  auto session = openLocal();
  auto& network = session->getNetworkConfiguration();
  // A device without its settings, where the error is raised as the settings are looked for, and one that is not
  // there at all, whose store code stays bare.
  tStatus2 status;
  const IksvObjectEZPtr bare = IksvStorageEZPtr(session->getPrimaryStorage(status)).create(kLumioCLSID, status);
  _GUID plain{};
  bare.copyGUIDTo(plain, status);
  ASSERT_EQ(status.code(), 0);
  tStatus2 raised;
  network.getIPPreference(plain, raised);
  ASSERT_EQ(raised.code(), kErrorNoNetworkSettings);
  EXPECT_EQ(raised.file(), "tNetworkConfiguration");
  EXPECT_EQ(namedProperty(raised), 0u);
  const _GUID missing = nQZPlatform::guid("0B0E0C0A-0000-4000-8000-00000000F00D");

  tName hostname;
  std::u16string address;
  const struct {
    std::function<void(const _GUID&, tStatus2&)> call;
    u32 property;
  } cases[] = {
      {[&](const _GUID& d, tStatus2& s) { network.getHostname(d, hostname, s); }, 10891},
      {[&](const _GUID& d, tStatus2& s) { network.getEthernetIP(d, address, s); }, 10892},
      {[&](const _GUID& d, tStatus2& s) { network.getWirelessIP(d, address, s); }, 10893},
      {[&](const _GUID& d, tStatus2& s) { network.getSleeveSerial(d, s); }, 10890},
      {[&](const _GUID& d, tStatus2& s) { network.setHostname(d, tName(u"h"), s); }, 10891},
      {[&](const _GUID& d, tStatus2& s) { network.setEthernetIP(d, tName(u"10.0.0.8"), s); }, 10892},
      {[&](const _GUID& d, tStatus2& s) { network.setWirelessIP(d, tName(u"10.0.0.9"), s); }, 10893},
      {[&](const _GUID& d, tStatus2& s) { network.setSleeveSerial(d, 3, s); }, 10890},
  };
  for (const auto& c : cases) {
    tStatus2 unsettled;
    c.call(plain, unsettled);
    EXPECT_EQ(originOf(unsettled), originOf(raised)) << c.property;
    EXPECT_EQ(unsettled.component(), "qzorvexu") << c.property;
    EXPECT_EQ(namedProperty(unsettled), c.property);
    tStatus2 gone;
    c.call(missing, gone);
    EXPECT_EQ(originOf(gone), std::to_string(kErrorObjectMissing)) << c.property;
    EXPECT_EQ(namedProperty(gone), c.property);
  }
}

TEST(NetworkSettings, CreatingADeviceReportsTheStepThatFailed) {
  tWriteFault fault;
  const tSession session = openFaulty(fault);
  ASSERT_TRUE(session);
  auto& network = session->getNetworkConfiguration();
  // The capabilities' failure is not the host name's; the creation's is not forgotten for the identifier's sake.
  for (const tKSVAttributeID attribute : {kCapabilities, kInstanceInUse}) {
    fault.attribute = attribute;
    tStatus2 status;
    network.createNetworkedDevice(0x7301, tName(u"lumio"), tName(u""), tName(u"10.0.0.5"), tName(u"net"), 1, 2, status);
    fault.attribute = 0;
    EXPECT_EQ(originOf(status), std::to_string(E_FAIL)) << std::hex << attribute;
    EXPECT_EQ(status.description(), nullptr) << std::hex << attribute;
  }
}

}  // namespace
}  // namespace nQZTest
