// What a slot of a connector block offers, what may go into it, and putting modules in and taking them out.
#include <array>

#include "session/modelClasses.h"
#include "zeb/zebAttributes.h"
#include "zeb/zebSlots.h"

namespace nQZORVEX100 {

using namespace nZEB;

i32 nZEB::slotTypeOf(const tStatDevCapHierarchyTable& table, const _GUID& moduleClass, tStatus2& status) {
  i32 code = 0;
  table.getClassI32Attribute(moduleClass, kSlotTypeClassAttribute, code, status);
  return status.ok() ? code : 0;
}

namespace {

// The capability words of a carrier's slots, one per entry of its power array, and how many of them every array
// describes in full. A slot beyond those is described only by the arrays that reach it.
struct tSlotWords {
  std::vector<u32> words;
  size_t complete = 0;
};

tSlotWords readSlotWords(const IksvObjectEZPtr& carrier, tStatus2& status) {
  // In the order of their bits, the lowest first.
  const std::array kinds = {kAnalogInputSlotsAttribute, kAnalogOutputSlotsAttribute, kDigitalSlotsAttribute,
                            kCounterSlotsAttribute, kPowerSlotsAttribute};
  std::array<std::vector<u32>, kinds.size()> entries;
  for (size_t kind = 0; kind < kinds.size(); ++kind) getU32ListAttribute(carrier, kinds[kind], entries[kind], status);

  tSlotWords result;
  const std::vector<u32>& power = entries.back();
  result.complete = power.size();
  for (const std::vector<u32>& kind : entries) result.complete = std::min(result.complete, kind.size());
  for (size_t slot = 0; slot < power.size(); ++slot) {
    // The entries are not masked: one above 1 sets higher bits of the word as well.
    u32 word = 0;
    for (size_t kind = kinds.size(); kind-- > 0;)
      word = word * 2 | (slot < entries[kind].size() ? entries[kind][slot] : 0);
    result.words.push_back(word);
  }
  return result;
}

IksvObjectEZPtr carrierOf(const tTrelConfigurationImpl& session, const _GUID& configuration, tStatus2& status) {
  return openConfiguration(session, configuration, status).get(kCarrierAttribute, status);
}

// Appends those of the classes that have a product number and the slot type, until the first error.
void filterModuleClassesBySlotType(const IksvStorageEZPtr& storage, const std::vector<_GUID>& classes,
                                   std::vector<_GUID>& matches, i32 slotType, tStatus2& status) {
  const tStatDevCapHierarchyTable* const table = getStatDevCapHierarchyTableInstance(status);
  if (table == nullptr) return;
  for (const _GUID& classID : classes) {
    const IksvObjectEZPtr classObject = storage.openClass(classID, status);
    const u32 number = classObject.get(kProductNumberAttribute, status);
    const i32 code = slotTypeOf(*table, classObject.guid(status), status);
    if (!status.ok()) return;
    if (number != 0 && code == slotType) matches.push_back(classID);
  }
}

// The module models of the slot type, then, when asked for, the feed-through ones.
void listModules(tTrelConfigurationImpl& session, tZEBConfiguration& zeb, i32 slotType, bool withFeedThrough,
                 std::vector<_GUID>& classes, tStatus2& status) {
  std::vector<_GUID> models;
  zeb.getZEBModuleTypes(models, status);
  const IksvStorageEZPtr storage = session.currentStorage();
  filterModuleClassesBySlotType(storage, models, classes, slotType, status);
  if (withFeedThrough) filterModuleClassesBySlotType(storage, models, classes, kZEBModuleSlotTypeFeedThrough, status);
}

// Puts a new placeholder into the slot, named by the slot's number from 1, and a phantom in a simulated connector
// block.
void emptySlot(tTrelConfigurationImpl& session, const IksvObjectEZPtr& block, tSlotList& slots, u32 slot,
               tStatus2& status) {
  const bool simulated = session.zeb.isCarrierSimulated(block.guid(status), status) != 0;
  const IksvObjectEZPtr placeholder =
      tSlotList::makeNumberedPlaceholder(session.currentStorage(), block, slot, simulated, status);
  if (status.ok()) slots.put(slot, placeholder);
}

}  // namespace

void tZEBConfiguration::getZEBSlotCapabilities(const _GUID& configuration, std::vector<u32>& words, tStatus2& status) {
  kUnit.guarded(status, 948, [&] {
    const tSlotWords found = readSlotWords(carrierOf(*_session, configuration, status), status);
    words.insert(words.end(), found.words.begin(), found.words.end());
  });
}

void tZEBConfiguration::addZEBModule(const _GUID& configuration, const _GUID& moduleClass, _GUID& module, u32 slot,
                                     tStatus2& status) {
  kUnit.guarded(status, 305, [&] {
    const tStatDevCapHierarchyTable* const table = getStatDevCapHierarchyTableInstance(status);
    if (table == nullptr) return;
    const IksvStorageEZPtr storage = _session->currentStorage();
    const IksvObjectEZPtr block = storage.open(configuration, status);
    const tSlotWords slotWords = readSlotWords(block.get(kCarrierAttribute, status), status);
    tSlotList slots = tSlotList::read(block, kSlotsAttribute, status);
    if (!status.ok()) return;
    if (!slots.holds(slot) || slot >= slotWords.complete) return kUnit.raise(status, kErrorNoSuchSlot, 285);
    const i32 code = slotTypeOf(*table, storage.openClass(moduleClass, status).guid(status), status);
    if (!status.ok()) return;
    if ((slotWords.words[slot] & static_cast<u32>(code)) == 0) return kUnit.raise(status, kErrorModuleDoesNotFit, 272);

    const IksvObjectEZPtr former = slots.at(slot, status, {kUnit, 285});
    _session->devices.createInstanceOfProduct(moduleClass, module, status);
    const IksvObjectEZPtr made = storage.open(module, status);
    made.set(kPresentAttribute, 1, status);
    if (isCarrierSimulated(configuration, status) != 0) markAsPhantom(made, status);
    setObjectListAttribute(made, kParentsAttribute, {block}, status);
    if (!status.ok()) return;
    slots.put(slot, made);
    // What was in the slot goes only once everything before succeeded, so the slot list never names a deleted object.
    deleteObjectTree(storage, former);
    slots.write(block, {kSlotsAttribute, kChildrenAttribute}, status);
    made.copyGUIDTo(module, status);
  });
}

void tZEBConfiguration::removeZEBModule(const _GUID& configuration, u32 slot, tStatus2& status) {
  kUnit.guarded(status, 354, [&] {
    const IksvStorageEZPtr storage = _session->currentStorage();
    const IksvObjectEZPtr block = storage.open(configuration, status);
    tSlotList slots = tSlotList::read(block, kSlotsAttribute, status);
    if (!status.ok()) return;
    const IksvObjectEZPtr former = slots.at(slot, status, {kUnit, 340});
    if (!status.ok() || slots.isEmpty(slot, status)) return slots.write(block, {kSlotsAttribute}, status);
    emptySlot(*_session, block, slots, slot, status);

    tObjectList children;
    getObjectListAttribute(former, kChildrenAttribute, children, status);
    for (const IksvObjectEZPtr& child : children) storage.destroy(child.guid(status), status);
    setObjectListAttribute(former, kChildrenAttribute, {}, status);
    if (!status.ok()) return;
    deleteObjectTree(storage, former);
    slots.write(block, {kChildrenAttribute, kSlotsAttribute}, status);
  });
}

void nZEB::emptySlotOfModule(tTrelConfigurationImpl& session, const _GUID& module, tStatus2& status) {
  guarded(status, [&] {
    _GUID configuration = kNullGUID;
    session.zeb.getConnectorBlockConfigGUIDFromZEBModule(module, configuration, status);
    if (configuration == kNullGUID) return;
    const IksvObjectEZPtr block = openConfiguration(session, configuration, status);
    tSlotList slots = tSlotList::read(block, kSlotsAttribute, status);
    const std::optional<u32> slot = slots.find(module, status);
    if (!slot) return;
    emptySlot(session, block, slots, *slot, status);
    slots.write(block, {kChildrenAttribute, kSlotsAttribute}, status);
  });
}

void tZEBConfiguration::getNumSlots(const _GUID& configuration, u32& count, tStatus2& status) {
  carrierOf(*_session, configuration, status).read(kSlotCountAttribute, count, status);
}

void tZEBConfiguration::getZEBModuleGUID(const _GUID& configuration, u32 slot, _GUID& module, tStatus2& status) {
  guarded(status, [&] {
    const tSlotList slots =
        tSlotList::read(openConfiguration(*_session, configuration, status), kSlotsAttribute, status);
    slots.at(slot, status, {kUnit, 580}).copyGUIDTo(module, status);
  });
}

void tZEBConfiguration::getZEBModuleSlot(const _GUID& configuration, const _GUID& module, u32& slot, tStatus2& status) {
  guarded(status, [&] {
    const tSlotList slots =
        tSlotList::read(openConfiguration(*_session, configuration, status), kSlotsAttribute, status);
    const std::optional<u32> found = slots.find(module, status);
    if (!status.ok()) return;
    if (!found) return kUnit.raise(status, kErrorNotFound, 693);
    slot = *found;
  });
}

void tZEBConfiguration::getAIZEBModules(std::vector<_GUID>& classes, tStatus2& status) {
  kUnit.guarded(status, 741, [&] { listModules(*_session, *this, kZEBModuleSlotTypeAI, true, classes, status); });
}

void tZEBConfiguration::getAOZEBModules(std::vector<_GUID>& classes, tStatus2& status) {
  kUnit.guarded(status, 761, [&] { listModules(*_session, *this, kZEBModuleSlotTypeAO, true, classes, status); });
}

void tZEBConfiguration::getCTRZEBModules(std::vector<_GUID>& classes, tStatus2& status) {
  kUnit.guarded(status, 781, [&] { listModules(*_session, *this, kZEBModuleSlotTypeCTR, true, classes, status); });
}

void tZEBConfiguration::getPowerZEBModules(std::vector<_GUID>& classes, tStatus2& status) {
  kUnit.guarded(status, 794, [&] { listModules(*_session, *this, kZEBModuleSlotTypePower, false, classes, status); });
}

void tZEBConfiguration::getDIOZEBModules(std::vector<_GUID>& classes, tStatus2& status) {
  kUnit.guarded(status, 808, [&] { listModules(*_session, *this, kZEBModuleSlotTypeDIO, false, classes, status); });
}

void tZEBConfiguration::getFeedThroughZEBModules(std::vector<_GUID>& classes, tStatus2& status) {
  kUnit.guarded(status, 821,
                [&] { listModules(*_session, *this, kZEBModuleSlotTypeFeedThrough, false, classes, status); });
}

void tZEBConfiguration::getZEBModuleCLSIDFromProductDisplayName(const tName& name, _GUID& classID, tStatus2& status) {
  findClassByDisplayName(kZEBModuleCLSID, name, classID, status);
}

}  // namespace nQZORVEX100
