#include "store/storeURL.h"

#include <string>

#include "store/storeLoader.h"

#include "support/testing.h"

namespace nQZORVEX100 {
namespace {

using nQZTest::printable;

struct tAnswer {
  HRESULT result;
  std::u16string text;
};

// Runs a utility with a text that shows whether it was written.
tAnswer ask(HRESULT (*utility)(const char16_t*, char16_t**), const char16_t* url) {
  static char16_t untouched[] = u"untouched";
  char16_t* text = untouched;
  const HRESULT result = utility(url, &text);
  tAnswer answer{result, text};
  if (text != untouched) taskMemFree(text);
  return answer;
}

TEST(ServiceLocatorHost, IsTheAddressWithItsTarget) {
  const struct {
    const char16_t* url;
    HRESULT result;
    std::u16string_view host;
  } cases[] = {
      {u"10.1.2.3", S_OK, u"10.1.2.3"},
      {u"10.1.2.3:5000", S_OK, u"10.1.2.3"},
      {u"10.1.2.3::RT::tgt", S_OK, u"10.1.2.3::RT::tgt"},
      {u"10.1.2.3::RT::tgt:extra", S_OK, u"10.1.2.3::RT::tgt"},
      {u"10.1.2.3::RT::", S_OK, u"10.1.2.3::RT::"},
      {u"1.2.3.4.5", S_OK, u"1.2.3.4.5"},
      {u"1.a.b.c", S_OK, u"1.a.b.c"},
      {u"1. 2.+3.-0", S_OK, u"1. 2.+3.-0"},
      {u"255.255.255.255", S_OK, u"255.255.255.255"},
      // The first ':' must open the target.
      {u"10.1.2.3:5000::RT::tgt", E_FAIL, u"untouched"},
      {u"10.1.2.3:::RT::tgt", E_FAIL, u"untouched"},
      {u"1.2.3", E_FAIL, u"untouched"},
      {u"1.2.3.", S_OK, u"1.2.3."},
      {u"1.256.0.0", E_FAIL, u"untouched"},
      {u"1.-1.0.0", E_FAIL, u"untouched"},
      {u"1.99999999999.0.0", E_FAIL, u"untouched"},
      {u"1.000000000000001.0.0", S_OK, u"1.000000000000001.0.0"},
      {u"1.0000000000000001.0.0", E_FAIL, u"untouched"},
      {u"localhost", E_FAIL, u"untouched"},
      {u"127.0.0.1", S_OK, u"127.0.0.1"},
      {u"", E_FAIL, u"untouched"},
      {nullptr, E_FAIL, u"untouched"},
      {u"KSVOFFLINESTORAGE=/tmp/a.db", E_FAIL, u"untouched"},
  };
  for (const auto& c : cases) {
    const tAnswer answer = ask(getSvcLocHostnameFromURL, c.url);
    EXPECT_EQ(answer.result, c.result) << printable(c.url == nullptr ? u"(null)" : c.url);
    EXPECT_EQ(answer.text, c.host) << printable(c.url == nullptr ? u"(null)" : c.url);
  }
}

TEST(ServiceLocatorHost, PartsReportTheirOwnResults) {
  const struct {
    HRESULT (*utility)(const char16_t*, char16_t**);
    const char16_t* url;
    HRESULT result;
    std::u16string_view text;
  } cases[] = {
      {parseKSVURLHost, u"", E_INVALIDARG, u"untouched"},
      {parseKSVURLHost, u"x1.2.3.4", E_FAIL, u"untouched"},
      {parseKSVURLHost, u"10.1.2.3::RT::t", S_OK, u"10.1.2.3"},
      {parseKSVURLTarget, u"", E_INVALIDARG, u"untouched"},
      {parseKSVURLTarget, u"10.1.2.3", S_FALSE, u""},
      {parseKSVURLTarget, u"10.1.2.3:5000", S_FALSE, u""},
      {parseKSVURLTarget, u"10.1.2.3:5000::RT::t", E_FAIL, u"untouched"},
      {parseKSVURLTarget, u"10.1.2.3::RT::t:x", S_OK, u"RT::t"},
      // The target parser does not ask for an address.
      {parseKSVURLTarget, u"host::RT::t", S_OK, u"RT::t"},
  };
  for (const auto& c : cases) {
    const tAnswer answer = ask(c.utility, c.url);
    EXPECT_EQ(answer.result, c.result) << printable(c.url);
    EXPECT_EQ(answer.text, c.text) << printable(c.url);
  }
  EXPECT_EQ(parseKSVURLHost(u"10.1.2.3", nullptr), E_POINTER);
  EXPECT_EQ(parseKSVURLTarget(u"10.1.2.3", nullptr), E_POINTER);
  EXPECT_EQ(getSvcLocHostnameFromURL(u"10.1.2.3", nullptr), E_POINTER);
}

TEST(ServiceLocatorHost, KeepsAnOfflineStorageWholeAndRaisesWhatFails) {
  const std::u16string offline = u"KSVOFFLINESTORAGE=/data/rig.db;host=localhost";
  std::u16string host = u"before";
  tStatus2 status;
  getSvcLocHostnameFromKSVURL(offline, host, status);
  EXPECT_EQ(status.code(), 0);
  EXPECT_EQ(host, offline);

  // The marker counts only with its case; without it this is a URL like any other, and no address.
  host = u"before";
  getSvcLocHostnameFromKSVURL(u"ksvofflinestorage=/data/rig.db", host, status);
  EXPECT_EQ(nQZTest::originOf(status), "-2147467259 ksvUtilsWrapper:84");
  EXPECT_EQ(status.component(), "qzorvexu");
  EXPECT_EQ(host, u"before");

  // An error that is there stays, and nothing is done.
  getSvcLocHostnameFromKSVURL(u"10.1.2.3", host, status);
  EXPECT_EQ(host, u"before");
}

TEST(SessionHostname, IsEmptyForThisComputer) {
  const struct {
    std::u16string_view url;
    std::u16string_view host;
    i32 code;
  } cases[] = {
      {u"127.0.0.1", u"", 0},
      {u"10.1.2.3", u"10.1.2.3", 0},
      {u"10.1.2.3::RT::rig", u"10.1.2.3::RT::rig", 0},
      {u"KSVOFFLINESTORAGE=/data/rig.db", u"KSVOFFLINESTORAGE=/data/rig.db", 0},
      {u"localhost", u"kept", static_cast<i32>(E_FAIL)},
  };
  for (const auto& c : cases) {
    std::u16string host = u"kept";
    tStatus2 status;
    sessionHostnameFromStorageURL(std::u16string(c.url), host, status);
    EXPECT_EQ(status.code(), c.code) << printable(c.url);
    EXPECT_EQ(host, c.host) << printable(c.url);
  }
}

}  // namespace
}  // namespace nQZORVEX100
