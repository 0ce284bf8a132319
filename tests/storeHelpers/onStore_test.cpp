// The helpers on the real store, opened as the library opens it.

#include <qzplatform/home.h>
#include <qzplatform/ksvEZPtr.h>

#include <algorithm>

#include "store/attributes.h"
#include "store/classes.h"
#include "store/storeHelpers.h"
#include "store/storeLoader.h"
#include "store/tSlotList.h"
#include "support/testing.h"

namespace nQZORVEX100 {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr _GUID kKetra16CLSID = guid("AF8FA9EB-77DC-50B2-B37A-70874B86BA19");
constexpr _GUID kPhysicalChannelCLSID = guid("25264738-9172-3FF7-0B02-840CE5045975");
constexpr tAttribute<nQZPlatform::tBytes> kChangeNumberAttribute{0xE2C00028};
constexpr tErrorUnit kUnit{"slotListTest"};

// Each test gets a store opened through a registry file of its own making. The helpers and the
// fixture's methods report into the one status, so a check for code 0 at the end of a test speaks
// for the calls before it.
class OnStore : public testing::Test {
 protected:
  void SetUp() override {
    // The installed store, whatever else the installed registry says.
    nQZTest::writeFile(nQZPlatform::homeDirectory() / "registry.toml",
                       "['Software\\Qzarin\\Pandrel']\nSelfRegisteredKsvPath = \"" +
                           nQZPlatform::moduleDirectory().string() + "/\"\n");
    // The registry file has to be written before this point, because opening looks up there which
    // store module to load.
    tConfigurationHolder holder;
    openConfigurationByURL(holder, u"", 0, status);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with an
    // empty storage.
    ASSERT_EQ(status.code(), 0);
    // The holder ends with this function, while storage has to last for the whole test.
    storage = IksvStorageEZPtr(holder.raw());
  }

  // An empty identifier leaves the attribute unset instead of writing an empty text. The new
  // object is not committed here.
  IksvObjectEZPtr device(std::u16string_view identifier = u"") {
    IksvObjectEZPtr made = storage.create(kKetra16CLSID, status);
    if (!identifier.empty()) made.set(kDeviceIdentifierAttribute, std::u16string(identifier), status);
    return made;
  }

  // Uses tryOpen because a missing object is an expected answer here: the cascade test still wants
  // code 0 after asking for deleted objects.
  bool exists(const _GUID& id) { return static_cast<bool>(storage.tryOpen(id, status)); }

  std::vector<_GUID> ownedBy(const IksvObjectEZPtr& object) {
    std::vector<_GUID> collected;
    collectOwnedObjects(object, collected, status);
    return collected;
  }

  tStatus2 status;
  IksvStorageEZPtr storage;
};

TEST_F(OnStore, CascadeDeleteTakesWhatIsOwnedAndNoParent) {
  const IksvObjectEZPtr parent = device(u"Dev1");
  const IksvObjectEZPtr otherParent = device(u"Dev2");
  const IksvObjectEZPtr child = device(u"Dev3");
  setObjectListAttribute(parent, kChildrenAttribute, {child}, status);
  setObjectListAttribute(otherParent, kChildrenAttribute, {}, status);
  // The child names both parents, so a walk that followed this list as ownership would also reach
  // otherParent and delete it.
  setObjectListAttribute(child, kParentsAttribute, {parent, otherParent}, status);
  const tObjectList capabilities = parent.get(kCapabilitiesAttribute, status);
  ASSERT_EQ(status.code(), 0);
  ASSERT_FALSE(capabilities.empty());

  // The owner comes before what it owns, and its parts before its child's.
  const std::vector<_GUID> collected = ownedBy(parent);
  // Parent, child and the parent's capabilities make 2 + n entries. Having more than that shows
  // that the walk went on to further parts.
  ASSERT_GT(collected.size(), 2 + capabilities.size());
  EXPECT_EQ(collected.front(), parent.guid(status));
  EXPECT_EQ(std::count(collected.begin(), collected.end(), child.guid(status)), 1);
  EXPECT_EQ(std::count(collected.begin(), collected.end(), otherParent.guid(status)), 0);
  // A capability that was not collected gives end(), which is not less than the child's place, so
  // this fails for a missing part too.
  EXPECT_LT(std::find(collected.begin(), collected.end(), capabilities.front().guid(status)),
            std::find(collected.begin(), collected.end(), child.guid(status)));

  EXPECT_EQ(deleteObjectTree(storage, parent), S_OK);
  for (const _GUID& id : collected) EXPECT_FALSE(exists(id)) << nQZPlatform::toString(id);
  EXPECT_TRUE(exists(otherParent.guid(status)));
  EXPECT_EQ(status.code(), 0);
}

TEST_F(OnStore, CascadeDeleteEndsInARingOfOwners) {
  const IksvObjectEZPtr a = device(u"Dev1");
  const IksvObjectEZPtr b = device(u"Dev2");
  setObjectListAttribute(a, kChildrenAttribute, {b}, status);
  // Now each device owns the other. A walk that did not remember what it had collected would go
  // from a to b and back without end.
  setObjectListAttribute(b, kChildrenAttribute, {a}, status);

  const std::vector<_GUID> collected = ownedBy(a);
  EXPECT_EQ(std::count(collected.begin(), collected.end(), a.guid(status)), 1);
  EXPECT_EQ(std::count(collected.begin(), collected.end(), b.guid(status)), 1);
  // Starts from the other device than the collection did, so the ring has to be followed from b to
  // a as well.
  EXPECT_EQ(deleteObjectTree(storage, b), S_OK);
  EXPECT_FALSE(exists(a.guid(status)));
}

TEST_F(OnStore, ListsComeInTheirOrderAndReplaceTheOutput) {
  const IksvObjectEZPtr parent = device();
  const IksvObjectEZPtr first = device();
  const IksvObjectEZPtr second = device();
  // Starts with a member in it, so that the empty result shows that the old content was dropped
  // and not added to.
  tObjectList members{parent};
  getObjectListAttribute(parent, kChildrenAttribute, members, status);
  EXPECT_THAT(members, IsEmpty());

  // The reverse of the order in which the two were made, so a list sorted by creation would be
  // noticed.
  setObjectListAttribute(parent, kChildrenAttribute, {second, first}, status);
  getObjectListAttribute(parent, kChildrenAttribute, members, status);
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[0].guid(status), second.guid(status));
  EXPECT_EQ(members[1].guid(status), first.guid(status));

  // A device's channels are of one class, its lines of one below it.
  tObjectList channels;
  tObjectList all;
  getRelatedObjectsOfClass(parent, kSubObjectsAttribute, kPhysicalChannelCLSID, channels, status);
  getObjectListAttribute(parent, kSubObjectsAttribute, all, status);
  // A filter that took the exact class only would leave out the lines, and the two counts would
  // differ.
  EXPECT_EQ(channels.size(), all.size());
  EXPECT_EQ(status.code(), 0);

  // An error that is there keeps a list from being written at all.
  tStatus2 failed;
  failed.setCode(kErrorObjectMissing);
  setObjectListAttribute(parent, kChildrenAttribute, {}, failed);
  // Still the two members written above; had the empty list gone through, this would be 0.
  EXPECT_EQ(parent.get(kChildrenAttribute, status).size(), 2u);
}

TEST_F(OnStore, ArraysComeWholeAndInOrder) {
  constexpr tTextAttribute kChannelName{0xB8C0000A};
  constexpr tAttribute<std::vector<i32>> kUsageTypes{0xE2C0200C};
  constexpr tAttribute<tTextList> kPortLines{0xE2C08012};
  constexpr tAttribute<std::vector<f64>> kCoefficients{0xE2C06015};
  tObjectList channels;
  getObjectListAttribute(device(), kSubObjectsAttribute, channels, status);
  // The iterator is dereferenced without a check, so a name passed here must belong to one of the
  // device's channels.
  const auto named = [&](std::u16string_view name) {
    return *std::find_if(channels.begin(), channels.end(),
                         [&](const IksvObjectEZPtr& c) { return c.get(kChannelName, status) == name; });
  };

  // The 7 must be gone afterwards: the helper replaces the content of the vector.
  std::vector<i32> usage{7};
  getLongListAttribute(named(u"ai3"), kUsageTypes, usage, status);
  EXPECT_THAT(usage, ElementsAre(1000010322));
  // The same attribute is read into both kinds of list, once as names that keep their exact text
  // and once as plain strings.
  std::vector<tName> lines;
  std::vector<std::u16string> exactLines;
  getStringListAttribute(named(u"port0"), kPortLines, lines, status);
  getStringListAttribute(named(u"port0"), kPortLines, exactLines, status);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[7].exact(), u"port0/line7");
  EXPECT_EQ(exactLines.back(), u"port0/line7");

  std::vector<f64> values{1.5, -0.25, 1e300};
  setDoubleListAttribute(named(u"ai0"), kCoefficients, values, status);
  // Emptied so that the values compared below can only have come from the store.
  values.clear();
  getDoubleListAttribute(named(u"ai0"), kCoefficients, values, status);
  EXPECT_THAT(values, ElementsAre(1.5, -0.25, 1e300));
  EXPECT_EQ(status.code(), 0);
}

TEST_F(OnStore, ChangeNumberStartsAtOneAndCounts) {
  const auto number = [&] {
    std::vector<_GUID> counters;
    runQuery(storage, kChangeCounterCLSID, {}, counters, status);
    // Counting must go on in the one counter object; a second one made by a later increment would
    // fail here.
    EXPECT_EQ(counters.size(), 1u);
    const nQZPlatform::tBytes bytes = storage.open(counters.at(0), status).get(kChangeNumberAttribute, status);
    EXPECT_EQ(bytes.size(), 8u);
    u64 value = 0;
    // The least significant byte comes first: {41, 0, ...} reads as 41, and a 1 in the fifth byte
    // adds 0x100000000.
    for (size_t i = 0; i < bytes.size(); ++i) value |= u64{bytes[i]} << 8 * i;
    return value;
  };
  incrementChangeCounter(storage, status);
  EXPECT_EQ(number(), 1u);

  std::vector<_GUID> counters;
  runQuery(storage, kChangeCounterCLSID, {}, counters, status);
  storage.open(counters.at(0), status).set(kChangeNumberAttribute, {41, 0, 0, 0, 0, 0, 0, 0}, status);
  incrementChangeCounter(storage, status);
  EXPECT_EQ(number(), 42u);
  // These bytes hold 0x1FFFFFFFF. Adding one has to carry through the four low bytes into the
  // fifth, which goes from 1 to 2; a 32-bit count would lose that.
  storage.open(counters.at(0), status).set(kChangeNumberAttribute, {0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0}, status);
  incrementChangeCounter(storage, status);
  EXPECT_EQ(number(), 0x200000000u);
  EXPECT_EQ(status.code(), 0);
}

TEST_F(OnStore, SortsByIdentifierInNaturalOrder) {
  // Comparing plain characters would give Dev1, Dev10, dev2. The empty pointer checks that the
  // sort copes with a missing object, which goes first.
  tObjectList devices{device(u"Dev10"), device(u"dev2"), IksvObjectEZPtr(), device(u"Dev1")};
  sortObjectsByIdentifier(devices);
  std::vector<std::u16string> order;
  for (const IksvObjectEZPtr& d : devices) order.push_back(d ? d.get(kDeviceIdentifierAttribute, status) : u"none");
  EXPECT_THAT(order, ElementsAre(u"none", u"Dev1", u"dev2", u"Dev10"));
}

TEST_F(OnStore, OpensAnObjectOnlyOfTheClassAskedOrOneBelowIt) {
  const IksvObjectEZPtr made = device(u"Dev1");
  const IksvObjectEZPtr gone = device(u"Dev2");
  const _GUID madeID = made.guid(status);
  const _GUID goneID = gone.guid(status);
  // Both GUIDs were taken before this, so the table can still name the object once it is
  // destroyed.
  storage.destroy(goneID, status);
  ASSERT_EQ(status.code(), 0);

  const struct {
    _GUID id;
    _GUID classID;
    // The made device opens as its own class and as the device class above it, but not as a
    // channel. A destroyed object and a GUID that was not made here do not open.
    bool opens;
  } cases[] = {{madeID, kKetra16CLSID, true},
               {madeID, kDeviceCLSID, true},
               {madeID, kPhysicalChannelCLSID, false},
               {goneID, kDeviceCLSID, false},
               {guid("0D6C3F0E-2B8E-4C41-9E0A-6A1B1C4F0001"), kDeviceCLSID, false}};
  for (const auto& c : cases) {
    // Takes no status: a refusal shows only as an empty pointer, and the shared status stays at 0.
    const IksvObjectEZPtr opened = openObjectOfClass(storage, c.id, c.classID);
    EXPECT_EQ(static_cast<bool>(opened), c.opens) << nQZPlatform::toString(c.id) << nQZPlatform::toString(c.classID);
    if (opened) {
      EXPECT_EQ(opened.guid(status), c.id);
    }
  }
  EXPECT_EQ(status.code(), 0);
}

TEST_F(OnStore, OpensTheLocalConfiguration) {
  // SetUp opened an empty URL, and the store reports the local address for it.
  EXPECT_EQ(storage.url(status), u"127.0.0.1");
  postToDeviceLoader(storage, {1, 2, 3}, status);
  EXPECT_EQ(status.code(), 0);
}

TEST_F(OnStore, SlotListKeepsItsPlacesAndWritesWhole) {
  const IksvObjectEZPtr configuration = storage.create(kCarrierConfigurationCLSID, status);
  const IksvObjectEZPtr first = tSlotList::makePlaceholder(storage, configuration, status);
  const IksvObjectEZPtr second = tSlotList::makePlaceholder(storage, configuration, status);
  // A slot list is read as devices: an object of another class in it is no slot.
  const IksvObjectEZPtr stray = storage.create(kCarrierConfigurationCLSID, status);
  setObjectListAttribute(configuration, kChildrenAttribute, {first, stray, second}, status);
  ASSERT_EQ(status.code(), 0);

  // Reading leaves out the stray object and closes the gap, so second moves from place 2 of the
  // attribute to slot 1.
  tSlotList slots = tSlotList::read(configuration, kChildrenAttribute, status);
  ASSERT_EQ(slots.size(), 2U);
  EXPECT_TRUE(slots.isEmpty(0, status) && slots.isEmpty(1, status));
  // A place past the end is not an empty slot, and asking about it sets no error.
  EXPECT_FALSE(slots.isEmpty(2, status));
  // The 7 is the line to report if the slot does not exist; the last check of this test sees it
  // come back.
  EXPECT_EQ(slots.at(1, status, {kUnit, 7}).guid(status), second.guid(status));
  const auto guids = [&](const tObjectList& objects) {
    std::vector<_GUID> ids;
    for (const IksvObjectEZPtr& object : objects) ids.push_back(object.guid(status));
    return ids;
  };
  // The test does not write the parents or the in-use value of first itself; they come with the
  // placeholder.
  EXPECT_THAT(guids(first.get(kParentsAttribute, status)), ElementsAre(configuration.guid(status)));
  EXPECT_EQ(first.get(kInstanceInUseAttribute, status), 1);

  const IksvObjectEZPtr module = device(u"Dev1");
  slots.put(1, module);
  // There are only slots 0 and 1, so this put must change nothing: the written list below has two
  // entries, not three.
  slots.put(2, module);
  EXPECT_EQ(slots.find(module.guid(status), status), std::optional<u32>(1));
  // Writes the same list to both attributes and replaces what was there, so the stray object and
  // second are gone from the children.
  slots.write(configuration, {kChildrenAttribute, kParentsAttribute}, status);
  const std::vector<_GUID> written = {first.guid(status), module.guid(status)};
  EXPECT_EQ(guids(configuration.get(kChildrenAttribute, status)), written);
  EXPECT_EQ(guids(configuration.get(kParentsAttribute, status)), written);
  EXPECT_FALSE(slots.isEmpty(1, status));
  ASSERT_EQ(status.code(), 0);

  // Kept for last because it leaves an error in the shared status, which would spoil later checks
  // for 0.
  EXPECT_FALSE(slots.at(2, status, {kUnit, 7}));
  EXPECT_EQ(status.code(), kErrorNoSuchSlot);
  EXPECT_EQ(status.line(), 7U);
}

}  // namespace
}  // namespace nQZORVEX100
