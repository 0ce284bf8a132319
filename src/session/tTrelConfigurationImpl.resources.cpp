#include <qzplatform/deviceTree.h>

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

}  // namespace

u32 tTrelConfigurationImpl::getDeviceResources(const _GUID& device, u32 kind, std::vector<u32>& values,
                                               tStatus2& status) {
  values.clear();
  return kUnit.guarded(status, 1429, [&]() -> u32 {
    const std::optional<tName> host = getTargetHostname(tStorageMode::kCurrent);
    // Another host's tree is reached through its listener, which a remote session does not offer here.
    if (!host || isLocalHost(*host, status) == 0) {
      if (status.ok()) kUnit.raise(status, kErrorUnsupported);
      return 0;
    }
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
