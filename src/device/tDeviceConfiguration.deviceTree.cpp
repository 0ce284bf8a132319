// Devices in the device tree of the session's target: the nodes of simulated devices, and the removal of the nodes
// that the library made.
#include <qzorvex/tBexDeviceCreator.h>
#include <qzorvex/tDeviceConfiguration.h>
#include <qzorvex/tRemoteORVEXListener.h>

#include "device/deviceAttributes.h"
#include "devicetree/deviceLoader.h"
#include "session/tTrelConfigurationImpl.h"
#include "store/storeHelpers.h"

namespace nQZORVEX100 {

namespace {

constexpr tErrorUnit kUnit{"tDeviceConfiguration"};

enum class tTarget { kNone, kThisComputer, kOtherHost };

tTarget targetOf(const tTrelConfigurationImpl& session, tStatus2& status) {
  const std::optional<tName> host = session.getTargetHostname(tStorageMode::kCurrent);
  if (!host) return tTarget::kNone;
  return isLocalHost(host->exact(), status) != 0 ? tTarget::kThisComputer : tTarget::kOtherHost;
}

}  // namespace

void tDeviceConfiguration::createSimulatedDevice(const _GUID& classID, const _GUID& device, i32 chassis, i32 slot,
                                                 u32& handle, tStatus2& status) {
  createSimulatedDevice(classID, device, chassis, slot, false, handle, status);
}

void tDeviceConfiguration::createSimulatedDeviceAndWait(const _GUID& classID, const _GUID& device, i32 chassis,
                                                        i32 slot, u32& handle, tStatus2& status) {
  createSimulatedDevice(classID, device, chassis, slot, true, handle, status);
}

void tDeviceConfiguration::createSimulatedDevice(const _GUID& classID, const _GUID& device, i32 chassis, i32 slot,
                                                 bool wait, u32& handle, tStatus2& status) {
  guarded(status, [&] {
    switch (targetOf(*_session, status)) {
      case tTarget::kNone:
        // An offline session whose computing device is none: this computer's tree is not the one the user chose.
        return kUnit.raise(status, kErrorUnsupported);
      case tTarget::kOtherHost:
        // The host's loader makes the device there; the listener answers once it has.
        return _session->remoteCreateSimulatedDevice(classID, device, chassis, slot, handle, status);
      case tTarget::kThisComputer:
        break;
    }
    const IksvObjectEZPtr classObject = _session->currentStorage().openClass(classID, status);
    // The loader makes the device; without one, the node would wait for it for ever.
    requireDeviceLoader(status);
    if (!status.ok()) return;
    const u32 made = tBexDeviceCreator::createSimulatedDeviceNode(classObject, device, static_cast<u32>(chassis),
                                                                  static_cast<u32>(slot), status);
    if (!status.ok()) return;
    if (made == 0) return kUnit.raise(status, kErrorSystemResource);
    // The loader makes the device in the configuration, so the caller sees it once the loader is idle again.
    if (wait) tBexDeviceCreator::pingDeviceLoaderAndWait(status);
    if (status.ok()) handle = made;
  });
}

void tDeviceConfiguration::getDeviceGuidFromDeviceHandle(u32 handle, _GUID& device, tStatus2& status) {
  guarded(status, [&] {
    _GUID found = kNullGUID;
    tBexDeviceCreator::getDeviceGuidFromDeviceHandle(handle, found, status);
    if (status.ok()) device = found;
  });
}

void tDeviceConfiguration::deleteSimulatedDevice(const _GUID& device, tStatus2& status) {
  guarded(status, [&] {
    // Without a target the device is only in the session's own storage, and that is where it goes from.
    if (targetOf(*_session, status) == tTarget::kOtherHost) {
      u32 size = 0;
      return _session->invokeRemoteListener(&device, sizeof device, nullptr, 0, size, kRemoteDeleteSimulatedDevice, 0,
                                            status);
    }
    destroyProductInstance(device, 1, status);
  });
}

void tDeviceConfiguration::removeDeviceTreeNode(const _GUID& device, u32 wait, tStatus2& status) {
  guarded(status, [&] {
    switch (targetOf(*_session, status)) {
      case tTarget::kNone:
        // An offline session without a computing device has no device tree to change.
        return;
      case tTarget::kOtherHost:
        return _session->remoteDestroyProductInstance(device, wait, status);
      case tTarget::kThisComputer:
        break;
    }
    const nQZPlatform::tDeviceRef node = tBexDeviceCreator::getDeviceNodeByGuid(device, status);
    if (!node || !status.ok()) return;
    if (wait != 0) {
      tBexDeviceCreator::removeDeviceNode(node, status);
    } else {
      tBexDeviceCreator::removeDeviceNodeNoWait(node, status);
    }
  });
}

}  // namespace nQZORVEX100
