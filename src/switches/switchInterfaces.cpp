// The classes of the interfaces that switch drivers implement. They live as long as the library, which drivers load
// after it and never outlive.
#include <qzorvex/iKSVSwitch.h>

#include "foundation/operation.h"

namespace nQZORVEX100 {
namespace {

using nQZQOB100::abstractClassCreate;
using nQZQOB100::abstractClassDelete;
using nQZQOB100::tClass;

template <const char* name>
const tClass& interfaceClass() {
  static const tImmortal<tClass> registered(name, abstractClassCreate, abstractClassDelete);
  return *registered;
}

constexpr char kSwitchName[] = "nQZORVEX100::iKSVSwitch";
constexpr char kCapabilitiesName[] = "nQZORVEX100::iKSVSwitchCapabilities";
constexpr char kPropertiesName[] = "nQZORVEX100::iKSVSwitchProperties";
constexpr char kTopologyName[] = "nQZORVEX100::iKSVSwitchTopology";
constexpr char kAnalogBusName[] = "nQZORVEX100::iKSVAnalogBus";

// Registered while the library loads, so that the object library knows them by name before any driver asks.
[[maybe_unused]] const tClass& kSwitchClass = interfaceClass<kSwitchName>();
[[maybe_unused]] const tClass& kCapabilitiesClass = interfaceClass<kCapabilitiesName>();
[[maybe_unused]] const tClass& kPropertiesClass = interfaceClass<kPropertiesName>();
[[maybe_unused]] const tClass& kTopologyClass = interfaceClass<kTopologyName>();
[[maybe_unused]] const tClass& kAnalogBusClass = interfaceClass<kAnalogBusName>();

}  // namespace

const tClass& iKSVSwitch::staticGetClass() { return interfaceClass<kSwitchName>(); }
const tClass& iKSVSwitchCapabilities::staticGetClass() { return interfaceClass<kCapabilitiesName>(); }
const tClass& iKSVSwitchProperties::staticGetClass() { return interfaceClass<kPropertiesName>(); }
const tClass& iKSVSwitchTopology::staticGetClass() { return interfaceClass<kTopologyName>(); }
const tClass& iKSVAnalogBus::staticGetClass() { return interfaceClass<kAnalogBusName>(); }

}  // namespace nQZORVEX100
