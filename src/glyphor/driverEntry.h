// Flat exports whose work a driver does: the driver is loaded for the one call, given the device's store object and
// the caller's argument unchanged, and unloaded again. Nothing of it is kept between calls, so a driver that is
// replaced on disk takes effect with the next call.
#pragma once

#include <qzplatform/ksvEZPtr.h>
#include <qzplatform/module.h>

#include <source_location>
#include <string_view>
#include <type_traits>

#include "glyphor/frame.h"

namespace nQZORVEX100 {

// Loads the driver of the locator, hands its entry point of that name to `use`, and unloads the driver again. A driver
// that cannot be loaded or lacks the entry point gives the loader's kErrorLibraryLoad, as the bare code that the
// loader reports, and `use` is not called.
template <typename Entry, typename Use>
void withDriverEntry(std::string_view locator, const char* name, tStatus2& status, Use&& use) {
  if (status.failed()) return;
  nQZPlatform::tModule driver = nQZPlatform::libLoad(locator);
  Entry* const entry = driver.find<Entry>(name);
  if (entry == nullptr) {
    status.setCode(kErrorLibraryLoad);
  } else {
    guarded(status, [&] { use(*entry); });
  }
  driver.unload();
}

// The device's object in the session's current storage.
IksvObjectEZPtr openDevice(tCall& call, const char* device);

// The whole of such an export, in the frame of the export that calls it. The device is opened first, so that a device
// that cannot be opened loads nothing. An entry point takes the object or a pointer to it, as its driver declares.
template <typename Entry, typename Argument>
void driverExport(std::string_view locator, const char* entryName, tConfigHandle session, const char* device,
                  Argument argument, i32* status, const std::source_location& where = std::source_location::current()) {
  frame(
      session, status, {device, argument},
      [&](tCall& call) {
        IksvObjectEZPtr object = openDevice(call, device);
        withDriverEntry<Entry>(locator, entryName, call.status, [&](Entry& entry) {
          if constexpr (std::is_invocable_v<Entry&, IksvObjectEZPtr*, Argument, tStatus2&>) {
            entry(&object, argument, call.status);
          } else {
            entry(object, argument, call.status);
          }
        });
      },
      where);
}

}  // namespace nQZORVEX100
