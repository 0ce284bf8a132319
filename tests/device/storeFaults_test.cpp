// Device questions whose store calls fail one at a time, through the store's seam for failing calls.
#include "device/deviceFixture.h"
#include "support/failingStoreCall.h"

namespace nQZTest {
namespace {

TEST(DigitalConfigurability, ValuesThatTheDeviceHasButThatCannotBeReadAreAFailure) {
  const tSession session = openLocal();
  tDeviceConfiguration& devices = session->getDeviceConfiguration();
  const _GUID device = makeDevice(*session, kKetra16);
  std::vector<i32> values;
  tStatus2 status;
  nQZPlatform::failStoreCall(0);
  ASSERT_EQ(devices.getDeviceDigitalConfigurability(device, values, status), 1U);
  // The last of its store calls reads the values of the capability that it found.
  const u64 calls = nQZPlatform::failStoreCall(0);
  ASSERT_GT(calls, 1U);

  values = {42};
  u32 has = 9;
  {
    const tFailingStoreCall failing(calls);
    has = devices.getDeviceDigitalConfigurability(device, values, status);
  }
  EXPECT_EQ(has, 0U);
  EXPECT_LT(status.code(), 0) << "not the answer that the device has none";
  EXPECT_EQ(values, std::vector<i32>{42});
}

}  // namespace
}  // namespace nQZTest
