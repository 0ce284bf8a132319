// The flat exports of store objects, of devices and their identity, and of simulated devices.
#include <qzorvex/gx.h>

#include <cstring>

#include "foundation/qznesk/stringUtilities.h"
#include "glyphor/frame.h"
#include "session/tTrelConfigurationImpl.h"

using namespace nQZORVEX100;

namespace {

// The catalogue of simulated products, as narrow texts that wait between the two exports of their pair.
struct tParkedSimulationCatalogue {
  std::vector<std::string> names;
};

// The catalogue of the session's target with the one progress report that the simulation dialog follows.
void parkSimulationCatalogue(tCall& call, gxProgressObserver* observer, u32* length, u32* token) {
  *length = 0;
  *token = 0;
  auto parked = std::make_unique<tParkedSimulationCatalogue>();
  std::vector<std::u16string> names;
  call.devices().getDevicesSupportingSimulation(1, observer, names, call.status);
  size_t bytes = 0;
  for (const std::u16string& name : names) {
    std::string narrow;
    wideToNarrowString(name, narrow, call.status);
    bytes += narrow.size() + 1;
    parked->names.push_back(std::move(narrow));
  }
  *length = static_cast<u32>(bytes);
  call.park(std::move(parked), token);
}

}  // namespace

// ---- Objects of the store ----

void gxCreateObject(tConfigHandle session, const _GUID* classGuid, char* object, i32* status) {
  frame(session, status, {classGuid, object}, [&](tCall& call) {
    _GUID created = kNullGUID;
    call.session().createObject(*classGuid, created, call.status);
    call.putGuid(created, object);
  });
}

void gxDestroyObject(tConfigHandle session, const char* object, i32* status) {
  frame(session, status, {object}, [&](tCall& call) { call.session().destroyObject(call.guid(object), call.status); });
}

// ---- Identity ----

void gxGetProductNumber(tConfigHandle session, const char* deviceOrClass, u32* number, i32* status) {
  frame(session, status, {deviceOrClass, number}, [&](tCall& call) {
    u32 found = 0;
    call.devices().getProductNumber(call.guid(deviceOrClass), found, call.status);
    *number = found;
  });
}

static tName deviceIdentifier(tCall& call, const char* device) {
  tName identifier;
  call.devices().getDeviceIdentifier(call.guid(device), identifier, call.status);
  return identifier;
}

void gxGetDeviceIdentifierStringLength(tConfigHandle session, const char* device, u32* length, i32* status) {
  frame(session, status, {device, length},
        [&](tCall& call) { call.putLength(deviceIdentifier(call, device), length); });
}

void gxGetDeviceIdentifier(tConfigHandle session, const char* device, char* text, i32* status) {
  frame(session, status, {device, text}, [&](tCall& call) { call.putText(deviceIdentifier(call, device), text); });
}

void gxSetDeviceIdentifier(tConfigHandle session, const char* device, const char* identifier, i32* status) {
  frame(session, status, {device, identifier}, [&](tCall& call) {
    const _GUID id = call.guid(device);
    call.devices().setDeviceIdentifier(id, call.name(identifier), call.status);
  });
}

static tName displayName(tCall& call, const char* device) {
  tName name;
  call.devices().getDevicePandrelDisplayName(call.guid(device), name, call.status);
  return name;
}

void gxGetDevicePandrelDisplayNameStringLength(tConfigHandle session, const char* device, u32* length, i32* status) {
  frame(session, status, {device, length}, [&](tCall& call) { call.putLength(displayName(call, device), length); });
}

void gxGetDevicePandrelDisplayName(tConfigHandle session, const char* device, char* text, i32* status) {
  frame(session, status, {device, text}, [&](tCall& call) { call.putText(displayName(call, device), text); });
}

void gxSetDevicePandrelDisplayName(tConfigHandle session, const char* device, const char* name, i32* status) {
  frame(session, status, {device, name}, [&](tCall& call) {
    const _GUID id = call.guid(device);
    call.devices().setDevicePandrelDisplayName(id, call.name(name), call.status);
  });
}

void gxGetDeviceGuidFromPandrelDisplayName(tConfigHandle session, const char* name, char* device, i32* status) {
  frame(session, status, {name, device}, [&](tCall& call) {
    _GUID found = kNullGUID;
    call.devices().getDeviceGuidFromPandrelDisplayName(call.name(name), found, call.status);
    call.putGuid(found, device);
  });
}

static tName productDisplayName(tCall& call, const char* deviceOrClass) {
  tName name;
  call.devices().getDeviceProductDisplayName(call.guid(deviceOrClass), name, call.status);
  return name;
}

void gxGetDeviceProductDisplayNameStringLength(tConfigHandle session, const char* deviceOrClass, u32* length,
                                               i32* status) {
  frame(session, status, {deviceOrClass, length},
        [&](tCall& call) { call.putLength(productDisplayName(call, deviceOrClass), length); });
}

void gxGetDeviceProductDisplayName(tConfigHandle session, const char* deviceOrClass, char* text, i32* status) {
  frame(session, status, {deviceOrClass, text},
        [&](tCall& call) { call.putText(productDisplayName(call, deviceOrClass), text); });
}

// ---- Lists ----

static std::vector<_GUID> configuredDevices(tCall& call) {
  std::vector<_GUID> devices;
  call.devices().getConfiguredDevices(devices, call.status);
  return devices;
}

void gxGetConfiguredDevicesStringLength(tConfigHandle session, u32* length, i32* status) {
  frame(session, status, {length}, [&](tCall& call) { call.putGuidListLength(configuredDevices(call), length); });
}

void gxGetConfiguredDevices(tConfigHandle session, char* list, i32* status) {
  frame(session, status, {list}, [&](tCall& call) { call.putGuidList(configuredDevices(call), list); });
}

static std::vector<_GUID> devicesOf(tCall& call, u32 filter) {
  std::vector<_GUID> devices;
  call.devices().getDevices(devices, static_cast<i32>(call.value(filter)), call.status);
  return devices;
}

void gxGetDevicesStringLength(tConfigHandle session, u32 filter, u32* length, i32* status) {
  frame(session, status, {length}, [&](tCall& call) { call.putGuidListLength(devicesOf(call, filter), length); });
}

void gxGetDevices(tConfigHandle session, u32 filter, char* list, i32* status) {
  frame(session, status, {list}, [&](tCall& call) { call.putGuidList(devicesOf(call, filter), list); });
}

static std::vector<u32> deviceResources(tCall& call, const char* device, u32 kind, u32& obtained) {
  std::vector<u32> values;
  const _GUID id = call.guid(device);
  obtained = call.impl().getDeviceResources(id, call.value(kind), values, call.status);
  return values;
}

u32 gxGetDeviceResourcesLength(tConfigHandle session, const char* device, u32 kind, u32* count, i32* status) {
  return frameOr<u32>(0, session, status, {device, count}, [&](tCall& call) {
    u32 obtained = 0;
    call.putCount(deviceResources(call, device, kind, obtained).size(), count);
    return obtained;
  });
}

u32 gxGetDeviceResources(tConfigHandle session, const char* device, u32 kind, i32* values, i32* status) {
  return frameOr<u32>(0, session, status, {device}, [&](tCall& call) {
    u32 obtained = 0;
    call.putArray(deviceResources(call, device, kind, obtained), values);
    return obtained;
  });
}

// ---- Simulation ----

void gxGetDevicesSupportingSimulationStringLength(tConfigHandle session, u32* length, u32* token, i32* status) {
  frame(session, status, {length, token}, [&](tCall& call) { parkSimulationCatalogue(call, nullptr, length, token); });
}

void gxGetDevicesSupportingSimulationStringLengthWithProgress(tConfigHandle session, gxProgressObserver* observer,
                                                              u32* length, u32* token, i32* status) {
  frame(session, status, {length, token}, [&](tCall& call) { parkSimulationCatalogue(call, observer, length, token); });
}

void gxGetDevicesSupportingSimulation(tConfigHandle session, char* list, u32 token, i32* status) {
  // A null list only releases what the token holds.
  frame(session, status, {}, [&](tCall& call) {
    const std::unique_ptr<tParkedSimulationCatalogue> parked = call.redeem<tParkedSimulationCatalogue>(token);
    if (parked == nullptr || list == nullptr) return;
    for (const std::string& name : parked->names) {
      std::memcpy(list, name.c_str(), name.size() + 1);
      list += name.size() + 1;
    }
  });
}

void gxGetDeviceClassGuidFromProductDisplayNameForSimulation(tConfigHandle session, const char* name, char* classGuid,
                                                             i32* status) {
  frame(session, status, {name, classGuid}, [&](tCall& call) {
    constexpr u32 kAnySupported = 1;
    _GUID found = kNullGUID;
    call.devices().getDeviceClassGuidFromProductDisplayNameForSimulation(call.name(name), found, kAnySupported,
                                                                         call.status);
    call.putGuid(found, classGuid);
  });
}
void gxCreateSimulatedDevice(tConfigHandle session, const char* classGuid, i32 chassis, i32 slot, u32* handle,
                             i32* status) {
  frame(session, status, {classGuid, handle}, [&](tCall& call) {
    u32 node = 0;
    call.devices().createSimulatedDeviceAndWait(call.guid(classGuid), kNullGUID, chassis, slot, node, call.status);
    *handle = node;
  });
}

void gxGetDeviceGuidFromDeviceHandle(tConfigHandle session, u32 handle, char* device, i32* status) {
  frame(session, status, {device}, [&](tCall& call) {
    _GUID found = kNullGUID;
    call.devices().getDeviceGuidFromDeviceHandle(handle, found, call.status);
    call.putGuid(found, device);
  });
}

void gxDeleteSimulatedDevice(tConfigHandle session, const char* device, i32* status) {
  frame(session, status, {device},
        [&](tCall& call) { call.devices().deleteSimulatedDevice(call.guid(device), call.status); });
}
