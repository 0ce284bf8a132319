// The base of the interfaces by which the library reaches objects that drivers create by class name to work on store
// objects of their own, such as a switch's topologies (see <qzorvex/iKSVSwitch.h>). They are registered with the
// object library while the library is loaded, so that such an object found by name can be cast to them.
#pragma once

#include <qzorvex/common.h>
#include <qzplatform/objects.h>

namespace nQZORVEX100 {

class QZ_EXPORT iKSVObject : public virtual nQZQOB100::tObject {
 public:
  static const nQZQOB100::tClass& staticGetClass();
  void* ___CPPZOVCast(nQZQOB100::tClassKey key) noexcept {
    return nQZQOB100::castTo<iKSVObject, nQZQOB100::tObject>(this, key);
  }
  void* ___CPPZOVDynamicCast(nQZQOB100::tClassKey key) noexcept override { return ___CPPZOVCast(key); }
};

}  // namespace nQZORVEX100
