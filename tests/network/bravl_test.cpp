// Reading the system-query service's reply, and what its requests' failures say.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "network/nLightBravl.h"
#include "support/testing.h"

namespace nQZTest {
namespace {

using namespace nQZORVEX100;

// The reply as the device sends it: UTF-16 with a byte-order mark.
std::string utf16(std::string_view ascii) {
  std::string bytes = "\xFF\xFE";
  for (const char unit : ascii) {
    bytes += unit;
    bytes += '\0';
  }
  return bytes;
}

std::string bag(std::string_view properties) { return "<PropertyBag>" + std::string(properties) + "</PropertyBag>"; }
constexpr std::string_view kDevice = R"(<Property tag="103A000" type="3">4</Property>)";
constexpr std::string_view kInterface = R"(<Property tag="103A000" type="3">5</Property>)";

std::string document(std::string_view body, std::string_view root = R"(version="00010001" hr="0")") {
  return utf16("<QZBravl_Results " + std::string(root) + ">" + std::string(body) + "</QZBravl_Results>");
}

i32 parseCode(const std::string& reply, std::vector<tPropertyBag>* out = nullptr) {
  std::vector<tPropertyBag> bags;
  tStatus2 status;
  nLightBravl::parseResults(reply, bags, status);
  if (out != nullptr) *out = bags;
  return status.code();
}

TEST(BravlReply, KeepsToItsVocabulary) {
  const std::string twoBags = bag(kDevice) + bag(kInterface);
  const struct {
    std::string reply;
    i32 code;
  } cases[] = {
      {document(twoBags), 0},
      {document("<PropertyBags>" + twoBags + "</PropertyBags>"), 0},
      {"", 0},
      {document(twoBags, R"(version="0x10001" hr="0")"), 0},
      {document(twoBags, R"(version="000010001")"), 0},
      {document(twoBags, R"(version="10002" hr="0")"), -201401},
      {document(twoBags, R"(hr="0")"), -201401},
      {document(twoBags, R"(version="10001" hr="-1")"), -201401},
      {document(twoBags, R"(version="10001" other="1")"), -201401},
      {document("\n" + twoBags), -201401},
      {document(bag(R"(<Property tag="5" type="3"></Property>)")), -201401},
      {document(bag(R"(<Property tag="5" type="6"></Property>)")), 0},
      {document(bag(R"(<Property tag="5" type="4">1</Property>)")), 0},
      {document(bag(R"(<Property tag="0" type="6">x</Property>)")), -201401},
      {document(bag(R"(<Property tag="5" type="6" unit="V">x</Property>)")), -201401},
      {document("<Other/>"), -201401},
      {document("<PropertyBag><PropertyBag/></PropertyBag>"), -201401},
      {document(""), -201401},
      {utf16("<QZBravl_Results version=\"10001\">"), -201401},
  };
  for (const auto& c : cases) EXPECT_EQ(parseCode(c.reply), c.code) << c.reply.size() << " " << &c - cases;
}

TEST(BravlReply, NamesTheRuleThatTheReplyBroke) {
  const struct {
    std::string reply;
    u32 line;
  } cases[] = {
      {document("\n" + bag(kDevice)), 310},
      {document(bag(kDevice), R"(hr="0")"), 203},
      {utf16("<QZBravl_Results version=\"10001\">"), 349},
      {utf16("<QZBravl_Results hr=\"0\">\n<PropertyBag>"), 349},
      {document(""), 356},
  };
  for (const auto& c : cases) {
    std::vector<tPropertyBag> bags;
    tStatus2 status;
    nLightBravl::parseResults(c.reply, bags, status);
    EXPECT_EQ(status.code(), -201401) << &c - cases;
    EXPECT_EQ(status.line(), c.line) << &c - cases;
    EXPECT_EQ(status.file(), "nLightBravl") << &c - cases;
  }
}

TEST(BravlReply, StoresValuesByTypeAndDropsBagsBeforeAList) {
  std::vector<tPropertyBag> bags;
  const std::string reply =
      document(bag(kInterface) + "<PropertyBags>" +
               bag(R"(<Property tag="103A000" type="3">4</Property><Property tag="1007000" type="6">1A2B</Property>)"
                   R"(<Property tag="7" type="1">-12</Property><Property tag="1005000" type="3">29441</Property>)") +
               "</PropertyBags>");
  ASSERT_EQ(parseCode(reply, &bags), 0);
  ASSERT_EQ(bags.size(), 1u);
  EXPECT_EQ(*bags[0].text(0x1007000), u"1A2B");
  EXPECT_EQ(*bags[0].number(0x1005000), 29441u);
  EXPECT_EQ(bags[0].type1.at(7), -12);
  EXPECT_EQ(nLightBravl::readUnsigned(*bags[0].text(0x1007000), 16), 6699u);
}

TEST(BravlReply, ReadsNumbersAsTheCLibraryDoes) {
  const struct {
    std::u16string_view text;
    int radix;
    u32 value;
  } cases[] = {{u"0x1A2B", 16, 0x1A2B},          {u" 12z", 10, 12}, {u"-1", 10, 0xFFFFFFFF},
               {u"99999999999", 10, 0xFFFFFFFF}, {u"", 10, 0},      {u"ff", 16, 255}};
  for (const auto& c : cases) EXPECT_EQ(nLightBravl::readUnsigned(c.text, c.radix), c.value) << printable(c.text);
}

// A TCP port of loopback that listens and never answers: the system completes the connections, nobody reads them.
class tSilentPort {
 public:
  tSilentPort() : _socket(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    EXPECT_EQ(bind(_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(listen(_socket, 4), 0);
    EXPECT_EQ(getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length), 0);
    _port = ntohs(address.sin_port);
  }
  ~tSilentPort() { close(_socket); }
  tSilentPort(const tSilentPort&) = delete;
  tSilentPort& operator=(const tSilentPort&) = delete;
  u16 port() const { return _port; }

 private:
  int _socket;
  u16 _port = 0;
};

TEST(BravlQuery, AFailureNamesTheWrapperAndTheLineOfTheStageWhereItArose) {
  // Nobody serves the query on this computer: the refusal is mapped, and named where the connection is made.
  tPropertyBag device;
  std::vector<tPropertyBag> interfaces;
  tStatus2 refused;
  EXPECT_EQ(bravlHelpers::queryHostByNameWithTimeout(u"127.0.0.1", 1000, device, interfaces, refused), u"");
  EXPECT_EQ(originOf(refused), "-201253 tWinHTTPWrapper:192");
  EXPECT_EQ(refused.component(), "qzorvexu");

  // A server that takes the request and never answers: the time-out is mapped, and named where the request is sent.
  const tSilentPort silent;
  tHTTPWrapper wrapper(kQueryErrorMap);
  wrapper.setTimeouts(200, 200, 200);
  nQZPlatform::tHttpRequest request;
  request.method = "POST";
  request.host = "127.0.0.1";
  request.port = silent.port();
  request.body = "x";
  std::string reply;
  tStatus2 status;
  wrapper.request(request, reply, status);
  EXPECT_EQ(originOf(status), "-201250 tWinHTTPWrapper:104");
}

}  // namespace
}  // namespace nQZTest
