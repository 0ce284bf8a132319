// What a caller of one process sees of the store: objects, attributes, commits, merging, queries, observers and
// posted blocks.
#include <qzplatform/taskMemory.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "store/storeAccess.h"
#include "support/allocations.h"
#include "support/testing.h"

namespace nQZTest {
namespace {

using nQZPlatform::tObjectList;
using nQZPlatform::tRef;

// One status serves the whole loop, so a failed read of any name shows up in the single check
// after it. The result has one entry per object either way.
std::vector<std::u16string> namesOf(const tObjectList& objects) {
  std::vector<std::u16string> names;
  tStatus2 status;
  for (const auto& object : objects) names.push_back(object.get(kChannelName, status));
  EXPECT_TRUE(status.ok());
  return names;
}

TEST(Storage, OpensTheLocalAndOfflineStoragesUnderTheirURLs) {
  // The spellings must all end at one storage, so url is expected to report the same canonical
  // address and not the text that was passed in.
  for (const std::u16string_view url : {u"", u"localhost", u"127.0.0.1"}) {
    tStatus2 status;
    EXPECT_EQ(openStorage(url).url(status), u"127.0.0.1") << printable(url);
  }
  EXPECT_TRUE(std::filesystem::exists(localStorageFile()));

  // An offline URL, unlike the local spellings above, is reported back exactly as it was given.
  const std::u16string offline = offlineURL(scratchDirectory() / "offline.db");
  tStatus2 status;
  EXPECT_EQ(openStorage(offline).url(status), offline);
  EXPECT_TRUE(std::filesystem::exists(scratchDirectory() / "offline.db"));

  // The directory "missing" is not created here, so the open has to fail. openConfiguration
  // reports this as a negative result, and the out pointer must stay empty.
  IksvStorageEZPtr none;
  EXPECT_LT(openConfiguration(offlineURL(scratchDirectory() / "missing" / "offline.db"), none), 0);
  EXPECT_FALSE(none);
}

TEST(Storage, GivesANewObjectItsOwnPartsAndItsClassDefaults) {
  const IksvStorageEZPtr storage = openStorage();
  tStatus2 status;
  const IksvObjectEZPtr device = storage.create(kKetra16, status);
  const tObjectList channels = device.get(kSubObjects, status);
  ASSERT_TRUE(status.ok());
  // The order matters as well as the count: positions 0 to 15 are ai0 to ai15, the internal ground
  // follows at 16, and port0 stands at 19. The query test further down relies on the same 28.
  ASSERT_EQ(channels.size(), 28u);
  const std::vector<std::u16string> names = namesOf(channels);
  EXPECT_EQ(names[0], u"ai0");
  EXPECT_EQ(names[15], u"ai15");
  EXPECT_EQ(names[16], u"_aignd_internal");
  EXPECT_EQ(names[19], u"port0");
  EXPECT_EQ(device.get(kProductNumber, status), 0x7101u);
  EXPECT_TRUE(device.isA(kDeviceCLSID, status));
  // The test never sets this reference, so a new device must already have one that is not null.
  EXPECT_TRUE(device.get(kBus, status));

  // A second device has parts of its own.
  const IksvObjectEZPtr other = storage.create(kKetra16, status);
  // Comparing the GUIDs of the first part of each device shows that create makes new parts and
  // does not share those of the class or of an earlier device.
  EXPECT_NE(other.get(kSubObjects, status)[0].guid(status), channels[0].guid(status));

  // The class object is the class, read-only, and the source of the parts.
  const IksvObjectEZPtr classObject = storage.openClass(kKetra16, status);
  EXPECT_EQ(classObject.guid(status), kKetra16);
  EXPECT_EQ(classObject.classGUID(status), kKetra16);
  EXPECT_EQ(namesOf(classObject.get(kSubObjects, status)), names);
  ASSERT_TRUE(status.ok());
  // status is not passed to codeOf, so a refusal that is expected here leaves it ok and usable for
  // later calls.
  EXPECT_EQ(codeOf(&IksvObjectEZPtr::set<u32>, classObject, kProductNumber, 1u), codeOfResult(E_ACCESSDENIED));
  EXPECT_EQ(codeOf(&IksvStorageEZPtr::destroy, storage, kKetra16), codeOfResult(E_ACCESSDENIED));
  EXPECT_EQ(codeOf(&IksvStorageEZPtr::create, storage, nQZPlatform::guid("00000000-0000-0000-0000-000000000001")),
            codeOfResult(kKSVUnknownClass));
}

TEST(Storage, OpensTheListedScalesByGUIDAndFindsThemByNoQuery) {
  constexpr _GUID kScaleListCLSID = nQZPlatform::guid("AC47AE22-4971-3C17-A806-8D50C5A978DF");
  constexpr _GUID kScalesCLSID = nQZPlatform::guid("09D6A476-DE90-4503-A500-58F1B673AAFD");
  constexpr nQZPlatform::tListAttribute kListedScales{0xEEC0000A};
  constexpr nQZPlatform::tTextAttribute kScaleName{0xB8C00019};
  tStatus2 status;
  std::vector<_GUID> listed;
  // The scale list is itself read through its class object. Only GUIDs are kept from the loop,
  // since the objects belong to the local storage and the GUIDs are next used in another one.
  for (const IksvObjectEZPtr& scale : openStorage().openClass(kScaleListCLSID, status).get(kListedScales, status)) {
    listed.push_back(scale.guid(status));
  }
  ASSERT_EQ(listed.size(), 2u);

  // The same GUIDs in every configuration and process, since they are the catalogue's.
  const IksvStorageEZPtr storage = openStorage(offlineURL(scratchDirectory() / "scales.db"));
  // Nothing was ever created or committed in this offline storage, yet the GUID taken from the
  // local one opens there.
  const IksvObjectEZPtr scale = storage.open(listed[1], status);
  EXPECT_EQ(scale.get(kScaleName, status), u"Degrees Fahrenheit");
  EXPECT_TRUE(scale.isA(kScalesCLSID, status));
  // The query succeeds with an empty result: a listed scale can be opened and is of this class,
  // but is not counted among the stored objects.
  EXPECT_EQ(storage.runQuery(kScalesCLSID, {}, status), std::vector<_GUID>{});
  ASSERT_TRUE(status.ok());
  EXPECT_EQ(codeOf(&IksvObjectEZPtr::set<std::u16string>, scale, kScaleName, u"Mine"), codeOfResult(E_ACCESSDENIED));
  EXPECT_EQ(codeOf(&IksvStorageEZPtr::destroy, storage, listed[0]), codeOfResult(E_ACCESSDENIED));
}

TEST(Storage, KeepsEveryKindOfValueAndRefusesCallsOfAnotherType) {
  const std::u16string url = offlineURL(scratchDirectory() / "values.db");
  tStatus2 status;
  // The GUIDs are declared outside the block because they are all that survives it. The storage
  // and object handles are released at its end, so the reads below can't be served by the first
  // configuration's handles.
  _GUID object{};
  _GUID target{};
  {
    const IksvStorageEZPtr storage = openStorage(url);
    const IksvObjectEZPtr written = storage.create(kChangeCounterCLSID, status);
    const IksvObjectEZPtr pointed = storage.create(kChangeCounterCLSID, status);
    written.set(tAttribute<i32>{0x5AC00100}, -7, status);
    written.set(tAttribute<u32>{0x58C00100}, 7u, status);
    written.set(tAttribute<_GUID>{0xE0C10100}, kKetra16, status);
    written.set(nQZPlatform::tTextAttribute{0xB8C00100}, u"Größe", status);
    // The zero in the middle checks that the length is stored: a value cut at the first zero would
    // come back as {1, 2}.
    written.set(tAttribute<nQZPlatform::tBytes>{0xE2C00100}, {1, 2, 0, 3}, status);
    written.set(tAttribute<std::vector<i32>>{0xE2C02100}, {-1, 2}, status);
    written.set(tAttribute<std::vector<u32>>{0xE2C04100}, {3, 4}, status);
    // Both numbers have an exact binary form, so they can be compared for equality after the round
    // trip.
    written.set(tAttribute<std::vector<f64>>{0xE2C06100}, {0.5, -2.25}, status);
    // The empty text in the middle must keep its place, or the list would come back with two
    // entries instead of three.
    written.set(tAttribute<nQZPlatform::tTextList>{0xE2C08100}, {u"a", u"", u"bc"}, status);
    written.set(nQZPlatform::tReferenceAttribute{0x20C00100}, pointed, status);
    // The same object is listed twice on purpose. A list keeps duplicates, so the size read back
    // is 2.
    written.set(nQZPlatform::tListAttribute{0xEEC00100}, {pointed, pointed}, status);
    object = written.guid(status);
    target = pointed.guid(status);
    // Without this commit the changes would be dropped when the handles are released at the end of
    // the block.
    storage.commit(status);
    ASSERT_TRUE(status.ok()) << status.code();
  }
  // Another configuration, after the first is gone, reads what was committed.
  const IksvStorageEZPtr storage = openStorage(url);
  const IksvObjectEZPtr read = storage.open(object, status);
  EXPECT_EQ(read.get(tAttribute<i32>{0x5AC00100}, status), -7);
  EXPECT_EQ(read.get(tAttribute<u32>{0x58C00100}, status), 7u);
  EXPECT_EQ(read.get(tAttribute<_GUID>{0xE0C10100}, status), kKetra16);
  EXPECT_EQ(read.get(nQZPlatform::tTextAttribute{0xB8C00100}, status), u"Größe");
  EXPECT_EQ(read.get(tAttribute<nQZPlatform::tBytes>{0xE2C00100}, status), (nQZPlatform::tBytes{1, 2, 0, 3}));
  EXPECT_EQ(read.get(tAttribute<std::vector<i32>>{0xE2C02100}, status), (std::vector<i32>{-1, 2}));
  EXPECT_EQ(read.get(tAttribute<std::vector<u32>>{0xE2C04100}, status), (std::vector<u32>{3, 4}));
  EXPECT_EQ(read.get(tAttribute<std::vector<f64>>{0xE2C06100}, status), (std::vector<f64>{0.5, -2.25}));
  EXPECT_EQ(read.get(tAttribute<nQZPlatform::tTextList>{0xE2C08100}, status),
            (nQZPlatform::tTextList{u"a", u"", u"bc"}));
  EXPECT_EQ(read.get(nQZPlatform::tReferenceAttribute{0x20C00100}, status).guid(status), target);
  EXPECT_EQ(read.get(nQZPlatform::tListAttribute{0xEEC00100}, status).size(), 2u);
  // Never written: zero or empty.
  EXPECT_EQ(read.get(tAttribute<u32>{0x58C00101}, status), 0u);
  EXPECT_FALSE(read.get(nQZPlatform::tReferenceAttribute{0x20C00101}, status));
  EXPECT_TRUE(status.ok()) << status.code();

  // These calls go to the raw interface, which returns its result directly. They use identifiers
  // written above with the getter or setter of another type, such as getU32 on the i32 attribute,
  // and expect a refusal, not a conversion.
  u32 number = 0;
  i32 signedNumber = 0;
  char16_t* text = nullptr;
  EXPECT_EQ(read->getU32(0x5AC00100, &number), E_INVALIDARG);
  EXPECT_EQ(read->getI32(0x58C00100, &signedNumber), E_INVALIDARG);
  EXPECT_EQ(read->getString(0x58C00100, &text), E_INVALIDARG);
  EXPECT_EQ(read->setU32(0xB8C00100, 1), E_INVALIDARG);
  // Zero is not accepted as an attribute identifier, whatever the type of the call.
  EXPECT_EQ(read->getI32(0x00000000, &signedNumber), E_INVALIDARG);
}

// Memory may run out at any allocation of a call: the call says so, and the next one goes through.
TEST(Storage, SaysWhenMemoryRanOutWhileItWroteOrReadBytes) {
  const IksvStorageEZPtr storage = openStorage();
  tStatus2 status;
  const IksvObjectEZPtr object = storage.create(kChangeCounterCLSID, status);
  const tAttribute<nQZPlatform::tBytes> bytes{0xE2C00100};
  const nQZPlatform::tBytes written(64, 7);
  nQZPlatform::tBytes read;
  const struct {
    const char* name;
    std::function<void(tStatus2&)> call;
  } cases[] = {
      {"write", [&](tStatus2& outcome) { object.set(bytes, written, outcome); }},
      {"read", [&](tStatus2& outcome) { read = object.get(bytes, outcome); }},
  };
  for (const auto& c : cases) {
    // The failure moves one allocation further with each turn. The loop has no upper bound and
    // ends when the call gets through, so a call that went on failing would never let the test
    // finish.
    for (u64 after = 0;; ++after) {
      tStatus2 failing;
      {
        // The inner block ends the failures before the result is checked, so that the checks and
        // their messages can allocate again.
        const tFailingAllocations failures(1, after);
        c.call(failing);
      }
      if (failing.ok()) break;
      EXPECT_EQ(failing.code(), kErrorOutOfMemory) << c.name << " " << after;
    }
  }
  // The read loop is left only after a successful call, so read holds the value from that last
  // turn. It also proves that the failed writes before it did not spoil the attribute.
  EXPECT_EQ(read, written);
  EXPECT_TRUE(status.ok());
}

TEST(Storage, ShowsPendingChangesOnlyToTheirOwnConfigurationUntilTheyAreCommitted) {
  const IksvStorageEZPtr mine = openStorage();
  const IksvStorageEZPtr other = openStorage();
  tStatus2 status;
  const IksvObjectEZPtr device = mine.create(kKetra16, status);
  const _GUID id = device.guid(status);
  // tryOpen gives an empty pointer for an unknown object without setting an error, so the same
  // status can go on to the query and the commit.
  EXPECT_FALSE(other.tryOpen(id, status));
  EXPECT_EQ(other.runQuery(kDeviceCLSID, {}, status).size(), 0u);
  mine.commit(status);
  // seen is opened after the first commit and kept, so that the checks below can follow one object
  // of the other configuration across later commits.
  const IksvObjectEZPtr seen = other.open(id, status);
  ASSERT_TRUE(status.ok());

  // An object opened earlier sees later commits.
  device.set(kDeviceIdentifier, u"Dev1", status);
  EXPECT_EQ(seen.get(kDeviceIdentifier, status), u"");
  mine.commit(status);
  EXPECT_EQ(seen.get(kDeviceIdentifier, status), u"Dev1");

  // Revert, and release without commit, drop what is pending.
  device.set(kDeviceIdentifier, u"Dev2", status);
  // The committed value is Dev1 at this point, so the revert takes the handle from Dev2 back to
  // Dev1 and not to an unset name.
  mine.revert(status);
  EXPECT_EQ(device.get(kDeviceIdentifier, status), u"Dev1");
  {
    const IksvStorageEZPtr dropped = openStorage();
    // The handle is released at the end of this block with Dev3 still pending. The check after it
    // opens a new configuration, so it can see only what was committed.
    dropped.open(id, status).set(kDeviceIdentifier, u"Dev3", status);
  }
  EXPECT_EQ(openStorage().open(id, status).get(kDeviceIdentifier, status), u"Dev1");
  EXPECT_TRUE(status.ok());
}

TEST(Storage, MergesCommitsByAttributeAndListsByOperation) {
  const IksvStorageEZPtr first = openStorage();
  const IksvStorageEZPtr second = openStorage();
  tStatus2 status;
  const IksvObjectEZPtr bus = first.create(kChangeCounterCLSID, status);
  const IksvObjectEZPtr a = first.create(kChangeCounterCLSID, status);
  const IksvObjectEZPtr b = first.create(kChangeCounterCLSID, status);
  const IksvObjectEZPtr c = first.create(kChangeCounterCLSID, status);
  // The list {a} is committed first, so that both configurations start their changes from the same
  // list.
  bus.set(kMembers, {a}, status);
  first.commit(status);
  const IksvObjectEZPtr busThere = second.open(bus.guid(status), status);

  bus.set(kNumber, 1u, status);
  busThere.set(kNumberText, u"one", status);
  // The list changes are kept as operations. The first commit turns {a} into {a, b}; the second
  // then adds c and removes a, which gives {b, c}. Had the second configuration written its whole
  // list, the result would be {c} and b would be lost.
  bus.addToList(kMembers, b, status);
  busThere.addToList(kMembers, second.open(c.guid(status), status), status);
  busThere.removeFromList(kMembers, second.open(a.guid(status), status), status);
  first.commit(status);
  second.commit(status);
  ASSERT_TRUE(status.ok()) << status.code();

  // The object stays usable after the temporary storage handle that opened it is gone. It is read
  // again further down and then shows the later commits.
  const IksvObjectEZPtr merged = openStorage().open(bus.guid(status), status);
  EXPECT_EQ(merged.get(kNumber, status), 1u);
  EXPECT_EQ(merged.get(kNumberText, status), u"one");
  std::vector<_GUID> members;
  for (const auto& member : merged.get(kMembers, status)) members.push_back(member.guid(status));
  EXPECT_EQ(members, (std::vector<_GUID>{b.guid(status), c.guid(status)}));

  // The later write of one attribute wins.
  bus.set(kNumber, 2u, status);
  // Both configurations change the same attribute, so there is nothing to merge. The second one
  // commits last, and its 3 replaces the 2.
  busThere.set(kNumber, 3u, status);
  first.commit(status);
  second.commit(status);
  EXPECT_EQ(merged.get(kNumber, status), 3u);

  // The object is not in its own member list. Removing something that is not a member is an error,
  // not a silent success.
  EXPECT_EQ(codeOf(&IksvObjectEZPtr::removeFromList, merged, kMembers, merged), codeOfResult(E_INVALIDARG));
  EXPECT_TRUE(status.ok());
}

TEST(Storage, TellsTheSecondOfTwoThatReplaceOneListAndKeepsItsChanges) {
  const IksvStorageEZPtr first = openStorage();
  const IksvStorageEZPtr second = openStorage();
  tStatus2 status;
  const IksvObjectEZPtr chassis = first.create(kChangeCounterCLSID, status);
  const IksvObjectEZPtr module = first.create(kChangeCounterCLSID, status);
  first.commit(status);
  const IksvObjectEZPtr there = second.open(chassis.guid(status), status);

  // Here set replaces the whole list in both configurations, starting from the same committed
  // state. Unlike additions and removals, two replacements can't be combined, so the second commit
  // has to fail.
  chassis.set(kMembers, {module}, status);
  there.set(kMembers, {}, status);
  // This change conflicts with nothing. It is there to show that a failed commit is refused as a
  // whole: the number is not written either, but stays pending.
  there.set(kNumber, 5u, status);
  first.commit(status);
  ASSERT_TRUE(status.ok());
  EXPECT_EQ(codeOf(&IksvStorageEZPtr::commit, second), codeOfResult(kKSVListConflict));
  // Nothing of the failed commit was written, and it is still pending.
  EXPECT_EQ(chassis.get(kNumber, status), 0u);
  EXPECT_EQ(there.get(kNumber, status), 5u);

  // The revert drops the pending replacement together with the number. The list is then set again
  // on top of the first configuration's commit, so this time there is no conflict.
  second.revert(status);
  there.set(kMembers, {}, status);
  second.commit(status);
  EXPECT_TRUE(status.ok()) << status.code();
  EXPECT_EQ(chassis.get(kMembers, status).size(), 0u);
}

TEST(Storage, TakesADeletedObjectOutOfEveryReferenceAndNeverBringsItBack) {
  const IksvStorageEZPtr first = openStorage();
  const IksvStorageEZPtr second = openStorage();
  tStatus2 status;
  const IksvObjectEZPtr holder = first.create(kChangeCounterCLSID, status);
  const IksvObjectEZPtr held = first.create(kChangeCounterCLSID, status);
  const IksvObjectEZPtr kept = first.create(kChangeCounterCLSID, status);
  holder.set(kAccessory, held, status);
  holder.set(kMembers, {held, kept}, status);
  first.commit(status);
  // This handle is opened before the deletion, so the test can check what an existing handle does
  // and not just a new open.
  const IksvObjectEZPtr late = second.open(held.guid(status), status);
  ASSERT_TRUE(status.ok());

  first.destroy(held.guid(status), status);
  // The deletion is still pending here, but its own configuration already sees the references
  // gone: the single reference reads as null and the list shrinks from two to one.
  EXPECT_FALSE(holder.get(kAccessory, status));
  EXPECT_EQ(holder.get(kMembers, status).size(), 1u);
  first.commit(status);
  ASSERT_TRUE(status.ok());

  // The other configuration's write to it is dropped.
  EXPECT_EQ(codeOf(&IksvObjectEZPtr::set<u32>, late, kNumber, 1u), kErrorObjectMissing);
  EXPECT_EQ(codeOf(&IksvStorageEZPtr::open, second, held.guid(status)), kErrorObjectMissing);
  // A fresh configuration confirms that the references were removed in the committed data too, and
  // not just hidden in the configuration that deleted the object.
  const IksvObjectEZPtr again = openStorage().open(holder.guid(status), status);
  EXPECT_FALSE(again.get(kAccessory, status));
  EXPECT_EQ(again.get(kMembers, status).size(), 1u);
  // Deleting an object twice reports that it is missing; the second call is not ignored.
  EXPECT_EQ(codeOf(&IksvStorageEZPtr::destroy, first, held.guid(status)), kErrorObjectMissing);
  EXPECT_TRUE(status.ok());
}

TEST(Storage, WritesNothingOnceTheStatusHoldsAnError) {
  const IksvStorageEZPtr storage = openStorage();
  tStatus2 status;
  const IksvObjectEZPtr holder = storage.create(kChangeCounterCLSID, status);
  holder.set(kMembers, {storage.create(kChangeCounterCLSID, status)}, status);
  storage.commit(status);

  // A failed read followed by its write-back must not empty the list.
  tStatus2 failed;
  // The error is put in by hand, so the calls that follow start with a status that has already
  // failed.
  failed.setCode(kErrorObjectMissing);
  const tObjectList members = holder.get(kMembers, failed);
  holder.set(kMembers, members, failed);
  holder.set(kNumber, 9u, failed);
  // This commit uses the good status on purpose. If either set above had left a pending change, it
  // would be written now and the two checks below would fail.
  storage.commit(status);
  EXPECT_EQ(holder.get(kMembers, status).size(), 1u);
  EXPECT_EQ(holder.get(kNumber, status), 0u);
  // The calls made with the failed status leave its first error code in place.
  EXPECT_EQ(failed.code(), kErrorObjectMissing);
}

TEST(Storage, FindsObjectsInOrderOfCreationAndComparesTextsWithoutCase) {
  const IksvStorageEZPtr storage = openStorage();
  tStatus2 status;
  std::vector<_GUID> devices;
  for (const char16_t* name : {u"Dev1", u"dev2", u"Dev3"}) {
    const IksvObjectEZPtr device = storage.create(kKetra16, status);
    device.set(kDeviceIdentifier, name, status);
    devices.push_back(device.guid(status));
    // The commit comes after the second device, so the third one is still pending. The queries
    // below must join committed and pending objects and keep the order in which they were created.
    if (devices.size() == 2) storage.commit(status);
  }
  ASSERT_TRUE(status.ok());
  EXPECT_EQ(storage.runQuery(kDeviceCLSID, {}, status), devices);
  EXPECT_EQ(storage.runQuery(kKetra16, {}, status), devices);
  EXPECT_EQ(storage.runQuery(kDeviceCLSID, {{kDeviceIdentifier, u"DEV2"}}, status), std::vector<_GUID>{devices[1]});
  // All conditions must hold together. The product number matches all three devices, and the name
  // leaves the third.
  EXPECT_EQ(storage.runQuery(kDeviceCLSID, {{kProductNumber, 0x7101u}, {kDeviceIdentifier, u"dev3"}}, status),
            std::vector<_GUID>{devices[2]});
  EXPECT_EQ(storage.runObjectQuery(kProductCLSID, {{kDeviceIdentifier, u"dev1"}}, status).size(), 1u);
  // Parts are objects too, but class objects and their parts are found by no query.
  EXPECT_EQ(storage.runQuery(kPhysicalChannelCLSID, {}, status).size(), 3 * 28u);
  EXPECT_TRUE(status.ok());

  // What a commit deleted, another configuration no longer finds, and the order of the rest holds.
  storage.destroy(devices[1], status);
  // The new device's GUID takes the freed slot in the vector, but the device itself was created
  // last. That is why the expected order is 0, 2, 1, both before the commit and in another
  // configuration after it.
  storage.create(kKetra16, status).copyGUIDTo(devices[1], status);
  EXPECT_EQ(storage.runQuery(kKetra16, {}, status), (std::vector<_GUID>{devices[0], devices[2], devices[1]}));
  storage.commit(status);
  EXPECT_EQ(openStorage().runQuery(kKetra16, {}, status), (std::vector<_GUID>{devices[0], devices[2], devices[1]}));
  EXPECT_TRUE(status.ok());

  tRef<IksvQuery> query;
  // An unknown class is refused when the query is created, before anything is run.
  EXPECT_EQ(storage->createQuery(nQZPlatform::guid("00000000-0000-0000-0000-000000000001"), 1, 0, query.out()),
            kKSVUnknownClass);
}

// The objects of a class are taken in when a query first asks for them. Memory may run out at any allocation of that;
// once it is there again, the query finds every object of the class in order of creation, including one that a commit
// of this configuration put in before the class was asked for.
TEST(Storage, FindsEveryObjectOfAClassInOrderAfterMemoryRanOutWhileTakingThemIn) {
  const std::filesystem::path original = scratchDirectory() / "taken in.db";
  std::vector<_GUID> made;
  {
    const IksvStorageEZPtr writer = openStorage(offlineURL(original));
    tStatus2 status;
    for (int i = 0; i < 3; ++i) made.push_back(writer.create(kChangeCounterCLSID, status).guid(status));
    writer.commit(status);
    ASSERT_TRUE(status.ok());
  }
  for (u64 after = 0;; ++after) {
    // Each turn has a storage that no process has opened yet.
    const std::filesystem::path file = scratchDirectory() / ("taken in " + std::to_string(after) + ".db");
    // Taking in the objects happens once for an opened storage, so a file used in an earlier turn
    // would no longer go through the allocations under test. Each turn works on a fresh copy of
    // the original.
    std::filesystem::copy_file(original, file, std::filesystem::copy_options::overwrite_existing);
    const IksvStorageEZPtr storage = openStorage(offlineURL(file));
    tStatus2 status;
    std::vector<_GUID> expected = made;
    // This fourth object is committed before the first query for its class. It must come after the
    // three from the file, and must appear neither twice nor not at all.
    expected.push_back(storage.create(kChangeCounterCLSID, status).guid(status));
    storage.commit(status);
    ASSERT_TRUE(status.ok());
    tStatus2 failing;
    {
      const tFailingAllocations failure(1, after);
      // The result is ignored, because this call may fail. What counts is its code and the state
      // it leaves for the next query.
      storage.runQuery(kChangeCounterCLSID, {}, failing);
    }
    // The check stands before the break, so the turn in which the first query succeeded is checked
    // as well.
    EXPECT_EQ(storage.runQuery(kChangeCounterCLSID, {}, status), expected) << after;
    EXPECT_TRUE(status.ok()) << after;
    if (failing.ok()) break;
    EXPECT_EQ(failing.code(), kErrorOutOfMemory) << after;
  }
}

TEST(Storage, AnObjectThatAQueryFoundHasNoClassOnceItIsDeleted) {
  const IksvStorageEZPtr storage = openStorage();
  const IksvStorageEZPtr other = openStorage();
  tStatus2 status;
  std::vector<_GUID> made;
  for (int i = 0; i < 3; ++i) made.push_back(storage.create(kKetra16, status).guid(status));
  storage.commit(status);
  const tObjectList found = storage.runObjectQuery(kKetra16, {{kProductNumber, 0x7101u}}, status);
  ASSERT_EQ(found.size(), 3u);
  // Reading the class once while all three objects exist shows that the errors below come from the
  // deletions and not from the way the objects were found.
  for (const IksvObjectEZPtr& object : found) EXPECT_EQ(object.classGUID(status), kKetra16);
  ASSERT_TRUE(status.ok());

  // Gone through another configuration's commit, then through this one's own pending change.
  other.destroy(made[0], status);
  other.commit(status);
  // Object 0 is checked before this configuration has any change of its own, so the error can come
  // only from the other one's commit.
  EXPECT_EQ(codeOf(&IksvObjectEZPtr::classGUID, found[0]), kErrorObjectMissing);
  storage.destroy(made[1], status);
  ASSERT_TRUE(status.ok());
  const struct {
    size_t at;
    i32 code;
  } cases[] = {{0, kErrorObjectMissing}, {1, kErrorObjectMissing}, {2, 0}};
  // Object 0 was deleted by a commit and object 1 by a pending change, and both report the same
  // error. Object 2 shows that its neighbours in the result are not affected.
  for (const auto& c : cases) EXPECT_EQ(codeOf(&IksvObjectEZPtr::classGUID, found[c.at]), c.code) << c.at;
  EXPECT_EQ(found[2].classGUID(status), kKetra16);
}

TEST(Storage, AnObjectOpenedByGUIDReadsLaterCommitsAndNothingOnceItIsDeleted) {
  const IksvStorageEZPtr storage = openStorage();
  const IksvStorageEZPtr other = openStorage();
  tStatus2 status;
  std::vector<IksvObjectEZPtr> opened;
  for (u32 i = 0; i < 3; ++i) {
    const IksvObjectEZPtr object = storage.create(kChangeCounterCLSID, status);
    object.set(kNumber, i, status);
    opened.push_back(object);
  }
  storage.commit(status);
  // The handles from create are replaced by ones opened by GUID, since those are what the steps
  // below are meant to test.
  for (IksvObjectEZPtr& object : opened) object = storage.open(object.guid(status), status);
  ASSERT_TRUE(status.ok());

  // Each step, and what the objects opened before it read after it: a number, or 0 and the code.
  const std::function<void()> steps[] = {
      [&] {
        other.open(opened[0].guid(status), status).set(kNumber, 70u, status);
        other.commit(status);
      },
      [&] { storage.destroy(opened[1].guid(status), status); },
      [&] { storage.revert(status); },
      [&] {
        other.destroy(opened[2].guid(status), status);
        other.commit(status);
      },
  };
  // Each row is the state after the step of the same position, and the steps build on each other.
  // The 70 stays from the first step on, the second step hides object 1, the revert brings back
  // its 1, and the last commit removes object 2.
  const struct {
    u32 number[3];
    i32 code[3];
  } after[] = {{{70, 1, 2}, {0, 0, 0}},
               {{70, 0, 2}, {0, kErrorObjectMissing, 0}},
               {{70, 1, 2}, {0, 0, 0}},
               {{70, 1, 0}, {0, 0, kErrorObjectMissing}}};
  for (size_t step = 0; step < std::size(steps); ++step) {
    steps[step]();
    ASSERT_TRUE(status.ok()) << step;
    for (size_t i = 0; i < opened.size(); ++i) {
      // Each read has a status of its own. With a shared one, the error of a deleted object would
      // spread to the reads after it.
      tStatus2 read;
      EXPECT_EQ(opened[i].get(kNumber, read), after[step].number[i]) << step << " " << i;
      EXPECT_EQ(read.code(), after[step].code[i]) << step << " " << i;
    }
  }
}

TEST(Storage, CopiesAnObjectWithItsOwnCopyOfWhatItOwns) {
  const IksvStorageEZPtr storage = openStorage();
  tStatus2 status;
  const IksvObjectEZPtr device = storage.create(kKetra16, status);
  device.set(kDeviceIdentifier, u"Dev1", status);
  const IksvObjectEZPtr pointed = storage.create(kChangeCounterCLSID, status);
  device.set(kAccessory, pointed, status);
  const IksvObjectEZPtr copy = device.copy(status);
  EXPECT_NE(copy.guid(status), device.guid(status));
  EXPECT_EQ(copy.get(kDeviceIdentifier, status), u"Dev1");
  EXPECT_EQ(namesOf(copy.get(kSubObjects, status)), namesOf(device.get(kSubObjects, status)));
  // The parts have equal names but other GUIDs, so they were copied along with the device and not
  // shared with it.
  EXPECT_NE(copy.get(kSubObjects, status)[0].guid(status), device.get(kSubObjects, status)[0].guid(status));
  // A reference that does not own is copied as it is.
  EXPECT_EQ(copy.get(kAccessory, status).guid(status), pointed.guid(status));
  EXPECT_TRUE(status.ok());
}

// Records what it hears, in order.
class tRecorder final : public IksvStorageObserver {
 public:
  HRESULT QueryInterface(const _GUID&, void**) noexcept override { return E_NOINTERFACE; }
  // The count is kept but nothing is freed at zero, because the recorder is a local variable of
  // the test.
  u32 AddRef() noexcept override { return ++_references; }
  u32 Release() noexcept override { return --_references; }

  HRESULT onCommitBegin() noexcept override { return note("begin"); }
  HRESULT onCommitEnd() noexcept override { return note("end"); }
  HRESULT onRevert() noexcept override { return note("revert"); }
  HRESULT onObjectCreated(const _GUID& id) noexcept override { return note("created " + nQZPlatform::toString(id)); }
  HRESULT onObjectDeleted(const _GUID& id) noexcept override { return note("deleted " + nQZPlatform::toString(id)); }
  HRESULT onObjectChanged(const _GUID& id) noexcept override { return note("changed " + nQZPlatform::toString(id)); }
  HRESULT onStorageClosed() noexcept override { return note("closed"); }

  // Returns a copy made under the lock, so the caller can compare it while further calls may still
  // come in from another thread.
  std::vector<std::string> heard() {
    std::lock_guard lock(_lock);
    return _heard;
  }

 private:
  HRESULT note(std::string what) {
    std::lock_guard lock(_lock);
    _heard.push_back(std::move(what));
    return S_OK;
  }

  std::atomic<u32> _references{0};
  std::mutex _lock;
  std::vector<std::string> _heard;
};

// Answers false if either the interface or its answer can't be had, so a failure ends in a timeout
// of the waiting check and is not taken for completion.
bool isDone(const IksvStorageEZPtr& storage) {
  tRef<IksvPendingChanges> pending;
  u32 done = 0;
  return storage.queryInterface(pending) >= 0 && pending->isDone(&done) >= 0 && done != 0;
}

TEST(Storage, TellsObserversOfCommitsToTheirClassOrOneBelowIt) {
  // The recorders are declared outside the block so that they outlive the watched storage, whose
  // release at the end of the block is what produces the last "closed".
  tRecorder devices;
  tRecorder counters;
  {
    const IksvStorageEZPtr watched = openStorage();
    // The observer is registered for the device class while the object created below is of
    // kKetra16. The calls reach it only because kKetra16 lies below that class.
    ASSERT_EQ(watched->addObserver(11, kDeviceCLSID, &devices), S_OK);
    ASSERT_EQ(watched->addObserver(11, kChangeCounterCLSID, &counters), S_OK);

    const IksvStorageEZPtr writer = openStorage();
    tStatus2 status;
    const IksvObjectEZPtr device = writer.create(kKetra16, status);
    const std::string id = nQZPlatform::toString(device.guid(status));
    writer.commit(status);
    device.set(kDeviceIdentifier, u"Dev1", status);
    writer.commit(status);
    writer.destroy(device.guid(status), status);
    writer.commit(status);
    ASSERT_TRUE(status.ok());
    // The commits come from another configuration and may be delivered later, so the test waits
    // until nothing is pending before it compares what was heard.
    EXPECT_TRUE(eventually([&] { return isDone(watched); }));
    EXPECT_EQ(devices.heard(), (std::vector<std::string>{"begin", "created " + id, "end", "begin", "changed " + id,
                                                         "end", "begin", "deleted " + id, "end"}));
    EXPECT_EQ(counters.heard(), std::vector<std::string>{});

    tRef<IksvObserverRegistry> registry;
    ASSERT_EQ(watched.queryInterface(registry), S_OK);
    // Once removed, this observer hears nothing more, not even the close, which is why its list is
    // still empty after the block.
    EXPECT_EQ(registry->removeObserver(&counters, 1), S_OK);
  }
  EXPECT_EQ(devices.heard().back(), "closed");
  EXPECT_EQ(counters.heard(), std::vector<std::string>{});
}

class tReceiver final : public IksvBlockReceiver {
 public:
  HRESULT QueryInterface(const _GUID&, void**) noexcept override { return E_NOINTERFACE; }
  // The constant counts mean that references do not control the lifetime. The receiver is a local
  // variable and must be taken out before it goes.
  u32 AddRef() noexcept override { return 1; }
  u32 Release() noexcept override { return 1; }
  HRESULT receive(u32, u32 size, const void* bytes) noexcept override {
    const auto* first = static_cast<const u8*>(bytes);
    // The bytes are copied into a vector of their own, so blocks stays valid after the call
    // returns.
    blocks.emplace_back(first, first + size);
    return S_OK;
  }
  std::vector<std::vector<u8>> blocks;
};

// Reaches the extension in two steps, through the services interface, and returns the first error
// on the way. The block is the parameter itself, whose address is valid only until this function
// returns, although a block may be delivered later, at the commit.
HRESULT post(const IksvStorageEZPtr& storage, u8 byte) {
  tRef<IksvStorageServices> services;
  tRef<IksvStorageExtension> extension;
  HRESULT result = storage.queryInterface(services);
  if (result >= 0) result = services.queryInterface(extension);
  return result < 0 ? result : extension->post(1, IksvStorageExtension::kDeviceLoader, 1, &byte);
}

TEST(Storage, HandsAPostedBlockToItsReceiverOnceThePostersChangesAreCommitted) {
  const IksvStorageEZPtr storage = openStorage();
  // Nobody takes it yet: it is dropped.
  EXPECT_EQ(post(storage, 0), S_OK);

  tReceiver loader;
  tRef<IksvBlockReceivers> receivers;
  ASSERT_EQ(storage.queryInterface(receivers), S_OK);
  ASSERT_EQ(receivers->setReceiver(IksvStorageExtension::kDeviceLoader, &loader), S_OK);

  EXPECT_EQ(post(storage, 1), S_OK);
  // With nothing pending, the block has arrived by the time post returns. Block 0 does not turn up
  // later: it was dropped, not stored for a future receiver.
  EXPECT_EQ(loader.blocks, (std::vector<std::vector<u8>>{{1}}));

  tStatus2 status;
  // The created object is not used; it only gives the configuration a pending change, which holds
  // back the next block until the commit.
  storage.create(kChangeCounterCLSID, status);
  EXPECT_EQ(post(storage, 2), S_OK);
  EXPECT_EQ(loader.blocks.size(), 1u);
  storage.commit(status);
  EXPECT_EQ(loader.blocks, (std::vector<std::vector<u8>>{{1}, {2}}));

  storage.create(kChangeCounterCLSID, status);
  EXPECT_EQ(post(storage, 3), S_OK);
  // The revert discards the waiting block together with the change it waited for. The commit after
  // it shows that block 3 is gone for good and not merely late.
  storage.revert(status);
  storage.commit(status);
  EXPECT_EQ(loader.blocks.size(), 2u);

  // The loader takes the blocks of the local configuration; an offline storage has none, and drops them.
  EXPECT_EQ(post(openStorage(offlineURL(scratchDirectory() / "offline.db")), 4), S_OK);
  EXPECT_EQ(loader.blocks.size(), 2u);
  // The receiver is taken out while it still exists, because loader is destroyed before storage
  // when the test ends.
  EXPECT_EQ(receivers->setReceiver(IksvStorageExtension::kDeviceLoader, nullptr), S_OK);
}

TEST(Storage, ServesOneConfigurationToSeveralThreadsAtOnce) {
  const IksvStorageEZPtr storage = openStorage();
  tStatus2 setUp;
  const IksvObjectEZPtr committed = storage.create(kKetra16, setUp);
  committed.set(kNumber, 7u, setUp);
  storage.commit(setUp);
  ASSERT_TRUE(setUp.ok());

  std::vector<std::thread> threads;
  // The threads only count their failures, and the total is checked after they have been joined.
  std::atomic<int> failures{0};
  // A thread that only reads, while the others change and commit.
  threads.emplace_back([&] {
    tStatus2 status;
    for (int i = 0; i < 500; ++i) {
      // No other thread touches this object, so it must read 7 throughout, whatever they create or
      // commit meanwhile.
      if (storage.open(committed.guid(status), status).get(kNumber, status) != 7) ++failures;
    }
    if (!status.ok()) ++failures;
  });
  for (int t = 0; t < 4; ++t) {
    // t is captured by value because the loop goes on changing it. The rest can be captured by
    // reference, as all threads are joined before those variables go out of scope.
    threads.emplace_back([&, t] {
      tStatus2 status;
      for (u32 i = 0; i < 50; ++i) {
        const IksvObjectEZPtr object = storage.create(kChangeCounterCLSID, status);
        // The numbers of the threads do not overlap: thread 0 writes 0 to 49 and thread 3 writes
        // 300 to 349. A value read back from another thread's object would therefore be noticed.
        object.set(kNumber, 100 * t + i, status);
        if (object.get(kNumber, status) != 100 * t + i) ++failures;
        // The threads share one configuration, so commits at i = 0, 10, 20, 30 and 40 happen while
        // others have changes under way. The commit after the loop takes in what was created
        // since.
        if (i % 10 == 0) storage.commit(status);
        storage.runQuery(kChangeCounterCLSID, {}, status);
      }
      storage.commit(status);
      if (!status.ok()) ++failures;
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures, 0);
  tStatus2 status;
  // Four threads with 50 objects each make 200. They are counted in a new configuration, so all of
  // them must have been committed.
  EXPECT_EQ(openStorage().runQuery(kChangeCounterCLSID, {}, status).size(), 200u);
  EXPECT_EQ(openStorage().open(committed.guid(status), status).get(kNumber, status), 7u);
}

// A storage opened afresh reads the values of its objects when they are first asked for, so threads that read them at
// once, while another commits, meet there.
TEST(Storage, ReadsAStorageOpenedAfreshFromSeveralThreadsAtOnce) {
  const std::u16string url = offlineURL(scratchDirectory() / "afresh.db");
  constexpr u32 kObjects = 600;
  std::vector<_GUID> objects;
  {
    const IksvStorageEZPtr writer = openStorage(url);
    tStatus2 status;
    for (u32 i = 0; i < kObjects; ++i) {
      const IksvObjectEZPtr object = writer.create(kChangeCounterCLSID, status);
      // The number of each object is its position in objects, which lets the readers check any
      // value without a second table.
      object.set(kNumber, i, status);
      objects.push_back(object.guid(status));
    }
    writer.commit(status);
    ASSERT_TRUE(status.ok());
  }

  const IksvStorageEZPtr storage = openStorage(url);
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (u32 t = 0; t < 3; ++t) {
    threads.emplace_back([&, t] {
      tStatus2 status;
      // Some ask for the objects of their class first, and the others for one object, which is not known yet.
      if (t % 2 == 0 && storage.runQuery(kChangeCounterCLSID, {}, status).size() < kObjects) ++failures;
      // Each starts somewhere else.
      for (u32 i = 0; i < kObjects; ++i) {
        // The starting points are 0, 200 and 400, and the remainder wraps them round. For t = 2
        // and i = 250, 650 becomes 50, so each thread still visits all 600 objects once.
        const u32 at = (i + t * kObjects / 3) % kObjects;
        if (storage.open(objects[at], status).get(kNumber, status) != at) ++failures;
      }
      // The thread looks for 5, 6 or 7. The objects added meanwhile carry numbers from 600 up, so
      // exactly one object can match, even while the other configuration commits.
      if (storage.runQuery(kChangeCounterCLSID, {{kNumber, 5u + t}}, status) != std::vector<_GUID>{objects[5 + t]}) {
        ++failures;
      }
      if (!status.ok()) ++failures;
    });
  }
  threads.emplace_back([&] {
    // A configuration of its own on the same storage, so its commits reach the readers from
    // outside while they are still taking in values. The readers' first query may thus find more
    // than 600 objects, and they check only that it finds no fewer.
    const IksvStorageEZPtr other = openStorage(url);
    tStatus2 status;
    for (u32 i = 0; i < 20; ++i) {
      other.create(kChangeCounterCLSID, status).set(kNumber, kObjects + i, status);
      other.commit(status);
    }
    if (!status.ok()) ++failures;
  });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace nQZTest
