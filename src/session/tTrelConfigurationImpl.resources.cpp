#include <qzplatform/deviceTree.h>

#include <qzorvex/tRemoteORVEXListener.h>

#include <mutex>

#include "session/tBexDeviceTreeLockHelper.h"
#include "session/tTrelConfigurationImpl.h"
#include "store/storeHelpers.h"

namespace nQZORVEX100 {
namespace {

using nQZPlatform::tDeviceRef;

constexpr tErrorUnit kUnit{"tTrelConfigurationImpl"};

constexpr u32 kPlaceInChassisRaw = 17730;
// The byte at which a place record holds its value, after its kind and its length.
constexpr size_t kPlaceValueOffset = 8;

// The number attribute of the node that each single-number kind reads, by kind; 0 for the kinds that read otherwise.
constexpr u32 kNumberOfKind[] = {0, 3, 6, 4, 10, 9, 0, 0, 0, 7, 21};
constexpr u32 kLastKind = 10;

void appendRanges(const tDeviceRef& node, u32 list, std::vector<u32>& values) {
  for (const nQZPlatform::tRangeEntry& range : node->getRangeListAttribute(list)) {
    const u32 base = static_cast<u32>(range.low);
    values.push_back(base);
    values.push_back(base + static_cast<u32>(range.high) - 1);
  }
}

// Reads the kind from the node; gives whether the kind is one that a node answers.
bool readResource(const tDeviceRef& node, u32 kind, std::vector<u32>& values) {
  switch (kind) {
    case 0:
      appendRanges(node, 1, values);
      return true;
    case 8:
      appendRanges(node, 0, values);
      return true;
    case 6:
      for (const nQZPlatform::tPairEntry& line : node->getPairListAttribute(0)) values.push_back(line.second);
      return true;
    case 7: {
      const std::vector<u8> place = node->getRawAttribute(kPlaceInChassisRaw);
      u32 value = 0;
      if (place.size() >= kPlaceValueOffset + sizeof value) {
        for (size_t i = 0; i < sizeof value; ++i) value |= static_cast<u32>(place[kPlaceValueOffset + i]) << (8 * i);
      }
      values.push_back(value);
      return true;
    }
    default:
      if (kind > kLastKind) return false;
      values.push_back(node->getNumberAttribute(kNumberOfKind[kind]));
      return true;
  }
}

template <typename Value>
void appendValue(std::vector<u8>& bytes, const Value& value) {
  const auto* first = reinterpret_cast<const u8*>(&value);
  bytes.insert(bytes.end(), first, first + sizeof value);
}

bool isTransportFailure(i32 code) {
  return code == kErrorRemoteUnreachable || code == kErrorRemoteBadReply || code == kErrorRemoteDisconnected;
}

}  // namespace

void tTrelConfigurationImpl::connectRemoteListener(tStatus2& status) {
  guarded(status, [&] {
    if (_proxy) return;
    const std::optional<tName> host = getTargetHostname(tStorageMode::kCurrent);
    if (!host) return kUnit.raise(status, kErrorUnsupported);
    // Host names are addresses, so their low bytes are the whole text.
    std::string narrow;
    for (const char16_t unit : host->exact()) narrow += static_cast<char>(unit & 0xFF);
    auto proxy = std::make_unique<tStatus2NetworkProxy>(narrow, kRemoteListenerClassName, status);
    if (status.ok()) _proxy = std::move(proxy);
  });
}

void tTrelConfigurationImpl::invokeRemoteListener(const void* request, u32 requestSize, void* reply, u32 capacity,
                                                  u32& size, u32 operation, u32 argument, tStatus2& status) {
  connectRemoteListener(status);
  if (!status.ok()) return;
  _proxy->invoke(request, requestSize, reply, capacity, size, operation, argument, status);
  // What the host did is in its configuration before it answered; the session's next read must find it.
  waitForPendingChanges(status);
}

void tTrelConfigurationImpl::remoteCreateSimulatedDevice(const _GUID& classID, const _GUID& device, i32 chassis,
                                                         i32 slot, u32& handle, tStatus2& status) {
  kUnit.guarded(status, 1141, [&] {
    std::vector<u8> request;
    appendValue(request, classID);
    appendValue(request, device);
    appendValue(request, chassis);
    appendValue(request, slot);
    u32 made = 0;
    u32 size = 0;
    invokeRemoteListener(request.data(), static_cast<u32>(request.size()), &made, sizeof made, size,
                         kRemoteCreateSimulatedDevice, 0, status);
    if (status.ok()) handle = made;
  });
}

void tTrelConfigurationImpl::remoteDestroyProductInstance(const _GUID& device, u32 wait, tStatus2& status) {
  guarded(status, [&] {
    std::vector<u8> request;
    appendValue(request, device);
    appendValue(request, wait);
    u32 size = 0;
    invokeRemoteListener(request.data(), static_cast<u32>(request.size()), nullptr, 0, size,
                         kRemoteDestroyProductInstance, 0, status);
  });
}

u32 tTrelConfigurationImpl::remoteDeviceResources(const _GUID& device, u32 kind, std::vector<u32>& values,
                                                  tStatus2& status) {
  connectRemoteListener(status);
  std::vector<u32> reply;
  kUnit.guarded(status, 1239, [&] { reply.resize(kRemoteResourcesCapacity / sizeof(u32)); });
  if (!status.ok()) return 0;
  tStatus2 local = status;
  u32 size = 0;
  // A connection that broke is made anew once.
  for (int budget = 1;; --budget) {
    _proxy->invoke(&device, sizeof device, reply.data(), kRemoteResourcesCapacity, size, kRemoteGetDeviceResources,
                   kind, local);
    if (!status.ok() || !isTransportFailure(local.code()) || budget == 0) break;
    _proxy.reset();
    local = tStatus2();
    connectRemoteListener(local);
    if (!local.ok()) break;
  }
  status.merge(local);
  if (!status.ok()) return 0;
  values.assign(reply.begin(), reply.begin() + size / sizeof(u32));
  return values.empty() ? 0 : 1;
}

u32 tTrelConfigurationImpl::getDeviceResources(const _GUID& device, u32 kind, std::vector<u32>& values,
                                               tStatus2& status) {
  values.clear();
  return kUnit.guarded(status, 1429, [&]() -> u32 {
    const std::optional<tName> host = getTargetHostname(tStorageMode::kCurrent);
    if (!host) {
      kUnit.raise(status, kErrorUnsupported);
      return 0;
    }
    if (isLocalHost(*host, status) == 0 && status.ok()) return remoteDeviceResources(device, kind, values, status);
    _GUID platformID{};
    nQZGARN100::convertGUIDToKPGUID(device, platformID, status);
    nQZPlatform::iDeviceTree* tree = nQZPlatform::iDeviceTree::getDeviceTree();
    if (tree == nullptr || !status.ok()) return 0;
    // The node must not go while it is read.
    tBexDeviceTreeLockHelper guard;
    tree->addObserver(&guard);
    bool read = false;
    {
      const std::lock_guard reading(guard.section());
      tDeviceRef node;
      nQZGARN100::getBexDeviceFromGuid(platformID, nQZPlatform::tGuidSelector::kDevice, node, status);
      if (node != nullptr && status.ok()) read = readResource(node, kind, values);
    }
    tree->removeObserver(&guard);
    return read && status.ok() ? 1 : 0;
  });
}

}  // namespace nQZORVEX100
