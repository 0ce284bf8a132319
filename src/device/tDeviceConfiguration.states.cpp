// The states of a device that the configuration tool and the driver look at: present, phantom, temporary phantom,
// networked, and whether its driver has loaded.
#include <qzorvex/tDeviceConfiguration.h>
#include <qzorvex/tStatDevCapHierarchyTable.h>

#include <algorithm>
#include <array>

#include "device/deviceAttributes.h"
#include "foundation/tDeadlineTimer.h"
#include "session/tTrelConfigurationImpl.h"

namespace nQZORVEX100 {

namespace {

constexpr tErrorUnit kUnit{"tDeviceConfiguration"};

// The module lines of the chassis and carriers, with the numbers kept free for their coming modules. A temporary
// phantom of one of them is made for a module that a detection found in its slot, so it stands for hardware that is
// there.
constexpr std::array<u32, 40> kPresentWhenTemporaryPhantom = {
    0x7711, 0x7712, 0x7713, 0x7714, 0x7715, 0x7716,                                          // compact-chassis modules
    0x7811, 0x7812, 0x7813, 0x7814, 0x7815, 0x7816, 0x7817, 0x7818, 0x7819, 0x781A, 0x781B,  // VELD analog input
    0x781C, 0x781D, 0x781E, 0x781F,                                                          //
    0x7820, 0x7821, 0x7822, 0x7823, 0x7824, 0x7825, 0x7826, 0x7827,                          // VELD digitizing
    0x7911, 0x7912, 0x7913, 0x7914, 0x7915, 0x7916, 0x7917,                                  // ZEB signal modules
    0x7920, 0x7921, 0x7922, 0x7923};                                                         // ZEB power supplies

// How long one round of waiting for a driver lasts.
constexpr u64 kDriverPollMilliseconds = 1;

u32 asFlag(u32 value) { return value != 0 ? 1 : 0; }

}  // namespace

u32 tDeviceConfiguration::getDevicePresentState(const _GUID& device, tStatus2& status) {
  return guardedOr(0U, status, [&]() -> u32 {
    const i32 present = _session->currentStorage().open(device, status).get(kPresentAttribute, status);
    u32 temporary = 0;
    getTemporaryPhantomDeviceState(device, temporary, status);
    const u32 listed = isPresentWhenTemporaryPhantom(device, status);
    if (!status.ok()) return 0;
    return present != 0 || (temporary != 0 && listed != 0) ? 1 : 0;
  });
}

u32 tDeviceConfiguration::isPresentWhenTemporaryPhantom(const _GUID& device, tStatus2& status) {
  return guardedOr(0U, status, [&]() -> u32 {
    u32 number = 0;
    getProductNumber(device, number, status);
    if (!status.ok()) return 0;
    return std::ranges::find(kPresentWhenTemporaryPhantom, number) != kPresentWhenTemporaryPhantom.end() ? 1 : 0;
  });
}

void tDeviceConfiguration::setDevicePresentState(const _GUID& device, u32 state, tStatus2& status) {
  guarded(status,
          [&] { _session->currentStorage().open(device, status).set(kPresentAttribute, state != 0 ? 1 : 0, status); });
}

void tDeviceConfiguration::getPhantomDeviceState(const _GUID& device, u32& state, tStatus2& status) {
  guarded(status, [&] {
    const u32 stored = _session->currentStorage().open(device, status).get(kPhantomAttribute, status);
    if (status.ok()) state = asFlag(stored);
  });
}

void tDeviceConfiguration::setPhantomDeviceState(const _GUID& device, u32 state, tStatus2& status) {
  guarded(status,
          [&] { _session->currentStorage().open(device, status).set(kPhantomAttribute, asFlag(state), status); });
}

void tDeviceConfiguration::getTemporaryPhantomDeviceState(const _GUID& device, u32& state, tStatus2& status) {
  guarded(status, [&] {
    const u32 stored = _session->currentStorage().open(device, status).get(kTemporaryPhantomAttribute, status);
    if (status.ok()) state = asFlag(stored);
  });
}

void tDeviceConfiguration::setTemporaryPhantomDeviceState(const _GUID& device, u32 state, tStatus2& status) {
  guarded(status, [&] {
    _session->currentStorage().open(device, status).set(kTemporaryPhantomAttribute, asFlag(state), status);
  });
}

void tDeviceConfiguration::destroyTemporaryPhantomDevices(tStatus2& status) {
  _session->destroyTemporaryPhantomChassis(status);
  _session->destroyTemporaryPhantomProducts(status);
}

void tDeviceConfiguration::getCreateDriverForPhantomDeviceBoolean(const _GUID& device, u32& create, tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr object = _session->currentStorage().openObjectOrClass(device, status);
    const _GUID classID = object.classGUID(status);
    const tStatDevCapHierarchyTable* const table = getStatDevCapHierarchyTableInstance(status);
    if (table == nullptr) return;
    u32 compatibility = 0;
    table->getSDCIsCompatibilityFromClass(classID, compatibility, status);
    if (!status.ok()) return;
    // Classes of compatibility files keep the choice on the device; the others in the catalogue.
    if (compatibility != 0) {
      object.read(kCreateDriverForPhantomAttribute, create, status);
    } else {
      table->getClassU32Attribute(classID, kCreateDriverForPhantomClassAttribute, create, status);
    }
  });
}

void tDeviceConfiguration::isNetworkDevice(const _GUID& device, u32& networked, tStatus2& status) {
  guarded(status, [&] {
    networked = 0;
    const _GUID classID = _session->currentStorage().open(device, status).classGUID(status);
    const tStatDevCapHierarchyTable* const table = getStatDevCapHierarchyTableInstance(status);
    if (table == nullptr) return;
    _GUID busClass = kNullGUID;
    table->getClassGUIDAttribute(classID, kBusClassAttribute, busClass, status);
    if (status.ok()) networked = table->isDerivedFrom(busClass, kNetworkDeviceCLSID, status);
  });
}

void tDeviceConfiguration::waitForDeviceDriverToLoad(const _GUID& device, u32 timeoutMilliseconds, tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr object = _session->currentStorage().open(device, status);
    u32 phantom = 0;
    getPhantomDeviceState(device, phantom, status);
    if (phantom != 0) {
      // No driver comes for a phantom that gets none.
      u32 create = 0;
      getCreateDriverForPhantomDeviceBoolean(device, create, status);
      if (create == 0) return;
    }
    if (!status.ok()) return;
    i32 code = 0;
    tDeadlineTimer overall;
    overall.setTimeout(timeoutMilliseconds, &code);
    overall.start(&code);
    status.setCode(code);
    // The driver's side sets the flag, so the store is read afresh on every round.
    while (status.ok()) {
      if (object.get(kDriverLoadedAttribute, status) != 0 || !status.ok()) return;
      tDeadlineTimer round;
      round.setTimeout(kDriverPollMilliseconds, &code);
      round.start(&code);
      round.waitForDeadline(&code);
      if (code >= 0 && overall.hasPassed(&code)) kUnit.raise(status, kErrorDriverLoadTimeout, 673);
      status.setCode(code);
    }
  });
}

}  // namespace nQZORVEX100
