// The physical channels of devices, from their store objects or from a supplier, and the components that a component
// stands for.
#include <qzorvex/tTrelConfiguration.h>
#include <qzplatform/objects.h>
#include <qzplatform/tStatus2Description.h>

#include "device/channelFixture.h"

namespace nQZORVEX100 {
namespace {

using namespace nQZTest;

// The third member, the expert's name, is left empty, so an expertName that a test finds in the
// answer was filled in by the call and not by the question.
_tComponentInfo component(const _GUID& device, std::vector<std::u16string> names) {
  return {device, std::move(names), {}};
}

TEST(PhysicalChannels, AreReadFromTheStoreOnceAndKeptWhatEverTheStoreDoesLater) {
  const tSession session = openLocal();
  const _GUID device = makeDevice(*session, kKetra16);
  const std::vector<tPhysicalChannelInfo> first = channelsOf(*session, device);
  // The size is asserted before front() and back() are used, since either is undefined on an empty
  // vector.
  ASSERT_EQ(first.size(), 28U);
  EXPECT_EQ(namesOf(first).front(), u"ai0");
  _GUID of{};
  first.back().getDevice(of);
  EXPECT_EQ(of, device);

  // A device's channels come with its class; the second question reads none of them.
  tStatus2 status;
  // The object is destroyed through the storage and not through the session's channel call. An
  // answer that still begins with ai0 can therefore come only from what the first call kept.
  storageOf(*session).destroy(channelObject(*session, device, u"ai0").guid(status), status);
  ASSERT_EQ(status.code(), 0);
  EXPECT_EQ(namesOf(channelsOf(*session, device)), namesOf(first));
}

TEST(PhysicalChannels, OfADeviceWithoutChannelObjectsOrSupplierAreNone) {
  const tSession session = openLocal();
  EXPECT_TRUE(channelsOf(*session, makeDevice(*session, kSW32)).empty());
}

TEST(PhysicalChannels, ComeFromTheSupplierThatTheClassNamesWithTheDeviceFilledIn) {
  const tSession session = openLocal();
  const _GUID device = makeDevice(*session, kFixtureSupplied);
  const std::vector<tPhysicalChannelInfo> channels = channelsOf(*session, device);
  // Comparing the whole list fixes the count and the order, so the indexes 0 and 1 below are valid
  // and each stands for a known channel.
  ASSERT_EQ(namesOf(channels), (std::vector<std::u16string>{u"s0", u"s1"}));
  _GUID first{};
  _GUID second{};
  channels[0].getDevice(first);
  channels[1].getDevice(second);
  EXPECT_EQ(first, device) << "a channel that the supplier leaves without a device is the asked device's";
  EXPECT_EQ(second, kSuppliersOtherDevice) << "one that names another device keeps it";
}

TEST(PhysicalChannels, ThatFailedAreNotKeptAndComeWholeOnceTheFailureIsGone) {
  const tSession session = openLocal();
  const _GUID device = makeDevice(*session, kFixtureSupplied);
  tStatus2 status;
  // The display name steers the fixture's supplier: with "fail" it gives s0 and then an error,
  // with "works" it gives s0 and s1. One device can so go from failure to success within a
  // session.
  session->getDeviceConfiguration().setDevicePandrelDisplayName(device, u"fail", status);
  std::vector<tPhysicalChannelInfo> channels;
  session->getCapabilityAccess().getDevicePhysicalChannels(device, channels, status);
  EXPECT_EQ(status.code(), kErrorUnsupported);
  EXPECT_EQ(namesOf(channels), std::vector<std::u16string>{u"s0"}) << "what was supplied before the failure";

  // The status still holds kErrorUnsupported from the failed call. Without the clear, the
  // assertion after the rename would read that old error.
  status.clear();
  session->getDeviceConfiguration().setDevicePandrelDisplayName(device, u"works", status);
  ASSERT_EQ(status.code(), 0);
  EXPECT_EQ(namesOf(channelsOf(*session, device)), (std::vector<std::u16string>{u"s0", u"s1"}))
      << "the short list of the failed call is not handed out as success";
}

TEST(PhysicalChannels, ReportAPluginThatCannotBeHad) {
  const tSession session = openLocal();
  const struct {
    _GUID classID;
    i32 code;
  } cases[] = {{kFixtureMissingSupplier, kErrorUnsupported}, {kFixtureWrongMapper, kErrorWrongInterface}};
  // Each row exercises one plug-in: the mapper is asked through getComponentList, the supplier
  // through getDevicePhysicalChannels. The vector that a row does not use stays empty, so both
  // emptiness checks can stand after the branch.
  for (const auto& c : cases) {
    const _GUID device = makeDevice(*session, c.classID);
    tStatus2 status;
    std::vector<tPhysicalChannelInfo> channels;
    std::vector<_tComponentInfo> list;
    if (c.classID == kFixtureWrongMapper) {
      session->getComponentList(component(device, {u"a0"}), list, status);
    } else {
      session->getCapabilityAccess().getDevicePhysicalChannels(device, channels, status);
    }
    EXPECT_EQ(status.code(), c.code) << nQZPlatform::toString(c.classID);
    EXPECT_TRUE(channels.empty());
    EXPECT_TRUE(list.empty());
  }
}

// The create function of a class that gives no object and reports nothing.
nQZQOB100::tObject* createNothing(i32&) noexcept { return nullptr; }

TEST(PhysicalChannels, ReportAPluginClassThatMakesNothing) {
  // Registered before any driver is loaded, these take the place of the fixture classes' plug-ins.
  const nQZQOB100::tClass mapper("nQZTEST100::tChannelMapper", createNothing, nQZQOB100::deleteObjectInstance);
  const nQZQOB100::tClass supplier("nQZTEST100::tChannelSupplier", createNothing, nQZQOB100::deleteObjectInstance);
  i32 code = 0;
  // Looking the names up must give the addresses of the two local objects. If another class
  // answered to either name, the loop below would test that one and not createNothing.
  ASSERT_EQ(nQZQOB100::tClass::forName(mapper.getName(), code), &mapper);
  ASSERT_EQ(nQZQOB100::tClass::forName(supplier.getName(), code), &supplier);

  // Locals are destroyed in reverse order, so the session goes before the two classes that it may
  // have used. Declared above them, it would outlive them.
  const tSession session = openLocal();
  for (const _GUID& classID : {kFixtureMapped, kFixtureSupplied}) {
    const _GUID device = makeDevice(*session, classID);
    tStatus2 status;
    std::vector<tPhysicalChannelInfo> channels;
    std::vector<_tComponentInfo> list;
    if (classID == kFixtureMapped) {
      session->getComponentList(component(device, {u"mapped/a0"}), list, status);
    } else {
      session->getCapabilityAccess().getDevicePhysicalChannels(device, channels, status);
    }
    // createNothing leaves its code untouched, so the null object is the sole sign of trouble. It
    // has to end as the same error as an object of the wrong interface, for the mapper and the
    // supplier alike.
    EXPECT_EQ(status.code(), kErrorWrongInterface) << nQZPlatform::toString(classID);
    EXPECT_TRUE(channels.empty());
    EXPECT_TRUE(list.empty());
  }
}

TEST(ComponentList, OfAClassWithoutMapperIsTheComponentWithTheExpertOfItsChannels) {
  const tSession session = openLocal();
  const _GUID ketra = makeDevice(*session, kKetra16);
  const _GUID fixture = makeDevice(*session, kFixtureChannels);
  const struct {
    _GUID device;
    std::vector<std::u16string> names;
    std::string expert;
  } cases[] = {
      {ketra, {u"ai3"}, "ketra-ai"},
      {ketra, {u"AI3"}, "ketra-ai"},
      // A line by its alias.
      {ketra, {u"pfi2"}, "ketra-dio"},
      {fixture, {u"first"}, "x"},
      // Several bus channels of one expert, also by expansion.
      {fixture, {u"a0", u"a1"}, "x"},
      {fixture, {u"pair"}, "x"},
  };
  // Every row gives exactly one component, however many channels its names stand for: {a0, a1}
  // stays one component with both names, and "pair" stays one with the single name "pair", not
  // with the channels behind it. The names also keep their spelling, so a question for AI3 is
  // answered with AI3. Each row needs at least one name, because the messages call front().
  for (const auto& c : cases) {
    tStatus2 status;
    std::vector<_tComponentInfo> list;
    session->getComponentList(component(c.device, c.names), list, status);
    ASSERT_EQ(status.code(), 0) << printable(c.names.front()) << " " << originOf(status);
    // An assertion, since the checks below read list[0].
    ASSERT_EQ(list.size(), 1U);
    EXPECT_EQ(list[0].device, c.device);
    EXPECT_EQ(list[0].channelNames, c.names) << "the component keeps the names that it was asked with";
    EXPECT_EQ(list[0].expertName, c.expert) << printable(c.names.front());
  }
}

TEST(ComponentList, ReportsTheFirstChannelThatCannotJoinTheComponent) {
  const tSession session = openLocal();
  const _GUID ketra = makeDevice(*session, kKetra16);
  const _GUID fixture = makeDevice(*session, kFixtureChannels);
  const struct {
    _GUID device;
    std::vector<std::u16string> names;
    std::string outcome;
  } cases[] = {
      {ketra, {u"ai99"}, "-200170 tTrelConfiguration:621"},
      {ketra, {}, "-200170 tTrelConfiguration:621"},
      // The lines of a port are no bus channels.
      {ketra, {u"port0"}, "-200430 tTrelConfigurationImpl:477"},
      {fixture, {u"a0", u"nothere"}, "-200170 tTrelConfigurationImpl:456"},
      {fixture, {u"unknown"}, "-200170 tTrelConfigurationImpl:456"},
      {fixture, {u"nonbus"}, "-200430 tTrelConfigurationImpl:477"},
      {fixture, {u"mixed"}, "-223820 tTrelConfigurationImpl:490"},
      {fixture, {u"a0", u"b0"}, "-223820 tTrelConfigurationImpl:490"},
  };
  // The expected text holds the place of origin as well as the code, because one code can come
  // from several checks: -200170 is reported at tTrelConfiguration:621 for ai99 and at
  // tTrelConfigurationImpl:456 for {a0, nothere}. Moving one of those checks to another line
  // changes the text expected here. The pair {a0, b0} fails with -223820 although a0 is accepted
  // together with a1 in the test above, so it is the mixture that is refused. An empty list of
  // names ends like an unknown first channel.
  for (const auto& c : cases) {
    tStatus2 status;
    std::vector<_tComponentInfo> list;
    session->getComponentList(component(c.device, c.names), list, status);
    EXPECT_EQ(originOf(status), c.outcome) << (c.names.empty() ? "(no name)" : printable(c.names.front()));
  }

  tStatus2 status;
  std::vector<_tComponentInfo> list;
  // The loop's statuses are gone, so the first row is asked again to look at what the error
  // carries besides its code.
  session->getComponentList(component(ketra, {u"ai99"}), list, status);
  ASSERT_NE(status.description(), nullptr);
  // Report items are found by type and number together: the device is a GUID under 1, the channel
  // names are texts under 30. Either pointer may be null, which is why both are asserted before
  // their values are read.
  const auto* device = status.description()->findReportItem<nQZWELM100::tGUIDReportable>(1);
  const auto* channel = status.description()->findReportItem<nQZWELM100::tWStringReportable>(30);
  ASSERT_TRUE(device != nullptr && channel != nullptr);
  EXPECT_EQ(device->getValue(), ketra);
  EXPECT_EQ(channel->getValues(), std::vector<std::u16string>{u"ai99"});
}

TEST(ComponentList, AnExpansionThatLeadsBackToItsOwnNameIsInconsistent) {
  const tSession session = openLocal();
  const _GUID fixture = makeDevice(*session, kFixtureChannels);
  // The three names are separate ways into an expansion that comes back to itself. The call has to
  // notice this and return kErrorInconsistent; following the names blindly would never end.
  for (const char16_t* name : {u"loop", u"deep", u"deeper"}) {
    tStatus2 status;
    std::vector<_tComponentInfo> list;
    session->getComponentList(component(fixture, {name}), list, status);
    EXPECT_EQ(status.code(), kErrorInconsistent) << printable(name);
  }
}

TEST(ComponentList, ComesFromTheMapperThatTheClassNames) {
  const tSession session = openLocal();
  const _GUID device = makeDevice(*session, kFixtureMapped);
  tStatus2 status;
  std::vector<_tComponentInfo> list;
  // With a mapper, the names in the answer are the mapper's and not those asked with: mapped/a0
  // and mapped/a1 come back as a0 and a1. This is the opposite of a class without a mapper, whose
  // component keeps the names of the question.
  session->getComponentList(component(device, {u"mapped/a0", u"mapped/a1"}), list, status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  // The two names asked for end in one component, and the reads of list[0] below depend on there
  // being one.
  ASSERT_EQ(list.size(), 1U);
  EXPECT_EQ(list[0].channelNames, (std::vector<std::u16string>{u"a0", u"a1"}));
  EXPECT_EQ(list[0].expertName, "x") << "the session fills in the expert that the mapper left";
}

}  // namespace
}  // namespace nQZORVEX100
