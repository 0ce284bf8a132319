#include "session/sessionFixture.h"
#include "support/process.h"

namespace nQZTest {
namespace {

using nQZPlatform::guid;

constexpr _GUID kCustomScaleCLSID = guid("6DE678D3-3FAF-3CB6-ABFB-BE5963D42809");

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

  session->setOfflineStorageComputingDeviceHostname(u"0.0.0.0", changedHost, status);
  EXPECT_EQ(changed(*session, seen), 1U);

  u32 offlineSeen = seen - 1;
  EXPECT_EQ(session->isOfflineKSVConfigurationChanged(offlineSeen, status), 1U);
  EXPECT_EQ(session->isOfflineKSVConfigurationChanged(offlineSeen, status), 0U);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

// Writes one object of that class into this computer's configuration and saves.
QZ_PROCESS(SavesAnObject) {
  const auto classID = nQZPlatform::parseGuid(arguments.at(0));
  ASSERT_TRUE(classID);
  const tSession session = openLocal();
  tStatus2 status;
  _GUID object{};
  session->createObject(*classID, object, status);
  session->saveConfiguration(status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST(ChangeDetection, SeesAnotherProcessSaveAnyKindOfObject) {
  const struct {
    const char* kind;
    const char* classID;
  } cases[] = {
      {"device", "AF8FA9EB-77DC-50B2-B37A-70874B86BA19"},
      {"custom scale", "6DE678D3-3FAF-3CB6-ABFB-BE5963D42809"},
      {"LYNT bus", "84972AE2-2F19-3A7E-D23B-87923526E51C"},
      {"VELD chassis configuration", "642EAEB9-AA16-3A36-A6E3-F7ABEE2FD50D"},
      {"carrier configuration", "291A27E9-F917-3E4C-7A86-E006A9EB67C9"},
      {"TEDS sensor record", "DC48BD6A-84B5-3E1E-7094-E6BE17B7B290"},
      {"computing device", "7A369E0B-5FA0-38CD-1586-DC1229D97F5C"},
  };
  const tSession session = openLocal();
  tStatus2 status;
  session->enableKSVChangeDetection(status);
  u32 seen = 0;
  changed(*session, seen);
  for (const auto& c : cases) {
    ASSERT_TRUE(succeedsInNewProcess(SavesAnObject, {c.classID})) << c.kind;
    session->waitForPendingKSVChangesToArrive(status);
    ASSERT_EQ(status.code(), 0) << originOf(status);
    EXPECT_EQ(changed(*session, seen), 1U) << c.kind;
  }
}

TEST(ChangeDetection, SeesTheSessionsOwnSave) {
  const tSession session = openLocal();
  tStatus2 status;
  session->enableKSVChangeDetection(status);
  u32 seen = 0;
  changed(*session, seen);
  createIn(session->getStorage(status), kCustomScaleCLSID);
  session->saveConfiguration(status);
  session->waitForPendingKSVChangesToArrive(status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  EXPECT_EQ(changed(*session, seen), 1U);
}

}  // namespace
}  // namespace nQZTest
