// A component: a device and the names of the channels of it that are meant, with the expert that serves them.
#pragma once

#include <qzorvex/common.h>

#include <string>
#include <vector>

namespace nQZORVEX100 {

struct _tComponentInfo {
  _GUID device{};
  // May be empty: the whole device.
  std::vector<std::u16string> channelNames;
  // Empty until it is known.
  std::string expertName;
};

}  // namespace nQZORVEX100
