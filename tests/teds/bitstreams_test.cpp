/*
 * Tests how TEDS bit streams are stored for a channel, how templates found in them name a sensor,
 * and which devices can control or read TEDS. The streams are either a few plain bytes, when only
 * storage matters, or data sheets built bit by bit. The tests share the fixture's device,
 * addressed as Dev1, and a channel needs a sensor record, its own or its port's, before a stream
 * can be set.
 */
#include "teds/tedsFixture.h"

namespace nQZTest {
namespace {

// A data sheet: the basic data, then templates of fixed size, each after a selector of 0.
std::vector<u8> dataSheetOf(std::initializer_list<u8> templates) {
  // The basic data takes 64 bits and stays zero, so the first selector starts at bit 64.
  std::vector<u8> bytes(8);
  u32 position = 64;
  // Writes the lowest bit first. For a first template of 36 the ID starts at bit 66; its set bits
  // 2 and 5 land on 68 and 71, which makes byte 8 equal to 0x90.
  const auto put = [&](u32 value, u32 count) {
    for (u32 i = 0; i < count; ++i, ++position) {
      if (bytes.size() <= position / 8) bytes.resize(position / 8 + 1);
      // Padding runs far past 32 bits, and shifting a u32 that far is undefined; those bits stay
      // zero.
      if (i < 32 && ((value >> i) & 1U) != 0) bytes[position / 8] |= static_cast<u8>(1U << (position % 8));
    }
  };
  for (const u8 id : templates) {
    put(0, 2);
    put(id, 8);
    // Each of these templates sets no select field, so its size follows from its ID alone.
    const u32 size = id == 36 ? 121 : id == 41 ? 17 : id == 24 ? 123 : id == 29 ? 122 : id == 35 ? 237 : 0;
    // The size includes the 8 bits of the ID: template 36 gets 121 - 8 = 113 zero bits. An ID must
    // be in the list above to be used here.
    put(0, size - 8);
  }
  // A selector of 3 closes the list. A sheet with only template 35 has 64 + 2 + 237 + 2 = 305
  // bits, so 39 bytes.
  put(3, 2);
  return bytes;
}

TEST_F(TedsTest, StoresTheBitStreamInTheRecordOfTheChannel) {
  tStatus2 status;
  // The function is overloaded for a full channel name and for a device with a channel, so the
  // cast has to pick one.
  EXPECT_EQ(
      codeOf(static_cast<void (tTEDSConfiguration::*)(const std::u16string&, const std::vector<u8>&, u32, tStatus2&)>(
                 &tTEDSConfiguration::setTEDSSensorBitstream),
             teds(), u"Dev1/ai0", std::vector<u8>{1}, 0U),
      -223828)
      << "no record yet";
  addSensor(kNullGUID, u"Dev1/ai0");
  teds().setTEDSSensorBitstream(u"Dev1/ai0", {1, 2, 3}, 77, status);
  u32 present = 0;
  std::vector<u8> bits;
  u32 value = 0;
  // The channel was written as Dev1/ai0: case does not matter when it is looked up.
  teds().getTEDSSensorBitstream(u"dev1/ai0", present, bits, value, status);
  EXPECT_EQ(present, 1U);
  EXPECT_EQ(bits, (std::vector<u8>{1, 2, 3}));
  EXPECT_EQ(value, 77U);

  // An empty stream makes the stored one absent: what the caller holds stays.
  teds().setTEDSSensorBitstream(_device, u"ai0", {}, 5, status);
  std::vector<u8> held = {9};
  u32 heldValue = 4;
  teds().getTEDSSensorBitstream(_device, u"ai0", present, held, heldValue, status);
  EXPECT_EQ(present, 0U);
  EXPECT_EQ(held, std::vector<u8>{9});
  EXPECT_EQ(heldValue, 4U);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

// A line and its port each keep their own data sheet; a line without a record of its own shares its port's.
TEST_F(TedsTest, UsesTheRecordOfTheWholeChannelWhenItHasOne) {
  addSensor(kNullGUID, u"Dev1/port0");
  tStatus2 status;
  // Line2 has no record, so this lands in the port's and is replaced by the {1} written to the
  // port below. Line3 gets its record before its stream and so keeps its own {3}.
  teds().setTEDSSensorBitstream(u"Dev1/port0/line2", {2}, 2, status);
  addSensor(kNullGUID, u"Dev1/port0/line3");
  teds().setTEDSSensorBitstream(u"Dev1/port0", {1}, 1, status);
  teds().setTEDSSensorBitstream(u"Dev1/port0/line3", {3}, 3, status);
  const struct {
    std::u16string channel;
    u8 stored;
  } cases[] = {{u"Dev1/port0", 1}, {u"Dev1/port0/line3", 3}, {u"Dev1/port0/line2", 1}};
  for (const auto& c : cases) {
    u32 present = 0;
    std::vector<u8> bits;
    u32 value = 0;
    teds().getTEDSSensorBitstream(c.channel, present, bits, value, status);
    EXPECT_EQ(bits, std::vector<u8>{c.stored}) << printable(c.channel);
  }
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST_F(TedsTest, NamesASensorAfterItsFirstTemplateThatDescribesOne) {
  addSensor(kNullGUID, u"Dev1/ai0");
  // Template 41 is passed over and 36 gives the name. Template 29 is not: it ends the search, and
  // the 36 behind it is not used.
  const struct {
    const char* what;
    std::vector<u8> bits;
    std::vector<u32> templates;
    std::u16string name;
  } cases[] = {
      {"a calibration table first", dataSheetOf({41, 36, 24}), {41, 36, 24}, u"AI:Temperature:Thermocouple"},
      {"a template that names nothing", dataSheetOf({29, 36}), {29, 36}, u"TEDS Capable Sensor"},
      {"a strain gage", dataSheetOf({35}), {35}, u"AI:Strain Gage"},
      {"a stream that the walker refuses", {1, 2, 3}, {}, u"TEDS Capable Sensor"},
  };
  for (const auto& c : cases) {
    tStatus2 status;
    teds().setTEDSSensorBitstream(u"Dev1/ai0", c.bits, 0, status);
    std::vector<u32> templates = {99};
    // A refused stream is expected to leave -200753 here, while the other calls must keep their
    // own status clean.
    tStatus2 walked;
    teds().getTEDSTemplateIDVtrFromPhysicalChannel(u"Dev1/ai0", templates, walked);
    EXPECT_EQ(templates, c.templates) << c.what;
    EXPECT_EQ(walked.code(), c.templates.empty() ? -200753 : 0) << c.what;
    teds().setTEDSSensorDisplayName(u"Dev1/ai0", status);
    _GUID sensor{};
    teds().getTEDSSensorGUIDFromPhysicalChannel(u"Dev1/ai0", sensor, status);
    std::u16string name;
    storage().open(sensor, status).read(kDisplayName, name, status);
    EXPECT_EQ(name, c.name) << c.what;
    EXPECT_EQ(status.code(), 0) << c.what << " " << originOf(status);
  }
}

TEST_F(TedsTest, AsksTheTEDSCapabilityOfTheDeviceOrOfItsConnector) {
  const _GUID twoConnectors = makeDevice(*_session, kKetra64X, u"Dev2");
  const _GUID none = makeDevice(*_session, kPelta8U, u"Dev3");
  // On the fixture's device the connector number makes no difference, as 0 and 5 answer alike. On
  // Dev2 it decides: only connector 1 can.
  const struct {
    _GUID device;
    u32 connector;
    u32 controls;
  } cases[] = {{_device, 0, 1}, {_device, 5, 1}, {twoConnectors, 0, 0}, {twoConnectors, 1, 1}, {none, 0, 0}};
  tStatus2 status;
  for (const auto& c : cases) {
    u32 controls = 9;
    teds().canDaqDeviceConnectorControlTEDS(c.device, c.connector, controls, status);
    EXPECT_EQ(controls, c.controls) << nQZPlatform::toString(c.device) << " " << c.connector;
  }
  EXPECT_EQ(teds().canDaqDeviceAcquireFromTEDS(_device, status), 1U);
  EXPECT_EQ(teds().canDaqDeviceAcquireFromTEDS(twoConnectors, status), 1U);
  EXPECT_EQ(teds().canDaqDeviceAcquireFromTEDS(none, status), 0U);
  std::vector<_GUID> controllers;
  teds().getDaqDevicesThatCanControlTEDS(controllers, status);
  // One capable connector is enough to be listed, so Dev2 is here and Dev3 is not.
  EXPECT_EQ(controllers, (std::vector<_GUID>{_device, twoConnectors}));
  std::vector<_GUID> digitizers;
  teds().getDaqDevicesThatCanAcquireFromTEDS(digitizers, status);
  EXPECT_EQ(digitizers, (std::vector<_GUID>{_device, twoConnectors}));
  EXPECT_EQ(status.code(), 0) << originOf(status);
  // Comes after the check for a clean status, because an unknown device leaves an error in it.
  EXPECT_EQ(teds().canDaqDeviceAcquireFromTEDS(nQZPlatform::generateGUID(), status), 0U);
  EXPECT_EQ(status.code(), -50401);

  std::vector<std::u16string> channels = {u"stale"};
  tStatus2 listing;
  teds().getDeviceAIPhysicalChannels(u"Dev1", channels, listing);
  // Only the inputs: neither the internal channel, nor the outputs, nor the port.
  std::vector<std::u16string> inputs;
  for (int n = 0; n < 16; ++n) {
    const std::string number = std::to_string(n);
    inputs.push_back(u"Dev1/ai" + std::u16string(number.begin(), number.end()));
  }
  // The order counts too: ai2 comes before ai10, by number and not by text.
  EXPECT_EQ(channels, inputs);
  EXPECT_EQ(listing.code(), 0) << originOf(listing);
}

}  // namespace
}  // namespace nQZTest
