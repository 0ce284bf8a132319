// The discovery packet, the table of socket errors, port names and time-outs.
#include <arpa/inet.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "network/qztusko/nNetwork.h"
#include "network/qztusko/nParseUtilities.h"
#include "network/timeouts.h"
#include "support/testing.h"

namespace nQZTest {
namespace {

using namespace nQZORVEX100;

TEST(DiscoveryPacket, IsAReplyOnlyAtExactlyItsSizeAndWithItsMarks) {
  nQZZOLK100::tFENODiscoveryPacket reply = nNetwork::makeRequest();
  reply.kind = 8;
  u8 longer[185] = {};
  std::memcpy(longer, &reply, sizeof reply);
  EXPECT_TRUE(nNetwork::isValidReply(&reply, sizeof reply));
  EXPECT_FALSE(nNetwork::isValidReply(longer, sizeof longer));
  EXPECT_FALSE(nNetwork::isValidReply(&reply, sizeof reply - 1));
  for (const size_t offset : {0, 1, 2, 5, 182, 183}) {
    auto broken = reply;
    reinterpret_cast<u8*>(&broken)[offset] ^= 0x40;
    EXPECT_FALSE(nNetwork::isValidReply(&broken, sizeof broken)) << offset;
  }
}

TEST(DiscoveryPacket, TurnsEveryNumberButTheProductNumber) {
  nQZZOLK100::tFENODiscoveryPacket packet{};
  packet.code = htons(29582);
  packet.sleeveSerial = htonl(0x01020304);
  packet.productNumber = htonl(0x7301);
  packet.wirelessAddress = htonl(0x0A000006);
  nNetwork::packetToHostOrder(packet);
  EXPECT_EQ(u32{packet.code}, 29582u);
  EXPECT_EQ(u32{packet.sleeveSerial}, 0x01020304u);
  EXPECT_EQ(u32{packet.wirelessAddress}, 0x0A000006u);
  EXPECT_EQ(u32{packet.productNumber}, htonl(0x7301));
  EXPECT_EQ(nNetwork::dottedText(u32{packet.wirelessAddress}), "10.0.0.6");
}

TEST(SocketErrors, MapToTheStatusesOfTheTable) {
  const struct {
    u32 error;
    i32 code;
  } cases[] = {{10061, -50801},  {10054, -50803}, {11001, -201251}, {10060, -50400}, {10058, -50404}, {10038, -50404},
               {10050, -201253}, {10048, -50103}, {8, -50352},      {4711, -50150},  {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(nNetwork::statusFromNetworkError(c.error), c.code) << c.error;
}

TEST(PortName, SplitsAtTheSlashAndReadsTheNumber) {
  const struct {
    std::u16string_view text;
    i32 code;
    u32 port;
  } cases[] = {{u"Dev1/Port12", 0, 12},         {u"Dev1/port 7", 0, 7},
               {u"Dev1/port-1", 0, 0xFFFFFFFF}, {u"Dev1/port99999999999", 0, 0xFFFFFFFF},
               {u"Dev1/port", -201449, 0},      {u"/port1", -201449, 0},
               {u"Dev1port1", -201449, 0},      {u"Dev1/port1/line0", -201449, 0},
               {u"Dev1/pin1", -201449, 0}};
  for (const auto& c : cases) {
    std::u16string left, right;
    u32 port = 0;
    tStatus2 status;
    nParseUtilities::parsePortResourceName(std::u16string(c.text), left, right, port, status);
    EXPECT_EQ(status.code(), c.code) << printable(c.text);
    if (c.code == 0) {
      EXPECT_EQ(port, c.port) << printable(c.text);
    }
  }
  std::u16string left, right;
  u32 port = 0;
  tStatus2 status;
  nParseUtilities::parsePortResourceName(u"Dev1/Port12", left, right, port, status);
  EXPECT_EQ(left, u"Dev1");
  EXPECT_EQ(right, u"Port12");
}

TEST(Timeouts, ClampWhatCannotBeCounted) {
  const f64 nan = std::numeric_limits<f64>::quiet_NaN();
  const f64 huge = 1e300;
  EXPECT_EQ(timeoutMilliseconds(-3.0), 0u);
  EXPECT_EQ(timeoutMilliseconds(nan), 0u);
  EXPECT_EQ(timeoutMilliseconds(huge), 0xFFFFFFFFu);
  EXPECT_EQ(timeoutMilliseconds(2.5), 2500u);
  EXPECT_EQ(timeoutSecondsRoundedUp(2.2), 3u);
  EXPECT_EQ(timeoutSecondsRoundedUp(-1.0), 0u);
  EXPECT_EQ(timeoutSecondsRoundedUp(nan), 0u);
  EXPECT_EQ(timeoutSecondsRoundedUp(huge), 4294967u);
}

}  // namespace
}  // namespace nQZTest
