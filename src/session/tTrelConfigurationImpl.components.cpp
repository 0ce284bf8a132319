// The lists of components that a component stands for, as the mapper plug-in of its device's class gives them, with
// the expert of their channels. Kept for the local host under the per-process mutex.
#include <qzorvex/tStatDevCapHierarchyTable.h>
#include <qzplatform/tStatus2Description.h>

#include <algorithm>
#include <mutex>
#include <unordered_set>

#include "device/capabilityAttributes.h"
#include "foundation/asciiText.h"
#include "session/componentListCache.h"
#include "session/processState.h"
#include "session/tTrelConfigurationImpl.h"
#include "store/storeHelpers.h"

namespace nQZORVEX100 {

namespace {

constexpr tErrorUnit kUnit{"tTrelConfigurationImpl"};
constexpr tErrorUnit kSessionUnit{"tTrelConfiguration"};

// The ids under which an error names the device and the channel.
constexpr i32 kDeviceReportItem = 1;
constexpr i32 kChannelReportItem = 30;
// A channel that cannot be combined names the kinds of channel that can.
constexpr i32 kAcceptedValuesReportItem = 173;
constexpr u32 kBusChannelProperty = 6271;
constexpr i32 kBusChannelKinds[] = {10151, 10153};

bool namesChannel(const tPhysicalChannelInfo& channel, const tName& name) {
  tName own;
  channel.getName(own);
  if (own == name) return true;
  std::vector<tName> aliases;
  channel.getAliases(aliases);
  return std::ranges::find(aliases, name) != aliases.end();
}

const tPhysicalChannelInfo* findChannel(const std::vector<tPhysicalChannelInfo>& channels, const tName& name) {
  const auto found =
      std::ranges::find_if(channels, [&](const tPhysicalChannelInfo& c) { return namesChannel(c, name); });
  return found == channels.end() ? nullptr : &*found;
}

// The expert of the first channel that the name names.
bool matchComponentNameToChannel(const std::vector<tName>& names, const std::vector<tPhysicalChannelInfo>& channels,
                                 std::string& expert) {
  if (names.empty()) return false;
  const tPhysicalChannelInfo* channel = findChannel(channels, names.front());
  if (channel == nullptr) return false;
  channel->getExpert(expert);
  return true;
}

// Raises kErrorUnknownChannel on behalf of a component, with the device and the channel that was not found.
void raiseUnknownChannel(const tErrorUnit& unit, u32 line, const _GUID* device, const std::u16string* channel,
                         tStatus2& status) {
  tStatus2 building;
  nQZWELM100::tStatus2Description description(building);
  if (device != nullptr) description.addReportItem(kDeviceReportItem, nQZWELM100::tGUIDReportable(*device), building);
  if (channel != nullptr) {
    description.addReportItem(kChannelReportItem, nQZWELM100::tWStringReportable(*channel, building), building);
  }
  if (!building.ok()) {
    status.merge(building);
    return;
  }
  unit.raise(status, kErrorUnknownChannel, description, line);
}

}  // namespace

void tTrelConfiguration::getComponentList(const _tComponentInfo& component, std::vector<_tComponentInfo>& list,
                                          tStatus2& status) {
  _impl->getComponentList(component, list, status);
}

void tTrelConfigurationImpl::getComponentList(const _tComponentInfo& component, std::vector<_tComponentInfo>& list,
                                              tStatus2& status) {
  guarded(status, [&] {
    const std::lock_guard hold(perProcessMutex().mutex());
    if (findCachedComponentList(component, list, status)) return;

    const IksvObjectEZPtr device = currentStorage().open(component.device, status);
    const _GUID classID = device.classGUID(status);
    const tStatDevCapHierarchyTable* table = getStatDevCapHierarchyTableInstance(status);
    tName mapperName;
    if (table != nullptr)
      table->getClassStringAttribute(classID, kParentChannelMapperClassAttribute, mapperName, status);
    if (!status.ok()) return;
    if (mapperName.empty()) {
      list.insert(list.begin(), component);
    } else {
      iParentPhysicalChannelMapper* mapper = getPluginMapper(lowBytes(mapperName), status);
      if (status.ok()) mapper->mapComponent(owner(), component, list, status);
    }
    if (!status.ok()) return;

    // A mapper may answer with nothing; that answer is kept as it is.
    if (!list.empty() && list.front().expertName.empty()) {
      _tComponentInfo& first = list.front();
      std::vector<tPhysicalChannelInfo> channels;
      getPhysicalChannels(first.device, channels, status);
      std::vector<tName> names(first.channelNames.begin(), first.channelNames.end());
      expandComponentNames(names, channels, status);
      if (!status.ok()) return;
      const bool matched = names.size() < 2 ? matchComponentNameToChannel(names, channels, first.expertName)
                                            : matchComponentNamesToChannels(names, channels, first.expertName, status);
      if (!matched) {
        raiseUnknownChannel(kSessionUnit, 621, &first.device,
                            first.channelNames.empty() ? nullptr : &first.channelNames.front(), status);
        return;
      }
    }
    cacheComponentList(component, list, status);
  });
}

void tTrelConfigurationImpl::expandComponentNames(std::vector<tName>& names,
                                                  const std::vector<tPhysicalChannelInfo>& channels, tStatus2& status) {
  guarded(status, [&] {
    // What each name was expanded from, so that a list that leads back to one of them is caught instead of growing
    // without end.
    std::vector<std::unordered_set<tName>> origins(names.size());
    size_t at = 0;
    while (at < names.size()) {
      const tPhysicalChannelInfo* channel = findChannel(channels, names[at]);
      std::vector<tName> expansion;
      if (channel != nullptr) channel->getExpansionList(expansion);
      if (expansion.empty()) {
        ++at;
        continue;
      }
      std::unordered_set<tName> from = std::move(origins[at]);
      from.insert(names[at]);
      if (std::ranges::any_of(expansion, [&](const tName& name) { return from.contains(name); })) {
        kUnit.raise(status, kErrorInconsistent);
        return;
      }
      names.erase(names.begin() + static_cast<std::ptrdiff_t>(at));
      origins.erase(origins.begin() + static_cast<std::ptrdiff_t>(at));
      names.insert(names.begin() + static_cast<std::ptrdiff_t>(at), expansion.begin(), expansion.end());
      origins.insert(origins.begin() + static_cast<std::ptrdiff_t>(at), expansion.size(), from);
    }
  });
}

bool tTrelConfigurationImpl::matchComponentNamesToChannels(const std::vector<tName>& names,
                                                           const std::vector<tPhysicalChannelInfo>& channels,
                                                           std::string& expert, tStatus2& status) {
  return guardedOr(false, status, [&] {
    std::vector<std::string> experts;
    experts.reserve(names.size());
    for (const tName& name : names) {
      const tPhysicalChannelInfo* channel = findChannel(channels, name);
      if (channel == nullptr) {
        _GUID device{};
        if (!channels.empty()) channels.front().getDevice(device);
        raiseUnknownChannel(kUnit, 456, channels.empty() ? nullptr : &device, &name, status);
        return false;
      }
      if (channel->isBus() == 0) {
        tStatus2 building;
        nQZWELM100::tStatus2Description description(building);
        description.addReportItem(kChannelReportItem, nQZWELM100::tWStringReportable(name, building), building);
        description.addReportItem(
            kAcceptedValuesReportItem,
            nQZWELM100::tEnumPropertyReportable(
                kBusChannelProperty, std::vector<i32>(std::begin(kBusChannelKinds), std::end(kBusChannelKinds)),
                building),
            building);
        if (building.ok()) {
          kUnit.raise(status, kErrorNotABusChannel, description, 477);
        } else {
          status.merge(building);
        }
        return false;
      }
      channel->getExpert(experts.emplace_back());
    }
    if (std::ranges::adjacent_find(experts, std::not_equal_to<>()) != experts.end()) {
      kUnit.raise(status, kErrorMixedExperts, 490);
      return false;
    }
    expert = experts.empty() ? std::string() : experts.front();
    return true;
  });
}

bool tTrelConfigurationImpl::componentListsApply(tStatus2& status) const {
  const std::optional<tName> target = getTargetHostname(tStorageMode::kCurrent);
  return target.has_value() && isLocalHost(*target, status) != 0;
}

bool tTrelConfigurationImpl::findCachedComponentList(const _tComponentInfo& component,
                                                     std::vector<_tComponentInfo>& list, tStatus2& status) {
  return guardedOr(false, status, [&] {
    if (!componentListsApply(status)) return false;
    const std::lock_guard hold(perProcessMutex().mutex());
    if (invalidateCachesIfChanged(status) != 0) return false;
    const auto& cache = componentListCache();
    const auto found = cache.find(component);
    if (found == cache.end()) return false;
    list = found->second;
    return true;
  });
}

void tTrelConfigurationImpl::cacheComponentList(const _tComponentInfo& component,
                                                const std::vector<_tComponentInfo>& list, tStatus2& status) {
  if (!status.ok() || !componentListsApply(status)) return;
  const std::lock_guard hold(perProcessMutex().mutex());
  // A list that cannot be kept only costs a recomputation.
  try {
    auto& cache = componentListCache();
    cache.erase(component);
    cache.emplace(component, list);
  } catch (const std::bad_alloc&) {
  }
}

}  // namespace nQZORVEX100
