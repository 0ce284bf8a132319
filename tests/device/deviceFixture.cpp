#include "device/deviceFixture.h"

namespace nQZTest {

IksvStorageEZPtr storageOf(tTrelConfiguration& session) {
  tStatus2 status;
  return IksvStorageEZPtr(session.getStorage(status));
}

_GUID makeDevice(tTrelConfiguration& session, const _GUID& classID, const std::u16string& identifier) {
  tStatus2 status;
  tDeviceConfiguration& devices = session.getDeviceConfiguration();
  _GUID device{};
  devices.createInstanceOfProduct(classID, device, status);
  if (!identifier.empty()) devices.setDeviceIdentifier(device, identifier, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  return device;
}

}  // namespace nQZTest
