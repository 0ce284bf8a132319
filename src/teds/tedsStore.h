// What the parts of the TEDS area share: the classes and attributes of sensor carriers and sensor records, the parts
// of a physical channel's text, and the lookups of records and configurations. Any thread.
#pragma once

#include <qzorvex/tTEDSConfiguration.h>
#include <qzplatform/ksvEZPtr.h>

#include <string>

#include "foundation/operation.h"
#include "store/attributes.h"
#include "store/classes.h"
#include "store/storeHelpers.h"

namespace nQZORVEX100::nTEDS {

inline constexpr tErrorUnit kUnit{"tTEDSConfiguration"};

inline constexpr _GUID kTEDSCarrierCLSID = guid("86C5131B-C8C1-3D87-1C51-A506E9698521");
inline constexpr _GUID kTEDSCapabilityCLSID = guid("5F65E513-037B-3D4C-33B4-8CC9113AF37D");

// A sensor carrier configuration, and the carrier's product instance.
inline constexpr tReferenceAttribute kCarrierProductAttribute = kTEDSCarrierProductAttribute;
inline constexpr tAttribute<u32> kCarrierNumberAttribute = kChassisAddressAttribute;
inline constexpr tTextAttribute kCarrierNameAttribute = kChassisIdentifierAttribute;
inline constexpr tReferenceAttribute kCarrierCommunicatorAttribute = kTEDSCommunicatorAttribute;
inline constexpr tAttribute<u32> kDigitizerConnectorAttribute{0x58C00023};
inline constexpr tAttribute<u32> kCarrierChannelCountAttribute{0x58C00032};

// A sensor record.
inline constexpr tTextAttribute kSensorChannelAttribute{0xB8C00032};
inline constexpr tAttribute<u32> kSensorCarrierChannelAttribute{0x58C00034};
inline constexpr tReferenceAttribute kSensorCarrierAttribute{0x20C00036};
inline constexpr tAttribute<nQZPlatform::tBytes> kSensorBitsAttribute{0xE2C00033};
inline constexpr tAttribute<u32> kSensorBitsPresentAttribute{0x58C00035};
inline constexpr tAttribute<u32> kSensorValueAttribute{0x58C00037};
inline constexpr tAttribute<u32> kSensorVirtualAttribute{0x58C00038};

// Of a TEDS capability.
inline constexpr tAttribute<u32> kCanControlTEDSAttribute{0x58C00014};
inline constexpr tAttribute<u32> kCanAcquireFromTEDSAttribute{0x58C00015};

// The tokens of a physical channel's text, and where the device part ends.
struct tChannelText {
  std::u16string device;
  std::u16string channel;
  // All that follows the device part, separators included; empty when nothing does.
  std::u16string afterDevice;
  bool hasDevice = false;
  bool hasChannel = false;
};
tChannelText splitPhysicalChannel(std::u16string_view text);

// The records of the physical channel, in order of creation.
tObjectList recordsOf(const IksvStorageEZPtr& storage, const std::u16string& physicalChannel, tStatus2& status);

// The object; when it cannot be opened, or is of no class of `classes` (an empty list takes any), kErrorNotFound with
// the status cleared first, and no object.
IksvObjectEZPtr openConfiguration(const IksvStorageEZPtr& storage, const _GUID& id,
                                  std::initializer_list<_GUID> classes, tStatus2& status);

// Clears the status and raises kErrorNotFound.
void raiseNotFound(tStatus2& status, u32 line = std::source_location::current().line());

// Whether the object's class is the class or one below it.
bool isOfClass(const IksvObjectEZPtr& object, const _GUID& classID, tStatus2& status);

}  // namespace nQZORVEX100::nTEDS
