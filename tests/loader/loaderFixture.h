// Simulated devices as a caller makes them: a node in the tree, then a wait for the device loader.
#pragma once

#include <qzorvex/tBexDeviceCreator.h>

#include <array>

#include "device/deviceFixture.h"

namespace nQZTest {

using nQZORVEX100::tBexDeviceCreator;

inline constexpr _GUID kDeviceCLSID = guid("FD0CEC60-8263-383F-D0AF-C3369715499C");

struct tSimulated {
  // The device that the loader made, or that the node names; the null GUID when there is none.
  _GUID device{};
  u32 handle = 0;
};

// Inserts the node of a simulated device of the class and returns once the loader is not busy.
tSimulated simulate(tTrelConfiguration& session, const _GUID& classID, const _GUID& device = kNullGUID);

inline constexpr _GUID kKVORDIO8 = guid("8730EEEA-645C-5634-8945-56A6189269BC");

// A simulated compact chassis with a KVOR-AI4 in slot 0 and a KVOR-DIO8 in slot 2, made by the loader from their nodes.
struct tCompactRig {
  _GUID chassis{};
  std::array<_GUID, 2> modules{};
};
tCompactRig simulateCompactRig(tTrelConfiguration& session, tStatus2& status);

}  // namespace nQZTest
