// The physical channels of devices, from the device's channel objects or from the plug-in that its class names. Kept
// per storage and device under the per-process mutex, which also guards the other caches of the process.
#include <qzorvex/tStatDevCapHierarchyTable.h>

#include <mutex>
#include <unordered_map>

#include "device/capabilityAttributes.h"
#include "foundation/asciiText.h"
#include "session/processState.h"
#include "session/tTrelConfigurationImpl.h"
#include "store/storeHelpers.h"

namespace nQZORVEX100 {

namespace {

constexpr tErrorUnit kUnit{"tTrelConfigurationImpl"};

using tChannelsByDevice = std::unordered_map<_GUID, std::vector<tPhysicalChannelInfo>>;

// Per storage, by its URL, and per device, for the life of the process: a device's channels come with its class and do
// not change. A copied configuration holds devices of the same GUIDs, whose channels are its own.
std::unordered_map<std::u16string, tChannelsByDevice>& physicalChannelCache() {
  static const tImmortal<std::unordered_map<std::u16string, tChannelsByDevice>> cache;
  return *cache;
}

}  // namespace

void tTrelConfigurationImpl::getPhysicalChannels(const _GUID& device, std::vector<tPhysicalChannelInfo>& channels,
                                                 tStatus2& status) {
  kUnit.guarded(status, 694, [&] {
    const std::u16string storage = currentStorage().url(status);
    if (!status.ok()) return;
    const std::lock_guard hold(perProcessMutex().mutex());
    std::vector<tPhysicalChannelInfo> computed;
    if (const std::vector<tPhysicalChannelInfo>* kept = keptPhysicalChannels(storage, device, computed, status)) {
      channels.insert(channels.end(), kept->begin(), kept->end());
    } else {
      channels.insert(channels.end(), computed.begin(), computed.end());
    }
  });
}

void tTrelConfigurationImpl::getPhysicalChannelsOfDevices(const std::vector<_GUID>& ofDevices,
                                                          std::vector<tPhysicalChannelInfo>& channels,
                                                          tStatus2& status) {
  kUnit.guarded(status, 694, [&] {
    const std::u16string storage = currentStorage().url(status);
    if (!status.ok()) return;
    const std::lock_guard hold(perProcessMutex().mutex());
    // The kept lists are gathered first, so that the answer is sized once: growing it step by step would copy every
    // record several times, and at thousands of channels those copies, not the records, would set the cost.
    std::vector<const std::vector<tPhysicalChannelInfo>*> lists;
    lists.reserve(ofDevices.size());
    size_t total = 0;
    for (const _GUID& device : ofDevices) {
      tStatus2 own = status;
      std::vector<tPhysicalChannelInfo> computed;
      const std::vector<tPhysicalChannelInfo>* kept = keptPhysicalChannels(storage, device, computed, own);
      if (kept == nullptr) continue;
      lists.push_back(kept);
      total += kept->size();
    }
    channels.reserve(channels.size() + total);
    for (const std::vector<tPhysicalChannelInfo>* kept : lists) tPhysicalChannelInfo::appendKept(*kept, channels);
  });
}

const std::vector<tPhysicalChannelInfo>* tTrelConfigurationImpl::keptPhysicalChannels(
    const std::u16string& storage, const _GUID& device, std::vector<tPhysicalChannelInfo>& computed, tStatus2& status) {
  return guardedOr<const std::vector<tPhysicalChannelInfo>*>(
      nullptr, status, [&]() -> const std::vector<tPhysicalChannelInfo>* {
        tChannelsByDevice& cache = physicalChannelCache()[storage];
        if (const auto cached = cache.find(device); cached != cache.end()) return &cached->second;

        const IksvObjectEZPtr object = currentStorage().open(device, status);
        const _GUID classID = object.classGUID(status);
        const tStatDevCapHierarchyTable* table = getStatDevCapHierarchyTableInstance(status);
        tName supplierName;
        if (table != nullptr)
          table->getClassStringAttribute(classID, kPhysicalChannelSupplierClassAttribute, supplierName, status);
        if (!status.ok()) return nullptr;

        std::vector<tPhysicalChannelInfo>& found = computed;
        found.clear();
        if (!supplierName.empty()) {
          iPhysicalChannelSupplier* supplier = getPluginSupplier(lowBytes(supplierName), status);
          if (!status.ok()) return nullptr;
          supplier->supplyPhysicalChannels(device, found, owner(), status);
          for (tPhysicalChannelInfo& channel : found) {
            _GUID of{};
            channel.getDevice(of);
            if (of == kNullGUID) channel.setDevice(device);
          }
        } else {
          nQZPlatform::tObjectList objects;
          getRelatedObjectsOfClass(object, kSubObjectsAttribute, kPhysicalChannelCLSID, objects, status);
          found.reserve(objects.size());
          for (const IksvObjectEZPtr& channelObject : objects) {
            if (!status.ok()) break;
            tPhysicalChannelInfo channel(channelObject, status);
            channel.setDevice(device);
            found.push_back(std::move(channel));
          }
        }
        // Only a list that was computed whole is kept: a failure must show again at the next call, not turn into a
        // short list reported as success. The kept list is copied whole at every question, so its records keep their
        // fields together.
        if (!status.ok()) return nullptr;
        tPhysicalChannelInfo::keepTogether(found);
        return &cache.emplace(device, std::move(found)).first->second;
      });
}

}  // namespace nQZORVEX100
