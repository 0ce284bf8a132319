// The channels of one device as programs name them, its digital ports and lines, and its connectors.
#include <qzorvex/tDeviceConfiguration.h>
#include <qzorvex/tTrelConfiguration.h>

#include <algorithm>

#include "device/capabilityAttributes.h"
#include "session/processState.h"
#include "session/tTrelConfigurationImpl.h"
#include "store/storeHelpers.h"

namespace nQZORVEX100 {

namespace {

// Lists a device's channels under the names programs use, splits digital ports into their lines
// and reads the device's connectors. The channel lists are fetched from the session, filtered and
// renamed on each call. The port questions share a map of ports held for one device at a time,
// which is rebuilt when another device is asked about. The methods that answer from this map hold
// the per-process mutex while they fill and search it. Connectors come from a capability of the
// device, whose absence is an ordinary case.
constexpr tErrorUnit kUnit{"tDeviceConfiguration"};

// The filters of getFilteredDevicePhysicalChannelsFromUsageType that do not name one locality.
constexpr i32 kWithoutInternalChannels = 1;
// The terminal configuration lists also use -1, as an end mark. The two do not meet: this one is a
// filter passed in, the other is written to the output.
constexpr i32 kAllChannels = -1;
constexpr i32 kInternalLocalities[] = {1, 2};
constexpr i32 kEndOfTerminalConfigurations = -1;

// The filter names what is dropped, not what is kept. Filter 2 drops locality 2 and keeps 1,
// filter 1 drops both 1 and 2, and filter -1 drops nothing. Because 1 has this wider meaning,
// locality 1 cannot be dropped by itself.
bool leftOut(i32 filter, i32 locality) {
  if (filter == kAllChannels) return false;
  if (filter == kWithoutInternalChannels)
    return std::ranges::find(kInternalLocalities, locality) != std::end(kInternalLocalities);
  return locality == filter;
}

// The connector objects of the device, when it lists them.
bool connectorsOf(const IksvObjectEZPtr& device, nQZPlatform::tObjectList& connectors, tStatus2& status) {
  IksvObjectEZPtr holder = device;
  IksvObjectEZPtr capability;
  if (tTrelConfiguration::getCapabilityByCLSID(holder, kConnectorsCapabilityCLSID, capability, status) == 0)
    return false;
  getObjectListAttribute(capability, kCapabilitiesAttribute, connectors, status);
  return status.ok();
}

}  // namespace

void tDeviceConfiguration::getDevicePhysicalChannelsFromUsageType(const std::u16string& identifier,
                                                                  const std::vector<i32>& usageTypes,
                                                                  std::vector<std::u16string>& names,
                                                                  std::vector<i32>& terminalConfigurations,
                                                                  tStatus2& status) {
  getFilteredDevicePhysicalChannelsFromUsageType(identifier, usageTypes, kWithoutInternalChannels, names,
                                                 terminalConfigurations, status);
}

void tDeviceConfiguration::getDevicePhysicalChannelsIncludingInternalFromUsageType(
    const std::u16string& identifier, const std::vector<i32>& usageTypes, std::vector<std::u16string>& names,
    std::vector<i32>& terminalConfigurations, tStatus2& status) {
  getFilteredDevicePhysicalChannelsFromUsageType(identifier, usageTypes, kAllChannels, names, terminalConfigurations,
                                                 status);
}

void tDeviceConfiguration::getFilteredDevicePhysicalChannelsFromUsageType(
    const std::u16string& identifier, const std::vector<i32>& usageTypes, i32 filter,
    std::vector<std::u16string>& names, std::vector<i32>& terminalConfigurations, tStatus2& status) {
  guarded(status, [&] {
    names.clear();
    terminalConfigurations.clear();
    _GUID device{};
    getDeviceGuidByDeviceIdentifier(identifier, device, status);
    std::vector<tPhysicalChannelInfo> channels;
    _session->getPhysicalChannels(device, channels, status);
    if (!status.ok()) return;
    // Narrows `channels` in place by usage, before the locality filter below looks at what is
    // left.
    filterPhysicalChannelsByUsage(usageTypes, channels);
    for (const tPhysicalChannelInfo& channel : channels) {
      if (leftOut(filter, channel.getChannelLocality())) continue;
      tName name;
      channel.getName(name);
      // The identifier as the caller wrote it: callers compare the names with what they passed.
      names.push_back(identifier + u"/" + name.exact());
      // The configurations of all the channels go into one flat list, each run closed by -1, so
      // the n-th run belongs to the n-th name. Two channels, one with types 5 and 7 and one with
      // none, give 5, 7, -1, -1. The mark is written for an empty run too, since the pairing would
      // shift without it.
      std::vector<i32> types;
      channel.getSupportedTerminalConfigurationTypes(types);
      terminalConfigurations.insert(terminalConfigurations.end(), types.begin(), types.end());
      terminalConfigurations.push_back(kEndOfTerminalConfigurations);
    }
  });
}

// Fills the shared map and takes no lock itself, so the caller must hold the per-process mutex.
// Pointers returned earlier by findPort are invalid afterwards.
void tDeviceConfiguration::buildPortMap(const _GUID& device, tStatus2& status) {
  kUnit.guarded(status, 2904, [&] {
    _portsDevice = device;
    std::vector<tPhysicalChannelInfo> channels;
    _session->getPhysicalChannels(device, channels, status);
    // Both lists are emptied before the status is tested. After a failed read no entries of the
    // former device remain under the new GUID, and the empty port list makes ensurePortMap try
    // again on the next call.
    _ports.clear();
    _lines.clear();
    if (!status.ok()) return;
    for (tPhysicalChannelInfo& channel : channels) {
      // The port test comes first, so a channel that answers yes to both questions is kept as a
      // port and not as a line.
      if (channel.getIsDigitalPort() != 0) {
        tPortEntry& entry = _ports.emplace_back();
        channel.getName(entry.port);
        channel.getExpansionList(entry.lines);
      } else if (channel.isHUVChannel() != 0) {
        tLineEntry& entry = _lines.emplace_back();
        channel.getName(entry.line);
        channel.getAliases(entry.aliases);
        entry.subdevice = channel.getDigitalSubdeviceNumber();
        entry.number = channel.getDigitalLineNumber();
      }
    }
  });
}

void tDeviceConfiguration::ensurePortMap(const _GUID& device, tStatus2& status) {
  // A device without ports is asked again each time: it may be another one with the same answer.
  if (_ports.empty() || _portsDevice != device) buildPortMap(device, status);
}

// The pointer leads into _ports and holds only until the map is rebuilt, so it must be used under
// the same lock that covered ensurePortMap.
const tDeviceConfiguration::tPortEntry* tDeviceConfiguration::findPort(const tName& port) const {
  const auto found = std::ranges::find_if(_ports, [&](const tPortEntry& entry) { return entry.port == port; });
  return found == _ports.end() ? nullptr : &*found;
}

void tDeviceConfiguration::expandPortPhysicalChannel(const _GUID& device, const tName& port, std::vector<tName>& lines,
                                                     tStatus2& status) {
  kUnit.guarded(status, 2729, [&] {
    lines.clear();
    // Held through the search and the copying of the lines, because a call for another device
    // could otherwise replace the map in between.
    const std::lock_guard hold(perProcessMutex().mutex());
    ensurePortMap(device, status);
    if (!status.ok()) return;
    if (const tPortEntry* entry = findPort(port)) {
      lines = entry->lines;
    } else {
      // A name that is no port of the device stands for itself: asking for port0/line3 gives back
      // just port0/line3. This agrees with getNumLinesInPort, which answers 1 for such a name.
      lines.push_back(port);
    }
  });
}

u32 tDeviceConfiguration::getNumLinesInPort(const _GUID& device, const tName& port, tStatus2& status) {
  return guardedOr(1U, status, [&] {
    const std::lock_guard hold(perProcessMutex().mutex());
    ensurePortMap(device, status);
    // With a failed status the map is not searched and the answer falls back to 1, the same as for
    // an unknown port.
    const tPortEntry* entry = status.ok() ? findPort(port) : nullptr;
    return entry != nullptr ? static_cast<u32>(entry->lines.size()) : 1U;
  });
}

u32 tDeviceConfiguration::getNumberOfPorts(const _GUID& device, tStatus2& status) {
  return guardedOr(0U, status, [&] {
    const std::lock_guard hold(perProcessMutex().mutex());
    ensurePortMap(device, status);
    if (!status.ok()) return 0U;
    // A port counts when its lines are named below it; a port that only links others, such as port0:1, does not.
    return static_cast<u32>(std::ranges::count_if(_ports, [](const tPortEntry& entry) {
      // For port0 with the first line port0/line0 the text "port0/" is found and the port counts.
      // For port0:1 with the same first line "port0:1/" is not found. Only the first line is
      // looked at, and a port without lines is not counted.
      return !entry.lines.empty() &&
             nQZHOVA100::findCaseInsensitive(entry.lines.front(), 0, entry.port.exact() + u"/") != std::u16string::npos;
    }));
  });
}

// Returns 1 with `values` filled, 0 with a good status when the device has no such capability, or
// 0 with an error when the capability is there but cannot be read. `values` is replaced only in
// the first case.
u32 tDeviceConfiguration::getDeviceDigitalConfigurability(const _GUID& device, std::vector<i32>& values,
                                                          tStatus2& status) {
  if (!status.ok()) return 0;
  tStatus2 local = status;
  IksvObjectEZPtr object = _session->currentStorage().open(device, local);
  IksvObjectEZPtr capability;
  std::vector<i32> found;
  if (tTrelConfiguration::getCapabilityByCLSID(object, kDigitalConfigurabilityCapabilityCLSID, capability, local) ==
      0) {
    // Having no such values is an answer, not a failure.
    status.clear();
    return 0;
  }
  // The device has them, so values that cannot be read are a failure.
  getLongListAttribute(capability, kDigitalConfigurabilityAttribute, found, local);
  // From here on the outcome of the private copy becomes the caller's.
  status = local;
  if (!local.ok()) return 0;
  values = std::move(found);
  return 1;
}

void tDeviceConfiguration::getNumberOfDeviceConnectors(const _GUID& device, u32& count, tStatus2& status) {
  if (!status.ok()) return;
  // A device that does not list its connectors counts as having one, and 1 is also what remains
  // when reading fails. A capability with an empty list gives 0.
  count = 1;
  const IksvObjectEZPtr object = _session->currentStorage().open(device, status);
  nQZPlatform::tObjectList connectors;
  if (connectorsOf(object, connectors, status)) count = static_cast<u32>(connectors.size());
}

void tDeviceConfiguration::getDeviceConnectorName(const _GUID& device, u32 connector, std::u16string& name,
                                                  tStatus2& status) {
  guarded(status, [&] {
    const IksvObjectEZPtr object = _session->currentStorage().open(device, status);
    nQZPlatform::tObjectList connectors;
    // A device that lists no connectors leaves `name` untouched without an error, although
    // getNumberOfDeviceConnectors reports 1 for it.
    if (!connectorsOf(object, connectors, status)) return;
    // Connectors are numbered from 0: with two of them 0 and 1 are valid, and 2 raises
    // kErrorNoSuchConnector.
    if (connector >= connectors.size()) return kUnit.raise(status, kErrorNoSuchConnector, 2820);
    getStringAttribute(connectors[connector], kConnectorNameAttribute, name, status);
  });
}

}  // namespace nQZORVEX100
