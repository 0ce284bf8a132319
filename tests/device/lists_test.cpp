#include "device/deviceFixture.h"

namespace nQZTest {
namespace {

TEST(DeviceLists, FilterByPresenceAndByTheSplitOfModulesAndChassis) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const _GUID ketra = makeDevice(*session, kKetra16);
  const _GUID digitizing = makeDevice(*session, kVELDD16);
  const _GUID module = makeDevice(*session, kVELDM7A);
  const _GUID zeb = makeDevice(*session, kZEBAI1);
  const _GUID chassis = makeDevice(*session, kKVOR4);
  tStatus2 status;
  for (const _GUID& present : {ketra, module}) devices.setDevicePresentState(present, 1, status);
  // Placeholders of empty slots are never listed.
  storageOf(*session).create(kEmptySlotCLSID, status);

  const struct {
    i32 flags;
    std::vector<_GUID> listed;
  } cases[] = {
      {0, {ketra, digitizing, module, zeb, chassis}},
      {1, {ketra, module}},
      {2, {digitizing, zeb, chassis}},
      {3, {}},
      {4, {ketra, digitizing}},
      {8, {module, zeb, chassis}},
      {12, {digitizing}},
      {17, {ketra, module}},
      {5, {ketra}},
  };
  for (const auto& c : cases) {
    std::vector<_GUID> listed{kKetra16};
    devices.getDevices(listed, c.flags, status);
    EXPECT_EQ(listed, c.listed) << "flags " << c.flags;
    EXPECT_EQ(status.code(), 0) << originOf(status);
  }
  std::vector<_GUID> configured;
  devices.getConfiguredDevices(configured, status);
  EXPECT_EQ(configured, (std::vector<_GUID>{ketra, module}));
}

TEST(DeviceLists, ClassAttributesOfADeviceHaveTheirDefaults) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const _GUID device = makeDevice(*session, kKetra16);
  tStatus2 status;
  std::string driverClass = "left over";
  EXPECT_EQ(devices.getDeviceDriverClassName(device, driverClass, status), 0U) << "the sample classes name none";
  EXPECT_EQ(driverClass, "");
  EXPECT_EQ(devices.getAttributeViewPagePosition(device, status), 0);
  EXPECT_EQ(devices.getDeviceMonitorSuppression(device, status), 0);
  EXPECT_EQ(devices.getDeviceConnectorAccessoryAIZeroCJCSupportState(device, 0, status), -1);
  u32 supported = 0;
  devices.getDeviceSupportedInZentriAPI(device, supported, status);
  EXPECT_EQ(supported, 1U);
  EXPECT_EQ(status.code(), 0) << originOf(status);

  std::u16string provider = u"left over";
  devices.getCalInfoProviderClassName(kKetra16, provider, status);
  EXPECT_EQ(status.code(), -223835);
  EXPECT_EQ(provider, u"");
}

TEST(DeviceLists, ADeviceOfACompatibilityClassKeepsWhatOthersTakeFromTheCatalogue) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const _GUID compatible = makeDevice(*session, kZarvo1);
  const _GUID regular = makeDevice(*session, kKetra16);
  tStatus2 status;
  for (const _GUID& device : {compatible, regular}) {
    const IksvObjectEZPtr object = storageOf(*session).open(device, status);
    object.set(nQZPlatform::tAttribute<u32>{0x58C00026}, 1, status);
    object.set(nQZPlatform::tTextAttribute{0xB8C00020}, u"nZarvo::tDevice", status);
    object.set(nQZPlatform::tAttribute<nQZPlatform::tTextList>{0xE2C08039}, {u"Zarvo Setup"}, status);
  }
  const struct {
    _GUID device;
    u32 createDriver;
    std::string driverClass;
    std::vector<std::u16string> programs;
    std::vector<std::u16string> testPanel;
    std::vector<std::u16string> deviceView;
  } cases[] = {{compatible, 1, "nZarvo::tDevice", {u"Zarvo Setup"}, {u"Zarvo Test Panel"}, {u"Zarvo Device View"}},
               {regular, 0, "", {u"kept"}, {u"kept", u"Ketra Test Panel"}, {u"kept", u"Ketra Device View"}}};
  for (const auto& c : cases) {
    u32 create = 9;
    devices.getCreateDriverForPhantomDeviceBoolean(c.device, create, status);
    EXPECT_EQ(create, c.createDriver);
    std::string driverClass;
    devices.getDeviceDriverClassName(c.device, driverClass, status);
    EXPECT_EQ(driverClass, c.driverClass);
    std::vector<std::u16string> programs{u"kept"};
    devices.getConfigurationGlyphNames(c.device, programs, status);
    EXPECT_EQ(programs, c.programs);
    std::vector<std::u16string> testPanel{u"kept"};
    devices.getTestPanelGlyphNames(c.device, testPanel, status);
    EXPECT_EQ(testPanel, c.testPanel);
    std::vector<std::u16string> deviceView{u"kept"};
    devices.getDeviceViewGlyphNames(c.device, deviceView, status);
    EXPECT_EQ(deviceView, c.deviceView);
    EXPECT_EQ(status.code(), 0) << originOf(status);
  }
}

}  // namespace
}  // namespace nQZTest
