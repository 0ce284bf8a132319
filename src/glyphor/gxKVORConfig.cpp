// The flat exports of compact chassis: making and removing them and their modules, their models and slots, and the
// device-tree nodes of simulated ones.
#include <qzorvex/gx.h>
#include <qzorvex/tKVORConfiguration.h>

#include "glyphor/frame.h"

using namespace nQZORVEX100;

static tKVORConfiguration& kvorOf(tCall& call) { return call.session().getKVORConfiguration(); }

// A GUID list of the area, which counts 39 bytes for each GUID in its length.
using tGuidListMember = void (tKVORConfiguration::*)(std::vector<_GUID>&, tStatus2&);

static std::vector<_GUID> guidList(tCall& call, tGuidListMember member) {
  std::vector<_GUID> ids;
  (kvorOf(call).*member)(ids, call.status);
  return ids;
}

static void putGuidListLength(tCall& call, tGuidListMember member, u32* length) {
  call.putGuidListLength(guidList(call, member), length, kCompactGuidListEntrySize);
}

static void putGuidList(tCall& call, tGuidListMember member, char* list) {
  call.putGuidList(guidList(call, member), list);
}

// ---- Chassis ----

void gxCreateKVORChassis(tConfigHandle session, const char* chassisClass, u32 offline, char* chassis, i32* status) {
  frame(session, status, {chassisClass, chassis}, [&](tCall& call) {
    _GUID made = kNullGUID;
    kvorOf(call).createKVORChassis(call.guid(chassisClass), call.value(offline), made, call.status);
    call.putGuidAsWritten(made, chassis);
  });
}

void gxRemoveKVORChassis(tConfigHandle session, const char* chassis, i32* status) {
  frame(session, status, {chassis},
        [&](tCall& call) { kvorOf(call).removeKVORChassis(call.guid(chassis), 1, call.status); });
}

void gxGetSavedKVORChassisStringLength(tConfigHandle session, u32* length, i32* status) {
  frame(session, status, {length},
        [&](tCall& call) { putGuidListLength(call, &tKVORConfiguration::getSavedKVORChassis, length); });
}

void gxGetSavedKVORChassis(tConfigHandle session, char* chassis, i32* status) {
  frame(session, status, {chassis},
        [&](tCall& call) { putGuidList(call, &tKVORConfiguration::getSavedKVORChassis, chassis); });
}

void gxGetKVORChassisNumSlots(tConfigHandle session, const char* chassis, u32* count, i32* status) {
  frame(session, status, {chassis, count},
        [&](tCall& call) { kvorOf(call).getNumSlots(call.guid(chassis), *count, call.status); });
}

// ---- Models ----

void gxGetInstalledKVORChassisCLSIDsStringLength(tConfigHandle session, u32* length, i32* status) {
  frame(session, status, {length},
        [&](tCall& call) { putGuidListLength(call, &tKVORConfiguration::getInstalledKVORChassisCLSIDs, length); });
}

void gxGetInstalledKVORChassisCLSIDs(tConfigHandle session, char* classes, i32* status) {
  frame(session, status, {classes},
        [&](tCall& call) { putGuidList(call, &tKVORConfiguration::getInstalledKVORChassisCLSIDs, classes); });
}

void gxGetInstalledKVORModuleCLSIDsStringLength(tConfigHandle session, u32* length, i32* status) {
  frame(session, status, {length},
        [&](tCall& call) { putGuidListLength(call, &tKVORConfiguration::getInstalledKVORModuleCLSIDs, length); });
}

void gxGetInstalledKVORModuleCLSIDs(tConfigHandle session, char* classes, i32* status) {
  frame(session, status, {classes},
        [&](tCall& call) { putGuidList(call, &tKVORConfiguration::getInstalledKVORModuleCLSIDs, classes); });
}

void gxGetKVORModuleCLSIDFromProductDisplayName(tConfigHandle session, const char* name, char* moduleClass,
                                                i32* status) {
  frame(session, status, {name, moduleClass}, [&](tCall& call) {
    _GUID found = kNullGUID;
    kvorOf(call).getKVORModuleCLSIDFromProductDisplayName(call.name(name), found, call.status);
    call.putGuidAsWritten(found, moduleClass);
  });
}

// ---- Slots and modules ----

void gxAddKVORModule(tConfigHandle session, const char* chassis, const char* moduleClass, u32 slot, char* module,
                     i32* status) {
  frame(session, status, {chassis, moduleClass, module}, [&](tCall& call) {
    _GUID made = kNullGUID;
    const _GUID owner = call.guid(chassis);
    kvorOf(call).addKVORModule(owner, call.guid(moduleClass), call.value(slot), made, call.status);
    call.putGuidAsWritten(made, module);
  });
}

void gxRemoveKVORModule(tConfigHandle session, const char* chassis, u32 slot, i32* status) {
  frame(session, status, {chassis}, [&](tCall& call) {
    const _GUID owner = call.guid(chassis);
    kvorOf(call).removeKVORModule(owner, call.value(slot), 1, call.status);
  });
}

void gxGetKVORModuleGUID(tConfigHandle session, const char* chassis, u32 slot, char* module, i32* status) {
  frame(session, status, {chassis, module}, [&](tCall& call) {
    _GUID found = kNullGUID;
    const _GUID owner = call.guid(chassis);
    kvorOf(call).getKVORModuleGUID(owner, call.value(slot), found, call.status);
    call.putGuidOrEmpty(found, module);
  });
}

void gxGetKVORModuleSlot(tConfigHandle session, const char* chassis, const char* module, u32* slot, i32* status) {
  frame(session, status, {chassis, module, slot}, [&](tCall& call) {
    const _GUID owner = call.guid(chassis);
    kvorOf(call).getKVORModuleSlot(owner, call.guid(module), *slot, call.status);
  });
}

void gxGetKVORChassisGUIDFromKVORModule(tConfigHandle session, const char* module, char* chassis, i32* status) {
  frame(session, status, {module, chassis}, [&](tCall& call) {
    _GUID found = kNullGUID;
    kvorOf(call).getKVORChassisGUIDFromKVORModule(call.guid(module), found, call.status);
    call.putGuidAsWritten(found, chassis);
  });
}

// ---- Device-tree nodes ----

void gxCreateAndInsertKVORChassisBEXDevObject(tConfigHandle session, const char* chassisClass, u32 simulated,
                                              u32* handle, i32* status) {
  frame(session, status, {chassisClass, handle}, [&](tCall& call) {
    const _GUID classID = call.guid(chassisClass);
    kvorOf(call).createAndInsertKVORChassisBEXDevObject(classID, call.value(simulated), *handle, call.status);
  });
}

void gxCreateAndInsertKVORModuleBEXDevObject(tConfigHandle session, const char* moduleClass, u32 slot,
                                             u32 chassisHandle, u32* handle, i32* status) {
  frame(session, status, {moduleClass, handle}, [&](tCall& call) {
    const _GUID classID = call.guid(moduleClass);
    const u32 inSlot = call.value(slot);
    kvorOf(call).createAndInsertKVORModuleBEXDevObject(classID, inSlot, call.value(chassisHandle), *handle,
                                                       call.status);
  });
}

void gxRemoveBEXDeviceObject(tConfigHandle session, const char* device, i32* status) {
  frame(session, status, {device},
        [&](tCall& call) { kvorOf(call).removeBEXDeviceObject(call.guid(device), 0, call.status); });
}
