#include "teds/tedsFixture.h"

namespace nQZTest {
namespace {

constexpr nQZPlatform::tAttribute<i32> kConfigurationFlag{0x5AC0000E};
constexpr nQZPlatform::tTextAttribute kCarrierName{0xB8C00020};

TEST_F(TedsTest, CreatesAConfigurationAndAProductOfTheModel) {
  tStatus2 status;
  const _GUID online = makeCarrier(0);
  const _GUID offline = makeCarrier(1);
  const IksvObjectEZPtr configuration = storage().open(online, status);
  EXPECT_EQ(configuration.get(kInstanceInUse, status), 1);
  EXPECT_EQ(configuration.get(kConfigurationFlag, status), 1);
  const struct {
    _GUID configuration;
    u32 phantom;
  } cases[] = {{online, 0}, {offline, 1}};
  for (const auto& c : cases) {
    const IksvObjectEZPtr product = storage().open(productOf(c.configuration), status);
    EXPECT_TRUE(product.isA(kTEDSC8, status));
    EXPECT_EQ(product.get(kInstanceInUse, status), 0);
    EXPECT_EQ(product.get(kPhantom, status), c.phantom);
    EXPECT_EQ(product.get(kTemporaryPhantom, status), 0U);
    u32 channels = 0;
    teds().getTEDSCarrierNumChans(c.configuration, channels, status);
    EXPECT_EQ(channels, 8U);
    _GUID carrier{};
    teds().getTEDSCarrierFromCarrierConfiguration(c.configuration, carrier, status);
    EXPECT_EQ(carrier, productOf(c.configuration));
  }
  std::vector<_GUID> saved = {kNullGUID};
  teds().getSavedTEDSCarriers(saved, status);
  EXPECT_EQ(saved, (std::vector<_GUID>{online, offline})) << "the list is replaced";
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST_F(TedsTest, ListsTheCarrierModelsFromTheCatalogue) {
  tStatus2 status;
  std::vector<_GUID> types = {kNullGUID};
  teds().getTEDSCarrierTypes(types, status);
  EXPECT_EQ(types, (std::vector<_GUID>{kNullGUID, kTEDSC8})) << "models are appended";
  std::vector<tName> names;
  teds().getTEDSInterfaceNames(names, status);
  EXPECT_EQ(names, std::vector<tName>{tName(u"TEDS-C8")});
  _GUID model = kNullGUID;
  teds().getTEDSInterfaceClassGUIDFromDisplayName(tName(u"teds-c8"), model, status);
  EXPECT_EQ(model, kTEDSC8);
  _GUID untouched = kKetra16;
  teds().getTEDSInterfaceClassGUIDFromDisplayName(tName(u"TEDS-C9"), untouched, status);
  EXPECT_EQ(untouched, kKetra16);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST_F(TedsTest, KeepsNamesAndNumbersUniqueOnACommunicator) {
  const _GUID first = makeCarrier();
  const _GUID second = makeCarrier();
  const _GUID other = makeDevice(*_session, kKetra16, u"Dev2");
  tStatus2 status;
  teds().setTEDSCarrierParameters(first, _device, u"TEDS1", 3, status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  const struct {
    const char* what;
    _GUID configuration;
    _GUID communicator;
    std::u16string name;
    u32 number;
    i32 code;
  } cases[] = {
      {"a name that another holds, in other case", second, other, u"teds1", 4, -223808},
      {"the number on the same communicator", second, _device, u"TEDS2", 3, -223809},
      {"the number on another communicator", second, other, u"TEDS2", 3, 0},
      {"the carrier's own name and number", first, _device, u"TEDS1", 3, 0},
      {"no communicator on either", second, kNullGUID, u"TEDS2", 3, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(codeOf(&tTEDSConfiguration::setTEDSCarrierParameters, teds(), c.configuration, c.communicator, c.name,
                     c.number),
              c.code)
        << c.what;
  }
  _GUID communicator = _device;
  std::u16string name;
  u32 number = 0;
  teds().getTEDSCarrierParameters(second, communicator, name, number, status);
  EXPECT_EQ(communicator, kNullGUID);
  EXPECT_EQ(name, u"TEDS2");
  EXPECT_EQ(number, 3U);
  std::u16string display;
  storage().open(second, status).read(kDisplayName, display, status);
  EXPECT_EQ(display, u"TEDS-C8: \"TEDS2\"");

  teds().setTEDSCarrierCommunicator(first, kNullGUID, status);
  teds().getTEDSCarrierCommunicator(first, communicator, status);
  EXPECT_EQ(communicator, kNullGUID);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST_F(TedsTest, ProposesTheFirstFreeCarrierName) {
  tStatus2 status;
  tName name;
  teds().getNextAvailableTEDSCarrierName(name, status);
  EXPECT_EQ(name, tName(u"TEDS1"));
  storage().open(makeCarrier(), status).set(kCarrierName, u"TEDS1", status);
  storage().open(makeCarrier(), status).set(kCarrierName, u"teds3", status);
  teds().getNextAvailableTEDSCarrierName(name, status);
  EXPECT_EQ(name, tName(u"TEDS2"));
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST_F(TedsTest, ReportsAConfigurationThatIsNotThere) {
  const _GUID unknown = nQZPlatform::generateGUID();
  tStatus2 warned;
  warned.setCode(1);
  _GUID communicator{};
  std::u16string name;
  u32 number = 0;
  teds().getTEDSCarrierParameters(unknown, communicator, name, number, warned);
  EXPECT_EQ(warned.code(), -223807) << "the warning is dropped";
  EXPECT_EQ(codeOf(&tTEDSConfiguration::getTEDSCarrierDigitizerConnectorNumber, teds(), unknown, number), -50401);
  EXPECT_EQ(codeOf(&tTEDSConfiguration::getTEDSCarrierNumChans, teds(), unknown, number), -223807);

  tStatus2 status;
  const _GUID carrier = makeCarrier();
  teds().setTEDSCarrierDigitizerConnectorNumber(carrier, 2, status);
  teds().getTEDSCarrierDigitizerConnectorNumber(carrier, number, status);
  EXPECT_EQ(number, 2U);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST_F(TedsTest, DeletesOnlyCarrierConfigurations) {
  const _GUID sensor = addSensor(kNullGUID, u"Dev1/ai0");
  for (const _GUID& other : {_device, sensor, nQZPlatform::generateGUID()}) {
    EXPECT_EQ(codeOf(&tTEDSConfiguration::deleteTEDSCarrierConfiguration, teds(), other), -223807);
  }
  EXPECT_TRUE(has(_device));
  EXPECT_TRUE(has(sensor));
}

TEST_F(TedsTest, RemovingACarrierLeavesNothingThatPointsToWhatWent) {
  const _GUID carrier = makeCarrier();
  const _GUID otherCarrier = makeCarrier();
  const _GUID onCarrier = addSensor(carrier, u"Dev1/ai1", 1);
  const _GUID onOther = addSensor(otherCarrier, u"Dev1/ai2", 2);
  const _GUID onNone = addSensor(kNullGUID, u"Dev1/ai3");
  // A record that names the configuration itself.
  const _GUID namingConfiguration = addSensor(_device, u"Dev1/ai4");
  tStatus2 status;
  teds().setTEDSSensorInfoTEDSCarrier(u"Dev1/ai4", carrier, status);
  const _GUID product = productOf(carrier);

  teds().deleteTEDSCarrierConfiguration(carrier, status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  for (const _GUID& gone : {carrier, product, onCarrier}) EXPECT_FALSE(has(gone));
  for (const _GUID& kept : {otherCarrier, onOther, onNone, namingConfiguration}) {
    EXPECT_TRUE(has(kept));
  }
  EXPECT_EQ(listOf(_device, kChildren), (std::vector<_GUID>{onOther, onNone, namingConfiguration}));
  EXPECT_FALSE(storage().open(namingConfiguration, status).get(kSensorCarrier, status));
  std::vector<_GUID> saved;
  teds().getSavedTEDSCarriers(saved, status);
  EXPECT_EQ(saved, std::vector<_GUID>{otherCarrier});
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

}  // namespace
}  // namespace nQZTest
