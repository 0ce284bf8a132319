// The process-wide cache of component lists: for a component, the components that it stands for. It is read and
// written under the per-process mutex, and emptied whenever a session learns that the configuration changed.
#pragma once

#include <qzorvex/componentInfo.h>

#include <unordered_map>
#include <vector>

#include "foundation/operation.h"

namespace nQZORVEX100 {

// A component's channel names compare without regard to case, and its expert takes no part. The hash, for its part,
// reads the exact code units, so keys that differ only in case may miss each other: that costs a recomputation only.
size_t hashComponentInfo(const _tComponentInfo& component) noexcept;
bool sameComponent(const _tComponentInfo& a, const _tComponentInfo& b) noexcept;

struct tComponentInfoHash {
  size_t operator()(const _tComponentInfo& component) const noexcept { return hashComponentInfo(component); }
};
struct tSameComponent {
  bool operator()(const _tComponentInfo& a, const _tComponentInfo& b) const noexcept { return sameComponent(a, b); }
};

using tComponentListCache =
    std::unordered_map<_tComponentInfo, std::vector<_tComponentInfo>, tComponentInfoHash, tSameComponent>;

tComponentListCache& componentListCache();

}  // namespace nQZORVEX100
