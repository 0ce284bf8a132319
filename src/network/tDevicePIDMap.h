// The configured devices whose answers a discovery leaves out: product number to (sleeve serial, module serial) pairs.
#pragma once

#include <map>
#include <utility>
#include <vector>

#include "foundation/operation.h"

namespace nQZORVEX100 {

class tDevicePIDMap {
 public:
  void add(u32 product, u32 sleeve, u32 module, tStatus2& status);
  // Before contains.
  void sortAll();
  u32 contains(u32 product, u32 sleeve, u32 module) const;
  bool empty() const { return _devices.empty(); }

 private:
  std::map<u32, std::vector<std::pair<u32, u32>>> _devices;
};

// The present devices of the session that the driver supports, with their product numbers and serials. A device whose
// numbers cannot be read counts with 0; only running out of memory reaches the status.
void buildConfiguredDevicePIDMap(tTrelConfigurationImpl& session, tDevicePIDMap& devices, tStatus2& status);

}  // namespace nQZORVEX100
