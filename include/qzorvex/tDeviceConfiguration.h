// The devices of a session: their identity, states, simulation, buses, accessories and channels.
//
// A session holds one for its whole life and hands it out by reference; it is never copied or made alone. It may be
// used from any thread that may use its session.
//
// Every member works on the session's current storage: the computing device's configuration for an offline session
// that has one, else the session's own storage. What it writes is seen by other sessions once the session is saved.
#pragma once

#include <qzorvex/common.h>
#include <qzplatform/deviceTree.h>
#include <qzplatform/ksvEZPtr.h>

#include <string>
#include <vector>

namespace nQZJURN100 {

// How a device is reached, as its bus object's class says. The kinds of bus that the sample products use have names;
// the others keep their number.
enum class tBusType : i32 {
  kPCI = 12582,
  kChassisSlot = 12583,
  kType12584 = 12584,
  kType12585 = 12585,
  kUSB = 12586,
  kType12587 = 12587,
  kUnknown = 12588,
  kType13612 = 13612,
  kType14637 = 14637,
  kType14706 = 14706,
  kType14707 = 14707,
  kNetwork = 14828,
  kType15870 = 15870,
  kType15874 = 15874,
};

}  // namespace nQZJURN100

namespace nQZORVEX100 {

// Follows the building of the simulation catalogue, on the caller's thread.
class QZ_EXPORT iProgressObserver {
 public:
  virtual ~iProgressObserver() = default;
  // Never called; it holds the place of an operation that callers may implement.
  virtual void reserved() {}
  // Once before the first class, with (0, the number of classes).
  virtual void beginProgress(u32 first, u32 count) = 0;
  // Once before each class, with (its index from 0, 1).
  virtual void reportProgress(u32 index, u32 step) = 0;
};

class QZ_EXPORT tDeviceConfiguration {
 public:
  explicit tDeviceConfiguration(tTrelConfigurationImpl& session) : _session(&session) {}
  tDeviceConfiguration(const tDeviceConfiguration&) = delete;
  tDeviceConfiguration& operator=(const tDeviceConfiguration&) = delete;

  // --- Identity and names ---

  // The product number of a device, or of a product class when no object has that GUID.
  void getProductNumber(const _GUID& deviceOrClass, u32& number, tStatus2& status);
  // 1 and the class when exactly one class has the product number; 0 for none, or for 0. Several classes give
  // kErrorInconsistent and leave `classID`; so does an accessory class, which is written all the same.
  u32 getClassIDForProductNumber(u32 number, _GUID& classID, tStatus2& status);

  // The identifier is the name that the driver API knows the device by, such as Dev1. It is unique among devices
  // without regard to case: one that another device holds gives kErrorNameTaken. The name is checked as an identifier
  // first (kErrorEmptyName, kErrorForbiddenCharacter and the other rules of names).
  void getDeviceIdentifier(const _GUID& device, tName& identifier, tStatus2& status);
  void setDeviceIdentifier(const _GUID& device, const tName& identifier, tStatus2& status);
  // kErrorUnknownDevice, with the name and the identifiers of the configured devices in its description.
  void getDeviceGuidByDeviceIdentifier(const tName& identifier, _GUID& device, tStatus2& status);

  // The name that the configuration explorer shows. It need not be unique. Finding it: none gives kErrorNotFound;
  // several give kErrorInconsistent and the first of them.
  void getDevicePandrelDisplayName(const _GUID& device, tName& name, tStatus2& status);
  void setDevicePandrelDisplayName(const _GUID& device, const tName& name, tStatus2& status);
  void getDeviceGuidFromPandrelDisplayName(const tName& name, _GUID& device, tStatus2& status);

  // "Dev" and the smallest number from 1 that no device identifier of the configuration takes; "__tp" and the smallest
  // such number for temporary phantom devices. A session on another host also avoids every identifier that the host
  // knows.
  void getNextAvailableDeviceName(tName& name, tStatus2& status);
  void getNextAvailableTempPhantomDeviceName(tName& name, tStatus2& status);

  // --- Product instances ---

  // A new product instance of the class, in use. Classes that start as phantoms make a temporary phantom. `instance`
  // is the null GUID when it could not be created; what failed later leaves the object behind.
  void createInstanceOfProduct(const _GUID& classID, _GUID& instance, tStatus2& status);
  // Takes the device out of the configuration: off its LYNT bus and out of the other links that other areas keep to
  // it, its device-tree node when the library made one, its accessories, then the device with what it owns. With
  // `wait` 1 the removal of a simulated node waits for the device loader. A phantom that the driver still holds in the
  // device tree is left as it is, and that is no error. An error ends the operation where it arose: what was done stays
  // done, and nothing more is deleted, so a device that is left keeps its sensor records.
  void destroyProductInstance(const _GUID& device, u32 wait, tStatus2& status);
  void destroyProductInstance(const _GUID& device, tStatus2& status);
  // Not offered: always kErrorFeatureDisabled.
  void populateDeviceBackPointers(const _GUID& device, tStatus2& status);

  // --- States ---

  // 1 when the device is present, or is a temporary phantom of a product that counts as present; 0 with an error.
  u32 getDevicePresentState(const _GUID& device, tStatus2& status);
  // The setters store 1 for any state but 0; the getters give 0 or 1.
  void setDevicePresentState(const _GUID& device, u32 state, tStatus2& status);
  void getPhantomDeviceState(const _GUID& device, u32& state, tStatus2& status);
  void setPhantomDeviceState(const _GUID& device, u32 state, tStatus2& status);
  void getTemporaryPhantomDeviceState(const _GUID& device, u32& state, tStatus2& status);
  void setTemporaryPhantomDeviceState(const _GUID& device, u32 state, tStatus2& status);
  // Removes every temporary phantom: chassis and connector blocks first, then the products.
  void destroyTemporaryPhantomDevices(tStatus2& status);
  // Whether a driver is made for the device while it is a phantom. Takes a class GUID too.
  void getCreateDriverForPhantomDeviceBoolean(const _GUID& device, u32& create, tStatus2& status);
  // 1 for a device on the network.
  void isNetworkDevice(const _GUID& device, u32& networked, tStatus2& status);
  // Returns when the device's driver has loaded; kErrorDriverLoadTimeout when it did not within the time-out, in
  // milliseconds. A phantom for which no driver is made returns at once.
  void waitForDeviceDriverToLoad(const _GUID& device, u32 timeoutMilliseconds, tStatus2& status);

  // --- Simulation ---

  // The classes that can be simulated on the session's target, for a dialog: for each product family that has some,
  // its title, the number of names as decimal text, then the product display names in code-unit order. The first
  // argument is not read. A session whose target is not this computer, or that has none, leaves out what only this
  // computer can simulate.
  void getDevicesSupportingSimulation(u32 unused, iProgressObserver* observer, std::vector<std::u16string>& list,
                                      tStatus2& status);
  void getDevicesSupportingSimulation(u32 unused, std::vector<std::u16string>& list, tStatus2& status);
  void getDevicesSupportingSimulation(std::vector<std::u16string>& list, tStatus2& status);
  // The first class of that product display name that can be simulated; with `anySupported` 1 also one that is only
  // not excluded. None: kErrorNotFound.
  void getDeviceClassGuidFromProductDisplayNameForSimulation(const tName& name, _GUID& classID, u32 anySupported,
                                                             tStatus2& status);
  void getDeviceClassGuidFromProductDisplayNameForSimulation(const tName& name, _GUID& classID, tStatus2& status);
  // Every device class whose first or second product display name it is, each once, in GUID order.
  void getClassIDsFromJEVProductDisplayName(const tName& name, std::vector<_GUID>& classes, tStatus2& status);

  // Puts a simulated device of the class into the device tree of the session's target, where the device loader makes
  // the device in the configuration, and gives the node's handle. The chassis and slot are kept for devices in a
  // chassis. The AndWait form returns once the loader is done, so that the device is in the configuration when it
  // returns. On a target on another host both forms return once that host's loader is done, and the device is saved
  // there. An offline session whose computing device is none has no target: kErrorUnsupported. No node could be made:
  // kErrorSystemResource. On this computer, with no device loader running in the process, for instance because its
  // driver cannot be loaded: kErrorNotInitialized, and no node is made.
  void createSimulatedDevice(const _GUID& classID, const _GUID& device, i32 chassis, i32 slot, u32& handle,
                             tStatus2& status);
  void createSimulatedDeviceAndWait(const _GUID& classID, const _GUID& device, i32 chassis, i32 slot, u32& handle,
                                    tStatus2& status);
  // The device of a simulated node, else the null GUID.
  void getDeviceGuidFromDeviceHandle(u32 handle, _GUID& device, tStatus2& status);
  // Destroys the device and removes its node on the session's target. Without a target only the configuration changes;
  // a target on another host destroys the device there and saves.
  void deleteSimulatedDevice(const _GUID& device, tStatus2& status);

  // --- Lists and other attributes ---

  // Filter bits of getDevices.
  static constexpr i32 kPresentOnly = 1;
  static constexpr i32 kAbsentOnly = 2;
  // Devices that are no module or chassis, and VELD modules that digitize inside their chassis.
  static constexpr i32 kStandAloneOnly = 4;
  // The other side of that split.
  static constexpr i32 kModulesAndChassisOnly = 8;
  static constexpr i32 kDriverAPIOnly = 16;

  // The devices of the configuration in order of creation, without placeholders of empty slots or devices of classes
  // that no capability file declares.
  void getDevices(std::vector<_GUID>& devices, i32 flags, tStatus2& status);
  // Present devices that the driver API supports.
  void getConfiguredDevices(std::vector<_GUID>& devices, tStatus2& status);
  // 1 when a name was found; the name is ASCII.
  u32 getDeviceDriverClassName(const _GUID& device, std::string& name, tStatus2& status);
  // The kinds of resource that a device's node holds: 0 and 8 its two address ranges, as first and last address each;
  // 1 to 5, 9 and 10 one number each; 6 its interrupt lines; 7 its place in a chassis.
  using tResourceID = u32;
  // The resource of the device's node on the session's target. 1 when the kind was read, else 0.
  u32 getDeviceResources(const _GUID& device, tResourceID kind, std::vector<u32>& values, tStatus2& status);
  // The device's node in this process's device tree, or null. The store is not read.
  nQZPlatform::tDeviceRef getBEXDeviceFromDeviceGuid(const _GUID& device, tStatus2& status);
  void getCalInfoProviderClassName(const _GUID& classID, std::u16string& name, tStatus2& status);
  // 0 when it cannot be read.
  i32 getAttributeViewPagePosition(const _GUID& device, tStatus2& status) const;
  i32 getDeviceMonitorSuppression(const _GUID& device, tStatus2& status) const;
  // Whether accessories without cold-junction compensation on analog input fit that connector: 1 or 0, and -1 when
  // the class does not say, for a connector it does not list, or with an error.
  i32 getDeviceConnectorAccessoryAIZeroCJCSupportState(const _GUID& device, u32 connector, tStatus2& status) const;

  // 1 when the driver API supports the device's class. A class that no capability file declares gives
  // kErrorUnknownClass.
  void getDeviceSupportedInZentriAPI(const _GUID& device, u32& supported, tStatus2& status);

  // --- Capability attributes ---

  // Each answers one question from the device's object and its capabilities. A device that cannot be opened gives
  // kErrorObjectMissing unless the member says otherwise; a missing capability is no error.

  // The device that digitizes the device's signals: the device itself, unless it is a module whose chassis or connector
  // block digitizes for it. A VELD module in a slot without a digitizer, and a ZEB module whose connector block has
  // none, get the null GUID. A GUID of no device gives kErrorWrongKind; a VELD module that sits in no chassis,
  // kErrorNotFound; a ZEB module that no connector block holds, the store's kErrorObjectMissing.
  void getDigitizerForDevice(const _GUID& device, _GUID& digitizer, tStatus2& status);
  // The PPS tristate support as the device's PPS capability stores it, 0 without one. A GUID of no device gives
  // kErrorWrongKind.
  u32 deviceSupportsPPSTristate(const _GUID& device, tStatus2& status);
  // The names of the device's PPS ports; `names` is left as it was without a PPS capability. A GUID of no device gives
  // kErrorWrongKind.
  void getDevicePPSPortNames(const _GUID& device, std::vector<std::u16string>& names, tStatus2& status);
  // 1 when the accessory, or the accessory class of that GUID when no object has it, supports TEDS.
  u32 doesAccessorySupportTEDS(const _GUID& accessoryOrClass, tStatus2& status);
  // 1 or 0. A device that cannot be opened gives 0 and no error.
  u32 doesDeviceSupportTEDSDirectConnect(const _GUID& device, tStatus2& status);
  u32 isDeviceTEDSAutoDetectionDisabled(const _GUID& device, tStatus2& status);
  // A device that cannot be opened is passed over with no error.
  void markDeviceDriverAsUnloaded(const _GUID& device, tStatus2& status);
  // `text` is left as it was when the device has no preferences capability.
  void getTestPanelPreferences(const _GUID& device, std::u16string& text, tStatus2& status);
  void getAssistantPreferences(const _GUID& device, std::u16string& text, tStatus2& status);
  // Of a device, or of a product class when no object has that GUID. One without a bus object gives kUnknown and
  // kErrorNoBus.
  void getBusType(const _GUID& deviceOrClass, nQZJURN100::tBusType& type, tStatus2& status);
  // `family` is left as it was when the device has no simulation capability.
  void getOfflineDeviceCapabilitiesDeviceFamily(const _GUID& device, i32& family, tStatus2& status);
  // -1 and -1 when the device has no simulation capability.
  void getSimulatedPXIChassisAndSlot(const _GUID& device, i32& chassis, i32& slot, tStatus2& status);

  // --- Product names and configuration programs ---

  // Of a device, or of a product class when no object has that GUID.
  void getDeviceProductDisplayName(const _GUID& deviceOrClass, tName& name, tStatus2& status);
  // The driver API's name of the product, else its display name.
  void getDeviceProductNameForAPI(const _GUID& deviceOrClass, tName& name, tStatus2& status);
  // The programs that configure the device: the class's are appended, those that the device keeps replace `names`.
  void getConfigurationGlyphNames(const _GUID& device, std::vector<std::u16string>& names, tStatus2& status);
  // The programs that show the device's test panel, and its view: as for the configuring programs above.
  void getTestPanelGlyphNames(const _GUID& device, std::vector<std::u16string>& names, tStatus2& status);
  void getDeviceViewGlyphNames(const _GUID& device, std::vector<std::u16string>& names, tStatus2& status);
  // One name for each connection point among the accessory configuration's settings, empty where it has none.
  void getAccessoryConfigurationGlyphNames(const _GUID& configuration, std::vector<std::u16string>& names,
                                           tStatus2& status);

  // --- LYNT buses ---

  // A LYNT bus is a cable between boards that share its lines. Each has an ID, unique among the buses of the storage
  // without regard to case, and lists its devices in the order they joined. A device is on one bus at most.

  // A new bus, named "LYNTCable" and the smallest number from 0 that no bus takes. `bus` is the null GUID when it
  // could not be made.
  void createLYNTBus(_GUID& bus, tStatus2& status);
  // Every bus of the storage, in order of creation.
  void getConfiguredLYNTBuses(std::vector<_GUID>& buses, tStatus2& status);
  void getLYNTBusID(const _GUID& bus, tName& id, tStatus2& status);
  // The ID is checked as an identifier (kErrorEmptyName, kErrorForbiddenCharacter and the other rules of names); one
  // that another bus holds gives kErrorNameTaken. It is stored with its case as given.
  void setLYNTBusID(const _GUID& bus, const tName& id, tStatus2& status);
  // Stored and given back as they are; their meaning belongs to the bus database.
  void setLYNTBusLineReservationState(const _GUID& bus, u32 state, tStatus2& status);
  // Leaves `state` as it was when it cannot be read.
  void getLYNTBusLineReservationState(const _GUID& bus, u32& state, tStatus2& status);
  // The setter stores the state as given; the getter gives 1 for any but 0, and 0 when it cannot be read.
  u32 getLYNTBusSimulationState(const _GUID& bus, tStatus2& status);
  void setLYNTBusSimulationState(const _GUID& bus, u32 state, tStatus2& status);
  // The device's LYNT support: its class's value, else its LYNT capability's, else 0. 1 and 2 count as support; the
  // result is 1 for them and 0 for anything else or with an error.
  u32 deviceSupportsLYNT(const _GUID& device, i32& support, tStatus2& status);
  // A device on any bus gives kErrorAlreadyOnBus; one whose support is not exactly 1 kErrorCannotJoinBus.
  void addDeviceToLYNTBus(const _GUID& bus, const _GUID& device, tStatus2& status);
  // Any failure, a device that is not on the bus included, gives kErrorNotFound.
  void removeDeviceFromLYNTBus(const _GUID& bus, const _GUID& device, tStatus2& status);
  void getDevicesOnLYNTBus(const _GUID& bus, std::vector<_GUID>& devices, tStatus2& status);
  // The null GUID, and no error, for a device on no bus.
  void getLYNTBusFromDevice(const _GUID& device, _GUID& bus, tStatus2& status);

  // --- Connections ---

  // Appends the devices that are wired to the given ones, directly or through others, as the interconnect manager
  // knows them: the given devices first, in their order and once each, then each further round of those reached. Null
  // GUIDs are passed over. With a failure nothing is appended.
  void getHOLTConnectedDevices(const std::vector<_GUID>& devices, std::vector<_GUID>& connected, tStatus2& status);

  // --- Accessories ---

  // An accessory is cabled to a device, and maybe to one of its connectors, numbered from 0. Each connection is an
  // accessory configuration: it links the device, an instance of the accessory made for it, and a copy of each of the
  // accessory's connection points as its settings. An accessory that is a device itself is also the device's child.

  void getAllAccessoryConfigurations(std::vector<_GUID>& configurations, tStatus2& status);
  // The accessory classes that fit a device of this one's class, in the order that the class names them; a class that
  // two names stand for comes twice. Computed once for each class in a process; a list whose computation failed is
  // not kept.
  void getAccessoryListForDevice(const _GUID& device, std::vector<_GUID>& classes, tStatus2& status);
  // Those of one connector. A device with one connector gives the device's list. kErrorNoSuchConnector for a number
  // beyond the last; a device whose connectors capability lists none has no connector to ask for.
  void getAccessoryListForDeviceConnector(const _GUID& device, u32 connector, std::vector<_GUID>& classes,
                                          tStatus2& status);
  // The accessories cabled to the device and, at the same positions, their configurations.
  void getConnectedAccessoriesForDevice(const _GUID& device, std::vector<_GUID>& accessories,
                                        std::vector<_GUID>& configurations, tStatus2& status);
  // The accessory on the connector, the last that was found when there are several. None leaves both outputs.
  void getConnectedAccessoryForDeviceConnector(const _GUID& device, u32 connector, _GUID& accessory,
                                               _GUID& configuration, tStatus2& status);
  // Makes an instance of the accessory class and its configuration. Whether the accessory fits is not checked, nor
  // whether the device or the connector has one already. What was made before a failure stays.
  void connectAccessoryToDevice(const _GUID& device, const _GUID& accessoryClass, _GUID& accessory,
                                _GUID& configuration, tStatus2& status);
  // The same, recording the connector. kErrorNoSuchConnector for a number beyond the last; a device whose connectors
  // capability lists none takes any number.
  void connectAccessoryToDeviceConnector(const _GUID& device, u32 connector, const _GUID& accessoryClass,
                                         _GUID& accessory, _GUID& configuration, tStatus2& status);
  // Deletes every configuration that links the two, with the accessory instance and the settings; the device stays.
  // For an accessory that supports TEDS, the sensor records of the device's channels go too. A pair that is not
  // connected is nothing to do. Settings that no longer match the accessory's connection points give
  // kErrorInconsistent.
  void disconnectAccessoryFromDevice(const _GUID& device, const _GUID& accessory, tStatus2& status);
  // The connector is checked as connectAccessoryToDeviceConnector checks it, then the accessory is disconnected from
  // whichever connector it is on.
  void disconnectAccessoryFromDeviceConnector(const _GUID& device, u32 connector, const _GUID& accessory,
                                              tStatus2& status);
  // Left as it was when it cannot be read.
  void getAccessoryConfigurationConnector(const _GUID& configuration, u32& connector, tStatus2& status);
  // The null GUID when the configuration names none, or cannot be read.
  void getAccessoryConfigurationAccessory(const _GUID& configuration, _GUID& accessory, tStatus2& status);
  void getAccessoryConfigurationConnectedDevice(const _GUID& configuration, _GUID& device, tStatus2& status);
  // The first accessory class of that product display name, without regard to case; several give kErrorInconsistent
  // too. None leaves `accessoryClass` and is no error.
  void getAccessoryCLSIDFromProductDisplayName(const tName& name, _GUID& accessoryClass, tStatus2& status);
  // Appends every accessory class of that product display name.
  void getAccessoryClassIDsFromProductDisplayName(const tName& name, std::vector<_GUID>& classes, tStatus2& status);

  // --- Accessory settings ---

  // Whether the object's class detects its accessories by itself: 0 when that cannot be read.
  u32 getSupportsAccessoryAutoDetect(const _GUID& object, tStatus2& status);
  // Whether the accessory class can be simulated: 1 unless the class says otherwise, also when that cannot be read.
  u32 getAccessoryClassSupportsSimulation(const _GUID& accessoryClass, tStatus2& status);
  // The cold-junction compensation setting of the configuration, stored as given. kErrorNoSuchSetting when the
  // accessory has none; the getter then leaves `setting`.
  void getAccessoryCJCSetting(const _GUID& configuration, u32& setting, tStatus2& status);
  void setAccessoryCJCSetting(const _GUID& configuration, u32 setting, tStatus2& status);
  // The gains that the accessory offers; kErrorNoSuchSetting when it offers none.
  void getAccessoryGainSettingPossibilities(const _GUID& configuration, std::vector<f64>& gains, tStatus2& status);
  // The chosen gains, in the caller's order and unchecked against the possible ones. kErrorNoSuchSetting when the
  // accessory has no gain setting.
  void setAccessoryGainSettings(const _GUID& configuration, const std::vector<f64>& gains, tStatus2& status);
  void getAccessoryGainSettings(const _GUID& configuration, std::vector<f64>& gains, tStatus2& status);

  // --- Physical channels, ports and lines ---

  // The channels of the device that serve at least one of the usage types, named as the driver API names them: the
  // identifier as the caller wrote it, "/", the channel's name. For each, in `terminalConfigurations`, its terminal
  // configuration types and then -1. The first form leaves out the device's internal channels. The filtered form leaves
  // out the channels of one locality: 1 stands for the internal ones (localities 1 and 2), -1 for none. An unknown
  // identifier gives kErrorUnknownDevice.
  void getDevicePhysicalChannelsFromUsageType(const std::u16string& identifier, const std::vector<i32>& usageTypes,
                                              std::vector<std::u16string>& names,
                                              std::vector<i32>& terminalConfigurations, tStatus2& status);
  void getDevicePhysicalChannelsIncludingInternalFromUsageType(const std::u16string& identifier,
                                                               const std::vector<i32>& usageTypes,
                                                               std::vector<std::u16string>& names,
                                                               std::vector<i32>& terminalConfigurations,
                                                               tStatus2& status);
  void getFilteredDevicePhysicalChannelsFromUsageType(const std::u16string& identifier,
                                                      const std::vector<i32>& usageTypes, i32 filter,
                                                      std::vector<std::u16string>& names,
                                                      std::vector<i32>& terminalConfigurations, tStatus2& status);
  // The lines of a digital port, found without regard to case; any other name stands for itself alone.
  void expandPortPhysicalChannel(const _GUID& device, const tName& port, std::vector<tName>& lines, tStatus2& status);
  // 1 for a name that is no port, and with an error.
  u32 getNumLinesInPort(const _GUID& device, const tName& port, tStatus2& status);
  // The ports whose first line lies in them ("port0" with "port0/line0"); 0 with an error.
  u32 getNumberOfPorts(const _GUID& device, tStatus2& status);
  // The device's digital configurability values: 1 and `values` when it has them, else 0 with `values` as they were
  // and no error, also for a device that is not in the store. Values that the device has but that cannot be read give 0
  // and the store's error.
  u32 getDeviceDigitalConfigurability(const _GUID& device, std::vector<i32>& values, tStatus2& status);
  // A device that does not list its connectors has one.
  void getNumberOfDeviceConnectors(const _GUID& device, u32& count, tStatus2& status);
  // kErrorNoSuchConnector for a number beyond the last one. A device that does not list its connectors leaves `name`.
  void getDeviceConnectorName(const _GUID& device, u32 connector, std::u16string& name, tStatus2& status);

 private:
  struct tPortEntry {
    tName port;
    std::vector<tName> lines;
  };
  struct tLineEntry {
    tName line;
    std::vector<tName> aliases;
    u32 subdevice = 0;
    u32 number = 0;
  };

  // The ports and lines of one device at a time, for repeated questions about its ports. Threads of one session share
  // them under the per-process mutex, which guards every cache.
  QZ_HIDDEN void buildPortMap(const _GUID& device, tStatus2& status);
  QZ_HIDDEN void ensurePortMap(const _GUID& device, tStatus2& status);
  QZ_HIDDEN const tPortEntry* findPort(const tName& port) const;

  QZ_HIDDEN void linkAccessoryDevice(const IksvObjectEZPtr& device, const IksvObjectEZPtr& accessory,
                                     const _GUID& accessoryID, tStatus2& status);
  QZ_HIDDEN void unlinkAccessoryDevice(const IksvObjectEZPtr& device, const IksvObjectEZPtr& accessory,
                                       tStatus2& status);
  QZ_HIDDEN void deleteSensorRecordsOfAccessory(const _GUID& device, const _GUID& accessory, tStatus2& status);
  QZ_HIDDEN IksvObjectEZPtr findSetting(const _GUID& configuration, const _GUID& settingClass, u32 line,
                                        tStatus2& status);
  QZ_HIDDEN u32 isPresentWhenTemporaryPhantom(const _GUID& device, tStatus2& status);
  QZ_HIDDEN void removeDeviceTreeNode(const _GUID& device, u32 wait, tStatus2& status);
  QZ_HIDDEN void clearLinksOfOtherAreas(const _GUID& device, tStatus2& status);
  // The buses whose members hold the device, in order of creation.
  QZ_HIDDEN std::vector<_GUID> busesHoldingDevice(const _GUID& device, tStatus2& status);
  QZ_HIDDEN void deleteDeviceObjects(const _GUID& device, tStatus2& status);
  QZ_HIDDEN void createSimulatedDevice(const _GUID& classID, const _GUID& device, i32 chassis, i32 slot, bool wait,
                                       u32& handle, tStatus2& status);

  tTrelConfigurationImpl* _session;
  std::vector<tPortEntry> _ports;
  std::vector<tLineEntry> _lines;
  _GUID _portsDevice{};
};

}  // namespace nQZORVEX100
