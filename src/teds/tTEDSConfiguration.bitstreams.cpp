// The data sheets of sensors: their bit streams in the sensor records, the templates in them, the names that the
// explorer shows for them, and the devices that can control and acquire from them.
#include <qzorvex/tDeviceConfiguration.h>
#include <qzorvex/tTEDSConfiguration.h>
#include <qzorvex/tTrelConfiguration.h>

#include <array>
#include <utility>

#include "session/tTrelConfigurationImpl.h"
#include "store/storeHelpers.h"
#include "teds/tedsStore.h"
#include "teds/tedsTemplates.h"

namespace nQZORVEX100 {

using namespace nTEDS;

namespace {

// Reads and writes the bit streams stored for sensors, derives template ids and a display name
// from them, and finds the devices that can control such sensors or acquire from them.
// recordChannel turns a physical channel's text into a device GUID and the channel its record is
// kept under, and the overloads that take a GUID then do the storage work. Reading runs from the
// stored stream through the template walk to sensorNameOf. The device questions go through
// tedsCapabilityOf with a copied status, so one device without the capability does not fail the
// call.
constexpr char16_t kDefaultSensorName[] = u"TEDS Capable Sensor";
// Templates from here on describe no kind of sensor, and the name comes from the first one below.
constexpr u32 kFirstNonSensorTemplate = 40;

// Searched by template id from front to back, so the order is free while the ids are unique. The
// size has to match the rows: more rows than 17 do not compile, and a larger size would add
// entries with id 0 and a null name.
constexpr std::array<std::pair<u32, const char16_t*>, 17> kSensorNames = {{
    {0, u"AI:Acceleration"},
    {1, u"AI:Acceleration"},
    {24, u"AI:Acceleration"},
    {25, u"AI:Acceleration or Force"},
    {12, u"AI:Microphone"},
    {27, u"AI:Microphone"},
    {28, u"AI:Microphone"},
    {30, u"AI:Voltage"},
    {31, u"AI:Current"},
    {32, u"AI:Resistance"},
    {33, u"AI:Bridge"},
    {34, u"AI:LVDT or RVDT"},
    {35, u"AI:Strain Gage"},
    {36, u"AI:Temperature:Thermocouple"},
    {37, u"AI:Temperature:RTD"},
    {38, u"AI:Temperature:Thermistor Iex or Vex"},
    {39, u"AI:Custom Voltage with Excitation"},
}};

// The usage types of analog-input channels.
const std::vector<i32> kAnalogInputUsages = {1000010322, 1000010323, 1000010278, 1000010301};
// Only the channels that a device has itself, not those reached through it.
constexpr i32 kOwnChannelsFilter = 1;

std::u16string sensorNameOf(const std::vector<u32>& templates) {
  for (const u32 id : templates) {
    // Such templates are passed over wherever they stand. For {41, 36, 30} the 41 is skipped and
    // 36 gives "AI:Temperature:Thermocouple".
    if (id >= kFirstNonSensorTemplate) continue;
    for (const auto& [listed, name] : kSensorNames) {
      if (listed == id) return name;
    }
    // The first sensor template decides even if it has no name here. For {5, 30} the 5 is not
    // listed, so the result is the default name and not "AI:Voltage".
    break;
  }
  return kDefaultSensorName;
}

// The device and the channel that a physical channel's record is kept under. The whole channel when it has a record
// (Dev1/port0/line3), else its channel part (Dev1/port0).
std::u16string recordChannel(tTrelConfigurationImpl& session, const std::u16string& physicalChannel, _GUID& device,
                             tStatus2& status) {
  const tChannelText parts = splitPhysicalChannel(physicalChannel);
  session.devices.getDeviceGuidByDeviceIdentifier(tName(parts.device), device, status);
  tName identifier;
  // Records are kept under the identifier that the device has in the storage, so it is asked back
  // by GUID instead of being taken from the caller's text.
  session.devices.getDeviceIdentifier(device, identifier, status);
  // The empty text comes with a failed status. Callers pass both on to the overloads that take a
  // GUID, which check the status before they use a record.
  if (!status.ok()) return {};
  // Leading slashes are dropped, so "/port0/line3" becomes "port0/line3". Text that is empty or
  // all slashes gives an empty whole.
  const size_t start = parts.afterDevice.find_first_not_of(u'/');
  std::u16string whole = start == std::u16string::npos ? std::u16string() : parts.afterDevice.substr(start);
  // When both texts are equal the storage is not queried, since either return would give the same
  // channel.
  if (whole != parts.channel &&
      !recordsOf(session.currentStorage(), identifier.exact() + u"/" + whole, status).empty()) {
    return whole;
  }
  return parts.channel;
}

// The capability of the device, or of one of its connectors, that says what it can do with TEDS. Its lookup fails
// quietly, into `lookup`, a copy of the caller's status: a device that cannot be asked has none.
IksvObjectEZPtr tedsCapabilityOf(IksvObjectEZPtr& device, const u32* connector, tStatus2& lookup) {
  // A null connector asks the device as a whole, otherwise the connector of that number is asked.
  IksvObjectEZPtr capability;
  if (connector == nullptr) {
    tTrelConfiguration::getCapabilityByCLSID(device, kTEDSCapabilityCLSID, capability, lookup);
  } else {
    tTrelConfiguration::getCapabilityByCLSIDByConnectorNumber(device, *connector, kTEDSCapabilityCLSID, capability,
                                                              lookup);
  }
  // A failed lookup gives an empty pointer whatever the call left in capability, so callers need
  // to test just the pointer.
  return lookup.ok() ? capability : IksvObjectEZPtr();
}

}  // namespace

// Changes a record that already exists and does not make one. The channel is given without its
// device, whose identifier is put in front of it here.
void tTEDSConfiguration::setTEDSSensorBitstream(const _GUID& device, const std::u16string& channel,
                                                const std::vector<u8>& bits, u32 value, tStatus2& status) {
  guarded(status, [&] {
    tName identifier;
    _session->devices.getDeviceIdentifier(device, identifier, status);
    const tObjectList records = recordsOf(_session->currentStorage(), identifier.exact() + u"/" + channel, status);
    if (!status.ok()) return;
    if (records.empty()) return kUnit.raise(status, kErrorNoSensorRecord);
    const IksvObjectEZPtr& record = records.front();
    // The getter asks for records with this flag at 1, so an empty stream written here reads back
    // as no stream at all.
    const u32 present = bits.empty() ? 0 : 1;
    record.set(kSensorBitsPresentAttribute, present, status);
    record.set(kInstanceInUseAttribute, static_cast<i32>(present), status);
    record.set(kTopLevelAttribute, 0, status);
    // An empty stream only marks the stored one absent.
    if (present != 0) record.set(kSensorBitsAttribute, bits, status);
    // Written for an empty stream too, unlike the bits.
    record.set(kSensorValueAttribute, value, status);
  });
}

void tTEDSConfiguration::setTEDSSensorBitstream(const std::u16string& physicalChannel, const std::vector<u8>& bits,
                                                u32 value, tStatus2& status) {
  guarded(status, [&] {
    _GUID device = kNullGUID;
    const std::u16string channel = recordChannel(*_session, physicalChannel, device, status);
    setTEDSSensorBitstream(device, channel, bits, value, status);
  });
}

void tTEDSConfiguration::getTEDSSensorBitstream(const _GUID& device, const std::u16string& channel, u32& present,
                                                std::vector<u8>& bits, u32& value, tStatus2& status) {
  guarded(status, [&] {
    tName identifier;
    _session->devices.getDeviceIdentifier(device, identifier, status);
    tObjectList records;
    // With the present flag among the conditions, a record whose stream was marked absent is not
    // found and reads the same as a missing record.
    runObjectQuery(_session->currentStorage(), kTEDSSensorInfoCLSID,
                   {tCondition(kSensorChannelAttribute, identifier.exact() + u"/" + channel),
                    tCondition(kSensorBitsPresentAttribute, 1U)},
                   records, status);
    if (!status.ok()) return;
    if (records.empty()) {
      // Having no stream is a normal answer. The status stays good, and bits and value keep what
      // the caller passed in.
      present = 0;
      return;
    }
    const IksvObjectEZPtr& record = records.front();
    // All three values are read into locals and handed over after the check below, so a read that
    // fails halfway leaves the caller's outputs as they were.
    const u32 stored = record.get(kSensorBitsPresentAttribute, status);
    nQZPlatform::tBytes bytes = record.get(kSensorBitsAttribute, status);
    const u32 storedValue = record.get(kSensorValueAttribute, status);
    if (!status.ok()) return;
    present = stored;
    bits = std::move(bytes);
    value = storedValue;
  });
}

void tTEDSConfiguration::getTEDSSensorBitstream(const std::u16string& physicalChannel, u32& present,
                                                std::vector<u8>& bits, u32& value, tStatus2& status) {
  guarded(status, [&] {
    _GUID device = kNullGUID;
    const std::u16string channel = recordChannel(*_session, physicalChannel, device, status);
    getTEDSSensorBitstream(device, channel, present, bits, value, status);
  });
}

void tTEDSConfiguration::getTEDSTemplateIDVtrFromPhysicalChannel(const std::u16string& physicalChannel,
                                                                 std::vector<u32>& ids, tStatus2& status) {
  guarded(status, [&] {
    u32 present = 0;
    std::vector<u8> bits;
    u32 value = 0;
    getTEDSSensorBitstream(physicalChannel, present, bits, value, status);
    // Emptied before the status is checked, so a failed read leaves no ids from an earlier call.
    ids.clear();
    if (!status.ok() || present == 0) return;
    std::vector<tTedsTemplateEntry> entries;
    i32 walked = 0;
    walkTedsTemplates(bits, entries, walked);
    // A negative result of the walk is itself the error code. The ids then stay empty, whatever
    // entries already holds.
    if (walked < 0) return status.setCode(walked);
    for (const tTedsTemplateEntry& entry : entries) ids.push_back(entry.id);
  });
}

void tTEDSConfiguration::setTEDSSensorDisplayName(const std::u16string& physicalChannel, tStatus2& status) {
  guarded(status, [&] {
    // A stream that cannot be read names the sensor as one without templates.
    std::vector<u32> templates;
    // A status of its own keeps a failed read out of the caller's status, as the sensor can still
    // be named.
    tStatus2 reading;
    getTEDSTemplateIDVtrFromPhysicalChannel(physicalChannel, templates, reading);
    if (!reading.ok()) templates.clear();
    _GUID record = kNullGUID;
    getTEDSSensorGUIDFromPhysicalChannel(physicalChannel, record, status);
    // Without a sensor record there is nothing to name, and that is not reported as an error.
    if (!status.ok() || record == kNullGUID) return;
    _session->devices.setDevicePandrelDisplayName(record, tName(sensorNameOf(templates)), status);
  });
}

// Appends to devices, so on a failure the ones already found stay in the list.
void tTEDSConfiguration::getDaqDevicesThatCanControlTEDS(std::vector<_GUID>& devices, tStatus2& status) {
  guarded(status, [&] {
    tObjectList all;
    // No conditions are given, so the query takes in the device objects of the storage without
    // narrowing them.
    runObjectQuery(_session->currentStorage(), kDeviceCLSID, {}, all, status);
    for (IksvObjectEZPtr& device : all) {
      const _GUID id = device.guid(status);
      u32 connectors = 0;
      _session->devices.getNumberOfDeviceConnectors(id, connectors, status);
      if (!status.ok()) return;
      // A lookup that fails ends the questions to this device alone.
      tStatus2 asked = status;
      // With 0 or 1 connectors the device is asked once as a whole, through a null connector. With
      // 4 connectors, numbers 0 to 3 are asked in turn.
      const u32 count = connectors < 2 ? 1 : connectors;
      for (u32 connector = 0; connector < count && asked.ok(); ++connector) {
        const IksvObjectEZPtr capability = tedsCapabilityOf(device, connectors < 2 ? nullptr : &connector, asked);
        if (capability && capability.get(kCanControlTEDSAttribute, status) == 1) {
          devices.push_back(id);
          // One capable connector is enough, and stopping here keeps the device from being listed
          // twice.
          break;
        }
        if (!status.ok()) return;
      }
    }
  });
}

void tTEDSConfiguration::canDaqDeviceConnectorControlTEDS(const _GUID& device, u32 connector, u32& canControl,
                                                          tStatus2& status) {
  guarded(status, [&] {
    IksvObjectEZPtr object = _session->currentStorage().open(device, status);
    u32 connectors = 0;
    _session->devices.getNumberOfDeviceConnectors(device, connectors, status);
    if (!status.ok()) return;
    // Cleared after the check, so a failure above leaves the caller's value alone. From here on a
    // missing capability reads as 0.
    canControl = 0;
    // A device of one connector answers for it; one without connectors is asked at the connector all the same.
    tStatus2 asked = status;
    const IksvObjectEZPtr capability = tedsCapabilityOf(object, connectors == 1 ? nullptr : &connector, asked);
    if (capability) capability.read(kCanControlTEDSAttribute, canControl, status);
  });
}

void tTEDSConfiguration::getDaqDevicesThatCanAcquireFromTEDS(std::vector<_GUID>& devices, tStatus2& status) {
  guarded(status, [&] {
    std::vector<_GUID> all;
    runQuery(_session->currentStorage(), kDeviceCLSID, {}, all, status);
    for (const _GUID& device : all) {
      // The status is shared by the whole list: once it has failed, the devices that follow are
      // answered with 0 and not added.
      if (canDaqDeviceAcquireFromTEDS(device, status) != 0) devices.push_back(device);
    }
  });
}

u32 tTEDSConfiguration::canDaqDeviceAcquireFromTEDS(const _GUID& device, tStatus2& status) {
  return guardedOr(0U, status, [&]() -> u32 {
    IksvObjectEZPtr object = _session->currentStorage().open(device, status);
    u32 connectors = 0;
    _session->devices.getNumberOfDeviceConnectors(device, connectors, status);
    if (!status.ok()) return 0;
    tStatus2 asked = status;
    if (connectors < 2) {
      const IksvObjectEZPtr capability = tedsCapabilityOf(object, nullptr, asked);
      return capability ? capability.get(kCanAcquireFromTEDSAttribute, status) : 0;
    }
    // The first connector with a non-zero value decides. That value is returned as stored and need
    // not be 1, so callers compare the result with 0.
    for (u32 connector = 0; connector < connectors; ++connector) {
      const IksvObjectEZPtr capability = tedsCapabilityOf(object, &connector, asked);
      const u32 value = capability ? capability.get(kCanAcquireFromTEDSAttribute, status) : 0;
      if (!status.ok()) return 0;
      if (value != 0) return value;
    }
    return 0;
  });
}

void tTEDSConfiguration::getDeviceAIPhysicalChannels(const std::u16string& identifier,
                                                     std::vector<std::u16string>& physicalChannels, tStatus2& status) {
  guarded(status, [&] {
    physicalChannels.clear();
    std::vector<i32> usages;
    // The call also fills in usages, which is dropped here because the usage types were chosen by
    // the caller of it.
    _session->devices.getFilteredDevicePhysicalChannelsFromUsageType(identifier, kAnalogInputUsages, kOwnChannelsFilter,
                                                                     physicalChannels, usages, status);
  });
}

}  // namespace nQZORVEX100
