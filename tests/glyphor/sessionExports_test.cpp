/*
 * Opens configuration sessions through the flat exports, then closes, saves, reverts and queries
 * them. Each call takes a status by pointer that is input as well as output: a negative value
 * coming in suppresses opening and saving but not closing, and a positive one lets a save go
 * ahead. The cases therefore set or reset the status before a call whose own result matters. What
 * a save did is judged from a second session, since the first one would also see its own unsaved
 * changes.
 */
#include <cstring>

#include "glyphor/flatFixture.h"

extern "C" i32 openSaveAndCloseFromC(void);

namespace nQZTest {
namespace {

constexpr _GUID kCustomScaleCLSID = nQZPlatform::guid("6DE678D3-3FAF-3CB6-ABFB-BE5963D42809");
// This is 0x80004005, the platform's E_FAIL, read as a signed 32-bit number.
constexpr i32 kEFail = -2147467259;

// Narrows the URL one UTF-16 unit at a time without any conversion, so it suits only ASCII names
// and paths.
std::string offlineFlatURL(const std::string& name) {
  const std::u16string url = offlineURL(name);
  return {url.begin(), url.end()};
}

std::string urlOfHandle(tConfigHandle session) {
  char text[kLargeBuffer];
  // The fill lets written() tell a buffer that the export left alone from one that received an
  // empty string.
  std::memset(text, 'x', sizeof text);
  i32 status = 0;
  gxGetURLFromConfigHandle(session, text, &status);
  EXPECT_EQ(status, 0);
  return written(text);
}

// Whether another session finds the object that `session` made: it deletes it and does not save.
bool savedFor(const std::string& object) {
  // This handle closes at the end of the function without a save, so the deletion is not kept and
  // the check can be repeated for the same object.
  const tHandle other(openFlat());
  i32 status = 0;
  gxDestroyObject(other, object.c_str(), &status);
  return status == 0;
}

std::string createScale(tConfigHandle session) { return createObject(session, kCustomScaleCLSID); }

TEST(FlatSessions, OpenThisComputersConfigurationOrTheOneOfTheirURL) {
  const std::string offline = offlineFlatURL("offline.db");
  const struct {
    const char* what;
    // Lambdas without captures convert to this one pointer type, which lets four kinds of opening
    // share a table. Each takes the offline URL, though only the last row uses it.
    tConfigHandle (*open)(const std::string& offline, i32* status);
    std::string url;
    u32 offline;
  } cases[] = {
      {"storage", [](const std::string&, i32* s) { return gxInitialize(nullptr, s); }, "", 0},
      {"session", [](const std::string&, i32* s) { return gxInitializeSession(s); }, "", 0},
      {"no URL", [](const std::string&, i32* s) { return gxInitializeSessionWithURL(nullptr, s); }, "", 0},
      {"this computer", [](const std::string&, i32* s) { return gxInitializeSessionWithURL("127.0.0.1", s); },
       "127.0.0.1", 0},
      {"offline", [](const std::string& o, i32* s) { return gxInitializeSessionWithURL(o.c_str(), s); }, offline, 1},
  };
  for (const auto& c : cases) {
    i32 status = 0;
    const tHandle session(c.open(offline, &status));
    ASSERT_EQ(status, 0) << c.what;
    EXPECT_EQ(urlOfHandle(session), c.url) << c.what;
    // The exports answer 0 or 1, so a 2 that is still there shows that nothing was written.
    u32 hasOffline = 2;
    hasOfflineStorage(session, &hasOffline, &status);
    EXPECT_EQ(hasOffline, c.offline) << c.what;

    // An error that is already in the status must stop each way of opening: the handle is 0 and
    // the -1 stays as it was.
    status = -1;
    EXPECT_EQ(c.open(offline, &status), 0U) << c.what;
    EXPECT_EQ(status, -1) << c.what;
  }
}

TEST(FlatSessions, OpenOnAStorageThatTheCallerOpened) {
  // The owner is declared before the handle, so it is destroyed after it and the borrowed storage
  // pointer stays valid while the session uses it.
  const tSession owner = openOffline("owned.db");
  tStatus2 opened;
  IksvStorage* storage = owner->getPrimaryStorage(opened);
  i32 status = 0;
  const tHandle session(gxInitialize(storage, &status));
  ASSERT_EQ(status, 0);
  EXPECT_EQ(urlOfHandle(session), offlineFlatURL("owned.db"));
  u32 offline = 2;
  hasOfflineStorage(session, &offline, &status);
  EXPECT_EQ(offline, 1U);
}

TEST(FlatSessions, CloseEvenWithAnErrorAndOnlyOnce) {
  // A plain handle rather than a tHandle, because the test closes the session itself.
  const tConfigHandle session = openFlat();
  i32 status = -1;
  gxFinalize(session, &status);
  EXPECT_EQ(status, -1);
  status = 0;
  // The invalid handle reported here proves that the first call did close the session in spite of
  // the -1 it was given.
  gxFinalize(session, &status);
  EXPECT_EQ(status, kErrorInvalidHandle);
}

TEST(FlatSessions, SaveWhatTheyChangedAndRevertTheRest) {
  const tHandle session(openFlat());
  const std::string reverted = createScale(session);
  i32 status = 0;
  gxRevertConfiguration(session, &status);
  // Destroying serves as a lookup: the object-missing code says that the revert has already
  // removed the scale.
  gxDestroyObject(session, reverted.c_str(), &status);
  EXPECT_EQ(status, kErrorObjectMissing) << "a revert drops what was not saved";

  const std::string kept = createScale(session);
  status = -1;
  gxSaveConfiguration(session, &status);
  EXPECT_FALSE(savedFor(kept)) << "with an error in the status nothing is saved";
  // The scale is still pending after the refused save, so this second save can write it. A
  // positive status is a warning: the work is done and the 5 comes back unchanged.
  status = 5;
  gxSaveConfiguration(session, &status);
  EXPECT_EQ(status, 5);
  EXPECT_TRUE(savedFor(kept));
}

TEST(FlatSessions, TellWhetherTheConfigurationChanged) {
  const tHandle session(openFlat());
  u32 seen = 0;
  i32 status = 0;
  // Before detection is enabled the answer is 0 together with an error, so a 0 alone does not mean
  // that nothing changed.
  EXPECT_EQ(gxIsKSVConfigurationChanged(session, &seen, &status), 0U);
  EXPECT_EQ(status, kErrorNotInitialized);

  status = 0;
  gxEnableKSVChangeDetection(session, &status);
  // The caller keeps the last counter it saw. 12345 differs from the current one, so the first
  // query answers 1 and stores the current number; the second finds them equal and answers 0.
  seen = 12345;
  EXPECT_EQ(gxIsKSVConfigurationChanged(session, &seen, &status), 1U);
  EXPECT_NE(seen, 12345U);
  EXPECT_EQ(gxIsKSVConfigurationChanged(session, &seen, &status), 0U);

  createScale(session);
  gxIncrementKSVChangeNumber(session, &status);
  gxSaveConfiguration(session, &status);
  EXPECT_EQ(status, 0);
  // The new number may take a while to show, hence the polling. The status is shared by all the
  // polls, and the check after the loop covers them too.
  EXPECT_TRUE(eventually([&] { return gxIsKSVConfigurationChanged(session, &seen, &status) == 1; }))
      << "a save moves the counter";
  EXPECT_EQ(status, 0);
}

TEST(FlatSessions, NameTheComputingDeviceOfAnOfflineStorageOnly) {
  const std::string url = offlineFlatURL("offline.db");
  const struct {
    std::string url;
    std::string host;
    i32 code;
  } cases[] = {{"", "", kErrorUnsupported}, {url, "", 0}};
  for (const auto& c : cases) {
    i32 status = 0;
    const tHandle session(gxInitializeSessionWithURL(c.url.c_str(), &status));
    // Both rows expect an empty host, which gives a length of 0 + 1 = 1 for the NUL, even in the
    // row that reports an error.
    u32 length = 0;
    gxGetOfflineStorageComputingDeviceHostnameStringLength(session, &length, &status);
    EXPECT_EQ(length, c.host.size() + 1);
    EXPECT_EQ(status, c.code);
    char text[kLargeBuffer];
    // The length call has left its code in the status. Without the reset the getter would start
    // from that error and its own code would go untested.
    status = 0;
    gxGetOfflineStorageComputingDeviceHostname(session, text, &status);
    EXPECT_EQ(written(text), c.host);
    EXPECT_EQ(status, c.code);
  }
}

TEST(FlatSessions, GiveTheHostOfAStoreURL) {
  const struct {
    const char* url;
    const char* host;
    i32 code;
  } cases[] = {
      {"1.2.3.4", "1.2.3.4", 0},
      {"1.2.3.4:5", "1.2.3.4", 0},
      {"1.2.3.4::RT::rig", "1.2.3.4::RT::rig", 0},
      {"KSVOFFLINESTORAGE=/tmp/rig.db", "KSVOFFLINESTORAGE=/tmp/rig.db", 0},
      {"ksvofflinestorage=/tmp/rig.db", "", kEFail},
      {"rig", "", kEFail},
  };
  for (const auto& c : cases) {
    i32 status = 0;
    u32 length = 0;
    gxGetSvcLocHostnameFromKSVURLStringLength(c.url, &length, &status);
    EXPECT_EQ(length, std::strlen(c.host) + 1) << c.url;
    char text[kLargeBuffer];
    // The status is not reset here, so in the failing rows the getter starts from the error of the
    // length call and still has to write an empty text.
    gxGetSvcLocHostnameFromKSVURL(c.url, text, &status);
    EXPECT_EQ(written(text), c.host) << c.url;
    EXPECT_EQ(status, c.code) << c.url;
  }
}

TEST(FlatSessions, WriteToTheTrace) {
  testing::internal::CaptureStderr();
  gxQzmTrace("a line of the caller's");
  // A null line has to be survived; the check below looks only for the text of the first call.
  gxQzmTrace(nullptr);
  EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("a line of the caller's"));
}

TEST(FlatSessions, ServeAProgramWrittenInC) { EXPECT_EQ(openSaveAndCloseFromC(), 0); }

}  // namespace
}  // namespace nQZTest
