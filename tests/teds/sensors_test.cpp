#include "session/faultyStore.h"
#include "teds/tedsFixture.h"

namespace nQZTest {
namespace {

constexpr nQZPlatform::tTextAttribute kPhysicalChannel{0xB8C00032};
constexpr nQZPlatform::tAttribute<u32> kCarrierChannel{0x58C00034};

TEST_F(TedsTest, AddsOneRecordPerChannelAndLinksItToTheCarrierProduct) {
  const _GUID carrier = makeCarrier();
  const _GUID otherCarrier = makeCarrier();
  const _GUID first = addSensor(carrier, u"Dev1/ai1", 1);
  tStatus2 status;
  const auto linkOf = [&](const _GUID& sensor) {
    return storage().open(sensor, status).get(kSensorCarrier, status).guid(status);
  };
  EXPECT_EQ(linkOf(first), productOf(carrier));
  EXPECT_EQ(addSensor(kNullGUID, u"Dev1/ai1", 5), first) << "the same record";
  EXPECT_EQ(linkOf(first), productOf(carrier)) << "no carrier keeps the link";
  EXPECT_EQ(storage().open(first, status).get(kCarrierChannel, status), 5U);
  addSensor(otherCarrier, u"Dev1/ai1", 5);
  EXPECT_EQ(linkOf(first), productOf(otherCarrier));
  addSensor(_device, u"Dev1/ai1", 5);
  EXPECT_EQ(linkOf(first), _device) << "an object that is no carrier links the device";

  const _GUID second = addSensor(kNullGUID, u"Dev1/ai0");
  EXPECT_EQ(listOf(_device, kChildren), (std::vector<_GUID>{second, first})) << "sorted, each once";
  EXPECT_EQ(listOf(first, kParents), std::vector<_GUID>{_device});
  _GUID none{};
  EXPECT_EQ(codeOf(&tTEDSConfiguration::addTEDSSensorInfo, teds(), carrier, u"Dev7/ai0", 0, none), -200220);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST_F(TedsTest, FindsRecordsByChannelDeviceAndCarrierChannel) {
  const _GUID carrier = makeCarrier();
  const _GUID sensor = addSensor(carrier, u"Dev1/ai0", 3);
  addSensor(kNullGUID, u"Dev1/ai1", 3);
  tStatus2 status;
  const auto forDevice = [&](const std::u16string& identifier) {
    std::vector<_GUID> found;
    teds().getTEDSSensorInfoObjectsForDevice(identifier, found, status);
    return found.size();
  };
  EXPECT_EQ(forDevice(u"Dev1"), 2U);
  EXPECT_EQ(forDevice(u"dev1"), 0U) << "with case";
  EXPECT_EQ(forDevice(u""), 0U);

  std::u16string connected = u"stale";
  teds().getConnectedPhysicalChannel(carrier, 3, connected, status);
  EXPECT_EQ(connected, u"Dev1/ai0") << "not the record of the same channel on no carrier";
  teds().getConnectedPhysicalChannel(carrier, 4, connected, status);
  EXPECT_EQ(connected, u"");
  _GUID found{};
  u32 channel = 9;
  teds().getTEDSCarrierAndChannelFromPhysicalChannel(u"dev1/AI0", found, channel, status);
  EXPECT_EQ(found, productOf(carrier));
  EXPECT_EQ(channel, 3U);
  teds().getTEDSCarrierAndChannelFromPhysicalChannel(u"Dev1/ai5", found, channel, status);
  EXPECT_EQ(found, kNullGUID);
  EXPECT_EQ(channel, 0U);
  teds().getTEDSSensorGUIDFromPhysicalChannel(u"Dev1/ai0", found, status);
  EXPECT_EQ(found, sensor);
  std::u16string text;
  teds().getTEDSPhysicalChannelFromGUID(sensor, text, status);
  EXPECT_EQ(text, u"Dev1/ai0");
  std::vector<tName> mapped;
  teds().getMappedPhysicalChannels(mapped, status);
  EXPECT_EQ(mapped, (std::vector<tName>{tName(u"Dev1/ai0"), tName(u"Dev1/ai1")}));

  teds().setIsVirtualTEDS(u"Dev1/ai0", 7, status);
  EXPECT_EQ(teds().getIsVirtualTEDS(u"Dev1/ai0", status), 1U);
  EXPECT_EQ(teds().getIsVirtualTEDS(u"Dev1/ai5", status), 0U);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  EXPECT_EQ(codeOf(&tTEDSConfiguration::setTEDSSensorInfoTEDSCarrier, teds(), u"Dev1/ai5", carrier), -223807);
}

TEST_F(TedsTest, ErasesAsTheExplorerDoes) {
  const _GUID carrier = makeCarrier();
  const _GUID linked = addSensor(carrier, u"Dev1/ai0");
  const _GUID alone = addSensor(kNullGUID, u"Dev1/ai1");
  tStatus2 status;
  teds().setTEDSSensorBitstream(u"Dev1/ai0", {1, 2, 3}, 9, status);
  teds().eraseTEDSSensorInfoFromPandrel(u"Dev1/ai0", status);
  teds().eraseTEDSSensorInfoFromPandrel(u"Dev1/ai1", status);
  EXPECT_TRUE(has(linked));
  EXPECT_FALSE(has(alone));
  EXPECT_EQ(listOf(_device, kChildren), std::vector<_GUID>{linked});
  u32 present = 1;
  std::vector<u8> bits;
  u32 value = 0;
  teds().getTEDSSensorBitstream(u"Dev1/ai0", present, bits, value, status);
  EXPECT_EQ(present, 0U) << "the linked record keeps no bit stream";
  teds().eraseTEDSSensorInfo(u"Dev1/ai0", status);
  EXPECT_FALSE(has(linked));
  EXPECT_TRUE(listOf(_device, kChildren).empty());
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

// A renamed device keeps a record for each of its channels, whatever the channel's depth.
TEST_F(TedsTest, MovesTheRecordsOfARenamedDeviceWithTheirWholeChannels) {
  const _GUID line = addSensor(kNullGUID, u"Dev1/port0/line3");
  const _GUID port = addSensor(kNullGUID, u"Dev1/port0");
  const _GUID input = addSensor(kNullGUID, u"Dev1/ai3");
  tStatus2 status;
  _session->getDeviceConfiguration().setDeviceIdentifier(_device, tName(u"Dev9"), status);
  teds().updateTEDSSensorInfoObjectPhysicalChannel(u"Dev1", u"Dev9", status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  const struct {
    _GUID record;
    std::u16string channel;
  } cases[] = {{line, u"Dev9/port0/line3"}, {port, u"Dev9/port0"}, {input, u"Dev9/ai3"}};
  for (const auto& c : cases) {
    std::u16string channel;
    std::u16string display;
    storage().open(c.record, status).read(kPhysicalChannel, channel, status);
    storage().open(c.record, status).read(kDisplayName, display, status);
    EXPECT_EQ(channel, c.channel);
    EXPECT_EQ(display, c.channel);
  }
  _GUID found{};
  teds().getTEDSSensorGUIDFromPhysicalChannel(u"Dev9/port0/line3", found, status);
  EXPECT_EQ(found, line);

  _session->getDeviceConfiguration().setDeviceIdentifier(_device, tName(u"Dev5"), status);
  teds().updateTEDSSensorInfoObjectPhysicalChannelByDeviceID(_device, status);
  teds().getTEDSSensorGUIDFromPhysicalChannel(u"Dev5/port0/line3", found, status);
  EXPECT_EQ(found, line);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST_F(TedsTest, DestroyingADeviceOrItsTEDSAccessoryTakesItsRecords) {
  tDeviceConfiguration& devices = _session->getDeviceConfiguration();
  tStatus2 status;
  _GUID accessory{};
  _GUID configuration{};
  devices.connectAccessoryToDevice(_device, kTBTEDS, accessory, configuration, status);
  const _GUID throughAccessory = addSensor(kNullGUID, u"Dev1/ai0");
  devices.disconnectAccessoryFromDevice(_device, accessory, status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  EXPECT_FALSE(has(throughAccessory));

  const _GUID other = makeDevice(*_session, kKetra16, u"Dev2");
  const _GUID kept = addSensor(kNullGUID, u"Dev2/ai0");
  const _GUID going = addSensor(kNullGUID, u"Dev1/ai1");
  devices.destroyProductInstance(_device, status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  EXPECT_FALSE(has(going));
  EXPECT_TRUE(has(kept));
  EXPECT_EQ(listOf(other, kChildren), std::vector<_GUID>{kept});
}

TEST(TedsRecords, StayWithADeviceThatADestroyFailedToTakeOut) {
  tWriteFault fault;
  const tSession session = openFaulty(fault);
  const _GUID device = makeDevice(*session, kKetra16, u"Dev1");
  tStatus2 status;
  _GUID sensor{};
  session->getTEDSConfiguration().addTEDSSensorInfo(kNullGUID, u"Dev1/ai0", 0, sensor, status);
  ASSERT_EQ(status.code(), 0) << originOf(status);

  // The destroy fails as it clears the device's display name, well before it reaches the sensors.
  fault.attribute = kDisplayName.id;
  session->getDeviceConfiguration().destroyProductInstance(device, status);
  fault.attribute = 0;
  EXPECT_LT(status.code(), 0);
  ASSERT_GT(fault.failures, 0U);
  tStatus2 reading;
  EXPECT_TRUE(storageOf(*session).tryOpen(device, reading));
  EXPECT_TRUE(storageOf(*session).tryOpen(sensor, reading)) << "the device that is left keeps its sensor";
}

}  // namespace
}  // namespace nQZTest
