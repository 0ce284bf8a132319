/*
 * Drives a session's scale configuration through the life of a custom scale: creating, renaming,
 * saving, copying, destroying and listing. The checks look from two sides: the getters, which
 * answer from pending edits, and objectOf, which reads the session's storage. A new scale is a
 * temporary object in that storage; later edits are held apart from it until a save writes them
 * and clears the temporary flag. Name conflicts turn on that flag: a temporary scale can be
 * displaced by another that wants its name, while a saved one gives way only to an overwriting
 * save.
 */
#include <algorithm>

#include "scales/scaleFixture.h"
#include "session/faultyStore.h"

namespace nQZTest {
namespace {

TEST(CustomScales, ANewScaleIsTemporaryAndOfTheClassOfItsKind) {
  const tSession session = openLocal();
  const struct {
    i32 kind;
    _GUID classID;
  } cases[] = {{kLinear, guid("21D1E663-560A-3C9B-BA68-B33D24531745")},
               {kPolynomial, guid("21D1E663-560A-3C9B-BA68-B33D24531745")},
               {kMapRanges, guid("25D990C9-4082-3F71-2922-B7DC89BF01CC")},
               {kTable, guid("25D990C9-4082-3F71-2922-B7DC89BF01CC")}};
  for (const auto& c : cases) {
    // The last decimal digit of the kind tells the names apart: a kind of 12 would give "Scale2".
    // Two kinds with the same digit would do no harm, because the checks on a scale end before the
    // next one is made.
    const std::u16string name = u"Scale" + std::u16string(1, static_cast<char16_t>(u'0' + c.kind % 10));
    const _GUID scale = makeScale(*session, name, c.kind);
    tStatus2 status;
    const IksvObjectEZPtr object = objectOf(*session, scale);
    // Linear and polynomial share one class, map ranges and table the other. The class alone
    // therefore does not tell the kind, which is why getScaleType is asked as well.
    EXPECT_EQ(object.classGUID(status), c.classID) << c.kind;
    EXPECT_EQ(object.get(kStoredTemporary, status), 1U);
    EXPECT_EQ(object.get(kStoredDisplayName, status), name);
    i32 kind = 0;
    session->getScaleConfiguration().getScaleType(scale, kind, status);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(status.code(), 0) << originOf(status);
  }
}

TEST(CustomScales, CreatingChecksTheNameAndTheKindAndMakesNothingWhenRefused) {
  const tSession session = openLocal();
  tScaleConfiguration& scales = session->getScaleConfiguration();
  // One saved and one temporary holder, so that the cases below can collide with both sorts of
  // name.
  makeSavedScale(*session, u"Saved", kLinear);
  const _GUID temporary = makeScale(*session, u"Held", kTable);
  const struct {
    std::u16string name;
    i32 kind;
    std::string outcome;
  } cases[] = {
      {u"", kLinear, "-200467"},
      {u" Lead", kLinear, "-200553"},
      {u"Fresh", 4711, "-223811 tScaleConfiguration"},
      {u"Held", 4711, "-223811 tScaleConfiguration"},  // the temporary holder survives a refused kind
      {u"SAVED", kLinear, "-200356 tScaleConfiguration"},
      {std::u16string(kListedPercent), kLinear, "-200356 tScaleConfiguration"},
  };
  // Comparing the whole list before and after shows that a refused creation neither adds a scale
  // nor removes one. The first argument 0 leaves the listed scales out of it.
  for (const auto& c : cases) {
    std::vector<_GUID> before;
    tStatus2 list;
    scales.getAllScales(0, before, list);
    tStatus2 status;
    _GUID scale = kNullGUID;
    scales.createCustomScale(c.name, c.kind, scale, status);
    // originOf gives the code, then the component and a position, as in "-50104
    // tTrelConfigurationImpl:362". Matching only the start keeps the cases independent of the
    // position.
    EXPECT_THAT(originOf(status), testing::StartsWith(c.outcome)) << printable(c.name);
    std::vector<_GUID> after;
    scales.getAllScales(0, after, list);
    EXPECT_EQ(after, before) << printable(c.name);
  }
  EXPECT_TRUE(exists(*session, temporary));

  tStatus2 status;
  _GUID scale = kNullGUID;
  scales.createCustomScale(u"saved", kLinear, scale, status);
  // The report carries the name as the caller wrote it, "saved", and not the spelling "Saved" that
  // the store holds.
  EXPECT_EQ(namedIn(status), std::vector<std::u16string>{u"saved"});
}

TEST(CustomScales, ATemporaryScaleThatHoldsTheNameMakesRoom) {
  const tSession session = openLocal();
  const _GUID first = makeScale(*session, u"Volts", kLinear);
  // Names are compared without regard to case, so "VOLTS" wants the name that "Volts" holds. The
  // holder was never saved, so it is destroyed and the creation succeeds.
  const _GUID second = makeScale(*session, u"VOLTS", kPolynomial);
  EXPECT_FALSE(exists(*session, first));
  EXPECT_EQ(scaleNamed(*session, u"volts"), second);

  tStatus2 status;
  const _GUID other = makeScale(*session, u"Amps", kTable);
  // A rename makes room in the same way as a creation: the temporary polynomial scale held as
  // "VOLTS" goes, and the table scale takes over the name.
  session->getScaleConfiguration().setScaleName(other, u"Volts", status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  EXPECT_FALSE(exists(*session, second));
  EXPECT_EQ(scaleNamed(*session, u"Volts"), other);
}

TEST(CustomScales, ARenameShowsAtOnceAndReachesTheStoreWithTheSave) {
  const tSession session = openLocal();
  tScaleConfiguration& scales = session->getScaleConfiguration();
  const _GUID scale = makeSavedScale(*session, u"Before", kLinear);
  const _GUID other = makeSavedScale(*session, u"Other", kLinear);
  const _GUID spare = makeScale(*session, u"Spare", kLinear);
  tStatus2 status;
  // Until the save, the new name lives only in the edits. The getter and the search by name
  // already see "After", while the object still holds "Before".
  scales.setScaleName(scale, u"After", status);
  EXPECT_EQ(nameOf(*session, scale), u"After");
  EXPECT_EQ(objectOf(*session, scale).get(kStoredName, status), u"Before");
  EXPECT_EQ(scaleNamed(*session, u"After"), scale);

  const struct {
    _GUID scale;
    std::u16string name;
    std::string outcome;
  } cases[] = {
      {scale, u"after", "0"},                            // the name that it has
      {scale, u"Other", "-200356 tScaleConfiguration"},  // a saved scale's
      {other, u"After", "-200356 tScaleConfiguration"},  // being edited under it
      {scale, u"_x", "-200555"},                         // a rule of names
      {guid("00000001-0000-0000-0000-000000000000"), u"Spare", "-223810 tScaleConfiguration"},
  };
  // The cases share one state and run in order. The first changes "After" to "after", so the
  // third, which asks for "After" for another scale, meets a name that differs only in case and
  // exists only as an edit.
  for (const auto& c : cases) {
    tStatus2 rename;
    scales.setScaleName(c.scale, c.name, rename);
    EXPECT_THAT(originOf(rename), testing::StartsWith(c.outcome)) << printable(c.name);
  }
  EXPECT_EQ(nameOf(*session, scale), u"after");
  // The last case asked for the name of this temporary scale on behalf of a GUID that has no
  // scale. The target has to be checked before the holder of the name is destroyed, or the spare
  // would be lost for a rename that cannot happen.
  EXPECT_TRUE(exists(*session, spare)) << "a refused rename makes no room";

  // The save brings the stored name and the stored display name up to date together.
  scales.saveCustomScale(scale, status);
  EXPECT_EQ(objectOf(*session, scale).get(kStoredName, status), u"after");
  EXPECT_EQ(objectOf(*session, scale).get(kStoredDisplayName, status), u"after");
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

// A scale that is being edited under a new name is still found by the name that it is stored under. That makes the
// name taken, but the scale keeps its edits: nothing destroys it to make room.
TEST(CustomScales, AScaleRenamedButNotSavedIsNeverDestroyedByItsStoredName) {
  const tSession session = openLocal();
  tScaleConfiguration& scales = session->getScaleConfiguration();
  const _GUID saved = makeSavedScale(*session, u"Stored", kLinear);
  const _GUID temporary = makeScale(*session, u"Draft", kTable);
  tStatus2 status;
  // From here each of the two scales answers to two names: "Stored" and "Renamed" for the saved
  // one, "Draft" and "Redrafted" for the temporary one.
  scales.setScaleName(saved, u"Renamed", status);
  scales.setScaleName(temporary, u"Redrafted", status);
  ASSERT_EQ(status.code(), 0) << originOf(status);

  // A third scale without a rename, used as the source for the rename and the copy that ask for
  // "Draft".
  const _GUID fresh = makeScale(*session, u"Fresh", kLinear);
  const struct {
    const char* what;
    std::function<void(tStatus2&)> operation;
  } cases[] = {
      {"create",
       [&](tStatus2& s) {
         _GUID id = kNullGUID;
         scales.createCustomScale(u"Draft", kLinear, id, s);
       }},
      {"rename", [&](tStatus2& s) { scales.setScaleName(fresh, u"Draft", s); }},
      {"save a copy", [&](tStatus2& s) { scales.saveCustomScale(fresh, u"Draft", {}, 0, 0, 1, s); }},
      {"save itself", [&](tStatus2& s) { scales.saveCustomScale(saved, u"Stored", {}, 0, 0, 1, s); }},
      {"save a temporary", [&](tStatus2& s) { scales.saveCustomScale(temporary, u"Draft", {}, 0, 0, 1, s); }},
  };
  // The saves pass 1 for overwriting and are refused all the same, even where a scale asks for its
  // own stored name. Had any case made room instead, unsaved edits would have gone with the
  // destroyed object.
  for (const auto& c : cases) {
    tStatus2 outcome;
    c.operation(outcome);
    EXPECT_THAT(originOf(outcome), testing::StartsWith("-200356 tScaleConfiguration")) << c.what;
    EXPECT_TRUE(exists(*session, saved)) << c.what;
    EXPECT_TRUE(exists(*session, temporary)) << c.what;
  }
  EXPECT_EQ(nameOf(*session, saved), u"Renamed");
  EXPECT_EQ(nameOf(*session, temporary), u"Redrafted");
}

TEST(CustomScales, ARecordWhoseScaleIsGoneOrInAnotherStorageHidesNoScale) {
  const tSession session = openLocal();
  tStatus2 status;
  // Never saved, so the revert removes the object. Whatever the session still remembers about it
  // must not keep the name "Shared" occupied or be returned by a search.
  const _GUID reverted = makeScale(*session, u"Shared", kLinear);
  session->revertConfiguration(status);
  ASSERT_FALSE(exists(*session, reverted));

  const tSession offline = openOffline();
  // The same name in the storage of another session. Creating the live scale afterwards must
  // neither find this one nor destroy it to make room, although both are temporary.
  const _GUID elsewhere = makeScale(*offline, u"Shared", kTable);
  const _GUID live = makeScale(*session, u"Shared", kPolynomial);
  EXPECT_EQ(scaleNamed(*session, u"Shared"), live);
  EXPECT_EQ(scaleNamed(*offline, u"Shared"), elsewhere);
  EXPECT_TRUE(exists(*offline, elsewhere));
}

TEST(CustomScales, SavingUnderItsOwnNameWithoutOverwriteWorksOnlyForATemporaryScale) {
  const tSession session = openLocal();
  tScaleConfiguration& scales = session->getScaleConfiguration();
  const _GUID scale = makeScale(*session, u"Own", kLinear);
  tStatus2 status;
  // The arguments after the name are the author, the lock state, the delete state and whether a
  // scale of that name may be overwritten. The getters below give back "Ann", 2 and 3.
  scales.saveCustomScale(scale, u"Own", u"Ann", 2, 3, 0, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  EXPECT_EQ(objectOf(*session, scale).get(kStoredTemporary, status), 0U);
  tStatus2 again;
  // The identical call now fails. The first save cleared the temporary flag, so the name belongs
  // to a saved scale, and without permission to overwrite that counts as taken even for the scale
  // itself.
  scales.saveCustomScale(scale, u"Own", u"Ann", 2, 3, 0, again);
  // The 27 characters are the code (7), a space and "tScaleConfiguration" (19), which cuts off the
  // position that follows.
  EXPECT_EQ(originOf(again).substr(0, 27), "-200356 tScaleConfiguration");
  EXPECT_EQ(namedIn(again), std::vector<std::u16string>{u"Own"});

  tName author;
  u32 lock = 0;
  u32 deletion = 0;
  scales.getScaleAuthor(scale, author, status);
  scales.getScalePandrelLockState(scale, lock, status);
  scales.getScalePandrelDeleteState(scale, deletion, status);
  EXPECT_EQ(author.exact(), u"Ann");
  EXPECT_EQ(lock, 2U);
  EXPECT_EQ(deletion, 3U);

  // The short form records no author and states 0.
  scales.saveCustomScale(scale, status);
  scales.getScaleAuthor(scale, author, status);
  scales.getScalePandrelLockState(scale, lock, status);
  EXPECT_EQ(author.exact(), u"");
  EXPECT_EQ(lock, 0U);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST(CustomScales, SavingUnderANewNameMakesASavedCopyAndLeavesTheSource) {
  const tSession session = openLocal();
  tScaleConfiguration& scales = session->getScaleConfiguration();
  const _GUID source = makeScale(*session, u"Source", kPolynomial);
  const _GUID victim = makeSavedScale(*session, u"Victim", kTable);
  tStatus2 status;
  scales.setPolyScaleAttributes(source, {1, 2, 3}, {4, 5}, status);
  scales.setScaleDescription(source, u"three terms", status);

  // A name other than the source's own turns the save into a copy: a new object receives the
  // pending values, and the source stays temporary with its edits unsaved.
  scales.saveCustomScale(source, u"Copy", u"Bo", 1, 0, 0, status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  // The save does not hand back the GUID of the copy, so it is looked up by name.
  const _GUID copy = scaleNamed(*session, u"Copy");
  ASSERT_NE(copy, kNullGUID);
  EXPECT_NE(copy, source);
  EXPECT_EQ(objectOf(*session, copy).get(kStoredFirst, status), (std::vector<f64>{1, 2, 3}));
  EXPECT_EQ(objectOf(*session, copy).get(kStoredTemporary, status), 0U);
  EXPECT_EQ(objectOf(*session, source).get(kStoredTemporary, status), 1U);
  EXPECT_EQ(objectOf(*session, source).get(kStoredFirst, status), std::vector<f64>{}) << "the source is not written";
  std::vector<f64> forward;
  std::vector<f64> reverse;
  scales.getPolyScaleAttributes(source, forward, reverse, status);
  EXPECT_EQ(forward, (std::vector<f64>{1, 2, 3})) << "and keeps its edits";

  // A saved scale gives way to a save that may overwrite it, and a listed scale cannot.
  tStatus2 refused;
  scales.saveCustomScale(source, u"Victim", {}, 0, 0, 0, refused);
  EXPECT_THAT(originOf(refused), testing::StartsWith("-200356 tScaleConfiguration"));
  // With overwriting allowed, the saved scale "Victim" is destroyed and a new copy of the source
  // takes its name. The same call with 0 was refused just before.
  scales.saveCustomScale(source, u"Victim", {}, 0, 0, 1, status);
  EXPECT_FALSE(exists(*session, victim));
  EXPECT_NE(scaleNamed(*session, u"Victim"), kNullGUID);
  tStatus2 listed;
  // Permission to overwrite does not extend to a listed scale. The code differs from that of a
  // taken name, because repeating the call with another flag would not help.
  scales.saveCustomScale(source, std::u16string(kListedFahrenheit), {}, 0, 0, 1, listed);
  EXPECT_THAT(originOf(listed), testing::StartsWith("-223811 tScaleConfiguration"));
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST(CustomScales, ASaveWithResetLeavesOneZeroByteInTheStateStream) {
  const tSession session = openLocal();
  tScaleConfiguration& scales = session->getScaleConfiguration();
  const _GUID scale = makeScale(*session, u"Streamed", kLinear);
  tStatus2 status;
  // Written straight to the object, past the scale configuration, so that there is a known state
  // for the saves to keep or reset.
  objectOf(*session, scale).set(kStoredStream, {7, 8, 9}, status);
  // The empty name saves the scale under the name that it has. The last number asks for the reset:
  // with 0 the bytes 7, 8, 9 survive, with 1 they are replaced by a single zero and not by an
  // empty stream.
  scales.saveCustomScale(scale, {}, {}, 0, 0, 1, 0, status);
  EXPECT_EQ(objectOf(*session, scale).get(kStoredStream, status), (nQZPlatform::tBytes{7, 8, 9}));
  scales.saveCustomScale(scale, {}, {}, 0, 0, 1, 1, status);
  EXPECT_EQ(objectOf(*session, scale).get(kStoredStream, status), nQZPlatform::tBytes{0});
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

// A store that fails in the middle of a save leaves the object partly written. The edits stay, for another try.
TEST(CustomScales, ASaveThatFailsWhileWritingKeepsTheEdits) {
  // Declared before the session so that it is destroyed after it: the session's store follows
  // changes made to the fault while the session is open.
  tWriteFault fault;
  const tSession session = openFaulty(fault);
  ASSERT_TRUE(session);
  tStatus2 status;
  tScaleConfiguration& scales = session->getScaleConfiguration();

  const struct {
    const char* what;
    tKSVAttributeID attribute;
  } cases[] = {
      {"values", kStoredFirst.id}, {"state stream", kStoredStream.id}, {"temporary flag", kStoredTemporary.id}};
  for (const auto& c : cases) {
    const _GUID scale = makeScale(*session, u"Kept", kLinear);
    scales.setLinearScaleAttributes(scale, 4, 2, status);
    scales.setScaleEngineeringUnits(scale, u"mV", status);
    // The fault is armed for this one save only. Setting the attribute back to 0 lets the later
    // save and the destruction write normally.
    fault.attribute = c.attribute;
    tStatus2 save;
    scales.saveCustomScale(scale, save);
    fault.attribute = 0;
    EXPECT_EQ(save.code(), E_FAIL) << c.what;

    f64 slope = 0;
    f64 intercept = 0;
    tName units;
    scales.getLinearScaleAttributes(scale, slope, intercept, status);
    scales.getScaleEngineeringUnits(scale, units, status);
    EXPECT_EQ(slope, 4) << c.what;
    EXPECT_EQ(units.exact(), u"mV") << c.what;
    // Whichever of the three writes fails, the flag still reads 1. A partly written object must go
    // on counting as temporary, and so the flag may be cleared only after the values and the
    // stream are written.
    EXPECT_EQ(objectOf(*session, scale).get(kStoredTemporary, status), 1U) << c.what;

    // The second try needs no new input, because the edits are still held. Slope 4 and intercept 2
    // are stored as {2, 4}, the constant term first.
    scales.saveCustomScale(scale, status);
    EXPECT_EQ(objectOf(*session, scale).get(kStoredFirst, status), (std::vector<f64>{2, 4})) << c.what;
    EXPECT_EQ(objectOf(*session, scale).get(kStoredTemporary, status), 0U) << c.what;
    // The scale is saved by now, so it would no longer make room for the next round's "Kept".
    scales.destroyCustomScale(scale, status);
    EXPECT_EQ(status.code(), 0) << originOf(status);
  }
  // One failure for each case shows that every failed save came from the armed fault and that no
  // other write tripped it.
  EXPECT_EQ(fault.failures, std::size(cases));
}

TEST(CustomScales, DestroyingTakesTheScaleAndItsEditsAndRefusesOtherObjects) {
  const tSession session = openLocal();
  tScaleConfiguration& scales = session->getScaleConfiguration();
  const _GUID scale = makeSavedScale(*session, u"Doomed", kLinear);
  tStatus2 status;
  // Leaves an edit pending, so that destruction has both an object and edits to remove. If the
  // edits stayed behind, the getter below could still answer "edited" for a GUID without an
  // object.
  scales.setScaleDescription(scale, u"edited", status);
  scales.destroyCustomScale(scale, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  tName description;
  tStatus2 gone;
  scales.getScaleDescription(scale, description, gone);
  EXPECT_EQ(gone.code(), -50401);

  const _GUID listed = scaleNamed(*session, std::u16string(kListedPercent));
  ASSERT_NE(listed, kNullGUID);
  tStatus2 refused;
  scales.destroyCustomScale(listed, refused);
  EXPECT_THAT(originOf(refused), testing::StartsWith("-223811 tScaleConfiguration"));
  EXPECT_EQ(scaleNamed(*session, std::u16string(kListedPercent)), listed);
}

TEST(CustomScales, ListedScalesResolveByNameAndAreListedAfterTheCustomOnes) {
  const tSession session = openLocal();
  tScaleConfiguration& scales = session->getScaleConfiguration();
  const _GUID first = makeSavedScale(*session, u"First", kLinear);
  const _GUID second = makeScale(*session, u"Second", kTable);
  tStatus2 status;
  std::vector<_GUID> custom;
  std::vector<_GUID> all;
  scales.getAllScales(0, custom, status);
  scales.getAllScales(1, all, status);
  // The custom scales come in the order of their creation, saved and temporary ones alike.
  EXPECT_EQ(custom, (std::vector<_GUID>{first, second}));
  ASSERT_EQ(all.size(), 4U);
  EXPECT_EQ(std::vector<_GUID>(all.begin(), all.begin() + 2), custom);

  for (const std::u16string_view name : {kListedPercent, kListedFahrenheit}) {
    _GUID found = kNullGUID;
    std::string narrow;
    scales.getScaleByName(tName(std::u16string(name)), found, narrow, status);
    // The search starts after the two custom scales, so it also proves that the listed scales are
    // at the end.
    EXPECT_NE(std::find(all.begin() + 2, all.end(), found), all.end()) << printable(name);
    // Copying character by character is enough here because both listed names are plain ASCII.
    EXPECT_EQ(narrow, std::string(name.begin(), name.end()));
  }
  tStatus2 unknown;
  _GUID found = kNullGUID;
  std::string narrow;
  scales.getScaleByName(u"Nobody", found, narrow, unknown);
  EXPECT_THAT(originOf(unknown), testing::StartsWith("-200378 tScaleConfiguration"));
  EXPECT_EQ(namedIn(unknown), std::vector<std::u16string>{u"Nobody"});
  // A failed search leaves no GUID behind that a caller could take for a result.
  EXPECT_EQ(found, kNullGUID);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

}  // namespace
}  // namespace nQZTest
