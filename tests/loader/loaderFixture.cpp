#include "loader/loaderFixture.h"

#include <qzorvex/tKVORConfiguration.h>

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

tCompactRig simulateCompactRig(tTrelConfiguration& session, tStatus2& status) {
  nQZORVEX100::tKVORConfiguration& kvor = session.getKVORConfiguration();
  u32 chassis = 0;
  kvor.createAndInsertKVORChassisBEXDevObject(kKVOR4, 1, chassis, status);
  std::array<u32, 2> modules{};
  kvor.createAndInsertKVORModuleBEXDevObject(kKVORAI4, 0, chassis, modules[0], status);
  kvor.createAndInsertKVORModuleBEXDevObject(kKVORDIO8, 2, chassis, modules[1], status);
  tBexDeviceCreator::pingDeviceLoaderAndWait(status);
  tCompactRig rig;
  tBexDeviceCreator::getDeviceGuidFromDeviceHandle(chassis, rig.chassis, status);
  for (size_t i = 0; i < modules.size(); ++i) {
    tBexDeviceCreator::getDeviceGuidFromDeviceHandle(modules[i], rig.modules[i], status);
  }
  return rig;
}

}  // namespace nQZTest
