/*
 * Follows an offline session as its computing device is set, changed, saved and reverted. The
 * computing device decides what getStorage returns: a secondary storage when it names a computer,
 * or the primary one when there is none or its host is 0.0.0.0. Most tests therefore compare the
 * storage pointers and the URL after each step, and not just the host name, which is empty both
 * without a computing device and for this computer. The two helpers check their own status, so
 * they can be used inside an expectation.
 */
#include <qzorvex/iKSVStorageRetriever.h>

#include "session/sessionFixture.h"

namespace nQZTest {
namespace {

using nQZORVEX100::iKSVStorageRetriever;
using nQZORVEX100::tName;

constexpr _GUID kCustomScaleCLSID = nQZPlatform::guid("6DE678D3-3FAF-3CB6-ABFB-BE5963D42809");

std::u16string computingDeviceOf(tTrelConfiguration& session) {
  tName host;
  tStatus2 status;
  session.getOfflineStorageComputingDeviceHostname(host, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  return host;
}

u32 setComputingDevice(tTrelConfiguration& session, const std::u16string& host) {
  // Neither 0 nor 1, so a call that does not set it is noticed.
  u32 changed = 2;
  tStatus2 status;
  session.setOfflineStorageComputingDeviceHostname(host, changed, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  return changed;
}

TEST(OfflineStorage, FollowsItsComputingDeviceToThisComputerAndBackToNone) {
  const tSession session = openOffline();
  tStatus2 status;
  IksvStorage* primary = session->getPrimaryStorage(status);
  // The pointers themselves are compared, since the question is whether it is the same open
  // storage and not an equal one.
  EXPECT_EQ(session->getStorage(status), primary) << "a new offline storage has no computing device";
  EXPECT_EQ(computingDeviceOf(*session), u"");

  EXPECT_EQ(setComputingDevice(*session, u"127.0.0.1"), 1U);
  EXPECT_EQ(computingDeviceOf(*session), u"127.0.0.1");
  IksvStorage* secondary = session->getStorage(status);
  EXPECT_NE(secondary, primary);
  EXPECT_EQ(urlOf(secondary), u"127.0.0.1");
  EXPECT_EQ(session->getSecondaryStorage(status), secondary);
  EXPECT_EQ(session->getStorage(status), secondary) << "nothing moved, so nothing is reopened";

  // This host stands for no computing device: it is stored and read back as given, but the current
  // storage is the primary one again.
  EXPECT_EQ(setComputingDevice(*session, u"0.0.0.0"), 1U);
  EXPECT_EQ(computingDeviceOf(*session), u"0.0.0.0");
  EXPECT_EQ(session->getStorage(status), primary);

  EXPECT_EQ(setComputingDevice(*session, u""), 1U);
  EXPECT_EQ(urlOf(session->getStorage(status)), u"127.0.0.1") << "the empty host is this computer";
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST(OfflineStorage, KeepsItsComputingDeviceWhenTheHostIsTheSameInAnyCase) {
  const tSession session = openOffline();
  // Nothing is followed before or after this call, yet it reports a change, because the computing
  // device itself is created.
  EXPECT_EQ(setComputingDevice(*session, u"0.0.0.0"), 1U) << "the computing device is new";
  EXPECT_EQ(setComputingDevice(*session, u"0.0.0.0"), 0U);
  EXPECT_EQ(setComputingDevice(*session, u"LocalHost"), 1U);
  EXPECT_EQ(setComputingDevice(*session, u"localhost"), 0U);
}

TEST(OfflineStorage, SavesBothStoragesAndReopensItsComputingDevice) {
  const tSession session = openOffline("saved.db");
  setComputingDevice(*session, u"127.0.0.1");
  tStatus2 status;
  // One object goes into each storage, so that a mix-up of the two shows when they are read back.
  const _GUID inOffline = createIn(session->getPrimaryStorage(status), kCustomScaleCLSID);
  const _GUID inSecondary = createIn(session->getStorage(status), kCustomScaleCLSID);
  session->saveConfiguration(status);
  ASSERT_EQ(status.code(), 0) << originOf(status);

  // A separate session reads what was really saved, and not what the first one merely holds in
  // memory.
  const tSession local = openLocal();
  EXPECT_TRUE(holds(local->getStorage(status), inSecondary));
  EXPECT_FALSE(holds(local->getStorage(status), inOffline));

  // Opened from the saved file without naming a host: the computing device must come from the
  // file, and the secondary storage with it.
  const tSession again = openOffline("saved.db");
  EXPECT_TRUE(holds(again->getPrimaryStorage(status), inOffline));
  EXPECT_EQ(computingDeviceOf(*again), u"127.0.0.1");
  EXPECT_TRUE(holds(again->getStorage(status), inSecondary));
}

TEST(OfflineStorage, HasNoSecondaryStorageOnceARevertTookItsComputingDeviceAway) {
  const tSession session = openOffline();
  setComputingDevice(*session, u"127.0.0.1");
  tStatus2 status;
  // Makes sure that there is a secondary storage to lose; otherwise the checks after the revert
  // would pass without one.
  ASSERT_NE(session->getStorage(status), session->getPrimaryStorage(status));

  // The computing device was never saved, so the revert removes it and the session has to let go
  // of the secondary storage.
  session->revertConfiguration(status);
  EXPECT_EQ(session->getStorage(status), session->getPrimaryStorage(status));
  EXPECT_EQ(computingDeviceOf(*session), u"");

  // What the session saves now stays in the offline storage.
  const _GUID written = createIn(session->getStorage(status), kCustomScaleCLSID);
  // Had the session kept the old secondary storage as its current one, the object would now turn
  // up in this computer's configuration.
  session->saveConfiguration(status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  EXPECT_FALSE(holds(openLocal()->getStorage(status), written));

  // And a computing device named again is followed again.
  EXPECT_EQ(setComputingDevice(*session, u"127.0.0.1"), 1U);
  EXPECT_EQ(urlOf(session->getStorage(status)), u"127.0.0.1");
}

TEST(OfflineStorage, NamesANewComputingDeviceOnceTheOneItFollowedIsGone) {
  const tSession session = openOffline();
  // The empty host names this computer, so there is a secondary storage although the host reads
  // back as empty.
  setComputingDevice(*session, u"");
  tStatus2 status;
  ASSERT_NE(session->getStorage(status), session->getPrimaryStorage(status));
  EXPECT_EQ(computingDeviceOf(*session), u"") << "this computer";

  // Taken back behind the session's back: by the storage itself, with nobody asking for the current storage since.
  IksvStorageEZPtr(session->getPrimaryStorage(status)).revert(status);
  // The session last followed a computing device that no longer exists. It has to notice this
  // here, or it would write to an object that is gone.
  EXPECT_EQ(setComputingDevice(*session, u"0.0.0.0"), 1U) << "a new computing device is made";
  EXPECT_EQ(session->getStorage(status), session->getPrimaryStorage(status));

  EXPECT_EQ(setComputingDevice(*session, u"127.0.0.1"), 1U);
  EXPECT_EQ(computingDeviceOf(*session), u"127.0.0.1") << "the new one is followed from its first change";
  EXPECT_EQ(urlOf(session->getStorage(status)), u"127.0.0.1");
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST(OfflineStorage, QuestionsOfASessionWithoutOneAreRefused) {
  const tSession session = openLocal();
  tName host;
  // An arbitrary value that a refused call must leave as it is.
  u32 changed = 7;
  tStatus2 status;
  session->getOfflineStorageComputingDeviceHostname(host, status);
  EXPECT_EQ(originOf(status), "-50150 tTrelConfigurationImpl:287");
  // Lets the second refusal record its own code and origin.
  status.clear();
  session->setOfflineStorageComputingDeviceHostname(u"127.0.0.1", changed, status);
  EXPECT_EQ(originOf(status), "-50150 tTrelConfigurationImpl:333");
  EXPECT_EQ(changed, 7U);
}

TEST(StorageRetrievers, GiveTheCurrentStorages) {
  const tSession session = openOffline();
  tStatus2 status;
  iKSVStorageRetriever* primary = session->getPrimaryStorageRetriever(status);
  iKSVStorageRetriever* secondary = session->getSecondaryStorageRetriever(status);
  ASSERT_TRUE(primary && secondary);

  IksvStorageEZPtr storage;
  EXPECT_EQ(primary->retrieve(storage, status).raw(), session->getPrimaryStorage(status));
  // Without a computing device the retriever gives an empty pointer, which is no error: the status
  // is still 0 at the end.
  EXPECT_FALSE(secondary->retrieve(storage, status));
  setComputingDevice(*session, u"127.0.0.1");
  // The retriever was fetched before the computing device was named and still gives the new
  // storage. It looks the storage up on each call, so a caller may keep the retriever but should
  // ask it again.
  EXPECT_EQ(secondary->retrieve(storage, status).raw(), session->getStorage(status));
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

}  // namespace
}  // namespace nQZTest
