// The frame that every flat export shares, shown through exports of sessions and objects.
#include <cstring>
#include <thread>

#include "glyphor/flatFixture.h"
#include "support/allocations.h"

namespace nQZTest {
namespace {

constexpr _GUID kCustomScaleCLSID = nQZPlatform::guid("6DE678D3-3FAF-3CB6-ABFB-BE5963D42809");
constexpr i32 kWarning = 5;
constexpr i32 kError = -1;
constexpr u32 kUntouched = 77;

TEST(FlatFrame, LeavesEverythingAloneForAHandleThatNamesNoSession) {
  tConfigHandle finalized = openFlat();
  i32 status = 0;
  gxFinalize(finalized, &status);
  int pointee = 0;
  const u32 callersToken = nQZORVEX100::tTrelConfiguration::requestToken(&pointee, *std::make_unique<tStatus2>());

  for (const tConfigHandle handle : {0U, 0xBAADF00DU, finalized, callersToken}) {
    for (const auto& [before, after] :
         {std::pair<i32, i32>{0, kErrorInvalidHandle}, {kWarning, kErrorInvalidHandle}, {kError, kError}}) {
      u32 length = kUntouched;
      status = before;
      gxGetOfflineStorageComputingDeviceHostnameStringLength(handle, &length, &status);
      EXPECT_EQ(status, after) << std::hex << handle;
      EXPECT_EQ(length, kUntouched);

      u32 seen = kUntouched;
      status = before;
      EXPECT_EQ(gxIsKSVConfigurationChanged(handle, &seen, &status), 0U);
      EXPECT_EQ(status, after);
      EXPECT_EQ(seen, kUntouched);
    }
  }
  EXPECT_EQ(nQZORVEX100::tTrelConfiguration::redeemToken(callersToken, *std::make_unique<tStatus2>()), &pointee)
      << "a token of another kind stays registered";
}

TEST(FlatFrame, DoesNothingWithoutAStatusOrWithANullPointer) {
  const tHandle session(openFlat());
  i32 status = 0;
  gxEnableKSVChangeDetection(session, &status);
  u32 seen = kUntouched;
  EXPECT_EQ(gxIsKSVConfigurationChanged(session, &seen, nullptr), 0U);
  EXPECT_EQ(seen, kUntouched);
  EXPECT_EQ(gxInitializeSession(nullptr), 0U);

  char text[kLargeBuffer];
  u32 length = kUntouched;
  const struct {
    const char* what;
    void (*call)(tConfigHandle, char*, u32*, i32*);
  } cases[] = {
      {"class", [](tConfigHandle h, char* t, u32*, i32* s) { gxCreateObject(h, nullptr, t, s); }},
      {"GUID buffer", [](tConfigHandle h, char*, u32*, i32* s) { gxCreateObject(h, &kCustomScaleCLSID, nullptr, s); }},
      {"GUID text", [](tConfigHandle h, char*, u32*, i32* s) { gxDestroyObject(h, nullptr, s); }},
      {"seen", [](tConfigHandle h, char*, u32*, i32* s) { gxIsKSVConfigurationChanged(h, nullptr, s); }},
      {"URL", [](tConfigHandle, char*, u32* l, i32* s) { gxGetSvcLocHostnameFromKSVURLStringLength(nullptr, l, s); }},
      {"length", [](tConfigHandle h, char*, u32*,
                    i32* s) { gxGetOfflineStorageComputingDeviceHostnameStringLength(h, nullptr, s); }},
  };
  for (const auto& c : cases) {
    for (const auto& [before, after] :
         {std::pair<i32, i32>{0, kErrorNullArgument}, {kWarning, kErrorNullArgument}, {kError, kError}}) {
      std::memset(text, 'x', sizeof text);
      status = before;
      c.call(session, text, &length, &status);
      EXPECT_EQ(status, after) << c.what;
      EXPECT_EQ(written(text), "(untouched)") << c.what;
      EXPECT_EQ(length, kUntouched) << c.what;
    }
  }
}

TEST(FlatFrame, WritesEmptyResultsAndKeepsAnErrorThatCameIn) {
  const tHandle session(openFlat());
  char text[kLargeBuffer];
  std::memset(text, 'x', sizeof text);
  i32 status = kError;
  gxCreateObject(session, &kCustomScaleCLSID, text, &status);
  EXPECT_EQ(written(text), "00000000-0000-0000-0000-000000000000");
  EXPECT_EQ(status, kError);

  u32 length = kUntouched;
  gxGetSvcLocHostnameFromKSVURLStringLength("1.2.3.4", &length, &status);
  EXPECT_EQ(length, 1U);
  std::memset(text, 'x', sizeof text);
  gxGetSvcLocHostnameFromKSVURL("1.2.3.4", text, &status);
  EXPECT_EQ(written(text), "");
  EXPECT_EQ(status, kError);

  // The name lists of the chassis, carrier and sensor areas give the length of the empty list that they write.
  using tTwin = void (*)(tConfigHandle, u32*, i32*);
  const std::pair<const char*, tTwin> twins[] = {{"VELD chassis types", gxGetVELDChassisTypesStringLength},
                                                 {"VELD module types", gxGetVELDModuleTypesStringLength},
                                                 {"ZEB carrier names", gxGetZEBCarrierNamesStringLength},
                                                 {"TEDS interface names", gxGetTEDSInterfaceNamesStringLength},
                                                 {"mapped physical channels", gxGetMappedPhysicalChannelsStringLength}};
  for (const auto& [what, twin] : twins) {
    length = kUntouched;
    twin(session, &length, &status);
    EXPECT_EQ(length, 1U) << what;
  }
  EXPECT_EQ(status, kError);
}

TEST(FlatFrame, CarriesAWarningThroughUntilAnErrorReplacesIt) {
  const tHandle session(openFlat());
  char object[kLargeBuffer];
  i32 status = kWarning;
  gxCreateObject(session, &kCustomScaleCLSID, object, &status);
  EXPECT_EQ(status, kWarning);
  EXPECT_NE(written(object), "00000000-0000-0000-0000-000000000000");

  gxDestroyObject(session, object, &status);
  EXPECT_EQ(status, kWarning);
  gxDestroyObject(session, object, &status);
  EXPECT_EQ(status, kErrorObjectMissing);
}

TEST(FlatFrame, ReportsRunningOutOfMemory) {
  const tHandle session(openFlat());
  i32 status = 0;
  u32 length = kUntouched;
  {
    const tFailingAllocations failing(1000);
    gxGetSvcLocHostnameFromKSVURLStringLength("1.2.3.4", &length, &status);
  }
  EXPECT_EQ(status, kErrorOutOfMemory);
}

// The computing device of an offline session is a text that a caller can lengthen between the two calls of its pair.
struct tGrowingText {
  tSession owner = openOffline();
  tConfigHandle handle = owner->ptrToHandle();

  void lengthen(const std::u16string& host) {
    u32 changed = 0;
    tStatus2 status;
    owner->setOfflineStorageComputingDeviceHostname(host, changed, status);
    EXPECT_EQ(status.code(), 0) << originOf(status);
  }
  u32 length() {
    u32 length = 0;
    i32 status = 0;
    gxGetOfflineStorageComputingDeviceHostnameStringLength(handle, &length, &status);
    EXPECT_EQ(status, 0);
    return length;
  }
  std::pair<std::string, i32> text() {
    char text[kLargeBuffer];
    std::memset(text, 'x', sizeof text);
    i32 status = 0;
    gxGetOfflineStorageComputingDeviceHostname(handle, text, &status);
    return {written(text), status};
  }
};

TEST(FlatFrame, RefusesAResultThatOutgrewTheSizeThatItsLengthGave) {
  tGrowingText growing;
  growing.lengthen(u"");
  EXPECT_EQ(growing.length(), 1U);
  EXPECT_EQ(growing.text(), std::pair(std::string(""), 0));

  EXPECT_EQ(growing.length(), 1U);
  growing.lengthen(u"127.0.0.1");
  EXPECT_EQ(growing.text(), std::pair(std::string(""), i32{kErrorBufferTooSmall}));
  EXPECT_EQ(growing.text(), std::pair(std::string("127.0.0.1"), 0))
      << "the size is forgotten once the getter was called";

  EXPECT_EQ(growing.length(), 10U);
  growing.lengthen(u"0.0.0.0");
  EXPECT_EQ(growing.text(), std::pair(std::string("0.0.0.0"), 0)) << "a result that shrank fits";
}

TEST(FlatFrame, RemembersSizesPerThreadAndPerArguments) {
  tGrowingText growing;
  growing.lengthen(u"");
  EXPECT_EQ(growing.length(), 1U);
  growing.lengthen(u"127.0.0.1");
  std::thread([&] { EXPECT_EQ(growing.text(), std::pair(std::string("127.0.0.1"), 0)); }).join();

  i32 status = 0;
  u32 shortLength = 0;
  u32 longLength = 0;
  gxGetSvcLocHostnameFromKSVURLStringLength("1.2.3.4", &shortLength, &status);
  gxGetSvcLocHostnameFromKSVURLStringLength("100.200.30.40", &longLength, &status);
  char text[kLargeBuffer];
  gxGetSvcLocHostnameFromKSVURL("100.200.30.40", text, &status);
  EXPECT_EQ(written(text), "100.200.30.40");
  gxGetSvcLocHostnameFromKSVURL("1.2.3.4", text, &status);
  EXPECT_EQ(written(text), "1.2.3.4");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(shortLength, 8U);
  EXPECT_EQ(longLength, 14U);
}

}  // namespace
}  // namespace nQZTest
