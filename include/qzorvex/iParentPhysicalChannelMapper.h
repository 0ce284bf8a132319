// A plug-in that tells which components a component stands for, for device classes whose channels lie on other
// devices. The capability class table names its class; the session creates it by that name through the object library
// and keeps it until the configuration changes or the session ends.
//
// It is called with the per-process mutex held, on the caller's thread.
#pragma once

#include <qzorvex/common.h>
#include <qzorvex/componentInfo.h>
#include <qzplatform/objects.h>

#include <vector>

namespace nQZORVEX100 {

class QZ_EXPORT iParentPhysicalChannelMapper : public virtual nQZQOB100::tObject {
 public:
  // Appends to `list` the components that `component` stands for. An empty expert name in an entry is filled in by
  // the session from the entry's device.
  virtual void mapComponent(tTrelConfiguration& session, const _tComponentInfo& component,
                            std::vector<_tComponentInfo>& list, tStatus2& status) = 0;

  static const nQZQOB100::tClass& staticGetClass();
  void* ___CPPZOVCast(nQZQOB100::tClassKey key) noexcept {
    return nQZQOB100::castTo<iParentPhysicalChannelMapper, nQZQOB100::tObject>(this, key);
  }
  void* ___CPPZOVDynamicCast(nQZQOB100::tClassKey key) noexcept override { return ___CPPZOVCast(key); }
};

}  // namespace nQZORVEX100
