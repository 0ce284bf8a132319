// The interface classes that objects created by class name are cast to, registered while the library is loaded.
#include <qzorvex/iKSVObject.h>
#include <qzorvex/iKSVResourceName.h>
#include <qzorvex/iKSVSwitch.h>
#include <qzorvex/iParentPhysicalChannelMapper.h>
#include <qzorvex/iPhysicalChannelSupplier.h>

#include "foundation/operation.h"

namespace nQZORVEX100 {
namespace {

// The library is never unloaded, and threads that outlive main() may still cast, so the classes are never destroyed.
template <const char* name>
const nQZQOB100::tClass& interfaceClass() {
  // Each name makes its own instance of the template and so has its own static, built once on the
  // first call even when threads race for it. Later calls with that name return the same object.
  static const tImmortal<nQZQOB100::tClass> registered(name, nQZQOB100::abstractClassCreate,
                                                       nQZQOB100::abstractClassDelete);
  return *registered;
}

// The names are arrays with static storage because a string literal cannot be a template argument.
// Their text is what the class is registered under, so it has to match the qualified name by which
// the class is looked up.
constexpr char kKSVObjectName[] = "nQZORVEX100::iKSVObject";
constexpr char kKSVSwitchName[] = "nQZORVEX100::iKSVSwitch";
constexpr char kKSVSwitchCapabilitiesName[] = "nQZORVEX100::iKSVSwitchCapabilities";
constexpr char kKSVSwitchPropertiesName[] = "nQZORVEX100::iKSVSwitchProperties";
constexpr char kKSVSwitchTopologyName[] = "nQZORVEX100::iKSVSwitchTopology";
constexpr char kKSVAnalogBusName[] = "nQZORVEX100::iKSVAnalogBus";
constexpr char kKSVResourceNameName[] = "nQZORVEX100::iKSVResourceName";
constexpr char kMapperName[] = "nQZORVEX100::iParentPhysicalChannelMapper";
constexpr char kSupplierName[] = "nQZORVEX100::iPhysicalChannelSupplier";

// Nothing reads these references. Their initialisation calls interfaceClass as the library loads,
// which registers the classes then; without them a class would be registered only at the first
// call of its staticGetClass. A new interface needs a name above, a reference here and a
// staticGetClass below.
[[maybe_unused]] const nQZQOB100::tClass& kKSVObjectClass = interfaceClass<kKSVObjectName>();
[[maybe_unused]] const nQZQOB100::tClass& kKSVSwitchClass = interfaceClass<kKSVSwitchName>();
[[maybe_unused]] const nQZQOB100::tClass& kKSVSwitchCapabilitiesClass = interfaceClass<kKSVSwitchCapabilitiesName>();
[[maybe_unused]] const nQZQOB100::tClass& kKSVSwitchPropertiesClass = interfaceClass<kKSVSwitchPropertiesName>();
[[maybe_unused]] const nQZQOB100::tClass& kKSVSwitchTopologyClass = interfaceClass<kKSVSwitchTopologyName>();
[[maybe_unused]] const nQZQOB100::tClass& kKSVAnalogBusClass = interfaceClass<kKSVAnalogBusName>();
[[maybe_unused]] const nQZQOB100::tClass& kKSVResourceNameClass = interfaceClass<kKSVResourceNameName>();
[[maybe_unused]] const nQZQOB100::tClass& kMapperClass = interfaceClass<kMapperName>();
[[maybe_unused]] const nQZQOB100::tClass& kSupplierClass = interfaceClass<kSupplierName>();

}  // namespace

// These call interfaceClass instead of returning the references above, so that they also work from
// another static initialiser that runs before those references are set. Both ways lead to the same
// object, since the name is the same.
const nQZQOB100::tClass& iKSVObject::staticGetClass() { return interfaceClass<kKSVObjectName>(); }
const nQZQOB100::tClass& iKSVSwitch::staticGetClass() { return interfaceClass<kKSVSwitchName>(); }
const nQZQOB100::tClass& iKSVSwitchCapabilities::staticGetClass() {
  return interfaceClass<kKSVSwitchCapabilitiesName>();
}
const nQZQOB100::tClass& iKSVSwitchProperties::staticGetClass() { return interfaceClass<kKSVSwitchPropertiesName>(); }
const nQZQOB100::tClass& iKSVSwitchTopology::staticGetClass() { return interfaceClass<kKSVSwitchTopologyName>(); }
const nQZQOB100::tClass& iKSVAnalogBus::staticGetClass() { return interfaceClass<kKSVAnalogBusName>(); }
const nQZQOB100::tClass& iKSVResourceName::staticGetClass() { return interfaceClass<kKSVResourceNameName>(); }
const nQZQOB100::tClass& iParentPhysicalChannelMapper::staticGetClass() { return interfaceClass<kMapperName>(); }
const nQZQOB100::tClass& iPhysicalChannelSupplier::staticGetClass() { return interfaceClass<kSupplierName>(); }

}  // namespace nQZORVEX100
