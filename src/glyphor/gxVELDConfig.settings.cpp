// The flat exports of VELD modules' jumpered settings, of the wiring of a chassis, of detection and verification.
#include <qzorvex/gx.h>
#include <qzorvex/tVELDConfiguration.h>

#include <atomic>

#include "glyphor/frame.h"
#include "session/tTrelConfigurationImpl.h"
#include "veld/veldDetection.h"

using namespace nQZORVEX100;

static constexpr u32 kVELDGuidListEntrySize = 39;

static tVELDConfiguration& veld(tCall& call) { return call.session().getVELDConfiguration(); }

// --- Jumpered settings ---

template <typename T>
using tGetter = void (tVELDConfiguration::*)(const _GUID&, std::vector<T>&, tStatus2&);
template <typename T>
using tSetter = void (tVELDConfiguration::*)(const _GUID&, const std::vector<T>&, tStatus2&);

template <typename T>
static std::vector<T> setting(tCall& call, tGetter<T> getter, const char* module) {
  std::vector<T> values;
  (veld(call).*getter)(call.guid(module), values, call.status);
  return values;
}

template <typename T>
static void storeSetting(tCall& call, tSetter<T> setter, const char* module, const T* values, u32 count) {
  const _GUID id = call.guid(module);
  (veld(call).*setter)(id, std::vector<T>(values, values + (values != nullptr ? count : 0)), call.status);
}

void gxGetVELDJumperedModuleFilterSettingArrayLength(tConfigHandle session, const char* module, u32* count,
                                                     i32* status) {
  frame(session, status, {module, count}, [&](tCall& call) {
    call.putCount(setting(call, &tVELDConfiguration::getVELDJumperedModuleFilterSetting, module).size(), count);
  });
}

void gxGetVELDJumperedModuleFilterSetting(tConfigHandle session, const char* module, f64* values, i32* status) {
  frame(session, status, {module}, [&](tCall& call) {
    call.putArray(setting(call, &tVELDConfiguration::getVELDJumperedModuleFilterSetting, module), values);
  });
}

void gxSetVELDJumperedModuleFilterSetting(tConfigHandle session, const char* module, const f64* values, u32 count,
                                          i32* status) {
  frame(session, status, {module}, [&](tCall& call) {
    storeSetting(call, &tVELDConfiguration::setVELDJumperedModuleFilterSetting, module, values, count);
  });
}

void gxGetVELDJumperedModuleGainSettingArrayLength(tConfigHandle session, const char* module, u32* count, i32* status) {
  frame(session, status, {module, count}, [&](tCall& call) {
    call.putCount(setting(call, &tVELDConfiguration::getVELDJumperedModuleGainSetting, module).size(), count);
  });
}

void gxGetVELDJumperedModuleGainSetting(tConfigHandle session, const char* module, f64* values, i32* status) {
  frame(session, status, {module}, [&](tCall& call) {
    call.putArray(setting(call, &tVELDConfiguration::getVELDJumperedModuleGainSetting, module), values);
  });
}

void gxSetVELDJumperedModuleGainSetting(tConfigHandle session, const char* module, const f64* values, u32 count,
                                        i32* status) {
  frame(session, status, {module}, [&](tCall& call) {
    storeSetting(call, &tVELDConfiguration::setVELDJumperedModuleGainSetting, module, values, count);
  });
}

void gxGetVELDJumperedModuleExcitationSettingArrayLength(tConfigHandle session, const char* module, u32* count,
                                                         i32* status) {
  frame(session, status, {module, count}, [&](tCall& call) {
    call.putCount(setting(call, &tVELDConfiguration::getVELDJumperedModuleExcitationSetting, module).size(), count);
  });
}

void gxGetVELDJumperedModuleExcitationSetting(tConfigHandle session, const char* module, f64* values, i32* status) {
  frame(session, status, {module}, [&](tCall& call) {
    call.putArray(setting(call, &tVELDConfiguration::getVELDJumperedModuleExcitationSetting, module), values);
  });
}

void gxSetVELDJumperedModuleExcitationSetting(tConfigHandle session, const char* module, const f64* values, u32 count,
                                              i32* status) {
  frame(session, status, {module}, [&](tCall& call) {
    storeSetting(call, &tVELDConfiguration::setVELDJumperedModuleExcitationSetting, module, values, count);
  });
}

void gxGetVELDJumperedModuleExcitationTypeSettingArrayLength(tConfigHandle session, const char* module, u32* count,
                                                             i32* status) {
  frame(session, status, {module, count}, [&](tCall& call) {
    call.putCount(setting(call, &tVELDConfiguration::getVELDJumperedModuleExcitationTypeSetting, module).size(), count);
  });
}

void gxGetVELDJumperedModuleExcitationTypeSetting(tConfigHandle session, const char* module, i32* types, i32* status) {
  frame(session, status, {module}, [&](tCall& call) {
    call.putArray(setting(call, &tVELDConfiguration::getVELDJumperedModuleExcitationTypeSetting, module), types);
  });
}

void gxSetVELDJumperedModuleExcitationTypeSetting(tConfigHandle session, const char* module, const i32* types,
                                                  u32 count, i32* status) {
  frame(session, status, {module}, [&](tCall& call) {
    storeSetting(call, &tVELDConfiguration::setVELDJumperedModuleExcitationTypeSetting, module, types, count);
  });
}

void gxGetVELDJumperedModuleBypassFilter(tConfigHandle session, const char* module, u32* value, i32* status) {
  frame(session, status, {module, value},
        [&](tCall& call) { veld(call).getVELDJumperedModuleBypassFilter(call.guid(module), *value, call.status); });
}

void gxSetVELDJumperedModuleBypassFilter(tConfigHandle session, const char* module, u32 value, i32* status) {
  frame(session, status, {module},
        [&](tCall& call) { veld(call).setVELDJumperedModuleBypassFilter(call.guid(module), value, call.status); });
}

void gxGetVELDJumperedModuleExcitationSettingPossibilities(tConfigHandle session, const char* module,
                                                           i32 excitationType, f64* values, i32* status) {
  frame(session, status, {module}, [&](tCall& call) {
    std::vector<f64> possible;
    veld(call).getVELDJumperedModuleExcitationSettingPossibilities(call.guid(module), excitationType, possible,
                                                                   call.status);
    call.putArray(possible, values);
  });
}

static std::vector<f64> gainPossibilities(tCall& call, const char* module) {
  std::vector<f64> values;
  veld(call).getVELDJumperedModuleGainSettingPossibilities(call.guid(module), values, call.status);
  return values;
}

void gxGetVELDJumperedModuleGainSettingPossibilitiesArrayLength(tConfigHandle session, const char* module, u32* count,
                                                                i32* status) {
  frame(session, status, {module, count},
        [&](tCall& call) { call.putCount(gainPossibilities(call, module).size(), count); });
}

void gxGetVELDJumperedModuleGainSettingPossibilities(tConfigHandle session, const char* module, f64* values,
                                                     i32* status) {
  frame(session, status, {module}, [&](tCall& call) { call.putArray(gainPossibilities(call, module), values); });
}

// --- Wiring ---

static std::vector<_GUID> digitizers(tCall& call) {
  std::vector<_GUID> devices;
  veld(call).getVELDDigitizerDaqDevices(devices, call.status);
  return devices;
}

void gxGetVELDDigitizerDaqDevicesStringLength(tConfigHandle session, u32* length, i32* status) {
  frame(session, status, {length},
        [&](tCall& call) { call.putGuidListLength(digitizers(call), length, kVELDGuidListEntrySize); });
}

void gxGetVELDDigitizerDaqDevices(tConfigHandle session, char* list, i32* status) {
  frame(session, status, {list}, [&](tCall& call) { call.putGuidList(digitizers(call), list); });
}

void gxGetDeviceVELDDigitizationCapability(tConfigHandle session, const char* device, u32 connector, u32* capability,
                                           i32* status) {
  frame(session, status, {device, capability}, [&](tCall& call) {
    veld(call).getDeviceVELDDigitizationCapability(call.guid(device), connector, *capability, call.status);
  });
}

void gxGetDeviceVELDControllingCapability(tConfigHandle session, const char* device, u32 connector, u32* capability,
                                          i32* status) {
  frame(session, status, {device, capability}, [&](tCall& call) {
    veld(call).getDeviceVELDControllingCapability(call.guid(device), connector, *capability, call.status);
  });
}

void gxGetMaxPossibleCabledChannelOffsetsOnDevice(tConfigHandle session, const char* device, i32* count, i32* status) {
  frame(session, status, {device, count}, [&](tCall& call) {
    veld(call).getMaxPossibleCabledChannelOffsetsOnDevice(call.guid(device), *count, call.status);
  });
}

void gxGetDeviceSupports64ChanKetraTo4SlotParallelAdapter(tConfigHandle session, const char* device, u32* supported,
                                                          i32* status) {
  frame(session, status, {device, supported}, [&](tCall& call) {
    veld(call).getDeviceSupports64ChanKetraTo4SlotParallelAdapter(call.guid(device), *supported, call.status);
  });
}

void gxIsAIVELDModule(tConfigHandle session, const char* module, u32* result, i32* status) {
  frame(session, status, {module, result},
        [&](tCall& call) { *result = veld(call).isAIVELDModule(call.guid(module), call.status); });
}

void gxIsDigitizerInsideChassis(tConfigHandle session, const char* device, u32* result, i32* status) {
  frame(session, status, {device, result}, [&](tCall& call) {
    *result = veld(call).isDigitizerInsideChassis(call.guid(device), call.status) != 0 ? 1 : 0;
  });
}

void gxIsOfflineVELDChassis(tConfigHandle session, const char* configuration, u32* result, i32* status) {
  frame(session, status, {configuration, result},
        [&](tCall& call) { *result = veld(call).isOfflineVELDChassis(call.guid(configuration), call.status); });
}

void gxInsertModuleIntoChassis(tConfigHandle session, const char* configuration, u32 slot, const char* device,
                               i32* status) {
  frame(session, status, {configuration, device}, [&](tCall& call) {
    const _GUID chassis = call.guid(configuration);
    veld(call).insertModuleIntoChassis(chassis, slot, call.guid(device), call.status);
  });
}

void gxSetModuleDaisyChainIndex(tConfigHandle session, const char* configuration, u32 slot, u32 index, i32* status) {
  frame(session, status, {configuration},
        [&](tCall& call) { veld(call).setModuleDaisyChainIndex(call.guid(configuration), slot, index, call.status); });
}

void gxGetModuleDaisyChainIndex(tConfigHandle session, const char* configuration, u32 slot, u32* index, i32* status) {
  frame(session, status, {configuration, index},
        [&](tCall& call) { veld(call).getModuleDaisyChainIndex(call.guid(configuration), slot, *index, call.status); });
}

static std::vector<i32> offsets(tCall& call, const char* configuration) {
  std::vector<i32> values;
  veld(call).getCabledChannelOffsets(call.guid(configuration), values, call.status);
  return values;
}

void gxGetCabledChannelOffsetsArrayLength(tConfigHandle session, const char* configuration, u32* count, i32* status) {
  frame(session, status, {configuration, count},
        [&](tCall& call) { call.putCount(offsets(call, configuration).size(), count); });
}

void gxGetCabledChannelOffsets(tConfigHandle session, const char* configuration, i32* values, i32* status) {
  frame(session, status, {configuration}, [&](tCall& call) { call.putArray(offsets(call, configuration), values); });
}

void gxSetCabledChannelOffsets(tConfigHandle session, const char* configuration, const i32* values, u32 count,
                               i32* status) {
  frame(session, status, {configuration}, [&](tCall& call) {
    const _GUID chassis = call.guid(configuration);
    veld(call).setCabledChannelOffsets(chassis, std::vector<i32>(values, values + (values != nullptr ? count : 0)),
                                       call.status);
  });
}

void gxSetUserHas4SlotModuleAdapter(tConfigHandle session, const char* configuration, u32 value, i32* status) {
  frame(session, status, {configuration},
        [&](tCall& call) { veld(call).setUserHas4SlotModuleAdapter(call.guid(configuration), value, call.status); });
}

void gxGetUserHas4SlotModuleAdapter(tConfigHandle session, const char* configuration, u32* value, i32* status) {
  frame(session, status, {configuration, value},
        [&](tCall& call) { veld(call).getUserHas4SlotModuleAdapter(call.guid(configuration), *value, call.status); });
}

void gxSetChassisCommunicatorConnectorNumber(tConfigHandle session, const char* configuration, u32 value, i32* status) {
  frame(session, status, {configuration}, [&](tCall& call) {
    veld(call).setChassisCommunicatorConnectorNumber(call.guid(configuration), value, call.status);
  });
}

void gxGetChassisCommunicatorConnectorNumber(tConfigHandle session, const char* configuration, u32* value,
                                             i32* status) {
  frame(session, status, {configuration, value}, [&](tCall& call) {
    veld(call).getChassisCommunicatorConnectorNumber(call.guid(configuration), *value, call.status);
  });
}

void gxGetSupportsParallelMode(tConfigHandle session, const char* module, u32* value, i32* status) {
  frame(session, status, {module, value},
        [&](tCall& call) { veld(call).getSupportsParallelMode(call.guid(module), *value, call.status); });
}

void gxGetSupportsCascadedMode(tConfigHandle session, const char* module, u32* value, i32* status) {
  frame(session, status, {module, value},
        [&](tCall& call) { veld(call).getSupportsCascadedMode(call.guid(module), *value, call.status); });
}

void gxGetSupportsCablingFromBehind(tConfigHandle session, const char* configuration, u32* value, i32* status) {
  frame(session, status, {configuration, value},
        [&](tCall& call) { veld(call).getSupportsCablingFromBehind(call.guid(configuration), *value, call.status); });
}

void gxGetChassisConfigurationGUIDFromChassisIdentifier(tConfigHandle session, const char* chassisID,
                                                        char* configuration, i32* status) {
  frame(session, status, {chassisID, configuration}, [&](tCall& call) {
    _GUID found = kNullGUID;
    veld(call).getChassisConfigurationGUIDFromChassisIdentifier(call.name(chassisID), found, call.status);
    // Of two chassis with the ID the member hands back the first, but the caller of the flat interface gets none.
    call.putGuid(found, configuration);
  });
}

// --- Validation, detection and verification ---

void gxIsValidVELDChassis(tConfigHandle session, const char* configuration, u32* result, i32* status) {
  frame(session, status, {configuration, result},
        [&](tCall& call) { *result = veld(call).isValidVELDChassis(call.guid(configuration), call.status); });
}

void gxVELDAutoDetect(tConfigHandle session, const char* device, i32 communicationMode, u32 address, u32 slotCount,
                      u32* moduleIDs, u32* terminalBlockIDs, i32* status) {
  tTrelConfiguration* found = nullptr;
  if (!nFrame::enter(session, status, {device, moduleIDs, terminalBlockIDs}, found)) return;
  // The loader's, the driver's and the entry's codes reach the caller as they are.
  nVELD::detectChassis(found->impl().hostname(), device, communicationMode, address, slotCount, moduleIDs,
                       terminalBlockIDs, *status);
}

void gxVerifyChassisConfiguration(tConfigHandle session, const char* configuration, u32* allMatch, u32* configured,
                                  u32* detected, i32* status) {
  frame(session, status, {configuration, allMatch, configured, detected}, [&](tCall& call) {
    const _GUID chassis = call.guid(configuration);
    const i32 mode = veld(call).getVELDCommMode(chassis, call.status);
    u32 address = 0;
    tName id;
    _GUID communicator = kNullGUID;
    veld(call).getChassisParameters(chassis, address, id, communicator, call.status);
    const u32 count = veld(call).getNumSlots(chassis, call.status);
    if (!call.status.ok()) return;
    const std::string device = communicator == kNullGUID ? std::string() : nQZPlatform::toString(communicator);
    std::vector<u32> terminalBlocks(count);
    i32 detection = call.status.code();
    nVELD::detectChassis(call.impl().hostname(), device, mode, address, count, detected, terminalBlocks.data(),
                         detection);
    if (detection != call.status.code()) call.status.setCode(detection);
    // A warning, of the caller's or of the detection, ends the comparison as an error does.
    if (call.status.code() != 0) return;
    // A module ID that cannot be read counts as 0, and its failure is the caller's.
    *allMatch = 1;
    for (u32 slot = 0; slot < count; ++slot) {
      u32 moduleID = 0;
      veld(call).getModuleID(chassis, slot, moduleID, call.status);
      configured[slot] = call.status.ok() ? moduleID : 0;
      if (configured[slot] != detected[slot]) *allMatch = 0;
    }
  });
}

void gxSetVELDModuleVerification(tConfigHandle session, u32 value, i32* status) {
  tTrelConfiguration* found = nullptr;
  if (!nFrame::enter(session, status, {}, found)) return;
  found->getVELDConfiguration().setModuleVerification(value);
}

void gxGetVELDModuleVerification(tConfigHandle session, u32* value, i32* status) {
  tTrelConfiguration* found = nullptr;
  if (!nFrame::enter(session, status, {value}, found)) return;
  *value = found->getVELDConfiguration().getModuleVerification();
}

void gxGetTerminalBlockCLSIDFromTerminalBlockID(tConfigHandle session, u32 terminalBlockID, char* classGuid,
                                                i32* status) {
  frame(session, status, {classGuid}, [&](tCall& call) {
    _GUID classID = kNullGUID;
    veld(call).getTerminalBlockCLSIDFromTerminalBlockID(terminalBlockID, classID, call.status);
    call.putGuidAsWritten(classID, classGuid);
  });
}
