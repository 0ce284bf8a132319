#include "tResourceNameDriver.h"

#include <qzorvex/gx/codes.h>
#include <qzplatform/text.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace nQZDRASK100 {
namespace {

using nQZPlatform::guarded;

constexpr nQZPlatform::tAttribute<u32> kProductNumber{0x58C00010};

}  // namespace

void tResourceNameDriver::attach(const IksvObjectEZPtr& device, tStatus2& status) {
  guarded(status, [&] {
    // A device of another product keeps no name of ours: the attribute may mean something else there.
    const u32 product = device.get(kProductNumber, status);
    if (!status.ok()) return;
    if (std::ranges::find(kDriverKind.products, product) == kDriverKind.products.end())
      return kDriverKind.unit.raise(status, kErrorWrongKind);
    _device = device;
  });
}

const IksvObjectEZPtr& tResourceNameDriver::device(tStatus2& status) const {
  if (status.ok() && !_device) kDriverKind.unit.raise(status, kErrorWrongState);
  return _device;
}

void tResourceNameDriver::getResourceName(std::u16string& name, tStatus2& status) {
  device(status).read(kDriverKind.attribute, name, status);
}

void tResourceNameDriver::setResourceName(std::u16string_view name, tStatus2& status) {
  guarded(status, [&] { device(status).set(kDriverKind.attribute, std::u16string(name), status); });
}

std::string tResourceNameDriver::narrowName(tStatus2& status) {
  std::u16string name;
  getResourceName(name, status);
  return nQZPlatform::guardedOr<std::string>({}, status, [&] {
    std::optional<std::string> narrow = nQZPlatform::encodeCodePage(name, nQZPlatform::kAnsiCodePage);
    if (!narrow) kDriverKind.unit.raise(status, kErrorWideToNarrow);
    return narrow.value_or(std::string());
  });
}

void tResourceNameDriver::getNarrowLength(u32* length, tStatus2& status) {
  if (status.ok() && length == nullptr) return kDriverKind.unit.raise(status, kErrorNullArgument);
  const std::string name = narrowName(status);
  if (status.ok()) *length = static_cast<u32>(name.size() + 1);
}

void tResourceNameDriver::getNarrowName(char* name, tStatus2& status) {
  if (status.ok() && name == nullptr) return kDriverKind.unit.raise(status, kErrorNullArgument);
  const std::string narrow = narrowName(status);
  if (status.ok()) std::memcpy(name, narrow.c_str(), narrow.size() + 1);
}

void tResourceNameDriver::setNarrowName(const char* name, tStatus2& status) {
  guarded(status, [&] {
    if (name == nullptr) return kDriverKind.unit.raise(status, kErrorNullArgument);
    const std::optional<std::u16string> wide =
        nQZPlatform::decodeCodePage(std::string_view(name), nQZPlatform::kAnsiCodePage);
    if (!wide) return kDriverKind.unit.raise(status, kErrorNarrowToWide);
    setResourceName(*wide, status);
  });
}

namespace {

// A driver on the device that an entry point was given.
template <typename Use>
void onDevice(const IksvObjectEZPtr* device, tStatus2& status, Use&& use) {
  guarded(status, [&] {
    if (device == nullptr) return kDriverKind.unit.raise(status, kErrorNullArgument);
    tResourceNameDriver driver;
    driver.attach(*device, status);
    use(driver);
  });
}

}  // namespace

void lengthEntry(const IksvObjectEZPtr* device, u32* length, tStatus2& status) {
  onDevice(device, status, [&](tResourceNameDriver& driver) { driver.getNarrowLength(length, status); });
}

void getEntry(const IksvObjectEZPtr* device, char* name, tStatus2& status) {
  onDevice(device, status, [&](tResourceNameDriver& driver) { driver.getNarrowName(name, status); });
}

void setEntry(const IksvObjectEZPtr* device, const char* name, tStatus2& status) {
  onDevice(device, status, [&](tResourceNameDriver& driver) { driver.setNarrowName(name, status); });
}

}  // namespace nQZDRASK100
