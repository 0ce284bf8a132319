// The flat exports of ZEB connector blocks: making and removing them, their models, slots and modules, their
// digitizer and ID, and the power and dual-stage checks.
#include <qzorvex/gx.h>
#include <qzorvex/tZEBConfiguration.h>

#include "glyphor/frame.h"

using namespace nQZORVEX100;

static tZEBConfiguration& zebOf(tCall& call) { return call.session().getZEBConfiguration(); }

// A GUID list of the area, which counts 39 bytes for each GUID in its length.
using tGuidListMember = void (tZEBConfiguration::*)(std::vector<_GUID>&, tStatus2&);

static std::vector<_GUID> guidList(tCall& call, tGuidListMember member) {
  std::vector<_GUID> ids;
  (zebOf(call).*member)(ids, call.status);
  return ids;
}

static void putGuidListLength(tCall& call, tGuidListMember member, u32* length) {
  call.putGuidListLength(guidList(call, member), length, kCompactGuidListEntrySize);
}

static void putGuidList(tCall& call, tGuidListMember member, char* list) {
  call.putGuidList(guidList(call, member), list);
}

// ---- Connector blocks ----

static void createConnectorBlock(tCall& call, const char* carrierClass, u32 offline, char* configuration) {
  _GUID made = kNullGUID;
  zebOf(call).createZEBConnectorBlock(call.guid(carrierClass), offline, made, call.status);
  call.putGuidAsWritten(made, configuration);
}

void gxCreateZEBConnectorBlock(tConfigHandle session, const char* carrierClass, char* configuration, i32* status) {
  frame(session, status, {carrierClass, configuration},
        [&](tCall& call) { createConnectorBlock(call, carrierClass, 0, configuration); });
}

void gxCreateOfflineZEBConnectorBlock(tConfigHandle session, const char* carrierClass, char* configuration,
                                      i32* status) {
  frame(session, status, {carrierClass, configuration},
        [&](tCall& call) { createConnectorBlock(call, carrierClass, 1, configuration); });
}

void gxRemoveZEBConnectorBlock(tConfigHandle session, const char* configuration, i32* status) {
  frame(session, status, {configuration},
        [&](tCall& call) { zebOf(call).removeZEBConnectorBlock(call.guid(configuration), call.status); });
}

void gxGetSavedZEBConnectorBlocksStringLength(tConfigHandle session, u32* length, i32* status) {
  frame(session, status, {length},
        [&](tCall& call) { putGuidListLength(call, &tZEBConfiguration::getSavedZEBConnectorBlocks, length); });
}

void gxGetSavedZEBConnectorBlocks(tConfigHandle session, char* configurations, i32* status) {
  frame(session, status, {configurations},
        [&](tCall& call) { putGuidList(call, &tZEBConfiguration::getSavedZEBConnectorBlocks, configurations); });
}

// ---- Models ----

void gxGetZEBConnectorBlockTypesStringLength(tConfigHandle session, u32* length, i32* status) {
  frame(session, status, {length},
        [&](tCall& call) { putGuidListLength(call, &tZEBConfiguration::getZEBConnectorBlockTypes, length); });
}

void gxGetZEBConnectorBlockTypes(tConfigHandle session, char* classes, i32* status) {
  frame(session, status, {classes},
        [&](tCall& call) { putGuidList(call, &tZEBConfiguration::getZEBConnectorBlockTypes, classes); });
}

void gxGetZEBModuleTypesStringLength(tConfigHandle session, u32* length, i32* status) {
  frame(session, status, {length},
        [&](tCall& call) { putGuidListLength(call, &tZEBConfiguration::getZEBModuleTypes, length); });
}

void gxGetZEBModuleTypes(tConfigHandle session, char* classes, i32* status) {
  frame(session, status, {classes},
        [&](tCall& call) { putGuidList(call, &tZEBConfiguration::getZEBModuleTypes, classes); });
}

static std::vector<tName> carrierNames(tCall& call) {
  std::vector<tName> names;
  zebOf(call).getZEBCarrierNames(names, call.status);
  return names;
}

void gxGetZEBCarrierNamesStringLength(tConfigHandle session, u32* length, i32* status) {
  frame(session, status, {length}, [&](tCall& call) { call.putNameListLengthOrEmpty(carrierNames(call), length); });
}

void gxGetZEBCarrierNames(tConfigHandle session, char* names, i32* status) {
  frame(session, status, {names}, [&](tCall& call) { call.putNameList(carrierNames(call), names); });
}

void gxGetZEBCarrierClassGUIDFromDisplayName(tConfigHandle session, const char* name, char* carrierClass, i32* status) {
  frame(session, status, {name, carrierClass}, [&](tCall& call) {
    _GUID found = kNullGUID;
    zebOf(call).getZEBCarrierClassGUIDFromDisplayName(call.name(name), found, call.status);
    call.putGuidAsWritten(found, carrierClass);
  });
}

void gxGetZEBModuleCLSIDFromProductDisplayName(tConfigHandle session, const char* name, char* moduleClass,
                                               i32* status) {
  frame(session, status, {name, moduleClass}, [&](tCall& call) {
    _GUID found = kNullGUID;
    zebOf(call).getZEBModuleCLSIDFromProductDisplayName(call.name(name), found, call.status);
    call.putGuidAsWritten(found, moduleClass);
  });
}

// ---- A connector block and what it is made of ----

static tName typeName(tCall& call, const char* configuration) {
  tName name;
  zebOf(call).getZEBConnectorBlockTypeName(call.guid(configuration), name, call.status);
  return name;
}

void gxGetZEBConnectorBlockTypeNameStringLength(tConfigHandle session, const char* configuration, u32* length,
                                                i32* status) {
  frame(session, status, {configuration, length},
        [&](tCall& call) { call.putLength(typeName(call, configuration), length); });
}

void gxGetZEBConnectorBlockTypeName(tConfigHandle session, const char* configuration, char* name, i32* status) {
  frame(session, status, {configuration, name},
        [&](tCall& call) { call.putText(typeName(call, configuration), name); });
}

void gxGetConnectorBlockGUIDFromConfig(tConfigHandle session, const char* configuration, char* carrier, i32* status) {
  frame(session, status, {configuration, carrier}, [&](tCall& call) {
    _GUID found = kNullGUID;
    zebOf(call).getConnectorBlockGUIDFromConfig(call.guid(configuration), found, call.status);
    call.putGuidAsWritten(found, carrier);
  });
}

void gxGetConnectorBlockConfigGUIDFromZEBModule(tConfigHandle session, const char* module, char* configuration,
                                                i32* status) {
  frame(session, status, {module, configuration}, [&](tCall& call) {
    _GUID found = kNullGUID;
    zebOf(call).getConnectorBlockConfigGUIDFromZEBModule(call.guid(module), found, call.status);
    call.putGuidAsWritten(found, configuration);
  });
}

void gxGetZEBCarrierNumSlots(tConfigHandle session, const char* configuration, u32* count, i32* status) {
  frame(session, status, {configuration, count},
        [&](tCall& call) { zebOf(call).getNumSlots(call.guid(configuration), *count, call.status); });
}

// ---- Digitizer ----

void gxSetZEBConnectorBlockDigitizer(tConfigHandle session, const char* configuration, const char* device,
                                     i32* status) {
  frame(session, status, {configuration, device}, [&](tCall& call) {
    const _GUID block = call.guid(configuration);
    zebOf(call).setZEBConnectorBlockDigitizer(block, call.guid(device), call.status);
  });
}

void gxGetZEBConnectorBlockDigitizer(tConfigHandle session, const char* configuration, char* device, i32* status) {
  frame(session, status, {configuration, device}, [&](tCall& call) {
    _GUID found = kNullGUID;
    zebOf(call).getZEBConnectorBlockDigitizer(call.guid(configuration), found, call.status);
    call.putGuidOrEmpty(found, device);
  });
}

void gxGetDAQDevicesThatCanDigitizeZEBStringLength(tConfigHandle session, u32* length, i32* status) {
  frame(session, status, {length},
        [&](tCall& call) { putGuidListLength(call, &tZEBConfiguration::getDAQDevicesThatCanDigitizeZEB, length); });
}

void gxGetDAQDevicesThatCanDigitizeZEB(tConfigHandle session, char* devices, i32* status) {
  frame(session, status, {devices},
        [&](tCall& call) { putGuidList(call, &tZEBConfiguration::getDAQDevicesThatCanDigitizeZEB, devices); });
}

// ---- ID and kept values ----

static tName connectorBlockID(tCall& call, const char* configuration) {
  tName id;
  zebOf(call).getZEBConnectorBlockID(call.guid(configuration), id, call.status);
  return id;
}

void gxGetZEBConnectorBlockIDStringLength(tConfigHandle session, const char* configuration, u32* length, i32* status) {
  frame(session, status, {configuration, length},
        [&](tCall& call) { call.putLength(connectorBlockID(call, configuration), length); });
}

void gxGetZEBConnectorBlockID(tConfigHandle session, const char* configuration, char* id, i32* status) {
  frame(session, status, {configuration, id},
        [&](tCall& call) { call.putText(connectorBlockID(call, configuration), id); });
}

void gxSetZEBConnectorBlockID(tConfigHandle session, const char* configuration, const char* id, i32* status) {
  frame(session, status, {configuration, id}, [&](tCall& call) {
    const _GUID block = call.guid(configuration);
    zebOf(call).setZEBConnectorBlockID(block, call.name(id), call.status);
  });
}

void gxGetZEBCarrierType(tConfigHandle session, const char* configuration, i32* type, i32* status) {
  frame(session, status, {configuration, type},
        [&](tCall& call) { zebOf(call).getZEBCarrierType(call.guid(configuration), *type, call.status); });
}

void gxSetZEBCarrierType(tConfigHandle session, const char* configuration, i32 type, i32* status) {
  frame(session, status, {configuration},
        [&](tCall& call) { zebOf(call).setZEBCarrierType(call.guid(configuration), type, call.status); });
}

void gxGetZEBCarrierDigitizerConnectorNumber(tConfigHandle session, const char* configuration, u32* number,
                                             i32* status) {
  frame(session, status, {configuration, number}, [&](tCall& call) {
    zebOf(call).getZEBCarrierDigitizerConnectorNumber(call.guid(configuration), *number, call.status);
  });
}

void gxSetZEBCarrierDigitizerConnectorNumber(tConfigHandle session, const char* configuration, u32 number,
                                             i32* status) {
  frame(session, status, {configuration}, [&](tCall& call) {
    const _GUID block = call.guid(configuration);
    zebOf(call).setZEBCarrierDigitizerConnectorNumber(block, call.value(number), call.status);
  });
}

// ---- Slots and modules ----

void gxAddZEBModule(tConfigHandle session, const char* configuration, const char* moduleClass, char* module, u32 slot,
                    i32* status) {
  frame(session, status, {configuration, moduleClass, module}, [&](tCall& call) {
    const _GUID block = call.guid(configuration);
    const _GUID classID = call.guid(moduleClass);
    _GUID made = kNullGUID;
    zebOf(call).addZEBModule(block, classID, made, call.value(slot), call.status);
    call.putGuidAsWritten(made, module);
  });
}

void gxRemoveZEBModule(tConfigHandle session, const char* configuration, u32 slot, i32* status) {
  frame(session, status, {configuration}, [&](tCall& call) {
    const _GUID block = call.guid(configuration);
    zebOf(call).removeZEBModule(block, call.value(slot), call.status);
  });
}

void gxGetZEBModuleGUID(tConfigHandle session, const char* configuration, u32 slot, char* object, i32* status) {
  frame(session, status, {configuration, object}, [&](tCall& call) {
    const _GUID block = call.guid(configuration);
    _GUID found = kNullGUID;
    zebOf(call).getZEBModuleGUID(block, call.value(slot), found, call.status);
    call.putGuidOrEmpty(found, object);
  });
}

void gxGetZEBModuleSlot(tConfigHandle session, const char* configuration, const char* module, u32* slot, i32* status) {
  frame(session, status, {configuration, module, slot}, [&](tCall& call) {
    const _GUID block = call.guid(configuration);
    zebOf(call).getZEBModuleSlot(block, call.guid(module), *slot, call.status);
  });
}

void gxGetAIZEBModulesStringLength(tConfigHandle session, u32* length, i32* status) {
  frame(session, status, {length},
        [&](tCall& call) { putGuidListLength(call, &tZEBConfiguration::getAIZEBModules, length); });
}

void gxGetAIZEBModules(tConfigHandle session, char* classes, i32* status) {
  frame(session, status, {classes},
        [&](tCall& call) { putGuidList(call, &tZEBConfiguration::getAIZEBModules, classes); });
}

void gxGetAOZEBModulesStringLength(tConfigHandle session, u32* length, i32* status) {
  frame(session, status, {length},
        [&](tCall& call) { putGuidListLength(call, &tZEBConfiguration::getAOZEBModules, length); });
}

void gxGetAOZEBModules(tConfigHandle session, char* classes, i32* status) {
  frame(session, status, {classes},
        [&](tCall& call) { putGuidList(call, &tZEBConfiguration::getAOZEBModules, classes); });
}

void gxGetDIOZEBModulesStringLength(tConfigHandle session, u32* length, i32* status) {
  frame(session, status, {length},
        [&](tCall& call) { putGuidListLength(call, &tZEBConfiguration::getDIOZEBModules, length); });
}

void gxGetDIOZEBModules(tConfigHandle session, char* classes, i32* status) {
  frame(session, status, {classes},
        [&](tCall& call) { putGuidList(call, &tZEBConfiguration::getDIOZEBModules, classes); });
}

void gxGetCTRZEBModulesStringLength(tConfigHandle session, u32* length, i32* status) {
  frame(session, status, {length},
        [&](tCall& call) { putGuidListLength(call, &tZEBConfiguration::getCTRZEBModules, length); });
}

void gxGetCTRZEBModules(tConfigHandle session, char* classes, i32* status) {
  frame(session, status, {classes},
        [&](tCall& call) { putGuidList(call, &tZEBConfiguration::getCTRZEBModules, classes); });
}

void gxGetPowerZEBModulesStringLength(tConfigHandle session, u32* length, i32* status) {
  frame(session, status, {length},
        [&](tCall& call) { putGuidListLength(call, &tZEBConfiguration::getPowerZEBModules, length); });
}

void gxGetPowerZEBModules(tConfigHandle session, char* classes, i32* status) {
  frame(session, status, {classes},
        [&](tCall& call) { putGuidList(call, &tZEBConfiguration::getPowerZEBModules, classes); });
}

void gxGetFeedThroughZEBModulesStringLength(tConfigHandle session, u32* length, i32* status) {
  frame(session, status, {length},
        [&](tCall& call) { putGuidListLength(call, &tZEBConfiguration::getFeedThroughZEBModules, length); });
}

void gxGetFeedThroughZEBModules(tConfigHandle session, char* classes, i32* status) {
  frame(session, status, {classes},
        [&](tCall& call) { putGuidList(call, &tZEBConfiguration::getFeedThroughZEBModules, classes); });
}

// ---- Checks ----

// The flags are written in every case: 0 unless the member answered yes, so that a 1 left from an earlier call never
// reads as this call's answer.

void gxCheckZEBPS9PowerOverload(tConfigHandle session, const char* configuration, u32 slot, u32* overloaded,
                                i32* status) {
  frame(session, status, {configuration, overloaded}, [&](tCall& call) {
    const _GUID block = call.guid(configuration);
    bool answer = false;
    zebOf(call).checkZEBPS9PowerOverload(block, call.value(slot), answer, call.status);
    *overloaded = answer ? 1 : 0;
  });
}

void gxVerifyZEBDualStage(tConfigHandle session, const char* configuration, u32 slot, u32* valid, i32* status) {
  frame(session, status, {configuration, valid}, [&](tCall& call) {
    const _GUID block = call.guid(configuration);
    bool answer = false;
    zebOf(call).verifyZEBDualStage(block, call.value(slot), answer, call.status);
    // A pair found valid while a lookup failed is not known to be valid.
    *valid = answer && call.status.ok() ? 1 : 0;
  });
}

void gxIsZEBPS9Module(tConfigHandle session, const char* module, u32* is, i32* status) {
  frame(session, status, {module, is}, [&](tCall& call) {
    bool answer = false;
    zebOf(call).isZEBPS9Module(call.guid(module), answer, call.status);
    *is = answer ? 1 : 0;
  });
}

void gxGetZEBModuleAISupportCapabilities(tConfigHandle session, const char* moduleClass, u32* bits, i32* status) {
  frame(session, status, {moduleClass, bits}, [&](tCall& call) {
    zebOf(call).getZEBModuleAISupportCapabilities(call.guid(moduleClass), *bits, call.status);
  });
}
