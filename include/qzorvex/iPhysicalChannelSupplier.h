// A plug-in that supplies the physical channels of devices whose store objects do not list them. The capability class
// table names its class; the session creates it by that name through the object library and keeps it until the
// configuration changes or the session ends.
//
// It is called with the per-process mutex held, on the caller's thread.
#pragma once

#include <qzorvex/common.h>
#include <qzorvex/tPhysicalChannelInfo.h>
#include <qzplatform/objects.h>

#include <vector>

namespace nQZORVEX100 {

class QZ_EXPORT iPhysicalChannelSupplier : public virtual nQZQOB100::tObject {
 public:
  // Appends the device's channels. A channel left with the null device GUID is taken to be the device's own.
  virtual void supplyPhysicalChannels(const _GUID& device, std::vector<tPhysicalChannelInfo>& channels,
                                      tTrelConfiguration& session, tStatus2& status) = 0;

  static const nQZQOB100::tClass& staticGetClass();
  void* ___CPPZOVCast(nQZQOB100::tClassKey key) noexcept {
    return nQZQOB100::castTo<iPhysicalChannelSupplier, nQZQOB100::tObject>(this, key);
  }
  void* ___CPPZOVDynamicCast(nQZQOB100::tClassKey key) noexcept override { return ___CPPZOVCast(key); }
};

}  // namespace nQZORVEX100
