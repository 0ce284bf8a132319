// The flat exports of VELD chassis: the models, the chassis, and what their slots hold.
#include <qzorvex/gx.h>
#include <qzorvex/tVELDConfiguration.h>

#include "glyphor/frame.h"

using namespace nQZORVEX100;

// The VELD lists count 39 bytes for each GUID.
static constexpr u32 kVELDGuidListEntrySize = 39;

static tVELDConfiguration& veld(tCall& call) { return call.session().getVELDConfiguration(); }

static std::vector<_GUID> savedChassis(tCall& call) {
  std::vector<_GUID> chassis;
  veld(call).getSavedVELDChassis(chassis, call.status);
  return chassis;
}

void gxGetSavedVELDChassisStringLength(tConfigHandle session, u32* length, i32* status) {
  frame(session, status, {length},
        [&](tCall& call) { call.putGuidListLength(savedChassis(call), length, kVELDGuidListEntrySize); });
}

void gxGetSavedVELDChassis(tConfigHandle session, char* list, i32* status) {
  frame(session, status, {list}, [&](tCall& call) { call.putGuidList(savedChassis(call), list); });
}

static std::vector<_GUID> controllers(tCall& call) {
  std::vector<_GUID> devices;
  veld(call).getVELDControllerDaqDevices(devices, call.status);
  return devices;
}

void gxGetVELDControllerDaqDevicesStringLength(tConfigHandle session, u32* length, i32* status) {
  frame(session, status, {length},
        [&](tCall& call) { call.putGuidListLength(controllers(call), length, kVELDGuidListEntrySize); });
}

void gxGetVELDControllerDaqDevices(tConfigHandle session, char* list, i32* status) {
  frame(session, status, {list}, [&](tCall& call) { call.putGuidList(controllers(call), list); });
}

static void createChassis(tCall& call, const char* chassisClass, u32 offline, char* configuration) {
  _GUID made = kNullGUID;
  tName chassisID;
  veld(call).createChassisImpl(call.guid(chassisClass), offline, made, chassisID, call.status);
  call.putGuidAsWritten(made, configuration);
}

void gxCreateChassis(tConfigHandle session, const char* chassisClass, char* configuration, i32* status) {
  frame(session, status, {chassisClass, configuration},
        [&](tCall& call) { createChassis(call, chassisClass, 0, configuration); });
}

void gxCreateOfflineChassis(tConfigHandle session, const char* chassisClass, char* configuration, i32* status) {
  frame(session, status, {chassisClass, configuration},
        [&](tCall& call) { createChassis(call, chassisClass, 1, configuration); });
}

void gxSetChassisParameters(tConfigHandle session, const char* configuration, u32 address, const char* chassisID,
                            const char* communicator, i32* status) {
  frame(session, status, {configuration, chassisID, communicator}, [&](tCall& call) {
    const _GUID chassis = call.guid(configuration);
    const tName id = call.name(chassisID);
    veld(call).setChassisParameters(chassis, address, id, call.guid(communicator), call.status);
  });
}

void gxGetChassisParameters(tConfigHandle session, const char* configuration, u32* address, char* chassisID,
                            char* communicator, i32* status) {
  frame(session, status, {configuration, address, chassisID, communicator}, [&](tCall& call) {
    tName id;
    _GUID device = kNullGUID;
    veld(call).getChassisParameters(call.guid(configuration), *address, id, device, call.status);
    call.putUnsizedText(id, chassisID);
    call.putGuidOrEmpty(device, communicator);
  });
}

void gxRemoveChassis(tConfigHandle session, const char* configuration, i32* status) {
  frame(session, status, {configuration},
        [&](tCall& call) { veld(call).removeChassis(call.guid(configuration), call.status); });
}

static tName chassisID(tCall& call, const char* configuration) {
  tName id;
  veld(call).getChassisID(call.guid(configuration), id, call.status);
  return id;
}

void gxGetChassisIDStringLength(tConfigHandle session, const char* configuration, u32* length, i32* status) {
  frame(session, status, {configuration, length},
        [&](tCall& call) { call.putLength(chassisID(call, configuration), length); });
}

void gxGetChassisID(tConfigHandle session, const char* configuration, char* text, i32* status) {
  frame(session, status, {configuration, text},
        [&](tCall& call) { call.putText(chassisID(call, configuration), text); });
}

static tName chassisTypeName(tCall& call, const char* configuration) {
  tName name;
  veld(call).getVELDChassisTypeName(call.guid(configuration), name, call.status);
  return name;
}

void gxGetVELDChassisTypeNameStringLength(tConfigHandle session, const char* configuration, u32* length, i32* status) {
  frame(session, status, {configuration, length},
        [&](tCall& call) { call.putLength(chassisTypeName(call, configuration), length); });
}

void gxGetVELDChassisTypeName(tConfigHandle session, const char* configuration, char* text, i32* status) {
  frame(session, status, {configuration, text},
        [&](tCall& call) { call.putText(chassisTypeName(call, configuration), text); });
}

void gxIsPXIChassis(tConfigHandle session, const char* configuration, u32* isPXI, i32* status) {
  frame(session, status, {configuration, isPXI},
        [&](tCall& call) { *isPXI = veld(call).isPXIChassis(call.guid(configuration), call.status); });
}

void gxIsPXIChassisProduct(tConfigHandle session, const char* modelName, u32* isPXI, i32* status) {
  frame(session, status, {modelName, isPXI},
        [&](tCall& call) { *isPXI = veld(call).isPXIChassis(call.name(modelName), call.status); });
}

void gxGetChassisGUIDFromChassisConfiguration(tConfigHandle session, const char* configuration, char* chassis,
                                              i32* status) {
  frame(session, status, {configuration, chassis}, [&](tCall& call) {
    _GUID found = kNullGUID;
    veld(call).getChassisGUIDFromChassisConfiguration(call.guid(configuration), found, call.status);
    call.putGuidAsWritten(found, chassis);
  });
}

void gxGetChassisConfigurationGUIDFromChassis(tConfigHandle session, const char* chassis, char* configuration,
                                              i32* status) {
  frame(session, status, {chassis, configuration}, [&](tCall& call) {
    _GUID found = kNullGUID;
    veld(call).getChassisConfigurationGUIDFromChassis(call.guid(chassis), found, call.status);
    call.putGuidAsWritten(found, configuration);
  });
}

void gxGetChassisConfigurationGUIDFromModule(tConfigHandle session, const char* module, char* configuration,
                                             i32* status) {
  frame(session, status, {module, configuration}, [&](tCall& call) {
    _GUID found = kNullGUID;
    veld(call).getChassisConfigurationGUIDFromModule(call.guid(module), found, call.status);
    call.putGuidAsWritten(found, configuration);
  });
}

void gxCreateVELDBexObjects(tConfigHandle session, const char* configuration, i32* status) {
  frame(session, status, {configuration},
        [&](tCall& call) { veld(call).createVELDBexObjects(call.guid(configuration), call.status); });
}

void gxGetNumSlots(tConfigHandle session, const char* configuration, u32* count, i32* status) {
  frame(session, status, {configuration, count},
        [&](tCall& call) { *count = veld(call).getNumSlots(call.guid(configuration), call.status); });
}

void gxAddModule(tConfigHandle session, const char* configuration, u32 slot, const char* moduleClass, char* module,
                 i32* status) {
  frame(session, status, {configuration, moduleClass, module}, [&](tCall& call) {
    const _GUID chassis = call.guid(configuration);
    _GUID made = kNullGUID;
    veld(call).addModule(chassis, slot, call.guid(moduleClass), made, call.status);
    call.putGuidAsWritten(made, module);
  });
}

void gxRemoveModule(tConfigHandle session, const char* configuration, u32 slot, i32* status) {
  frame(session, status, {configuration},
        [&](tCall& call) { veld(call).removeModule(call.guid(configuration), slot, call.status); });
}

void gxGetModuleGUID(tConfigHandle session, const char* configuration, u32 slot, char* object, i32* status) {
  frame(session, status, {configuration, object}, [&](tCall& call) {
    _GUID found = kNullGUID;
    veld(call).getModuleGUID(call.guid(configuration), slot, found, call.status);
    call.putGuidOrEmpty(found, object);
  });
}

void gxGetModuleID(tConfigHandle session, const char* configuration, u32 slot, u32* moduleID, i32* status) {
  frame(session, status, {configuration, moduleID},
        [&](tCall& call) { veld(call).getModuleID(call.guid(configuration), slot, *moduleID, call.status); });
}

void gxGetModuleSlot(tConfigHandle session, const char* configuration, const char* module, u32* slot, i32* status) {
  frame(session, status, {configuration, module, slot}, [&](tCall& call) {
    const _GUID chassis = call.guid(configuration);
    veld(call).getModuleSlot(chassis, call.guid(module), *slot, call.status);
  });
}

void gxSetModuleDigitizer(tConfigHandle session, const char* configuration, u32 slot, const char* device, i32* status) {
  frame(session, status, {configuration, device}, [&](tCall& call) {
    const _GUID chassis = call.guid(configuration);
    veld(call).setModuleDigitizer(chassis, slot, call.guid(device), call.status);
  });
}

void gxGetModuleDigitizer(tConfigHandle session, const char* configuration, u32 slot, char* device, i32* status) {
  frame(session, status, {configuration, device}, [&](tCall& call) {
    _GUID found = kNullGUID;
    veld(call).getModuleDigitizer(call.guid(configuration), slot, found, call.status);
    call.putGuidOrEmpty(found, device);
  });
}

void gxSetCabledDevice(tConfigHandle session, const char* configuration, u32 slot, const char* device, i32* status) {
  frame(session, status, {configuration, device}, [&](tCall& call) {
    const _GUID chassis = call.guid(configuration);
    veld(call).setCabledDevice(chassis, slot, call.guid(device), call.status);
  });
}

void gxGetCabledDevice(tConfigHandle session, const char* configuration, u32 slot, char* device, i32* status) {
  frame(session, status, {configuration, device}, [&](tCall& call) {
    _GUID found = kNullGUID;
    veld(call).getCabledDevice(call.guid(configuration), slot, found, call.status);
    call.putGuidOrEmpty(found, device);
  });
}

void gxSetModuleDigitizationMode(tConfigHandle session, const char* configuration, u32 slot, i32 mode, i32* status) {
  frame(session, status, {configuration},
        [&](tCall& call) { veld(call).setModuleDigitizationMode(call.guid(configuration), slot, mode, call.status); });
}

void gxGetModuleDigitizationMode(tConfigHandle session, const char* configuration, u32 slot, i32* mode, i32* status) {
  frame(session, status, {configuration, mode}, [&](tCall& call) {
    *mode = veld(call).getModuleDigitizationMode(call.guid(configuration), slot, call.status);
  });
}

void gxSetChassisCommunicator(tConfigHandle session, const char* configuration, const char* device, i32* status) {
  frame(session, status, {configuration, device}, [&](tCall& call) {
    const _GUID chassis = call.guid(configuration);
    veld(call).setChassisCommunicator(chassis, call.guid(device), call.status);
  });
}

void gxGetChassisCommunicator(tConfigHandle session, const char* configuration, char* device, i32* status) {
  frame(session, status, {configuration, device}, [&](tCall& call) {
    _GUID found = kNullGUID;
    veld(call).getChassisCommunicator(call.guid(configuration), found, call.status);
    call.putGuidOrEmpty(found, device);
  });
}

void gxSetVELDCommMode(tConfigHandle session, const char* configuration, i32 mode, i32* status) {
  frame(session, status, {configuration},
        [&](tCall& call) { veld(call).setVELDCommMode(call.guid(configuration), mode, call.status); });
}

void gxGetVELDCommMode(tConfigHandle session, const char* configuration, i32* mode, i32* status) {
  frame(session, status, {configuration, mode},
        [&](tCall& call) { *mode = veld(call).getVELDCommMode(call.guid(configuration), call.status); });
}

static std::vector<tName> chassisTypes(tCall& call) {
  std::vector<tName> names;
  veld(call).getVELDChassisTypes(names, call.status);
  return names;
}

void gxGetVELDChassisTypesStringLength(tConfigHandle session, u32* length, i32* status) {
  frame(session, status, {length}, [&](tCall& call) { call.putNameListLengthOrEmpty(chassisTypes(call), length); });
}

void gxGetVELDChassisTypes(tConfigHandle session, char* list, i32* status) {
  frame(session, status, {list}, [&](tCall& call) { call.putNameList(chassisTypes(call), list); });
}

static std::vector<tName> moduleTypes(tCall& call) {
  std::vector<tName> names;
  veld(call).getVELDModuleTypes(names, call.status);
  return names;
}

void gxGetVELDModuleTypesStringLength(tConfigHandle session, u32* length, i32* status) {
  frame(session, status, {length}, [&](tCall& call) { call.putNameListLengthOrEmpty(moduleTypes(call), length); });
}

void gxGetVELDModuleTypes(tConfigHandle session, char* list, i32* status) {
  frame(session, status, {list}, [&](tCall& call) { call.putNameList(moduleTypes(call), list); });
}

void gxGetVELDChassisCLSID(tConfigHandle session, const char* modelName, char* classGuid, i32* status) {
  frame(session, status, {modelName, classGuid}, [&](tCall& call) {
    _GUID found = kNullGUID;
    veld(call).getVELDChassisCLSID(call.name(modelName), found, call.status);
    call.putGuidAsWritten(found, classGuid);
  });
}

void gxGetVELDModuleCLSID(tConfigHandle session, const char* modelName, char* classGuid, i32* status) {
  frame(session, status, {modelName, classGuid}, [&](tCall& call) {
    _GUID found = kNullGUID;
    veld(call).getVELDModuleCLSID(call.name(modelName), found, call.status);
    call.putGuidAsWritten(found, classGuid);
  });
}

void gxGetModuleCLSIDFromModuleID(tConfigHandle session, u32 moduleID, char* classGuid, i32* status) {
  frame(session, status, {classGuid}, [&](tCall& call) {
    _GUID found = kNullGUID;
    veld(call).getModuleCLSIDFromModuleID(moduleID, found, call.status);
    call.putGuidAsWritten(found, classGuid);
  });
}
