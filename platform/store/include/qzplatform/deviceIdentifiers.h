// The identifier manager: the device identifiers that a configuration holds, saved or not yet saved. A new device takes
// a name that none of them has, since the caller who gave one may save it at any moment. Any thread.
#pragma once

#include <qzplatform/ksvEZPtr.h>

#include <string>
#include <vector>

namespace nQZSKEL120 {

// One device and the identifier that it goes by.
class QZ_EXPORT tDeviceIdentifier {
 public:
  tDeviceIdentifier(std::u16string name, const _GUID& device) : _name(std::move(name)), _device(device) {}

  const std::u16string& getDeviceName() const { return _name; }
  // The null GUID for an identifier that is written but not yet saved.
  const _GUID& getDevice() const { return _device; }

 private:
  std::u16string _name;
  _GUID _device;
};

class QZ_EXPORT tDeviceIdentifierManager {
 public:
  // Replaces the list with the identifiers of the devices in the configuration: those that any process has saved, then
  // those that a configuration of this process on the same storage has written and not yet saved. A device without an
  // identifier has none here. Store failures are bare codes.
  static void getAllDeviceIdentifiers(const IksvStorageEZPtr& configuration,
                                      std::vector<tDeviceIdentifier>& identifiers, nQZWELM100::tStatus2& status);
};

}  // namespace nQZSKEL120
