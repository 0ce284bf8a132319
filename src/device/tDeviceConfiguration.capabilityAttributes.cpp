// Single questions about a device that its capabilities answer: its digitizer, PPS, TEDS, the preferences of the
// test panel and the assistant, its bus, its simulation and whether its driver is loaded.
#include <qzorvex/tDeviceConfiguration.h>
#include <qzorvex/tStatDevCapHierarchyTable.h>
#include <qzorvex/tTrelConfiguration.h>

#include <array>
#include <utility>

#include "device/deviceAttributes.h"
#include "session/tTrelConfigurationImpl.h"
#include "store/storeHelpers.h"
#include "store/tSlotList.h"

namespace nQZORVEX100 {

using nQZJURN100::tBusType;

namespace {

// Answers questions about one device by opening its object, looking up a capability of a given
// class and reading an attribute from it. What a missing capability means differs by question: 0,
// an output left untouched, or -1 for the simulated position. Some methods look the capability up
// with a private copy of the status, so that its failure does not become the caller's; others pass
// the caller's own status. The digitizer and the bus type are found differently, by testing
// classes in a fixed order and, for modules, by asking the session's chassis and connector block
// configurations.
constexpr tErrorUnit kUnit{"tDeviceConfiguration"};

// The capability of that class, or none. `status` may be a private copy when what fails is not the caller's.
IksvObjectEZPtr capabilityOf(IksvObjectEZPtr object, const _GUID& capabilityClass, tStatus2& status) {
  // Empty both when the device has no such capability and when the lookup fails; the status passed
  // in tells the two apart.
  IksvObjectEZPtr capability;
  tTrelConfiguration::getCapabilityByCLSID(object, capabilityClass, capability, status);
  return capability;
}

// Raises kErrorWrongKind at that line for an object that is no device. One that could not be opened keeps its error.
bool isDevice(const IksvObjectEZPtr& object, u32 line, tStatus2& status) {
  // The class is read into `status` first, so a failed open or read ends here and kErrorWrongKind
  // is kept for objects that were really examined.
  const _GUID classID = object.classGUID(status);
  if (!status.ok()) return false;
  if (isType(classID, kDeviceCLSID, status) != 0) return true;
  if (status.ok()) kUnit.raise(status, kErrorWrongKind, line);
  return false;
}

// A TEDS flag of the device, 0 when it cannot be opened.
u32 tedsDeviceFlag(const tTrelConfigurationImpl& session, const _GUID& device, tAttribute<u32> flag, tStatus2& status) {
  return guardedOr(0U, status, [&]() -> u32 {
    // tryOpen lets a device that is not there be answered with 0 through the empty object.
    const IksvObjectEZPtr object = session.currentStorage().tryOpen(device, status);
    if (!object) return 0;
    const IksvObjectEZPtr capability = capabilityOf(object, kTEDSDeviceCapabilityCLSID, status);
    if (!capability) return 0;
    const u32 value = capability.get(flag, status);
    // Any value but 0 counts as set and is given out as 1.
    return status.ok() && value != 0 ? 1 : 0;
  });
}

void readPreferences(const tTrelConfigurationImpl& session, const _GUID& device, tTextAttribute attribute,
                     std::u16string& text, tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr object = session.currentStorage().open(device, status);
    // The copy is taken after the open, so a device that cannot be opened is still an error for
    // the caller, while a failed capability lookup is not. Without the capability `text` keeps
    // what the caller had in it.
    tStatus2 asked = status;
    const IksvObjectEZPtr capability = capabilityOf(object, kPreferencesCapabilityCLSID, asked);
    if (capability) getStringAttribute(capability, attribute, text, status);
  });
}

// The bus classes in the order they are tested; the first that the bus object is, or derives from, gives the type.
struct tBusClass {
  _GUID classID;
  tBusType type;
};
// Named because getBusType compares the row it found with this class to decide whether the second
// table has to be searched.
constexpr _GUID kPCIBusCLSID = guid("58C84782-C288-38C5-6D8F-E5EC0C56731D");
constexpr std::array<tBusClass, 11> kBusClasses = {{
    {guid("D8F64DB0-308C-3BA6-78EA-EEB3080182CF"), tBusType::kUSB},
    {guid("3B276D59-97BC-3EF3-0DE0-C717C1894AC3"), tBusType::kUSB},
    {guid("25469C35-DC34-3EE8-6669-A6AEAA599368"), tBusType::kType12585},
    {guid("B6C379DE-F991-3D0D-8D15-A674078AFBA5"), tBusType::kType12587},
    {guid("403F3A34-DB48-3C91-FEF5-87751C6BD373"), tBusType::kType12584},
    {kPCIBusCLSID, tBusType::kPCI},
    {guid("343A8263-05CF-38C0-FABD-9011322475C1"), tBusType::kType14637},
    {guid("50C5F262-9646-3D42-C0B5-BAE80CD709B6"), tBusType::kType14707},
    {kNetworkDeviceCLSID, tBusType::kNetwork},
    {guid("50CCE624-EFD9-3C65-BB92-F17DCE4CE800"), tBusType::kType15874},
    {guid("581E3267-3D32-3B29-64AE-B5910DA6970B"), tBusType::kType15870},
}};
// A PCI bus may be one of its kinds; one of none of them is plain PCI.
constexpr std::array<tBusClass, 3> kPCIBusKinds = {{
    {guid("725A0A11-A816-3D83-D9B5-C62D1D21BEB1"), tBusType::kType14706},
    {guid("88041E50-656C-3C10-2D87-A37CC765AEED"), tBusType::kChassisSlot},
    {guid("4E084FEE-F5F0-3EB9-BD08-E3010E829FE7"), tBusType::kType13612},
}};

// Returns a pointer into the table passed in, which must outlive the result; both tables here are
// constants of the file. A null pointer means no match or a failure, so callers check `status` as
// well.
template <std::size_t N>
const tBusClass* firstBusClassOf(const _GUID& classID, const std::array<tBusClass, N>& classes, tStatus2& status) {
  for (const tBusClass& bus : classes) {
    if (!status.ok()) return nullptr;
    if (isType(classID, bus.classID, status) != 0) return &bus;
  }
  return nullptr;
}

}  // namespace

// Takes the status as const and works on a copy, so a question that fails counts as 0 and leaves
// no trace for the caller. The value is read before the copy is tested, and the test therefore
// covers the read too.
u32 digitizesInsideChassis(const IksvObjectEZPtr& device, const tStatus2& status) {
  tStatus2 asked = status;
  const IksvObjectEZPtr capability = capabilityOf(device, kInChassisDigitizerCapabilityCLSID, asked);
  return capability && capability.get(kDigitizesInChassisAttribute, asked) != 0 && asked.ok() ? 1 : 0;
}

// Follows one of three paths. A VELD module gives itself or the digitizer its chassis records, a
// ZEB module gives that of its connector block, and any other device gives itself. An object that
// is no device raises kErrorWrongKind.
void tDeviceConfiguration::getDigitizerForDevice(const _GUID& device, _GUID& digitizer, tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr object = _session->currentStorage().open(device, status);
    if (!isDevice(object, 2487, status)) return;
    const _GUID classID = object.classGUID(status);
    const bool veldModule = isType(classID, kVELDModuleCLSID, status) != 0;
    if (veldModule && digitizesInsideChassis(object, status) != 0) return object.copyGUIDTo(digitizer, status);
    if (veldModule) {
      // The chassis records the digitizer of each slot.
      _GUID chassis = kNullGUID;
      _session->veld.getChassisConfigurationGUIDFromModule(device, chassis, status);
      u32 slot = 0;
      _session->veld.getModuleSlot(chassis, device, slot, status);
      _GUID found = kNullGUID;
      // getModuleDigitizer is given one less than the slot getModuleSlot reports, so a module in
      // slot 5 is looked up with 4.
      _session->veld.getModuleDigitizer(chassis, slot - 1, found, status);
      // The lookups fill `found`, and `digitizer` is written only once all of them went well.
      if (status.ok()) digitizer = found;
      return;
    }
    // A ZEB module is digitized by what digitizes its connector block. A block that has no digitizer holds a
    // placeholder, which is no device, so its modules have none, as a module in a chassis without a digitizer has.
    if (isType(classID, kZEBModuleCLSID, status) != 0) {
      tZEBConfiguration& zeb = _session->zeb;
      _GUID block = kNullGUID;
      zeb.getConnectorBlockConfigGUIDFromZEBModule(device, block, status);
      _GUID found = kNullGUID;
      zeb.getZEBConnectorBlockDigitizer(block, found, status);
      // The null test comes first so that a null GUID is never opened. Both a null GUID and a
      // placeholder then reach the caller as the null GUID, without an error.
      const bool none =
          found == kNullGUID || tSlotList::isPlaceholder(_session->currentStorage().open(found, status), status);
      if (status.ok()) digitizer = none ? kNullGUID : found;
      return;
    }
    object.copyGUIDTo(digitizer, status);
  });
}

u32 tDeviceConfiguration::deviceSupportsPPSTristate(const _GUID& device, tStatus2& status) {
  return guardedOr(0U, status, [&]() -> u32 {
    const IksvObjectEZPtr object = _session->currentStorage().open(device, status);
    if (!isDevice(object, 2536, status)) return 0;
    // Copied after the device check, so an unknown or wrong object is reported, but trouble with
    // the PPS capability simply reads as 0.
    tStatus2 asked = status;
    const IksvObjectEZPtr capability = capabilityOf(object, kPPSCapabilityCLSID, asked);
    if (!capability) return 0;
    const u32 value = capability.get(kPPSTristateAttribute, asked);
    // Given out as stored, not reduced to 0 or 1 as the TEDS flags are.
    return asked.ok() ? value : 0;
  });
}

void tDeviceConfiguration::getDevicePPSPortNames(const _GUID& device, std::vector<std::u16string>& names,
                                                 tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr object = _session->currentStorage().open(device, status);
    if (!isDevice(object, 2563, status)) return;
    tStatus2 asked = status;
    const IksvObjectEZPtr capability = capabilityOf(object, kPPSCapabilityCLSID, asked);
    // Without the capability `names` is left as passed in. A failed read of the list stays in the
    // private copy, so a good status does not prove that names were read.
    if (capability) getStringListAttribute(capability, kPPSPortNamesAttribute, names, asked);
  });
}

u32 tDeviceConfiguration::doesAccessorySupportTEDS(const _GUID& accessoryOrClass, tStatus2& status) {
  return guardedOr(0U, status, [&]() -> u32 {
    const IksvObjectEZPtr object = _session->currentStorage().openObjectOrClass(accessoryOrClass, status);
    const IksvObjectEZPtr capability = capabilityOf(object, kAccessoryTEDSCapabilityCLSID, status);
    if (!capability) return 0;
    const u32 value = capability.get(kAccessorySupportsTEDSAttribute, status);
    // Here exactly 1 means yes; another non-zero value gives 0, unlike the device flags read by
    // tedsDeviceFlag. The capability is looked up on the caller's status, so its failure is
    // reported.
    return status.ok() && value == 1 ? 1 : 0;
  });
}

u32 tDeviceConfiguration::doesDeviceSupportTEDSDirectConnect(const _GUID& device, tStatus2& status) {
  return tedsDeviceFlag(*_session, device, kTEDSDirectConnectAttribute, status);
}

u32 tDeviceConfiguration::isDeviceTEDSAutoDetectionDisabled(const _GUID& device, tStatus2& status) {
  return tedsDeviceFlag(*_session, device, kTEDSAutoDetectionDisabledAttribute, status);
}

void tDeviceConfiguration::markDeviceDriverAsUnloaded(const _GUID& device, tStatus2& status) {
  guarded(status, [&] {
    // A device that is not there needs no mark: tryOpen gives an empty object and nothing is
    // written.
    const IksvObjectEZPtr object = _session->currentStorage().tryOpen(device, status);
    if (object) object.set(kDriverLoadedAttribute, 0U, status);
  });
}

void tDeviceConfiguration::getTestPanelPreferences(const _GUID& device, std::u16string& text, tStatus2& status) {
  readPreferences(*_session, device, kTestPanelPreferencesAttribute, text, status);
}

void tDeviceConfiguration::getAssistantPreferences(const _GUID& device, std::u16string& text, tStatus2& status) {
  readPreferences(*_session, device, kAssistantPreferencesAttribute, text, status);
}

// Two outcomes share kUnknown: an object without a bus, which also raises kErrorNoBus, and a bus
// of a class that is in no table, which raises nothing. If the object or its bus attribute cannot
// be read, `type` is not touched.
void tDeviceConfiguration::getBusType(const _GUID& deviceOrClass, tBusType& type, tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr object = _session->currentStorage().openObjectOrClass(deviceOrClass, status);
    const IksvObjectEZPtr bus = object.get(kBusObjectAttribute, status);
    if (!status.ok()) return;
    type = tBusType::kUnknown;
    if (!bus) return kUnit.raise(status, kErrorNoBus, 3038);
    const _GUID classID = bus.classGUID(status);
    const tBusClass* found = firstBusClassOf(classID, kBusClasses, status);
    // The general PCI class matches its kinds as well, so a match there is only a first answer. A
    // bus of the kChassisSlot class first matches the PCI row, then the second table replaces that
    // with kChassisSlot; if no kind matches, the PCI row stands.
    if (found != nullptr && found->classID == kPCIBusCLSID) {
      const tBusClass* const kind = firstBusClassOf(classID, kPCIBusKinds, status);
      if (kind != nullptr) found = kind;
    }
    if (found != nullptr && status.ok()) type = found->type;
  });
}

void tDeviceConfiguration::getOfflineDeviceCapabilitiesDeviceFamily(const _GUID& device, i32& family,
                                                                    tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr object = _session->currentStorage().open(device, status);
    const IksvObjectEZPtr capability = capabilityOf(object, kSimulationCapabilityCLSID, status);
    // Without a simulation capability `family` keeps the caller's value and no error is raised, so
    // the caller should set it to something recognizable beforehand.
    if (capability) capability.read(kOfflineDeviceFamilyAttribute, family, status);
  });
}

void tDeviceConfiguration::getSimulatedPXIChassisAndSlot(const _GUID& device, i32& chassis, i32& slot,
                                                         tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr object = _session->currentStorage().open(device, status);
    const IksvObjectEZPtr capability = capabilityOf(object, kSimulationCapabilityCLSID, status);
    // Tested before the capability, so that -1 for both outputs means the device has no simulation
    // capability and is not given out when the lookup failed.
    if (!status.ok()) return;
    if (!capability) {
      chassis = -1;
      slot = -1;
      return;
    }
    capability.read(kSimulatedPXIChassisAttribute, chassis, status);
    capability.read(kSimulatedPXISlotAttribute, slot, status);
  });
}

}  // namespace nQZORVEX100
