// What the ZEB area keeps in the store, and the questions that its members share. Any thread.
#pragma once

#include <qzorvex/tStatDevCapHierarchyTable.h>
#include <qzorvex/tZEBConfiguration.h>

#include "session/tTrelConfigurationImpl.h"
#include "store/attributes.h"
#include "store/classes.h"
#include "store/tSlotList.h"

namespace nQZORVEX100::nZEB {

inline constexpr tErrorUnit kUnit{"tZEBConfiguration"};

// The connector block's configuration.
inline constexpr tReferenceAttribute kCarrierAttribute = kConnectorBlockCarrierAttribute;
inline constexpr tReferenceAttribute kDigitizerAttribute = kConnectorBlockDigitizerAttribute;
// One object per slot; the children list always holds the same.
inline constexpr tListAttribute kSlotsAttribute{0xEEC00021};
inline constexpr tTextAttribute kConnectorBlockIDAttribute{0xB8C00022};
inline constexpr tAttribute<i32> kCarrierTypeAttribute{0x5AC00023};
inline constexpr tAttribute<u32> kDigitizerConnectorAttribute{0x58C00024};

// The carrier's product instance.
inline constexpr tAttribute<u32> kSlotCountAttribute{0x58C0004B};
// One entry per slot: whether it offers analog input, analog output, digital I/O, counters, power (exactly 1).
inline constexpr tAttribute<std::vector<u32>> kAnalogInputSlotsAttribute{0xE2C04046};
inline constexpr tAttribute<std::vector<u32>> kAnalogOutputSlotsAttribute{0xE2C04047};
inline constexpr tAttribute<std::vector<u32>> kDigitalSlotsAttribute{0xE2C04048};
inline constexpr tAttribute<std::vector<u32>> kCounterSlotsAttribute{0xE2C04049};
inline constexpr tAttribute<std::vector<u32>> kPowerSlotsAttribute{0xE2C0404A};

// Of a device's digitize capability: whether it can digitize a connector block.
inline constexpr _GUID kZEBDigitizeCapabilityCLSID = guid("15CB2ACB-2392-3B9C-72A3-97C7D9FF09AF");
inline constexpr tAttribute<u32> kCanDigitizeAttribute{0x58C00014};

// Class attributes of carrier and module classes.
inline constexpr tClassAttribute<i32> kSlotTypeClassAttribute{10839};
inline constexpr tClassAttribute<f64> kPowerAClassAttribute{10929};
inline constexpr tClassAttribute<f64> kPowerBClassAttribute{10930};
inline constexpr tClassAttribute<u32> kSingleStageClassAttribute{10931};
inline constexpr tClassAttribute<u32> kSecondStageClassAttribute{10932};
inline constexpr tClassAttribute<u32> kFirstStageClassAttribute{10933};

// The configuration that the caller names, in the current storage.
inline IksvObjectEZPtr openConfiguration(const tTrelConfigurationImpl& session, const _GUID& configuration,
                                         tStatus2& status) {
  return session.currentStorage().open(configuration, status);
}

// The slot type of a module class, as the class table gives it, with the table's failure in the status.
i32 slotTypeOf(const tStatDevCapHierarchyTable& table, const _GUID& moduleClass, tStatus2& status);

}  // namespace nQZORVEX100::nZEB
