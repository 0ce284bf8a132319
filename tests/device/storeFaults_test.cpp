// Device questions whose store calls fail one at a time, through the store's seam for failing calls.
#include "storeFaults.h"

#include "device/deviceFixture.h"

namespace nQZTest {
namespace {

// From its making until it goes, the `call`-th store call of this thread fails.
class tFailingStoreCall {
 public:
  explicit tFailingStoreCall(u64 call) { nQZPlatform::failStoreCall(call); }
  tFailingStoreCall(const tFailingStoreCall&) = delete;
  tFailingStoreCall& operator=(const tFailingStoreCall&) = delete;
  ~tFailingStoreCall() { nQZPlatform::failStoreCall(0); }
};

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
