/*
 * Checks that a session learns of configuration changes from itself, from another session and from
 * another process. The caller keeps a number that it has seen; each question compares it, answers
 * 1 or 0 and brings it up to date, so a change is reported once per caller. Detection has to be
 * enabled first, and the tests then ask once and ignore the answer to set a starting point. A
 * saved change arrives with a delay, so waitForPendingKSVChangesToArrive comes between a save and
 * the question.
 */
#include "session/sessionFixture.h"
#include "support/process.h"

namespace nQZTest {
namespace {

using nQZPlatform::guid;

constexpr _GUID kCustomScaleCLSID = guid("6DE678D3-3FAF-3CB6-ABFB-BE5963D42809");
constexpr nQZPlatform::tTextAttribute kScaleName{0xB8C00019};

// Asks once, moves seen forward and fails the test on an error status, so that callers need to
// look only at the answer.
u32 changed(tTrelConfiguration& session, u32& seen) {
  tStatus2 status;
  const u32 answer = session.isKSVConfigurationChanged(seen, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  return answer;
}

TEST(ChangeDetection, MustBeEnabledBeforeItIsAsked) {
  const tSession local = openLocal();
  const tSession offline = openOffline();
  u32 seen = 5;
  tStatus2 status;
  EXPECT_EQ(local->isKSVConfigurationChanged(seen, status), 0U);
  EXPECT_EQ(originOf(status), "-50104 tTrelConfigurationImpl:362");
  status.clear();
  // The missing offline storage is noticed before the missing enabling: the local session gets 0
  // without an error, the offline one gets -50104.
  EXPECT_EQ(local->isOfflineKSVConfigurationChanged(seen, status), 0U);
  EXPECT_EQ(status.code(), 0) << "a session without offline storage has nothing to tell";
  EXPECT_EQ(offline->isOfflineKSVConfigurationChanged(seen, status), 0U);
  EXPECT_EQ(originOf(status), "-50104 tTrelConfigurationImpl:362");
  EXPECT_EQ(seen, 5U);
}

TEST(ChangeDetection, AnswersOnceForEachChange) {
  const tSession session = openLocal();
  const tSession other = openLocal();
  tStatus2 status;
  session->enableKSVChangeDetection(status);
  other->enableKSVChangeDetection(status);
  u32 seen = 0;
  u32 otherSeen = 0;
  changed(*session, seen);
  changed(*other, otherSeen);
  EXPECT_EQ(changed(*session, seen), 0U);

  // One session announces the change and both see it. Each has its own seen number, so the first
  // one's question does not use up the answer for the other.
  other->_notifyOfKSVChange(status);
  EXPECT_EQ(changed(*session, seen), 1U);
  EXPECT_EQ(changed(*session, seen), 0U);
  EXPECT_EQ(changed(*other, otherSeen), 1U);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST(ChangeDetection, SeesTheOfflineSessionFollowItsComputingDevice) {
  const tSession session = openOffline();
  tStatus2 status;
  u32 changedHost = 0;
  session->setOfflineStorageComputingDeviceHostname(u"127.0.0.1", changedHost, status);
  session->enableKSVChangeDetection(status);
  u32 seen = 0;
  changed(*session, seen);
  EXPECT_EQ(changed(*session, seen), 0U);

  // Only a different host counts as a change, so the name set before detection was enabled must
  // not be this one.
  session->setOfflineStorageComputingDeviceHostname(u"0.0.0.0", changedHost, status);
  EXPECT_EQ(changed(*session, seen), 1U);

  // A number one off from the latest makes the caller look out of date without any new change. The
  // first question answers 1 and corrects the number, the second answers 0.
  u32 offlineSeen = seen - 1;
  EXPECT_EQ(session->isOfflineKSVConfigurationChanged(offlineSeen, status), 1U);
  EXPECT_EQ(session->isOfflineKSVConfigurationChanged(offlineSeen, status), 0U);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

// In this computer's configuration: "create <class>" writes one object of that class, "rename <object>" changes one
// of its texts, "destroy <object>" deletes it; then it saves.
QZ_PROCESS(SavesAChange) {
  // Runs in a process of its own. The first argument is the action, the second the GUID of a class
  // for "create" and of an object otherwise.
  const std::string& what = arguments.at(0);
  const auto id = nQZPlatform::parseGuid(arguments.at(1));
  ASSERT_TRUE(id);
  const tSession session = openLocal();
  tStatus2 status;
  if (what == "create") {
    _GUID object{};
    session->createObject(*id, object, status);
  } else if (what == "rename") {
    IksvStorageEZPtr(session->getStorage(status)).open(*id, status).set(kScaleName, u"Renamed", status);
  } else {
    session->destroyObject(*id, status);
  }
  session->saveConfiguration(status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST(ChangeDetection, SeesAnotherProcessSaveAnyKindOfObject) {
  // One class below each of the watched classes.
  const struct {
    const char* kind;
    const char* classID;
  } cases[] = {
      {"device", "AF8FA9EB-77DC-50B2-B37A-70874B86BA19"},
      {"VELD chassis configuration", "642EAEB9-AA16-3A36-A6E3-F7ABEE2FD50D"},
      {"LYNT bus", "84972AE2-2F19-3A7E-D23B-87923526E51C"},
      {"custom scale", "6DE678D3-3FAF-3CB6-ABFB-BE5963D42809"},
      {"channel item", "B5F05770-7C71-3A03-C9FB-F73F35629FC1"},
      {"counter", "CFE83D3E-7D1B-3FD7-73E3-EBFE0845FFBA"},
      {"physical channel", "25264738-9172-3FF7-0B02-840CE5045975"},
      {"TEDS sensor record", "DC48BD6A-84B5-3E1E-7094-E6BE17B7B290"},
      {"carrier configuration", "291A27E9-F917-3E4C-7A86-E006A9EB67C9"},
      {"computing device", "7A369E0B-5FA0-38CD-1586-DC1229D97F5C"},
  };
  const tSession session = openLocal();
  tStatus2 status;
  session->enableKSVChangeDetection(status);
  u32 seen = 0;
  changed(*session, seen);
  // Returns which of the steps failed: the other process, the wait or the detection. On success
  // seen has moved on, so the next call again needs a new change to pass.
  const auto seesItsSave = [&](const char* what, const std::string& id) {
    if (!succeedsInNewProcess(SavesAChange, {what, id})) return testing::AssertionFailure() << "it did not save";
    session->waitForPendingKSVChangesToArrive(status);
    if (!status.ok()) return testing::AssertionFailure() << originOf(status);
    if (changed(*session, seen) == 0) return testing::AssertionFailure() << "the change went unseen";
    return testing::AssertionSuccess();
  };
  for (const auto& c : cases) EXPECT_TRUE(seesItsSave("create", c.classID)) << c.kind;

  // Objects that exist already, changed and deleted by the other process.
  const IksvStorageEZPtr storage(session->getStorage(status));
  const _GUID scale = createIn(storage.raw(), kCustomScaleCLSID);
  session->saveConfiguration(status);
  session->waitForPendingKSVChangesToArrive(status);
  // Takes in this session's own save of the new scale. Otherwise that change could be mistaken for
  // the rename by the other process.
  changed(*session, seen);
  const std::string scaleText = nQZPlatform::toString(scale);
  EXPECT_TRUE(seesItsSave("rename", scaleText));
  EXPECT_TRUE(seesItsSave("destroy", scaleText));
}

TEST(ChangeDetection, SeesTheSessionsOwnSave) {
  const tSession session = openLocal();
  tStatus2 status;
  session->enableKSVChangeDetection(status);
  u32 seen = 0;
  changed(*session, seen);
  // Created directly in the storage and without a call of _notifyOfKSVChange, so the answer 1 has
  // to come from the save.
  createIn(session->getStorage(status), kCustomScaleCLSID);
  session->saveConfiguration(status);
  session->waitForPendingKSVChangesToArrive(status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  EXPECT_EQ(changed(*session, seen), 1U);
}

}  // namespace
}  // namespace nQZTest
