// The questions that a tool asks of a filled connector block: whether its power supply carries its modules, and
// whether the modules of an upper and a lower slot make a valid pair of stages. They only read.
#include <string>

#include "foundation/qznesk/stringUtilities.h"
#include "zeb/zebAttributes.h"

namespace nQZORVEX100 {

using namespace nZEB;

namespace {

// The upper slots pair with the slot this far below them.
constexpr u32 kFirstUpperSlot = 8;
constexpr u32 kLastUpperSlot = 15;
constexpr u32 kStageDistance = 8;

// A class attribute that counts as 0 when it cannot be found, and once an earlier one could not be: the failure stays
// in the status, and the caller computes its answer from what it read.
template <typename T>
T valueOrZero(const tStatDevCapHierarchyTable& table, const _GUID& classID, tClassAttribute<T> attribute,
              tStatus2& status) {
  if (!status.ok()) return T{};
  T value{};
  if constexpr (std::is_same_v<T, f64>) {
    table.getClassF64Attribute(classID, attribute, value, status);
  } else {
    table.getClassU32Attribute(classID, attribute, value, status);
  }
  return status.ok() ? value : T{};
}

u32 aiSupportOf(const tStatDevCapHierarchyTable& table, const _GUID& moduleClass, tStatus2& status) {
  const u32 single = valueOrZero(table, moduleClass, kSingleStageClassAttribute, status);
  const u32 second = valueOrZero(table, moduleClass, kSecondStageClassAttribute, status);
  const u32 first = valueOrZero(table, moduleClass, kFirstStageClassAttribute, status);
  return (first * 2 | second) * 2 | single;
}

struct tPower {
  f64 a = 0;
  f64 b = 0;
};

// What a module draws, or a power supply supplies.
tPower powerOf(const tStatDevCapHierarchyTable& table, const _GUID& moduleClass, tStatus2& status) {
  const f64 a = valueOrZero(table, moduleClass, kPowerAClassAttribute, status);
  return {a, valueOrZero(table, moduleClass, kPowerBClassAttribute, status)};
}

}  // namespace

void tZEBConfiguration::checkZEBPS9PowerOverload(const _GUID& configuration, u32 slot, bool& overloaded,
                                                 tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr block = openConfiguration(*_session, configuration, status);
    std::vector<u32> powerSlots;
    getU32ListAttribute(block.get(kCarrierAttribute, status), kPowerSlotsAttribute, powerSlots, status);
    if (!status.ok()) return;
    if (slot >= powerSlots.size()) return kUnit.raise(status, kErrorNoSuchSlot, 836);
    if (powerSlots[slot] != 1) return kUnit.raise(status, kErrorNoSuchSlot, 841);
    const tSlotList slots = tSlotList::read(block, kSlotsAttribute, status);
    const IksvObjectEZPtr supply = slots.at(slot, status, {kUnit, 836});
    const tStatDevCapHierarchyTable* const table = getStatDevCapHierarchyTableInstance(status);
    if (table == nullptr || !status.ok()) return;
    if (tSlotList::isPlaceholder(supply, status)) {
      overloaded = true;
      return;
    }
    tStatus2 asking;
    if (slotTypeOf(*table, supply.classGUID(status), asking) != kZEBModuleSlotTypePower || !asking.ok()) {
      return kUnit.raise(status, kErrorWrongKind, 875);
    }

    // The supply is one of the modules, so what it supplies is in the sum once and taken off once.
    const tPower capacity = powerOf(*table, supply.classGUID(status), status);
    tPower load;
    for (const IksvObjectEZPtr& module : slots.objects()) {
      if (tSlotList::isPlaceholder(module, status)) continue;
      const tPower drawn = powerOf(*table, module.classGUID(status), status);
      load.a += drawn.a;
      load.b += drawn.b;
    }
    overloaded = load.a - capacity.a > capacity.a || load.b - capacity.b > capacity.b;
  });
}

void tZEBConfiguration::verifyZEBDualStage(const _GUID& configuration, u32 slot, bool& valid, tStatus2& status) {
  guarded(status, [&] {
    if (slot < kFirstUpperSlot || slot > kLastUpperSlot) return kUnit.raise(status, kErrorNoSuchSlot, 1082);
    const IksvStorageEZPtr storage = _session->currentStorage();
    _GUID upperID = kNullGUID;
    _GUID lowerID = kNullGUID;
    getZEBModuleGUID(configuration, slot, upperID, status);
    getZEBModuleGUID(configuration, slot - kStageDistance, lowerID, status);
    const IksvObjectEZPtr upper = storage.open(upperID, status);
    const IksvObjectEZPtr lower = storage.open(lowerID, status);
    const bool upperEmpty = tSlotList::isPlaceholder(upper, status);
    const bool lowerEmpty = tSlotList::isPlaceholder(lower, status);
    const tStatDevCapHierarchyTable* const table = getStatDevCapHierarchyTableInstance(status);
    if (table == nullptr || !status.ok()) return;
    const auto supportOf = [&](const IksvObjectEZPtr& module) {
      return aiSupportOf(*table, module.classGUID(status), status);
    };

    if (upperEmpty) {
      valid = lowerEmpty || (supportOf(lower) & kZEBSingleStage) != 0;
      return;
    }
    const u32 upperSupport = supportOf(upper);
    if ((upperSupport & kZEBSecondStage) != 0) {
      if (lowerEmpty) return kUnit.raise(status, kErrorNoFirstStage, 1134);
      if ((supportOf(lower) & kZEBFirstStage) == 0) return kUnit.raise(status, kErrorNoFirstStage, 1148);
      valid = true;
      return;
    }
    if ((upperSupport & kZEBSingleStage) != 0) return kUnit.raise(status, kErrorSingleStageInUpperSlot, 1165);
    valid = true;
  });
}

void tZEBConfiguration::isZEBPS9Module(const _GUID& module, bool& is, tStatus2& status) {
  guarded(status, [&] {
    std::u16string typeName;
    getStringAttribute(_session->currentStorage().open(module, status), kProductDisplayNameAttribute, typeName, status);
    std::string narrow;
    tStatus2 converting;
    wideToNarrowString(status.ok() ? typeName : std::u16string(), narrow, converting);
    status.merge(converting);
    is = narrow.find("ZEB-PS9") != std::string::npos;
  });
}

void tZEBConfiguration::getZEBModuleAISupportCapabilities(const _GUID& moduleClass, u32& bits, tStatus2& status) {
  guarded(status, [&] {
    const tStatDevCapHierarchyTable* const table = getStatDevCapHierarchyTableInstance(status);
    if (table == nullptr) return;
    const _GUID classID = _session->currentStorage().openClass(moduleClass, status).guid(status);
    bits = aiSupportOf(*table, classID, status);
  });
}

}  // namespace nQZORVEX100
