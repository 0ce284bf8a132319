// The session's plug-ins: objects of the classes that the catalogue names for mapping a component to its channels and
// for supplying a device's physical channels, made once per session and kept under the per-process mutex.
#include <qzplatform/objects.h>

#include <mutex>

#include "session/processState.h"
#include "session/tTrelConfigurationImpl.h"

namespace nQZORVEX100 {

nQZQOB100::tObject* tTrelConfigurationImpl::findCachedPlugin(const std::string& className, tStatus2& status) {
  if (!status.ok()) return nullptr;
  const std::lock_guard hold(perProcessMutex().mutex());
  if (invalidateCachesIfChanged(status) != 0) return nullptr;
  const auto found = _plugins.find(className);
  return found == _plugins.end() ? nullptr : found->second;
}

template <typename Interface>
Interface* tTrelConfigurationImpl::getPlugin(const std::string& className, tStatus2& status) {
  return guardedOr<Interface*>(nullptr, status, [&]() -> Interface* {
    const std::lock_guard hold(perProcessMutex().mutex());
    if (nQZQOB100::tObject* cached = findCachedPlugin(className, status)) {
      Interface* plugin = nQZQOB100::cast<Interface>(cached);
      if (plugin == nullptr) status.setCode(kErrorWrongInterface);
      return plugin;
    }
    if (!status.ok()) return nullptr;
    i32 code = 0;
    const nQZQOB100::tClass* pluginClass = nQZQOB100::tClass::forName(className, code);
    nQZQOB100::tObject* created = pluginClass != nullptr ? pluginClass->newInstance(code) : nullptr;
    status.setCode(code);
    if (created == nullptr) {
      // A create function that makes nothing and says nothing has still given no plug-in of the wanted kind, and the
      // callers use what this returns once the status is clean.
      status.setCode(kErrorWrongInterface);
      return nullptr;
    }
    Interface* plugin = nQZQOB100::cast<Interface>(created);
    if (plugin == nullptr) {
      status.setCode(kErrorWrongInterface);
      i32 deleting = 0;
      const nQZQOB100::tClass* createdClass = created->getClass(deleting);
      if (createdClass != nullptr) createdClass->deleteInstance(created, deleting);
      status.setCode(deleting);
      return nullptr;
    }
    try {
      _plugins.emplace(className, created);
    } catch (...) {
      i32 deleting = 0;
      pluginClass->deleteInstance(created, deleting);
      throw;
    }
    return plugin;
  });
}

iParentPhysicalChannelMapper* tTrelConfigurationImpl::getPluginMapper(const std::string& className, tStatus2& status) {
  return getPlugin<iParentPhysicalChannelMapper>(className, status);
}

iPhysicalChannelSupplier* tTrelConfigurationImpl::getPluginSupplier(const std::string& className, tStatus2& status) {
  return getPlugin<iPhysicalChannelSupplier>(className, status);
}

}  // namespace nQZORVEX100
