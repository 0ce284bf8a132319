// The store attributes that several areas name. An identifier carries its value's type in its top byte, so each
// constant is typed, and a call of another type does not compile. Any thread.
#pragma once

#include <qzorvex/common.h>
#include <qzorvex/tStatDevCapHierarchyTable.h>
#include <qzplatform/ksvEZPtr.h>

namespace nQZORVEX100 {

using nQZPlatform::tAttribute;
using nQZPlatform::tListAttribute;
using nQZPlatform::tReferenceAttribute;
using nQZPlatform::tTextAttribute;

// States of a device.
// 1 while a product instance, a slot object or a bus is in use.
inline constexpr tAttribute<i32> kInstanceInUseAttribute{0x5AC00009};
// 1 for a new product instance and for a chassis or carrier configuration; 0 for the modules, chassis and carriers
// that sit inside another, and for a sensor record.
inline constexpr tAttribute<i32> kTopLevelAttribute{0x5AC0000E};
inline constexpr tAttribute<i32> kPresentAttribute{0x5AC00011};
inline constexpr tAttribute<u32> kDriverLoadedAttribute{0x58C00023};
// Configured but not present.
inline constexpr tAttribute<u32> kPhantomAttribute{0x58C00025};
inline constexpr tAttribute<u32> kCreateDriverForPhantomAttribute{0x58C00026};
// Removed by the clean-up of temporary phantoms.
inline constexpr tAttribute<u32> kTemporaryPhantomAttribute{0x58C00028};

// An offline chassis or a simulated carrier is a phantom that stays, and so is each module, slot object and placeholder
// made for it.
inline void markAsPhantom(const IksvObjectEZPtr& object, tStatus2& status) {
  object.set(kPhantomAttribute, 1U, status);
  object.set(kTemporaryPhantomAttribute, 0U, status);
}

// Class attributes that several areas read of a product's class.
inline constexpr tClassAttribute<u32> kProductNumberClassAttribute{8989};
inline constexpr tClassAttribute<tName> kDisplayNameClassAttribute{10690};

// Identity.
inline constexpr tAttribute<u32> kProductNumberAttribute{0x58C00010};
inline constexpr tTextAttribute kDisplayNameAttribute{0xB8C0000B};
// The product's name as the catalogue gives it, on its class and on each of its instances.
inline constexpr tTextAttribute kProductDisplayNameAttribute{0xB8C0001E};
// Unique without regard to case.
inline constexpr tTextAttribute kDeviceIdentifierAttribute{0xB8C00032};

// Accessory configurations: the link of a device, an accessory and a connector.
inline constexpr tReferenceAttribute kAccessoryDeviceAttribute{0x20C0001E};
inline constexpr tReferenceAttribute kAccessoryAttribute{0x20C0001F};
inline constexpr tAttribute<u32> kAccessoryConnectorAttribute{0x58C00021};
inline constexpr tListAttribute kAccessorySettingsAttribute{0xEEC00020};

// Relations.
// Sorted by device identifier.
inline constexpr tListAttribute kChildrenAttribute{0xEEC0000C};
// A device's capability objects, and a capability's sub-objects.
inline constexpr tListAttribute kCapabilitiesAttribute{0xEEC00014};
// Of a class object: the object that stands for the bus or connection by which its products are reached.
inline constexpr tReferenceAttribute kBusObjectAttribute{0x20C00012};
inline constexpr tListAttribute kLYNTBusMembersAttribute{0xEEC0001F};
// Always read filtered by class: a device's physical channels, an accessory's connection points.
inline constexpr tListAttribute kSubObjectsAttribute{0xEEC00033};
// A child's references back to its parents.
inline constexpr tListAttribute kParentsAttribute{0xEEC001A4};

// Top-level configurations, which the device creator and the session's checks read besides their own areas.
// A VELD chassis configuration: its chassis product, its communicator (a device, or a placeholder that stands for
// none, or nothing until first set) and its slots.
inline constexpr tReferenceAttribute kVELDChassisProductAttribute{0x20C00021};
inline constexpr tReferenceAttribute kVELDCommunicatorAttribute{0x20C00023};
inline constexpr tListAttribute kVELDSlotsAttribute{0xEEC00022};
// A sensor carrier configuration: its carrier product and its communicator.
inline constexpr tReferenceAttribute kTEDSCarrierProductAttribute{0x20C0001E};
inline constexpr tReferenceAttribute kTEDSCommunicatorAttribute{0x20C00021};
// A connector block configuration: its carrier product and its digitizer (a device, or a placeholder that stands for
// none; absent until first set).
inline constexpr tReferenceAttribute kConnectorBlockCarrierAttribute{0x20C0001F};
inline constexpr tReferenceAttribute kConnectorBlockDigitizerAttribute{0x20C00020};
// Of a chassis or sensor carrier configuration: its identifier, and its address on its communicator.
inline constexpr tTextAttribute kChassisIdentifierAttribute{0xB8C00020};
inline constexpr tAttribute<u32> kChassisAddressAttribute{0x58C0001F};

// Scales. A custom scale keeps its values in the pair of arrays that its kind uses.
inline constexpr tTextAttribute kScaleNameAttribute{0xB8C00019};
// Read only: the name as narrow text keeps the low byte of each unit.
inline constexpr tTextAttribute kScaleNarrowNameAttribute{0xB8C0001A};
inline constexpr tTextAttribute kScaleDescriptionAttribute{0xB8C00024};
inline constexpr tAttribute<i32> kScaleKindAttribute{0x5AC0001E};
inline constexpr tTextAttribute kScaleUnitsAttribute{0xB8C00021};
inline constexpr tAttribute<i32> kScaleRawUnitsFirstAttribute{0x5AC00022};
inline constexpr tAttribute<i32> kScaleRawUnitsSecondAttribute{0x5AC00023};
inline constexpr tAttribute<std::vector<f64>> kScaleFirstArrayAttribute{0xE2C06028};
inline constexpr tAttribute<std::vector<f64>> kScaleSecondArrayAttribute{0xE2C06029};
inline constexpr tTextAttribute kScaleAuthorAttribute{0xB8C00025};
inline constexpr tAttribute<u32> kScaleLockStateAttribute{0x58C00026};
inline constexpr tAttribute<u32> kScaleDeleteStateAttribute{0x58C00027};
// 1 from its creation to its first save.
inline constexpr tAttribute<u32> kScaleTemporaryAttribute{0x58C0001F};
// The process GUID of the process that made a temporary scale; the null GUID once it is saved.
inline constexpr tAttribute<_GUID> kScaleCreatorAttribute{0xE0C10020};
// Emptied to one zero byte by a save that asks for it.
inline constexpr tAttribute<nQZPlatform::tBytes> kScaleStateStreamAttribute{0xE2C00012};
// Of the scale list's class object: the scales that come with the installation.
inline constexpr tListAttribute kListedScalesAttribute{0xEEC0000A};

}  // namespace nQZORVEX100
