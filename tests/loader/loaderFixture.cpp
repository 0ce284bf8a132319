#include "loader/loaderFixture.h"

namespace nQZTest {

tSimulated simulate(tTrelConfiguration& session, const _GUID& classID, const _GUID& device) {
  tStatus2 status;
  tSimulated made;
  made.handle =
      tBexDeviceCreator::createSimulatedDeviceNode(storageOf(session).openClass(classID, status), device, 0, 0, status);
  tBexDeviceCreator::pingDeviceLoaderAndWait(status);
  tBexDeviceCreator::getDeviceGuidFromDeviceHandle(made.handle, made.device, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  return made;
}

}  // namespace nQZTest
