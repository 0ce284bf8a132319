// What a driver offers that keeps a resource name for each of its devices: the tuner driver keeps a tuner's Arb
// resource name, the RADIQ driver the digitizer resource name of a RADIQ signal analyzer. Each name lives on the
// device's own store object, in the storage that the object was opened in, and reaches the other processes with the
// next save.
//
// A driver is a module that is found in two ways. Its locator loads it, and it answers three entry points, found by
// name, for a caller that loads it for each call: the name's length, the name, and setting it. It also registers its
// class with the object library, so that a caller may make its objects by class name and cast them to
// iKSVResourceName.
//
// Every operation takes the caller's status last, does nothing when it holds an error, and stores its own codes by the
// first-error rule. A device that is none of the driver's products gives kErrorWrongKind; a null device or argument,
// kErrorNullArgument. An object belongs to one thread at a time; the entry points may be called from any thread.
#pragma once

#include <qzorvex/common.h>
#include <qzorvex/iKSVObject.h>
#include <qzplatform/ksvEZPtr.h>
#include <qzplatform/objects.h>

#include <string>
#include <string_view>

namespace nQZORVEX100 {

// The tuner driver.
inline constexpr std::string_view kTunerDriverLocator = "bexltp://localhost/qztnr2u";
inline constexpr std::string_view kTunerDriverClassName = "nQZDRASK100::tKSVTuner";

// Its entry points take a pointer to the device's object. The length is that of the narrow name in bytes and its
// NUL; the getter writes the name and its NUL into a buffer of at least that length.
using tTunerLengthEntry = void(IksvObjectEZPtr* device, u32* length, tStatus2& status);
using tTunerGetEntry = void(IksvObjectEZPtr* device, char* name, tStatus2& status);
using tTunerSetEntry = void(IksvObjectEZPtr* device, const char* name, tStatus2& status);
inline constexpr char kTunerLengthEntryName[] = "qzTuner_getArbResourceNameLength";
inline constexpr char kTunerGetEntryName[] = "qzTuner_getArbResourceName";
inline constexpr char kTunerSetEntryName[] = "qzTuner_setArbResourceName";

// The RADIQ driver.
inline constexpr std::string_view kRADIQDriverLocator = "bexltp://localhost/qzRADIQ";
inline constexpr std::string_view kRADIQDriverClassName = "nQZDRASK100::tKSVRADIQ";

// Its entry points take the device's object itself; the length and the name are as the tuner's.
using tRADIQLengthEntry = void(IksvObjectEZPtr& device, u32* length, tStatus2& status);
using tRADIQGetEntry = void(IksvObjectEZPtr& device, char* name, tStatus2& status);
using tRADIQSetEntry = void(IksvObjectEZPtr& device, const char* name, tStatus2& status);
inline constexpr char kRADIQLengthEntryName[] = "qzRADIQ_getDigitizerResourceNameLength";
inline constexpr char kRADIQGetEntryName[] = "qzRADIQ_getDigitizerResourceName";
inline constexpr char kRADIQSetEntryName[] = "qzRADIQ_setDigitizerResourceName";

// One device's resource name. Before it is attached, getting and setting give kErrorWrongState.
class QZ_EXPORT iKSVResourceName : public virtual iKSVObject {
 public:
  // Binds the object to the device's store object, which it holds from then on.
  virtual void attach(const IksvObjectEZPtr& device, tStatus2& status) = 0;
  // The empty name for a device whose name was never set.
  virtual void getResourceName(std::u16string& name, tStatus2& status) = 0;
  virtual void setResourceName(std::u16string_view name, tStatus2& status) = 0;

  static const nQZQOB100::tClass& staticGetClass();
  void* ___CPPZOVCast(nQZQOB100::tClassKey key) noexcept {
    return nQZQOB100::castTo<iKSVResourceName, iKSVObject>(this, key);
  }
  void* ___CPPZOVDynamicCast(nQZQOB100::tClassKey key) noexcept override { return ___CPPZOVCast(key); }
};

}  // namespace nQZORVEX100
