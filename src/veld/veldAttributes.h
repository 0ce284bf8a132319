// What the VELD area keeps in the store, and the questions that its members share. Any thread.
#pragma once

#include <qzorvex/gx/codes.h>
#include <qzorvex/tStatDevCapHierarchyTable.h>
#include <qzorvex/tVELDConfiguration.h>

#include "session/tTrelConfigurationImpl.h"
#include "store/attributes.h"
#include "store/classes.h"
#include "store/tSlotList.h"

namespace nQZORVEX100::nVELD {

inline constexpr tErrorUnit kUnit{"tVELDConfiguration"};

// The chassis configuration, in the area's own words.
inline constexpr tReferenceAttribute kChassisAttribute = kVELDChassisProductAttribute;
inline constexpr tReferenceAttribute kCommunicatorAttribute = kVELDCommunicatorAttribute;
inline constexpr tAttribute<u32> kAddressAttribute = kChassisAddressAttribute;
inline constexpr tTextAttribute kChassisIDAttribute = kChassisIdentifierAttribute;
inline constexpr tAttribute<i32> kCommModeAttribute{0x5AC00027};
// The per-slot lists: the module or a placeholder; the digitizer; the cabled device. The children list always holds
// the same as the slot list.
inline constexpr tListAttribute kSlotsAttribute = kVELDSlotsAttribute;
inline constexpr tListAttribute kDigitizersAttribute{0xEEC00024};
inline constexpr tListAttribute kCabledDevicesAttribute{0xEEC00025};
// The per-slot arrays.
inline constexpr tAttribute<std::vector<i32>> kDigitizationModesAttribute{0xE2C02028};
inline constexpr tAttribute<std::vector<u32>> kDaisyChainIndicesAttribute{0xE2C04026};
inline constexpr tAttribute<std::vector<i32>> kCabledChannelOffsetsAttribute{0xE2C02029};
inline constexpr tAttribute<u32> kFourSlotAdapterAttribute{0x58C0002A};
inline constexpr tAttribute<u32> kCommunicatorConnectorAttribute{0x58C0002B};

// The chassis product, and a module: one attribute serves as the slot count of the one and the module ID of the other,
// and so on.
inline constexpr tAttribute<u32> kSlotCountAttribute{0x58C00046};
inline constexpr tAttribute<u32> kModuleIDAttribute{0x58C00046};
inline constexpr tAttribute<u32> kPXIChassisAttribute{0x58C00047};
inline constexpr tAttribute<u32> kParallelModeAttribute{0x58C00047};
inline constexpr tAttribute<u32> kCablingFromBehindAttribute{0x58C00048};
inline constexpr tAttribute<u32> kCascadedModeAttribute{0x58C00048};

// Jumpered settings of a module.
inline constexpr tAttribute<std::vector<f64>> kFilterSettingAttribute{0xE2C06064};
inline constexpr tAttribute<std::vector<f64>> kGainSettingAttribute{0xE2C06065};
inline constexpr tAttribute<std::vector<f64>> kExcitationSettingAttribute{0xE2C06067};
inline constexpr tAttribute<std::vector<i32>> kExcitationTypeSettingAttribute{0xE2C02066};
inline constexpr tAttribute<u32> kBypassFilterAttribute{0x58C00068};

// Capabilities. The connection capability tells what a device, or one of its connectors, can do for a chassis.
inline constexpr _GUID kVELDConnectionCapabilityCLSID = guid("63BE28DF-865B-3A3C-C5C2-DB8B872D1DCC");
inline constexpr tAttribute<u32> kControllingAttribute{0x58C00014};
inline constexpr tAttribute<u32> kDigitizingAttribute{0x58C00015};
inline constexpr tAttribute<u32> kInChassisAttribute{0x58C00014};
inline constexpr _GUID k64ChanParallelAdapterCapabilityCLSID = guid("51507D6E-D79B-3D11-18F0-F74B6901BB34");

// Class attributes of the models.
inline constexpr tClassAttribute<u32> kOfferedOnTargetsClassAttribute{10803};
inline constexpr tClassAttribute<u32> kModuleIDClassAttribute{10693};
inline constexpr tClassAttribute<u32> kTerminalBlockIDClassAttribute{10694};

// The object in the current storage.
inline IksvObjectEZPtr openObject(const tTrelConfigurationImpl& session, const _GUID& object, tStatus2& status) {
  return session.currentStorage().open(object, status);
}

// The chassis configuration that the caller names. One that cannot be opened, or an object that is no chassis
// configuration, raises kErrorNotFound at the line in place of whatever the status held.
IksvObjectEZPtr openChassis(const tTrelConfigurationImpl& session, const _GUID& configuration, u32 line,
                            tStatus2& status);

// Whether the object's class is, or lies below, the class; false with the status's error.
bool isOfClass(const _GUID& classID, const _GUID& base, tStatus2& status);

// The first capability of the class in the object's list, or none; a failed search leaves the caller's status alone.
IksvObjectEZPtr findCapability(IksvObjectEZPtr object, const _GUID& capabilityClass, const tStatus2& status);
// The same on one connector of the device.
IksvObjectEZPtr findConnectorCapability(IksvObjectEZPtr device, u32 connector, const _GUID& capabilityClass,
                                        const tStatus2& status);

}  // namespace nQZORVEX100::nVELD
