#include "glyphor/driverEntry.h"

#include "session/tTrelConfigurationImpl.h"

namespace nQZORVEX100 {

IksvObjectEZPtr openDevice(tCall& call, const char* device) {
  const _GUID id = call.guid(device);
  const IksvStorageEZPtr storage = call.impl().currentStorage();
  if (!storage) {
    if (call.status.ok()) call.raise(kErrorNoStorage);
    return {};
  }
  return storage.open(id, call.status);
}

}  // namespace nQZORVEX100
