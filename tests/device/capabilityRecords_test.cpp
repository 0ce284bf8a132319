// The value records as a caller builds them from store objects, and as it copies them.
#include "device/channelFixture.h"

namespace nQZORVEX100 {
namespace {

using namespace nQZTest;

constexpr nQZPlatform::tTextAttribute kExpert{0xB8C0000D};
constexpr nQZPlatform::tListAttribute kCapabilities{0xEEC00014};

TEST(PhysicalChannelInfo, ReadsAChannelObjectAndLeavesItsDeviceNull) {
  const tSession session = openLocal();
  const _GUID device = makeDevice(*session, kKetra16);
  const struct {
    std::u16string_view name;
    u32 isHUV;
    u32 line;
    u32 isPort;
    size_t expansions;
    std::vector<i32> terminalConfigurations;
  } cases[] = {
      {u"ai1", 0, 0, 0, 0, {10083, 10078, 10106}},
      {u"port0/line5", 1, 5, 0, 0, {}},
      {u"port0", 0, 0, 1, 8, {}},
  };
  for (const auto& c : cases) {
    tStatus2 status;
    const IksvObjectEZPtr object = channelObject(*session, device, c.name);
    tPhysicalChannelInfo channel(object, status);
    ASSERT_EQ(status.code(), 0) << originOf(status);
    tName name;
    channel.getName(name);
    EXPECT_EQ(name.exact(), c.name);
    EXPECT_EQ(channel.isHUVChannel(), c.isHUV) << printable(c.name);
    EXPECT_EQ(channel.getDigitalLineNumber(), c.line) << printable(c.name);
    EXPECT_EQ(channel.getIsDigitalPort(), c.isPort) << printable(c.name);
    std::vector<tName> expansion;
    channel.getExpansionList(expansion);
    EXPECT_EQ(expansion.size(), c.expansions) << printable(c.name);
    std::vector<i32> types;
    channel.getSupportedTerminalConfigurationTypes(types);
    EXPECT_EQ(types, c.terminalConfigurations) << printable(c.name);
    // Two distinct GUIDs: the channel's own, which matches the object, and its device's, which
    // stays null when the record is built from the channel object alone.
    _GUID of{};
    _GUID own{};
    channel.getDevice(of);
    channel.getKSVPhysicalChannel(own);
    EXPECT_EQ(of, kNullGUID);
    EXPECT_EQ(own, object.guid(status));
  }

  tStatus2 status;
  tPhysicalChannelInfo line(channelObject(*session, device, u"port0/line5"), status);
  std::vector<tName> aliases;
  line.getAliases(aliases);
  EXPECT_EQ(aliases, std::vector<tName>{u"PFI5"});
}

TEST(PhysicalChannelInfo, KeepsTheLowByteOfEachUnitOfTheExpert) {
  const tSession session = openLocal();
  const _GUID device = makeDevice(*session, kKetra16);
  tStatus2 status;
  const IksvObjectEZPtr object = channelObject(*session, device, u"ai0");
  // The units are 00E9, 0141 and 0078; their low bytes are E9, 41 and 78, so the second character
  // turns into the letter A.
  object.set(kExpert, u"\u00E9\u0141x", status);
  tPhysicalChannelInfo channel(object, status);
  std::string expert;
  channel.getExpert(expert);
  EXPECT_EQ(status.code(), 0);
  // The escape \x41 ends at the x, which is no hexadecimal digit; a hexadecimal digit in that
  // place would become part of the escape.
  EXPECT_EQ(expert, "\xE9\x41x");
}

TEST(PhysicalChannelInfo, CopiesDeeplyAndSurvivesSelfAssignment) {
  tPhysicalChannelInfo original;
  original.setName(u"ai0");
  original.setAliases({u"a", u"b"});
  tPhysicalChannelInfo copy = original;
  // Emptied after the copy was made, so a list shared between the two records would show 0 aliases
  // in the copy instead of 2.
  original.setAliases({});
  std::vector<tName> aliases;
  copy.getAliases(aliases);
  EXPECT_EQ(aliases.size(), 2U);
  tPhysicalChannelInfo& same = copy;
  // An assignment that cleared its target before reading the source would lose both aliases here,
  // since the two are one object.
  copy = same;
  copy.getAliases(aliases);
  EXPECT_EQ(aliases.size(), 2U);
  // A getter handed its own field leaves it alone.
  copy.getAliases(aliases);
  EXPECT_EQ(aliases.size(), 2U);
}

TEST(ConfiguratorCapabilitiesInfo, DescribesEachInputOutputCapabilityWithItsTriggers) {
  const tSession session = openLocal();
  const _GUID device = makeDevice(*session, kKetra16);
  tStatus2 status;
  std::vector<nQZORVEX100::tConfiguratorCapabilitiesInfo> capabilities;
  session->getCapabilityAccess().getDeviceConfiguratorCapabilities(device, capabilities, status);
  ASSERT_EQ(status.code(), 0) << originOf(status);

  // Only the input/output capabilities, in the order of the capability list.
  std::vector<std::u16string> kinds;
  for (const auto& capability : capabilities) kinds.push_back(capability.kindName());
  EXPECT_EQ(kinds, (std::vector<std::u16string>{u"AI", u"AO", u"DIO", u"CIO"}));

  // One row for each kind in the order checked above, so the rows stand for AI, AO, DIO and CIO.
  // Only DIO takes the same physical channel twice in a task, and only CIO refuses multiple
  // channels.
  const struct {
    u32 multiple;
    u32 sameTwice;
    std::u16string channelProgram;
    size_t startEdges;
    size_t stopEdges;
  } expected[] = {{1, 0, u"Ketra AI Channel", 2, 2}, {1, 0, u"", 0, 0}, {1, 1, u"", 0, 0}, {0, 0, u"", 0, 0}};
  // Bounded by the shorter of the two, so a wrong number of capabilities fails the check of the
  // kinds without reading past either end.
  for (size_t i = 0; i < capabilities.size() && i < std::size(expected); ++i) {
    u32 multiple = 9;
    u32 sameTwice = 9;
    std::u16string program;
    capabilities[i].getSupportsMultipleChannelsInTask(multiple);
    capabilities[i].getSupportsSamePhysicalChannelMultipleTimesInTask(sameTwice);
    capabilities[i].getAdvancedChannelConfigurationGlyphName(program);
    nQZORVEX100::tTriggeringCapabilitiesInfo start;
    nQZORVEX100::tTriggeringCapabilitiesInfo stop;
    capabilities[i].getStartTriggers(start);
    capabilities[i].getStopTriggers(stop);
    std::vector<tName> startEdges;
    std::vector<tName> stopEdges;
    start.getDigitalEdgeTriggerSources(startEdges);
    stop.getDigitalEdgeTriggerSources(stopEdges);
    EXPECT_EQ(multiple, expected[i].multiple) << i;
    EXPECT_EQ(sameTwice, expected[i].sameTwice) << i;
    EXPECT_EQ(program, expected[i].channelProgram) << i;
    EXPECT_EQ(startEdges.size(), expected[i].startEdges) << i;
    EXPECT_EQ(stopEdges.size(), expected[i].stopEdges) << i;
  }

  nQZORVEX100::tTriggeringCapabilitiesInfo start;
  capabilities.at(0).getStartTriggers(start);
  std::vector<tName> sources;
  start.getAnalogLevelTriggerSources(sources);
  EXPECT_EQ(sources, std::vector<tName>{u"APFI0"});
  // The list still holds APFI0 from the analog question; expecting port0 alone shows that the
  // getter replaces what it is handed.
  start.getDigitalPatternTriggerSources(sources);
  EXPECT_EQ(sources, std::vector<tName>{u"port0"});
}

TEST(ConfiguratorCapabilitiesInfo, NamesAKindThatCannotBeReadUnknownAndKeepsTheError) {
  const tSession session = openLocal();
  const _GUID device = makeDevice(*session, kKetra16);
  tStatus2 status;
  const nQZPlatform::tObjectList capabilities =
      IksvStorageEZPtr(session->getStorage(status)).open(device, status).get(kCapabilities, status);
  ASSERT_FALSE(capabilities.empty()) << originOf(status);
  // The handle is kept while the object behind it is destroyed, so the constructor below gets a
  // handle whose object the store no longer has.
  const IksvObjectEZPtr analogInput = capabilities.front();
  session->destroyObject(analogInput.guid(status), status);
  ASSERT_EQ(status.code(), 0) << originOf(status);

  // Separate from the setup's status, so the error found in it is the constructor's own. The
  // record is still built and can be asked for its kind.
  tStatus2 reading;
  const nQZORVEX100::tConfiguratorCapabilitiesInfo capability(analogInput, reading);
  EXPECT_EQ(capability.kindName(), u"UNK");
  EXPECT_EQ(reading.code(), kErrorObjectMissing);
}

}  // namespace
}  // namespace nQZORVEX100
