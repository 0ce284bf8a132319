// The KVOR compact chassis of a session and their modules.
//
// A session holds one for its whole life and hands it out by reference; it is never copied or made alone. It may be
// used from any thread that may use its session.
//
// A compact chassis is a product instance of a class below the compact-chassis base, with a fixed number of slots. Its
// slot list and its children list hold the same objects, one per slot, slot 0 first: a module's product instance, or a
// placeholder of an empty slot, whose display name is the slot's number counted from 1. Every placeholder and module
// lists the chassis as its only parent. Slots are counted from 0 in every member. Every member works in the session's
// current storage; what it changes is kept when the session saves, and nothing is rolled back when a member fails
// halfway. The device-tree members make the nodes of simulated chassis and modules, from which the device loader makes
// the drivers, and the devices when a node names none.
#pragma once

#include <qzorvex/common.h>

#include <vector>

namespace nQZORVEX100 {

class QZ_EXPORT tKVORConfiguration {
 public:
  explicit tKVORConfiguration(tTrelConfigurationImpl& session) : _session(&session) {}
  tKVORConfiguration(const tKVORConfiguration&) = delete;
  tKVORConfiguration& operator=(const tKVORConfiguration&) = delete;

  // ---- Chassis ----

  // A new chassis of the class with a placeholder in each slot. An offline one is a phantom (phantom 1, temporary
  // phantom 0), and so are its placeholders and every module put into it later.
  void createKVORChassis(const _GUID& chassisClass, u32 offline, _GUID& chassis, tStatus2& status);
  // Deletes the chassis with its modules, placeholders and what they own: each module's accessories are disconnected,
  // the links of its ports to other devices' ports are cleared on those devices, and it goes with its sensor records.
  // The node of an offline chassis is taken out of the device tree, while the device loader is not busy when
  // `waitForLoader` is not 0, as in the form without it. kErrorNotFound for a GUID that names no compact chassis, in
  // place of a warning that the status held.
  void removeKVORChassis(const _GUID& chassis, u32 waitForLoader, tStatus2& status);
  void removeKVORChassis(const _GUID& chassis, tStatus2& status);
  // Appends every compact chassis, in order of creation.
  void getSavedKVORChassis(std::vector<_GUID>& chassis, tStatus2& status);
  // "kVOR" and the smallest number from 1 that no compact chassis's identifier takes. Nothing is reserved.
  void getNextAvailableKVORChassisName(tName& name, tStatus2& status);
  // 1 when the chassis is a phantom, else 0, also with an error in the status.
  u32 isOfflineKVORChassis(const _GUID& chassis, tStatus2& status);

  // ---- Models, from the capability class table ----

  // Append the chassis or module classes that have a product number, in the table's order. A list that was found is
  // kept for the life of the process, so later calls ask the table nothing.
  void getInstalledKVORChassisCLSIDs(std::vector<_GUID>& classes, tStatus2& status);
  void getInstalledKVORModuleCLSIDs(std::vector<_GUID>& classes, tStatus2& status);
  // The last module class of that display name, without regard to case; none leaves `classID` as it was and reports
  // nothing.
  void getKVORModuleCLSIDFromProductDisplayName(const tName& name, _GUID& classID, tStatus2& status);

  // ---- Slots and modules ----

  // A new module of the class in the slot, in place of what was there, which is torn down as a removed chassis's
  // modules are. kErrorNoSuchSlot for a slot beyond the last, which changes nothing.
  void addKVORModule(const _GUID& chassis, const _GUID& moduleClass, u32 slot, _GUID& module, tStatus2& status);
  // A new placeholder in place of the module in the slot, which is torn down; the node of a module of an offline
  // chassis is taken out of the device tree as removeKVORChassis takes the chassis's, waiting in the form without the
  // flag. An empty slot stays as it is. kErrorNoSuchSlot for a slot beyond the last.
  void removeKVORModule(const _GUID& chassis, u32 slot, u32 waitForLoader, tStatus2& status);
  void removeKVORModule(const _GUID& chassis, u32 slot, tStatus2& status);
  // The chassis model's number of slots.
  void getNumSlots(const _GUID& chassis, u32& count, tStatus2& status);
  // The object in the slot, a placeholder's GUID for an empty one; kErrorNoSuchSlot for a slot beyond the last.
  void getKVORModuleGUID(const _GUID& chassis, u32 slot, _GUID& module, tStatus2& status);
  // The slot of the module, from 0: the one that it records, whichever chassis is named, or, when that is unknown,
  // its place in the chassis's slot list (kErrorNotFound when the chassis does not hold it).
  void getKVORModuleSlot(const _GUID& chassis, const _GUID& module, u32& slot, tStatus2& status);
  // The chassis of the module; kErrorInconsistent for an object that cannot be opened or has not exactly one parent.
  void getKVORChassisGUIDFromKVORModule(const _GUID& module, _GUID& chassis, tStatus2& status);

  // ---- Device-tree nodes of simulated chassis and modules ----

  // Insert the node of a simulated chassis of the class, or of a module of the class in the slot below the chassis
  // node of that handle (see tBexDeviceCreator). The nodes go into this computer's tree: a session whose current
  // storage is not this computer's own configuration gives kErrorNotApplicable and inserts nothing.
  void createAndInsertKVORChassisBEXDevObject(const _GUID& chassisClass, u32 simulated, u32& handle, tStatus2& status);
  void createAndInsertKVORModuleBEXDevObject(const _GUID& moduleClass, u32 slot, u32 chassisHandle, u32& handle,
                                             tStatus2& status);
  // Takes the device's node out of the tree, a simulated one while the device loader is not busy. A device without a
  // node is nothing to do.
  void removeBEXDeviceObject(const _GUID& device, u32 unused, tStatus2& status);

 private:
  tTrelConfigurationImpl* _session;
};

}  // namespace nQZORVEX100
