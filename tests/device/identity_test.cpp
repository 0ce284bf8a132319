/*
 * Checks how devices are named and found again: by product number, by identifier, by display name
 * and by generated name. The tests change devices through the session's tDeviceConfiguration or
 * directly in its storage, then look them up. Identifiers are looked up through a cache, so
 * several tests make the store move on after a lookup, by a rename, a revert or a save from
 * another process, and check that no old name is still found. An unsaved rename is visible in its
 * own session alone.
 */
#include <qzplatform/tStatus2Description.h>

#include "device/deviceFixture.h"
#include "support/allocations.h"
#include "support/process.h"

namespace nQZTest {
namespace {

TEST(DeviceIdentity, ProductNumberComesFromTheInstanceElseFromTheClass) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const _GUID device = makeDevice(*session, kPelta8U);
  tStatus2 status;
  // The number is written to the instance only. The device then answers 0x1234, while its class,
  // asked in the second row, still answers 0x7201.
  storageOf(*session).open(device, status).set(kProductNumber, 0x1234, status);

  const struct {
    _GUID id;
    u32 number;
    std::string outcome;
  } cases[] = {
      {device, 0x1234, "0"}, {kPelta8U, 0x7201, "0"}, {guid("00000001-0000-0000-0000-000000000000"), 0, "-2147220735"}};
  for (const auto& c : cases) {
    // Starts at 0 in each round, so no row can pass on the number that the row before it left.
    u32 number = 0;
    EXPECT_EQ(outcomeOf(devices, &tDeviceConfiguration::getProductNumber, c.id, number), c.outcome);
    EXPECT_EQ(number, c.number);
  }
}

TEST(DeviceIdentity, ClassOfAProductNumberIsTheOneClassThatHasIt) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const struct {
    u32 number;
    u32 found;
    _GUID classID;
  } cases[] = {{0, 0, kNullGUID}, {0x7101, 1, kKetra16}, {0x7701, 1, kKVOR4}, {0xBEEF, 0, kNullGUID}};
  for (const auto& c : cases) {
    tStatus2 status;
    _GUID classID = kNullGUID;
    // The return value is the number of classes found. A number that no class has, such as 0xBEEF,
    // gives 0 with the class ID still null and the status clear, so callers must look at the count
    // and not at the status.
    EXPECT_EQ(devices.getClassIDForProductNumber(c.number, classID, status), c.found) << c.number;
    EXPECT_EQ(classID, c.classID) << c.number;
    EXPECT_EQ(status.code(), 0) << originOf(status);
  }
}

TEST(DeviceIdentity, AnIdentifierIsUniqueWithoutRegardToCase) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const _GUID first = makeDevice(*session, kKetra16, u"Dev1");
  const _GUID second = makeDevice(*session, kPelta8U, u"Dev2");

  const struct {
    _GUID device;
    std::u16string name;
    i32 code;
    std::u16string stored;
  } cases[] = {
      {first, u"Dev1", 0, u"Dev1"},        {first, u"DEV1", 0, u"DEV1"},   {first, u"dev2", -223808, u"DEV1"},
      {second, u"DEV1", -223808, u"Dev2"}, {first, u"", -200467, u"DEV1"}, {first, u"Rig_A", 0, u"Rig_A"},
  };
  // The rows build on one another, so their order matters. The second changes only the case of the
  // first device's own name, which is allowed and leaves DEV1 stored. The third is refused because
  // the second device holds Dev2, and the fourth because the first now holds DEV1. A refused name
  // leaves the stored one as it was.
  for (const auto& c : cases) {
    EXPECT_EQ(codeOf(&tDeviceConfiguration::setDeviceIdentifier, devices, c.device, tName(c.name)), c.code)
        << printable(c.name);
    tStatus2 status;
    tName identifier;
    devices.getDeviceIdentifier(c.device, identifier, status);
    EXPECT_EQ(identifier.exact(), c.stored) << printable(c.name);
  }

  tStatus2 status;
  _GUID found = kNullGUID;
  // The lookup ignores case like the uniqueness check does: DEV2 finds Dev2, and RIG_a below finds
  // Rig_A.
  devices.getDeviceGuidByDeviceIdentifier(u"DEV2", found, status);
  EXPECT_EQ(found, second);
  devices.getDeviceGuidByDeviceIdentifier(u"RIG_a", found, status);
  EXPECT_EQ(found, first);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST(DeviceIdentity, AFailedLookupOtherThanUnknownIsReportedAndNothingIsWritten) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const _GUID device = makeDevice(*session, kKetra16, u"Dev1");
  // Named in the store alone, so that looking the name up has to rebuild the cache of identifiers.
  tStatus2 status;
  storageOf(*session).open(makeDevice(*session, kPelta8U), status).set(kDeviceIdentifier, u"Dev2", status);
  ASSERT_EQ(status.code(), 0);

  // Running out of memory while the name is looked up says nothing about whether another device holds it.
  {
    // The block limits the failing allocations to the rename, since the checks and the reading
    // that follow need memory themselves.
    const tFailingAllocations failing(1);
    devices.setDeviceIdentifier(device, u"Dev2", status);
  }
  // If the failed lookup passed for "no such device", the rename would go through and two devices
  // would be called Dev2.
  EXPECT_EQ(status.code(), -50352) << originOf(status);
  // A second status, because the first one holds the error that was just checked.
  tStatus2 read;
  tName identifier;
  devices.getDeviceIdentifier(device, identifier, read);
  EXPECT_EQ(identifier.exact(), u"Dev1");
}

TEST(DeviceIdentity, AnUnknownIdentifierNamesTheConfiguredDevices) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  // Returns the texts of report item 53, the name asked for, and of item 410, the configured
  // devices. An absent item becomes an empty list, so it looks the same as one without texts.
  // Without a description the result has no lists at all, which fails the comparisons below.
  const auto itemsOf = [&](const char16_t* name) {
    tStatus2 status;
    _GUID found = kNullGUID;
    devices.getDeviceGuidByDeviceIdentifier(name, found, status);
    EXPECT_EQ(originOf(status), "-200220 tDeviceConfiguration:1747");
    EXPECT_EQ(found, kNullGUID);
    std::vector<std::vector<std::u16string>> items;
    const nQZWELM100::tStatus2Description* description = status.description();
    if (description == nullptr) return items;
    for (const i32 id : {53, 410}) {
      const auto* item = description->findReportItem<nQZWELM100::tWStringReportable>(id);
      items.push_back(item != nullptr ? item->getValues() : std::vector<std::u16string>{});
    }
    return items;
  };
  using tTexts = std::vector<std::u16string>;
  EXPECT_EQ(itemsOf(u"Dev9"), (std::vector<tTexts>{{u"Dev9"}, {}}));

  tStatus2 status;
  const _GUID present = makeDevice(*session, kKetra16, u"Dev1");
  makeDevice(*session, kPelta8U, u"Dev2");
  // Only Dev1 is marked present. Dev2 exists in the same session and is still left out of the
  // list.
  devices.setDevicePresentState(present, 1, status);
  EXPECT_EQ(itemsOf(u"Dev9"), (std::vector<tTexts>{{u"Dev9"}, {u"Dev1"}})) << "only the configured devices";
}

TEST(DeviceIdentity, DisplayNamesNeedNotBeUnique) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const _GUID first = makeDevice(*session, kKetra16);
  const _GUID second = makeDevice(*session, kPelta8U);
  tStatus2 status;
  devices.setDevicePandrelDisplayName(first, u"Bench", status);
  devices.setDevicePandrelDisplayName(second, u"Shelf", status);
  tName name;
  devices.getDevicePandrelDisplayName(second, name, status);
  EXPECT_EQ(name.exact(), u"Shelf");

  _GUID found = kNullGUID;
  EXPECT_EQ(outcomeOf(devices, &tDeviceConfiguration::getDeviceGuidFromPandrelDisplayName, tName(u"Shelf"), found),
            "0");
  EXPECT_EQ(found, second);
  EXPECT_EQ(outcomeOf(devices, &tDeviceConfiguration::getDeviceGuidFromPandrelDisplayName, tName(u"Attic"), found),
            "-223807 tDeviceConfiguration:874");
  devices.setDevicePandrelDisplayName(second, u"Bench", status);
  // Both devices are now called Bench. The call reports the ambiguity and still writes the output.
  EXPECT_EQ(outcomeOf(devices, &tDeviceConfiguration::getDeviceGuidFromPandrelDisplayName, tName(u"Bench"), found),
            "-223805 tDeviceConfiguration:865");
  // Before that lookup the variable did not hold the first device, so this value was written by
  // the call that failed.
  EXPECT_EQ(found, first);
}

TEST(DeviceIdentity, TheNextNameFillsTheFirstGapAndPlaceholdersTakeNone) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  tStatus2 status;
  tName name;
  devices.getNextAvailableDeviceName(name, status);
  EXPECT_EQ(name.exact(), u"Dev1");

  makeDevice(*session, kKetra16, u"Dev1");
  makeDevice(*session, kPelta8U, u"dev3");
  // The placeholder is made in the storage with the empty slot class, and no product stands behind
  // it. Its identifier Dev2 does not count as taken, so the next name is Dev2, the gap between
  // Dev1 and dev3.
  const IksvObjectEZPtr placeholder = storageOf(*session).create(kEmptySlotCLSID, status);
  placeholder.set(kDeviceIdentifier, u"Dev2", status);
  devices.getNextAvailableDeviceName(name, status);
  EXPECT_EQ(name.exact(), u"Dev2");
  // Temporary phantoms have a series of their own, which starts at 1 whatever Dev names are in
  // use.
  devices.getNextAvailableTempPhantomDeviceName(name, status);
  EXPECT_EQ(name.exact(), u"__tp1");
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

// Runs in a process of its own. arguments[0] is the GUID text that the parent passes, so both
// sides must mean the same device. The rename to Bench2 is saved here for the parent to find.
QZ_PROCESS(FindsTheRenamedDevice) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  tStatus2 status;
  _GUID found = kNullGUID;
  devices.getDeviceGuidByDeviceIdentifier(tName(u"Bench1"), found, status);
  EXPECT_EQ(nQZPlatform::toString(found), arguments[0]);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  devices.setDeviceIdentifier(found, u"Bench2", status);
  session->saveConfiguration(status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST(DeviceIdentity, ARenameIsFoundAsEachSessionSeesIt) {
  const tSession renaming = openLocal();
  const tSession other = openLocal();
  const _GUID device = makeDevice(*renaming, kKetra16, u"Dev1");
  tStatus2 status;
  renaming->saveConfiguration(status);
  _GUID found = kNullGUID;
  // Dev1 is looked up once before the rename, so that an answer kept from this lookup would show
  // up below as a stale hit.
  renaming->getDeviceConfiguration().getDeviceGuidByDeviceIdentifier(u"Dev1", found, status);
  renaming->getDeviceConfiguration().setDeviceIdentifier(device, u"Rig_B", status);
  ASSERT_EQ(status.code(), 0) << originOf(status);

  // Gives "found" only if the name leads to this device. Otherwise it gives the outcome text,
  // which would be "0" if the name led to another device, and that matches neither expected value.
  const auto outcome = [&](tTrelConfiguration& session, std::u16string_view name) {
    _GUID holder = kNullGUID;
    const std::string code = outcomeOf(session.getDeviceConfiguration(),
                                       &tDeviceConfiguration::getDeviceGuidByDeviceIdentifier, tName(name), holder);
    return holder == device ? "found" : code;
  };
  const std::string unknown = "-200220 tDeviceConfiguration:1747";
  EXPECT_EQ(outcome(*renaming, u"rig_b"), "found");
  EXPECT_EQ(outcome(*renaming, u"Dev1"), unknown);
  EXPECT_EQ(outcome(*other, u"Rig_B"), unknown) << "the rename is not saved";
  EXPECT_EQ(outcome(*other, u"Dev1"), "found");
  // The revert drops the unsaved rename, and the lookups must follow it in both directions: Rig_B
  // becomes unknown and Dev1 is found again.
  renaming->revertConfiguration(status);
  EXPECT_EQ(outcome(*renaming, u"Rig_B"), unknown);
  EXPECT_EQ(outcome(*renaming, u"Dev1"), "found");
}

TEST(DeviceIdentity, ARenameInAnotherProcessIsFoundAfterOneRebuild) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const _GUID device = makeDevice(*session, kKetra16, u"Bench1");
  tStatus2 status;
  session->saveConfiguration(status);
  _GUID found = kNullGUID;
  // This lookup comes before the other process runs, so the session already knows the device as
  // Bench1 when the saved name changes under it.
  devices.getDeviceGuidByDeviceIdentifier(u"Bench1", found, status);
  ASSERT_EQ(status.code(), 0) << originOf(status);

  EXPECT_TRUE(succeedsInNewProcess(FindsTheRenamedDevice, {nQZPlatform::toString(device)}));
  // Cleared because it still holds the device from the earlier lookup; without this, the check
  // after the next call would pass even if nothing was found.
  found = kNullGUID;
  devices.getDeviceGuidByDeviceIdentifier(u"Bench2", found, status);
  EXPECT_EQ(found, device);
  // The new name being found is not enough: the old one must also have gone from what this session
  // knows.
  EXPECT_EQ(outcomeOf(devices, &tDeviceConfiguration::getDeviceGuidByDeviceIdentifier, tName(u"Bench1"), found),
            "-200220 tDeviceConfiguration:1747");
}

}  // namespace
}  // namespace nQZTest
