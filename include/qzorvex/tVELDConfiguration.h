// The VELD chassis of a session: chassis configurations, their modules, slots and digitizers.
//
// A session holds one for its whole life and hands it out by reference; it is never copied or made alone. It may be
// used from any thread that may use its session.
//
// A chassis is kept as a chassis configuration: one store object that names the chassis product, its address (0 to
// 31), its ID (a name such as "VD1"), its communicator (the DAQ device that drives it) and, per slot, a module, a
// digitizer, a cabled device, a digitization mode, a daisy-chain index and a cabled channel offset. Every per-slot
// list and array keeps one entry for each slot; an empty entry holds a placeholder. Slots are counted from 0, except
// where a member says otherwise, and a slot beyond the last gives kErrorNoSuchSlot.
//
// Every member works on the session's current storage and does nothing when the status already holds an error (a
// result is then 0 and an output is left alone). A chassis configuration that is not there gives kErrorNotFound, in
// place of a warning that the status held; the store's kErrorObjectMissing comes instead from the members that add a
// module, put a device into a slot or set or read a slot's digitizer or cabled device, from the type name, the PXI
// flag, the offline test, the offsets, the chassis flags and validation, and for any other object that is missing.
// Nothing that a member made before a failure is taken back: reverting the session drops it.
#pragma once

#include <qzorvex/common.h>

#include <string>
#include <vector>

namespace nQZORVEX100 {

class QZ_EXPORT tVELDConfiguration {
 public:
  explicit tVELDConfiguration(tTrelConfigurationImpl& session) : _session(&session) {}
  tVELDConfiguration(const tVELDConfiguration&) = delete;
  tVELDConfiguration& operator=(const tVELDConfiguration&) = delete;

  // --- Models ---
  //
  // The models come from the catalogue, and are kept for the life of the process per storage URL, as first asked: a
  // later change of the catalogue files is not seen. A list whose walk of the catalogue failed is not kept. On a
  // session whose devices live on another host, only the module models that may be used on targets are offered. The
  // models found by ID are kept for the process, whatever the storage.

  // Appends the display names of the chassis models that are installed, sorted without regard to case.
  void getVELDChassisTypes(std::vector<tName>& names, tStatus2& status);
  // The same for the module models. The u32 is not used.
  void getVELDModuleTypes(std::vector<tName>& names, tStatus2& status);
  void getVELDModuleTypes(u32 unused, std::vector<tName>& names, tStatus2& status);
  // The class of the model of that display name, without regard to case; the first class that had the name keeps it.
  // No such model: kErrorNotFound.
  void getVELDChassisCLSID(const tName& name, _GUID& classID, tStatus2& status);
  void getVELDModuleCLSID(const tName& name, _GUID& classID, tStatus2& status);
  // The module model that a chassis reports by that ID (kErrorWrongKind when none has it), and the terminal-block
  // model (kErrorNoSuchTerminalBlock). Only IDs that were found are kept.
  void getModuleCLSIDFromModuleID(u32 moduleID, _GUID& classID, tStatus2& status);
  void getTerminalBlockCLSIDFromTerminalBlockID(u32 terminalBlockID, _GUID& classID, tStatus2& status);

  // --- Chassis ---

  // Replaces the list with every chassis configuration, in order of creation.
  void getSavedVELDChassis(std::vector<_GUID>& configurations, tStatus2& status);
  // A new chassis of the model class, with one placeholder in each slot of each list, zeros in each array, and the
  // next free ID. An offline chassis, and every slot object made for it later, is a phantom.
  void createChassis(const _GUID& chassisClass, _GUID& configuration, tStatus2& status);
  void createChassis(const _GUID& chassisClass, u32 offline, _GUID& configuration, tStatus2& status);
  // The same, giving the ID as well. Once the chassis product is made, the ID is emptied before it is set, also when
  // making the slots failed.
  void createChassisImpl(const _GUID& chassisClass, u32 offline, _GUID& configuration, tName& chassisID,
                         tStatus2& status);
  // Address, ID and communicator (the null GUID for none); the display name becomes the model's and the ID. An
  // address of 32 or more: kErrorAddressOutOfRange. An ID that another chassis or sensor carrier holds, without regard
  // to case: kErrorNameTaken; the same communicator and address as another: kErrorAddressTaken. Nothing is written
  // then. No such chassis: kErrorNotFound.
  void setChassisParameters(const _GUID& configuration, u32 address, const tName& chassisID, const _GUID& communicator,
                            tStatus2& status);
  // The communicator is left as it is when the chassis has none.
  void getChassisParameters(const _GUID& configuration, u32& address, tName& chassisID, _GUID& communicator,
                            tStatus2& status);
  // Deletes the chassis product, every module and placeholder and the configuration. A DAQ device that is the
  // communicator, a digitizer or a cabled device, or that sits in a slot itself, stays. An object that is no chassis
  // configuration: kErrorNotFound, and nothing is deleted.
  void removeChassis(const _GUID& configuration, tStatus2& status);
  void getChassisID(const _GUID& configuration, tName& chassisID, tStatus2& status);
  // The product display name of the chassis model.
  void getVELDChassisTypeName(const _GUID& configuration, tName& typeName, tStatus2& status);
  // Whether the chassis is of a PXI-based model, by configuration or by model name: the value that the chassis product
  // or the model stores, non-zero for PXI; 0 on any failure.
  u32 isPXIChassis(const _GUID& configuration, tStatus2& status);
  u32 isPXIChassis(const std::u16string& modelName, tStatus2& status);
  // Appends the DAQ devices that can control a chassis, on the device or on one of its connectors.
  void getVELDControllerDaqDevices(std::vector<_GUID>& devices, tStatus2& status);
  // The chassis product of a configuration; none: kErrorNotFound.
  void getChassisGUIDFromChassisConfiguration(const _GUID& configuration, _GUID& chassis, tStatus2& status);
  // The configuration of a chassis product, or the one whose slots hold a module. None leaves the output and sets no
  // code.
  void getChassisConfigurationGUIDFromChassis(const _GUID& chassis, _GUID& configuration, tStatus2& status);
  void getChassisConfigurationGUIDFromModule(const _GUID& module, _GUID& configuration, tStatus2& status);
  // The null GUID clears the communicator; a device that does not exist gives kErrorObjectMissing.
  void setChassisCommunicator(const _GUID& configuration, const _GUID& device, tStatus2& status);
  // Left as it is when the chassis has none.
  void getChassisCommunicator(const _GUID& configuration, _GUID& device, tStatus2& status);
  // 1 when the device sits in a chassis slot itself. For a GUID that names no object, the class of that GUID answers,
  // and the failed lookup is no error.
  u32 isDigitizerInsideChassis(const _GUID& device, tStatus2& status);
  // 1 when the chassis product is a phantom; 0 on any failure, and kErrorNotFound when the chassis has no product.
  u32 isOfflineVELDChassis(const _GUID& configuration, tStatus2& status);
  // Makes the device-tree nodes of the chassis and of its modules that have none of their own, simulated for an
  // offline chassis. In process, a thread of this process replaces the nodes and the call returns once it has started;
  // that needs a session on this computer's own configuration, else kErrorNotApplicable. Otherwise (the form without
  // the flag) the device loader of the storage's host is asked to make them once the session's changes are saved, and
  // the call does not wait for it. No such chassis: kErrorNotFound.
  void createVELDBexObjects(const _GUID& configuration, tStatus2& status);
  void createVELDBexObjects(const _GUID& configuration, u32 inProcess, tStatus2& status);
  // "VD", or "__tpVD" for a temporary phantom chassis, and the smallest number from 1 that no chassis ID takes.
  void getNextAvailableChassisName(tName& name, tStatus2& status);
  void getNextAvailableTempPhantomChassisName(tName& name, tStatus2& status);

  // --- Slots ---

  // The slot count of the chassis model; 0 on a failure.
  u32 getNumSlots(const _GUID& configuration, tStatus2& status);
  // The module in the slot, or the slot's placeholder. A slot beyond the last: kErrorNoSuchSlot.
  void getModuleGUID(const _GUID& configuration, u32 slot, _GUID& object, tStatus2& status);
  // The module ID of the slot's module; 0 for an empty slot.
  void getModuleID(const _GUID& configuration, u32 slot, u32& moduleID, tStatus2& status);
  // The slot of the module counted from 1; kErrorNotFound when the chassis does not hold it.
  void getModuleSlot(const _GUID& configuration, const _GUID& module, u32& slot, tStatus2& status);
  // A new module of the model class in the slot, in place of whatever was there, which is taken out of the store.
  // The slot's digitization mode and cabled channel offset become 0; its digitizer and cabled device stay.
  void addModule(const _GUID& configuration, u32 slot, const _GUID& moduleClass, _GUID& module, tStatus2& status);
  // Empties the slot: its module is deleted with its sensor records and accessories, its digitizer and cabled device
  // become placeholders (the devices stay), its mode and offset 0. An empty slot is nothing to do.
  void removeModule(const _GUID& configuration, u32 slot, tStatus2& status);
  // The device that digitizes the slot, and the device cabled to it. The null GUID empties the entry, and an empty
  // entry reads as the null GUID; a device that was there stays in the store.
  void setModuleDigitizer(const _GUID& configuration, u32 slot, const _GUID& device, tStatus2& status);
  void getModuleDigitizer(const _GUID& configuration, u32 slot, _GUID& device, tStatus2& status);
  void setCabledDevice(const _GUID& configuration, u32 slot, const _GUID& device, tStatus2& status);
  void getCabledDevice(const _GUID& configuration, u32 slot, _GUID& device, tStatus2& status);
  // Stored as given; 0 on a failure.
  void setModuleDigitizationMode(const _GUID& configuration, u32 slot, i32 mode, tStatus2& status);
  i32 getModuleDigitizationMode(const _GUID& configuration, u32 slot, tStatus2& status);
  void setVELDCommMode(const _GUID& configuration, i32 mode, tStatus2& status);
  i32 getVELDCommMode(const _GUID& configuration, tStatus2& status);

  // --- Jumpered module settings ---
  //
  // Recorded as set on the module; values are stored unchanged. A model that has no such jumper: kErrorWrongKind.
  // Filters: VELD-M7A to M7D. Gains: M7B to M7E. Excitation values and types: M7D. The getters replace the vector.

  void getVELDJumperedModuleFilterSetting(const _GUID& module, std::vector<f64>& values, tStatus2& status);
  void setVELDJumperedModuleFilterSetting(const _GUID& module, const std::vector<f64>& values, tStatus2& status);
  void getVELDJumperedModuleGainSetting(const _GUID& module, std::vector<f64>& values, tStatus2& status);
  void setVELDJumperedModuleGainSetting(const _GUID& module, const std::vector<f64>& values, tStatus2& status);
  void getVELDJumperedModuleExcitationSetting(const _GUID& module, std::vector<f64>& values, tStatus2& status);
  void setVELDJumperedModuleExcitationSetting(const _GUID& module, const std::vector<f64>& values, tStatus2& status);
  void getVELDJumperedModuleExcitationTypeSetting(const _GUID& module, std::vector<i32>& types, tStatus2& status);
  void setVELDJumperedModuleExcitationTypeSetting(const _GUID& module, const std::vector<i32>& types, tStatus2& status);
  // Of every module; a placeholder reads as 0 and takes nothing. An object that cannot be opened: kErrorNotFound.
  void getVELDJumperedModuleBypassFilter(const _GUID& module, u32& value, tStatus2& status);
  void setVELDJumperedModuleBypassFilter(const _GUID& module, u32 value, tStatus2& status);
  // Append the values that the jumpers can take: excitation values for the types 0 and 1 of a VELD-M7D (another type:
  // kErrorUnknownExcitationType), gains by the first of VELD-M7D, M7C, M7B and M7E that the module's class is or
  // derives from (none: kErrorWrongKind).
  void getVELDJumperedModuleExcitationSettingPossibilities(const _GUID& module, i32 excitationType,
                                                           std::vector<f64>& values, tStatus2& status);
  void getVELDJumperedModuleGainSettingPossibilities(const _GUID& module, std::vector<f64>& values, tStatus2& status);

  // --- Validation ---

  // 1 when the saved chassis is usable: a present communicator, a digitizer for every analog-input module that does
  // not digitize itself, a module in some slot and, in communication mode 0, some cabled device. Else 0, with
  // kErrorNoCommunicator (a placeholder communicator), kErrorCommunicatorAbsent, kErrorNoDigitizer or
  // kErrorNothingToUse; a chassis without a communicator, never set or cleared, gives 0 and no code.
  u32 isValidVELDChassis(const _GUID& configuration, tStatus2& status);
  // Makes the configuration of the chassis that the DAQ device sits in, as detection finds it on the first address
  // where any module answers: the model by where the device's own module ID is seen, that address, the device as its
  // communicator in communication mode 2 and in its own slot, and each other detected module with the device as its
  // digitizer and its terminal block connected. The null GUID and no code when the device does not sit in a chassis,
  // is a phantom, already drives a saved chassis, when no address answers or the modules fit no model. A module or
  // terminal block that the catalogue does not know is left out.
  void autoCreateVELDChassis(const _GUID& device, _GUID& configuration, tStatus2& status);
  // A flag of the process for callers, 1 at first; the library itself does not read it.
  u32 getModuleVerification() const;
  void setModuleVerification(u32 value);

  // --- Wiring ---

  // Appends the DAQ devices that can digitize a chassis, on the device or on one of its connectors.
  void getVELDDigitizerDaqDevices(std::vector<_GUID>& devices, tStatus2& status);
  // What a connector of the device can do for a chassis: 0 when it cannot. A device of fewer than two connectors has
  // only connector 0 (another gives kErrorNoSuchConnector); on a device of more, a number beyond the last gives 0.
  void getDeviceVELDDigitizationCapability(const _GUID& device, u32 connector, u32& capability, tStatus2& status);
  void getDeviceVELDControllingCapability(const _GUID& device, u32 connector, u32& capability, tStatus2& status);
  // The number of the device's connectors that can control a chassis.
  void getMaxPossibleCabledChannelOffsetsOnDevice(const _GUID& device, i32& count, tStatus2& status);
  // 1 when the device has the capability of the 64-channel parallel adapter for a 4-slot chassis.
  void getDeviceSupports64ChanKetraTo4SlotParallelAdapter(const _GUID& device, u32& supported, tStatus2& status);
  // 1 for a module with analog input.
  u32 isAIVELDModule(const _GUID& module, tStatus2& status);
  // Puts a DAQ device into the slot, in place of what was there, which is taken out of the store; the device's
  // parents become the chassis alone. A device already in that slot stays as it is.
  void insertModuleIntoChassis(const _GUID& configuration, u32 slot, const _GUID& device, tStatus2& status);
  // From 0 to 7 (else kErrorDaisyChainIndexOutOfRange).
  void setModuleDaisyChainIndex(const _GUID& configuration, u32 slot, u32 index, tStatus2& status);
  void getModuleDaisyChainIndex(const _GUID& configuration, u32 slot, u32& index, tStatus2& status);
  // Replaces the vector with the stored offsets; none stored reads as one 0 for each slot. Any length is stored.
  void getCabledChannelOffsets(const _GUID& configuration, std::vector<i32>& offsets, tStatus2& status);
  void setCabledChannelOffsets(const _GUID& configuration, const std::vector<i32>& offsets, tStatus2& status);
  void setUserHas4SlotModuleAdapter(const _GUID& configuration, u32 value, tStatus2& status);
  void getUserHas4SlotModuleAdapter(const _GUID& configuration, u32& value, tStatus2& status);
  void setChassisCommunicatorConnectorNumber(const _GUID& configuration, u32 value, tStatus2& status);
  void getChassisCommunicatorConnectorNumber(const _GUID& configuration, u32& value, tStatus2& status);
  // Of a module (0 for a placeholder; an object that cannot be opened: kErrorNotFound), and of the chassis model.
  void getSupportsParallelMode(const _GUID& module, u32& value, tStatus2& status);
  void getSupportsCascadedMode(const _GUID& module, u32& value, tStatus2& status);
  void getSupportsCablingFromBehind(const _GUID& configuration, u32& value, tStatus2& status);
  // The chassis of that ID (kErrorUnknownDevice when none); of several, the first and kErrorDuplicateChassisID.
  void getChassisConfigurationGUIDFromChassisIdentifier(const tName& chassisID, _GUID& configuration, tStatus2& status);

  // Takes an object out of a slot for good: its sensor records and accessories go, then the object with everything
  // that it owns. A DAQ device that sits in the slot itself stays. When it cannot be told whether the object is one,
  // that failure is reported and nothing is deleted.
  void detachModule(const _GUID& object, tStatus2& status);
  // Lets a device go from every chassis before it is destroyed: as communicator, digitizer and cabled device, and as
  // the object of a slot, which is emptied as removeModule empties it. The device itself stays.
  void releaseDevice(const _GUID& device, tStatus2& status);

 private:
  tTrelConfigurationImpl* _session;
};

}  // namespace nQZORVEX100
