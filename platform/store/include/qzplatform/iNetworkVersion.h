// What a host answers when another host asks which version of a driver it has installed. A driver registers a class
// of this interface under a name of its own, and the host's version service makes an instance of that class by name to
// answer. An instance belongs to one thread at a time.
#pragma once

#include <qzplatform/objects.h>
#include <qzplatform/tKPVersion.h>

#include <string>

namespace nQZLUMRPCServer100 {

class QZ_EXPORT iNetworkVersion : public virtual nQZQOB100::tObject {
 public:
  // The version installed on this host. Nothing with an error status.
  virtual void getCurrentVersion(nQZPlatform::tKPVersion& version, i32& status) noexcept = 0;
  // The same, under the name that older callers ask for.
  virtual void getVersion(nQZPlatform::tKPVersion& version, i32& status) noexcept = 0;
  // The driver's name; kErrorOutOfMemory when the text cannot be made.
  virtual void getDriverName(std::string& name, i32& status) noexcept = 0;

  static const nQZQOB100::tClass& staticGetClass();
  void* ___CPPZOVCast(nQZQOB100::tClassKey key) noexcept {
    return nQZQOB100::castTo<iNetworkVersion, nQZQOB100::tObject>(this, key);
  }
  void* ___CPPZOVDynamicCast(nQZQOB100::tClassKey key) noexcept override { return ___CPPZOVCast(key); }
};

}  // namespace nQZLUMRPCServer100
