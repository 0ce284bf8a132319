// The ZEB carriers of a session: connector blocks, their slots, modules and digitizers.
//
// A session holds one for its whole life and hands it out by reference; it is never copied or made alone. It may be
// used from any thread that may use its session.
//
// A connector block is named by the GUID of its configuration object. That object references the carrier's product
// instance and the device that digitizes the carrier, and lists one object per slot, slot 0 first: a module's product
// instance, or a placeholder of an empty slot. The list keeps its length for the life of the connector block, so a
// module keeps its slot. Every member works in the session's current storage; what it changes is kept when the
// session saves, and nothing is rolled back when a member fails halfway.
//
// A slot offers kinds of module, as the bits of its capability word say: 1 analog input, 2 analog output, 4 digital
// I/O, 8 counter, 16 power. A module needs a kind of slot, its slot type (the same bits; a feed-through module is 15),
// and fits a slot that shares a bit with it.
#pragma once

#include <qzorvex/common.h>

#include <vector>

namespace nQZORVEX100 {

// The slot type of a module class.
enum tZEBModuleSlotType : i32 {
  kZEBModuleSlotTypeAI = 1,
  kZEBModuleSlotTypeAO = 2,
  kZEBModuleSlotTypeDIO = 4,
  kZEBModuleSlotTypeCTR = 8,
  kZEBModuleSlotTypeFeedThrough = 15,
  kZEBModuleSlotTypePower = 16,
};

// The analog-input stages of a module class, as bits.
enum tZEBAISupport : u32 {
  // Valid below an empty upper slot; refused in an upper slot.
  kZEBSingleStage = 1,
  // In an upper slot it needs a first stage in the slot eight below.
  kZEBSecondStage = 2,
  kZEBFirstStage = 4,
};

class QZ_EXPORT tZEBConfiguration {
 public:
  explicit tZEBConfiguration(tTrelConfigurationImpl& session) : _session(&session) {}
  tZEBConfiguration(const tZEBConfiguration&) = delete;
  tZEBConfiguration& operator=(const tZEBConfiguration&) = delete;

  // ---- Connector blocks ----

  // A new connector block of the carrier class, with a placeholder in each of its slots, and no ID, digitizer, carrier
  // type or connector number yet. An offline one's carrier and placeholders are phantoms (phantom 1, temporary
  // phantom 0), and so is every module and placeholder put into it later.
  void createZEBConnectorBlock(const _GUID& carrierClass, u32 offline, _GUID& configuration, tStatus2& status);
  void createZEBConnectorBlock(const _GUID& carrierClass, _GUID& configuration, tStatus2& status);
  // Deletes the connector block with its carrier, its modules with what they own, its placeholders and a placeholder
  // digitizer; a device that digitizes it stays. kErrorNotFound for a GUID that names no connector-block
  // configuration, in place of a warning that the status held.
  void removeZEBConnectorBlock(const _GUID& configuration, tStatus2& status);
  // Replaces the output with every connector block, in order of creation.
  void getSavedZEBConnectorBlocks(std::vector<_GUID>& configurations, tStatus2& status);

  // ---- Models, from the capability class table ----

  // Append the carrier or module classes that have a product number. A list that was found is kept for the life of
  // the session, so later calls ask the table nothing.
  void getZEBConnectorBlockTypes(std::vector<_GUID>& classes, tStatus2& status);
  void getZEBModuleTypes(std::vector<_GUID>& classes, tStatus2& status);
  // Appends the display name of every carrier class, in the table's order.
  void getZEBCarrierNames(std::vector<tName>& names, tStatus2& status);
  // The first carrier or module class of that display name, without regard to case; none leaves `classID` as it was
  // and reports nothing.
  void getZEBCarrierClassGUIDFromDisplayName(const tName& name, _GUID& classID, tStatus2& status);
  void getZEBModuleCLSIDFromProductDisplayName(const tName& name, _GUID& classID, tStatus2& status);

  // ---- A connector block and what it is made of ----

  // The product type name of the carrier, such as "ZEB-C17".
  void getZEBConnectorBlockTypeName(const _GUID& configuration, tName& name, tStatus2& status);
  // The carrier's product instance; the null GUID when the configuration references none.
  void getConnectorBlockGUIDFromConfig(const _GUID& configuration, _GUID& carrier, tStatus2& status);
  // The connector block of a carrier, or of a module in one of its slots. None leaves `configuration` as it was and
  // reports nothing.
  void getConnectorBlockConfigGUIDFromConnectorBlock(const _GUID& carrier, _GUID& configuration, tStatus2& status);
  void getConnectorBlockConfigGUIDFromZEBModule(const _GUID& module, _GUID& configuration, tStatus2& status);
  // 1 when the carrier is a phantom, else 0, also with an error in the status.
  u32 isCarrierSimulated(const _GUID& configuration, tStatus2& status);

  // The device that digitizes the connector block. Setting the null GUID sets a new placeholder, which stands for
  // none; the object set before stays in the store. Getting gives the GUID of what is set, a placeholder's included,
  // and leaves `device` as it was while nothing has been set.
  void setZEBConnectorBlockDigitizer(const _GUID& configuration, const _GUID& device, tStatus2& status);
  void getZEBConnectorBlockDigitizer(const _GUID& configuration, _GUID& device, tStatus2& status);
  // Appends every device whose capability says that it can digitize a connector block.
  void getDAQDevicesThatCanDigitizeZEB(std::vector<_GUID>& devices, tStatus2& status);

  // The connector block's ID, unique among connector blocks, and taken as given. Setting it also sets the display
  // name to the type name, ": " and the ID in double quotes. kErrorNotFound for a configuration that cannot be opened
  // and kErrorNameTaken for an ID that a connector block has, this one included; both replace a warning that the
  // status held.
  void getZEBConnectorBlockID(const _GUID& configuration, tName& id, tStatus2& status);
  void setZEBConnectorBlockID(const _GUID& configuration, const tName& id, tStatus2& status);
  // "ZEB" and the smallest number from 1 that no connector block's ID takes. Nothing is reserved.
  void getNextAvailableZEBCarrierName(tName& name, tStatus2& status);

  // Values that the library keeps as given. The connector number gives kErrorInconsistent for a configuration that
  // cannot be opened.
  void getZEBCarrierType(const _GUID& configuration, i32& type, tStatus2& status);
  void setZEBCarrierType(const _GUID& configuration, i32 type, tStatus2& status);
  void getZEBCarrierDigitizerConnectorNumber(const _GUID& configuration, u32& number, tStatus2& status);
  void setZEBCarrierDigitizerConnectorNumber(const _GUID& configuration, u32 number, tStatus2& status);

  // ---- Slots and modules ----

  // Appends one capability word per slot.
  void getZEBSlotCapabilities(const _GUID& configuration, std::vector<u32>& words, tStatus2& status);
  // A new module of the class in the slot, in place of what was there, which is deleted with what it owns.
  // kErrorNoSuchSlot for a slot beyond the last, kErrorModuleDoesNotFit for a module that does not fit; either changes
  // nothing.
  void addZEBModule(const _GUID& configuration, const _GUID& moduleClass, _GUID& module, u32 slot, tStatus2& status);
  // A new placeholder, named by the slot's number from 1, in place of the module in the slot, which is deleted with
  // what it owns. An empty slot stays as it is. kErrorNoSuchSlot for a slot beyond the last.
  void removeZEBModule(const _GUID& configuration, u32 slot, tStatus2& status);
  // The carrier model's number of slots.
  void getNumSlots(const _GUID& configuration, u32& count, tStatus2& status);
  // The object in the slot, a placeholder's GUID for an empty one; kErrorNoSuchSlot for a slot beyond the last.
  void getZEBModuleGUID(const _GUID& configuration, u32 slot, _GUID& module, tStatus2& status);
  // The slot of the module, from 0; kErrorNotFound for a module that is not in the connector block.
  void getZEBModuleSlot(const _GUID& configuration, const _GUID& module, u32& slot, tStatus2& status);

  // Append the module classes that fit a kind of slot: those of that slot type, then, for analog input and output and
  // counters, the feed-through modules.
  void getAIZEBModules(std::vector<_GUID>& classes, tStatus2& status);
  void getAOZEBModules(std::vector<_GUID>& classes, tStatus2& status);
  void getCTRZEBModules(std::vector<_GUID>& classes, tStatus2& status);
  void getDIOZEBModules(std::vector<_GUID>& classes, tStatus2& status);
  void getPowerZEBModules(std::vector<_GUID>& classes, tStatus2& status);
  void getFeedThroughZEBModules(std::vector<_GUID>& classes, tStatus2& status);

  // ---- Checks ----

  // Whether the modules of the connector block draw more than the power supply in the power slot supplies, on either
  // of its two figures; an empty power slot is overloaded. kErrorNoSuchSlot for a slot that is no power slot,
  // kErrorWrongKind for a module there that is no power supply.
  void checkZEBPS9PowerOverload(const _GUID& configuration, u32 slot, bool& overloaded, tStatus2& status);
  // Whether the module in an upper slot (8 to 15) and the one eight below form a valid pair of stages.
  // kErrorNoSuchSlot for another slot, kErrorNoFirstStage for a second stage above no first stage, and
  // kErrorSingleStageInUpperSlot for a single stage in an upper slot; `valid` is not written with these.
  void verifyZEBDualStage(const _GUID& configuration, u32 slot, bool& valid, tStatus2& status);
  // Whether the module is the ZEB-PS9 power supply, by its product type name.
  void isZEBPS9Module(const _GUID& module, bool& is, tStatus2& status);
  // The analog-input stages of a module class, as tZEBAISupport bits.
  void getZEBModuleAISupportCapabilities(const _GUID& moduleClass, u32& bits, tStatus2& status);

 private:
  tTrelConfigurationImpl* _session;
  std::vector<_GUID> _connectorBlockTypeCache;
  std::vector<_GUID> _moduleTypeCache;
};

}  // namespace nQZORVEX100
