/*
 * Opens sessions in the ways the interface offers and checks which host and storages they get,
 * which arguments are refused, and how they end. The tests of handles and tokens show how a
 * session is found again by number while it lives. The last tests run sessions on several threads,
 * first one for each thread and then one for all, and leave sessions open while a process exits. A
 * status that has already failed stops the calls that receive it, which some tests use on purpose.
 */
#include <qzorvex/iKSVStorageRetriever.h>

#include <thread>
#include <vector>

#include "session/sessionFixture.h"
#include "support/process.h"

namespace nQZTest {
namespace {

using nQZORVEX100::tName;
using nQZORVEX100::tTrelConfiguration;

TEST(OpeningASession, WithoutAStorageOpensThisComputersConfiguration) {
  tStatus2 status;
  // The cast picks the overload, as a bare nullptr would fit more than one.
  const tSession byStorage(tTrelConfiguration::initialize2(static_cast<IksvStorage*>(nullptr), status));
  const tSession byRecord(tTrelConfiguration::initialize3(nullptr, status));
  ASSERT_EQ(status.code(), 0) << originOf(status);
  ASSERT_TRUE(byStorage && byRecord);
  for (tTrelConfiguration* session : {byStorage.get(), byRecord.get()}) {
    EXPECT_EQ(urlOf(session->getStorage(status)), u"127.0.0.1");
    EXPECT_EQ(session->getStorage(status), session->getPrimaryStorage(status));
    EXPECT_EQ(session->hasOfflineStorage(), 0U);
    EXPECT_EQ(session->getSecondaryStorageRetriever(status), nullptr);
  }
}

TEST(OpeningASession, ForTheFlatInterfaceRefusesWhatTheOthersTakeAsThisComputer) {
  _ksvStartupOptions withoutFlag;
  // Marks the flags as present, so the record is refused for what they lack and not for a missing
  // field: the code is -50254 instead of the -50004 that null gets.
  withoutFlag.fields = _ksvStartupOptions::kHasFlags;
  const struct {
    const char* what;
    // Returns a bare pointer, which is enough here because each case expects null and leaves
    // nothing to close.
    std::function<tTrelConfiguration*(tStatus2&)> open;
    std::string origin;
  } cases[] = {
      {"configuration",
       [](tStatus2& s) { return tTrelConfiguration::initialize4(static_cast<IksvConfiguration*>(nullptr), s); },
       "-50004 tTrelConfiguration:98"},
      {"storage", [](tStatus2& s) { return tTrelConfiguration::initialize4(static_cast<IksvStorage*>(nullptr), s); },
       "-50004 tTrelConfiguration:186"},
      {"URL", [](tStatus2& s) { return tTrelConfiguration::initialize4(static_cast<const char16_t*>(nullptr), 0, s); },
       "-50004 tTrelConfiguration:138"},
      {"record",
       [](tStatus2& s) { return tTrelConfiguration::initialize4(static_cast<const _ksvStartupOptions*>(nullptr), s); },
       "-50004 tTrelConfiguration:233"},
      {"record without 0x800", [&](tStatus2& s) { return tTrelConfiguration::initialize4(&withoutFlag, s); },
       "-50254 tTrelConfiguration:238"},
  };
  for (const auto& c : cases) {
    tStatus2 status;
    EXPECT_EQ(c.open(status), nullptr) << c.what;
    EXPECT_EQ(originOf(status), c.origin) << c.what;
  }
}

TEST(OpeningASession, NamesTheHostItAddresses) {
  tStatus2 status;
  // The same computer is addressed in two ways in this test: by its URL, whose text is kept, and
  // through an open storage, from which the host is derived and comes out empty.
  const tSession byURL(tTrelConfiguration::initialize(u"127.0.0.1", 0, status));
  ASSERT_TRUE(byURL) << originOf(status);
  // A storage that names its URL gives its host, and this computer's is the empty host.
  const tSession onItsStorage(tTrelConfiguration::initialize2(byURL->getPrimaryStorage(status), status));
  const tSession offline = openOffline();
  ASSERT_TRUE(onItsStorage && offline) << originOf(status);

  std::u16string host;
  byURL->getHostname(host);
  EXPECT_EQ(host, u"127.0.0.1") << "a URL that the session opens is kept as it was given";
  onItsStorage->getHostname(host);
  EXPECT_EQ(host, u"");
  offline->getHostname(host);
  EXPECT_EQ(host, offlineURL("offline.db"));
  EXPECT_EQ(offline->hasOfflineStorage(), 1U);

  // Nothing but the storage is handed over, so the session has to recognise from it that it is an
  // offline one.
  const tSession onOfflineStorage(tTrelConfiguration::initialize2(offline->getPrimaryStorage(status), status));
  ASSERT_TRUE(onOfflineStorage) << originOf(status);
  EXPECT_EQ(onOfflineStorage->hasOfflineStorage(), 1U);
}

TEST(OpeningASession, FailsWithTheStoresResultAndLeavesNothingBehind) {
  tStatus2 status;
  EXPECT_EQ(tTrelConfiguration::initialize(u"KSVOFFLINESTORAGE=/nonexistent/folder/offline.db", 0, status), nullptr);
  // The code is the store's own, so just its sign is checked.
  EXPECT_LT(status.code(), 0);

  tStatus2 failed;
  // The URL below would open this computer's configuration. The call is refused for the earlier
  // failure alone, and the code stays -1.
  failed.setCode(-1);
  EXPECT_EQ(tTrelConfiguration::initialize(u"", 0, failed), nullptr);
  EXPECT_EQ(failed.code(), -1);
}

TEST(SessionHandles, StandForTheirSessionWhileItLives) {
  tSession session = openLocal();
  const u32 handle = session->ptrToHandle();
  // Handles stay within 0xC0000000 to 0xCFFFFFFE. The value 0xBAADF00D, which requestToken returns
  // on failure, lies below this range and so can never be one.
  EXPECT_GE(handle, 0xC0000000U);
  EXPECT_LE(handle, 0xCFFFFFFEU);
  EXPECT_EQ(tTrelConfiguration::handleToPtr(handle), session.get());

  // Closes the session, after which its handle must lead to null and not to freed memory.
  session.reset();
  EXPECT_EQ(tTrelConfiguration::handleToPtr(handle), nullptr);
  EXPECT_EQ(tTrelConfiguration::handleToPtr(0), nullptr);
  EXPECT_EQ(tTrelConfiguration::handleToPtr(0xBAADF00D), nullptr);
}

TEST(SessionHandles, AreTokensThatTheCallersFindTooButNoTokenIsAHandle) {
  const tSession session = openLocal();
  tStatus2 status;
  EXPECT_EQ(tTrelConfiguration::peekToken(session->ptrToHandle(), status), session.get());
  EXPECT_EQ(status.code(), 0);

  // Its address is all that matters: a token can stand for an arbitrary pointer.
  int parked = 0;
  status.clear();
  const u32 token = tTrelConfiguration::requestToken(&parked, status);
  // handleToPtr knows sessions alone, while peekToken accepts both handles and tokens.
  EXPECT_EQ(tTrelConfiguration::handleToPtr(token), nullptr);
  EXPECT_EQ(tTrelConfiguration::peekToken(token, status), &parked);
  // Peeking leaves the token valid, but redeeming uses it up, so the second attempt gives null and
  // -50020.
  EXPECT_EQ(tTrelConfiguration::redeemToken(token, status), &parked);
  EXPECT_EQ(status.code(), 0);
  EXPECT_EQ(tTrelConfiguration::redeemToken(token, status), nullptr);
  EXPECT_EQ(status.code(), -50020);
  // The status still carries -50020 from the line above and is deliberately not cleared: with it,
  // no token is handed out.
  EXPECT_EQ(tTrelConfiguration::requestToken(&parked, status), 0xBAADF00D);
}

TEST(Sessions, OfThreadsOfTheirOwnAreIndependent) {
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) {
    // The number is captured by value, because the loop changes its variable while the thread
    // runs. Threads 0 and 2 open this computer's configuration, 1 and 3 an offline storage in the
    // same file.
    threads.emplace_back([i] {
      for (int round = 0; round < 5; ++round) {
        tStatus2 status;
        const tSession session(i % 2 == 0
                                   ? tTrelConfiguration::initialize(u"", 0, status)
                                   : tTrelConfiguration::initialize(offlineURL("threads.db").c_str(), 0, status));
        // A failed assertion leaves just this lambda, so the thread ends early while the others go
        // on.
        ASSERT_TRUE(session) << originOf(status);
        session->enableKSVChangeDetection(status);
        u32 seen = 0;
        session->isKSVConfigurationChanged(seen, status);
        u32 changed = 0;
        // Gives the offline sessions this computer as their current storage too, so all four
        // threads write to and save the same configuration at once.
        if (session->hasOfflineStorage() != 0) session->setOfflineStorageComputingDeviceHostname(u"", changed, status);
        createIn(session->getStorage(status), nQZPlatform::guid("6DE678D3-3FAF-3CB6-ABFB-BE5963D42809"));
        session->saveConfiguration(status);
        EXPECT_EQ(status.code(), 0) << originOf(status);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
}

TEST(Sessions, MayServeSeveralThreadsAtOnce) {
  const tSession session = openOffline("shared.db");
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&, i] {
      // One status for all rounds of a thread, checked once after the loop.
      tStatus2 status;
      session->enableKSVChangeDetection(status);
      for (int round = 0; round < 5; ++round) {
        u32 seen = 0;
        session->isKSVConfigurationChanged(seen, status);
        session->isOfflineKSVConfigurationChanged(seen, status);
        // The threads move the computing device between this computer and none while the others use it.
        u32 changed = 0;
        // In round 0, threads 0 and 2 name this computer while 1 and 3 name none; in round 1 they
        // swap. The secondary storage thus comes and goes while it is in use.
        session->setOfflineStorageComputingDeviceHostname((i + round) % 2 == 0 ? u"" : u"0.0.0.0", changed, status);
        tName host;
        session->getOfflineStorageComputingDeviceHostname(host, status);
        // Filled by the retriever and kept by this thread, so that the storage stays usable if
        // another thread moves the computing device before the object is created.
        IksvStorageEZPtr current;
        session->getSecondaryStorageRetriever(status)->retrieve(current, status);
        // Empty when the computing device is none at that moment, which is expected here.
        if (!current) current = session->getPrimaryStorage(status);
        createIn(current.raw(), nQZPlatform::guid("6DE678D3-3FAF-3CB6-ABFB-BE5963D42809"));
      }
      EXPECT_EQ(status.code(), 0) << originOf(status);
    });
  }
  for (std::thread& thread : threads) thread.join();
  tStatus2 status;
  // Saved once after the threads have joined, so it covers the objects of all of them.
  session->saveConfiguration(status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

QZ_PROCESS(ExitsWithSessionsOpen) {
  // Bare pointers in a static vector: nothing closes these sessions before the process exits, as a
  // tSession would at the end of the function.
  static std::vector<tTrelConfiguration*> open;
  tStatus2 status;
  for (const std::u16string& url : {std::u16string(), offlineURL("exit.db")}) {
    tTrelConfiguration* session = tTrelConfiguration::initialize(url.c_str(), 0, status);
    ASSERT_TRUE(session) << originOf(status);
    session->enableKSVChangeDetection(status);
    u32 changed = 0;
    if (session->hasOfflineStorage() != 0) session->setOfflineStorageComputingDeviceHostname(u"", changed, status);
    // Asking for the current storage opens the secondary one, so the offline session has both open
    // at exit.
    session->getStorage(status);
    open.push_back(session);
  }
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST(Sessions, LeftOpenWhenTheProcessExitsNeitherCrashNorHang) {
  // The exit itself is under test, so it takes place in another process, where a crash cannot end
  // the test program.
  EXPECT_TRUE(succeedsInNewProcess(ExitsWithSessionsOpen));
}

}  // namespace
}  // namespace nQZTest
