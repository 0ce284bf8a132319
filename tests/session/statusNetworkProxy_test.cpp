// What the status proxy makes of a host's answers, good and bad: a host's word on its reply's size is not trusted, and
// its status arrives with its own origin.
#include <qzorvex/tRemoteORVEXListener.h>
#include <qzplatform/tStatus2Description.h>

#include "foundation/qztruv/tGrowableArrayWriter.h"
#include "foundation/qztruv/tVirtualDataWriter.h"
#include "session/tStatus2NetworkProxy.h"
#include "support/scriptedHost.h"
#include "support/testing.h"

namespace nQZTest {
namespace {

using nQZORVEX100::tStatus2NetworkProxy;

tStatus2NetworkProxy proxyOf(i32 transport, i32 code, std::vector<u8> reply, std::vector<u8> status = {}) {
  return tStatus2NetworkProxy(std::make_unique<tScriptedHost>(transport, code, std::move(reply), std::move(status)));
}

std::vector<u8> externalFormOf(const tStatus2& status) {
  nQZTRUV100::tGrowableArrayWriter bytes;
  nQZTRUV100::tVirtualDataWriter data(bytes);
  nQZQOB100::tObjectWriter writer(data);
  i32 code = 0;
  status.writeExternal(writer, code);
  return bytes.bytes;
}

TEST(StatusNetworkProxy, TakesNoReplyLargerThanAskedForOrTooShortForItsRequest) {
  using enum nQZORVEX100::tRemoteRequest;
  const struct {
    u32 operation;
    size_t replySize;
    u32 capacity;
    i32 code;
  } cases[] = {
      {kRemoteCreateSimulatedDevice, 4, 4, 0},         {kRemoteCreateSimulatedDevice, 2, 4, -88902},
      {kRemoteCreateSimulatedDevice, 8, 4, -88902},    {kRemoteGetDeviceResources, 10, 1024, 0},
      {kRemoteGetDeviceResources, 1028, 1024, -88902}, {kRemoteDeleteSimulatedDevice, 0, 0, 0},
      {kRemoteDestroyProductInstance, 4, 0, -88902},
  };
  for (const auto& c : cases) {
    std::vector<u8> buffer(1025, 0xEE);
    u32 size = 7;
    tStatus2 status;
    proxyOf(0, 0, std::vector<u8>(c.replySize, 0x11))
        .invoke(nullptr, 0, buffer.data(), c.capacity, size, c.operation, 0, status);
    EXPECT_EQ(status.code(), c.code) << c.operation << " " << c.replySize;
    EXPECT_EQ(size, c.code == 0 ? c.replySize : 7) << "the size is written only for a reply that is taken";
    EXPECT_EQ(buffer[c.capacity], 0xEE) << "nothing is written past the capacity";
    EXPECT_EQ(buffer[0], c.code == 0 && c.replySize > 0 ? 0x11 : 0xEE) << "nor anything of a refused reply";
  }
}

TEST(StatusNetworkProxy, GivesTheHostsStatusWithItsOriginElseItsBareCode) {
  tStatus2 raised;
  nQZWELM100::tStatus2Description description(raised);
  description.addReportItem(177, nQZWELM100::tWStringReportable(u"Dev1", raised), raised);
  raised.setCode(-223808, "qzorvexu", "tDeviceConfiguration", 705, &description);

  u32 size = 0;
  tStatus2 described;
  proxyOf(0, -223808, {}, externalFormOf(raised)).invoke(nullptr, 0, nullptr, 0, size, 2, 0, described);
  EXPECT_EQ(originOf(described), "-223808 tDeviceConfiguration:705");
  EXPECT_EQ(described.component(), "qzorvexu");
  ASSERT_NE(described.description(), nullptr);
  const auto* item = described.description()->findReportItem<nQZWELM100::tWStringReportable>(177);
  ASSERT_NE(item, nullptr) << "the host's report items come with its status";
  EXPECT_EQ(item->getValues(), std::vector<std::u16string>{u"Dev1"});

  tStatus2 bare;
  proxyOf(0, -50401, {}).invoke(nullptr, 0, nullptr, 0, size, 2, 0, bare);
  EXPECT_EQ(bare.code(), -50401);
  EXPECT_EQ(bare.component(), "qztruvu proxy");
  EXPECT_EQ(bare.line(), 406u);

  tStatus2 unreachable;
  proxyOf(-88900, 0, {}).invoke(nullptr, 0, nullptr, 0, size, 2, 0, unreachable);
  EXPECT_EQ(unreachable.code(), -88900);

  // A warning of the host's does not replace one that the caller holds.
  tStatus2 warned;
  warned.setCode(17);
  proxyOf(0, 23, {}).invoke(nullptr, 0, nullptr, 0, size, 2, 0, warned);
  EXPECT_EQ(warned.code(), 17);
}

}  // namespace
}  // namespace nQZTest
