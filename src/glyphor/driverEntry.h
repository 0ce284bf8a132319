// Flat exports whose work a driver does: a text that the driver keeps for each device, such as a tuner's resource name.
// The driver is loaded for the one call, given the device's store object and the caller's argument unchanged, and
// unloaded again. Nothing of it is kept between calls.
//
// The device is opened first, so that a device that cannot be opened loads nothing. A driver that cannot be loaded,
// or lacks an entry point, gives the loader's kErrorLibraryLoad as the bare code that the loader reports, and no entry
// point is called. The driver writes the caller's outputs itself; the getter first asks it for the length, so that a
// text which outgrew the length that the length export gave this thread is refused, as the frame refuses its own.
#pragma once

#include <qzplatform/ksvEZPtr.h>
#include <qzplatform/module.h>

#include <source_location>
#include <string_view>
#include <type_traits>

#include "glyphor/frame.h"

namespace nQZORVEX100 {

// A driver's locator and the names of its three entry points, of the types Length, Get and Set.
template <typename Length, typename Get, typename Set>
struct tDriverText {
  std::string_view locator;
  const char* length;
  const char* get;
  const char* set;
};

// The device's object in the session's current storage.
IksvObjectEZPtr openDevice(tCall& call, const char* device);

namespace nDriverEntry {

// Opens the device and loads the driver for the body, which is given both; unloads the driver after.
template <typename Body>
void onDevice(tCall& call, std::string_view locator, const char* device, Body&& body) {
  IksvObjectEZPtr object = openDevice(call, device);
  if (call.status.failed()) return;
  nQZPlatform::tModule driver = nQZPlatform::libLoad(locator);
  if (!driver) return call.status.setCode(kErrorLibraryLoad);
  guarded(call.status, [&] { body(driver, object); });
  driver.unload();
}

// The entry point of that name, or null with kErrorLibraryLoad.
template <typename Entry>
Entry* find(const nQZPlatform::tModule& driver, const char* name, tStatus2& status) {
  Entry* const entry = driver.find<Entry>(name);
  if (entry == nullptr) status.setCode(kErrorLibraryLoad);
  return entry;
}

// An entry point takes the object or a pointer to it, as its driver declares.
template <typename Entry, typename Argument>
void call(Entry* entry, IksvObjectEZPtr& object, Argument argument, tStatus2& status) {
  if constexpr (std::is_invocable_v<Entry&, IksvObjectEZPtr*, Argument, tStatus2&>) {
    entry(&object, argument, status);
  } else {
    entry(object, argument, status);
  }
}

}  // namespace nDriverEntry

// The three exports, each in the frame of the export that calls it.
template <typename Length, typename Get, typename Set>
void getDriverTextLength(const tDriverText<Length, Get, Set>& driver, tConfigHandle session, const char* device,
                         u32* length, i32* status,
                         const std::source_location& where = std::source_location::current()) {
  frame(
      session, status, {device, length},
      [&](tCall& call) {
        nDriverEntry::onDevice(call, driver.locator, device,
                               [&](const nQZPlatform::tModule& module, IksvObjectEZPtr& object) {
                                 Length* const entry = nDriverEntry::find<Length>(module, driver.length, call.status);
                                 if (entry == nullptr) return;
                                 nDriverEntry::call(entry, object, length, call.status);
                                 if (call.status.ok()) call.keepLength(*length);
                               });
      },
      where);
}

template <typename Length, typename Get, typename Set>
void getDriverText(const tDriverText<Length, Get, Set>& driver, tConfigHandle session, const char* device, char* text,
                   i32* status, const std::source_location& where = std::source_location::current()) {
  frame(
      session, status, {device, text},
      [&](tCall& call) {
        nDriverEntry::onDevice(
            call, driver.locator, device, [&](const nQZPlatform::tModule& module, IksvObjectEZPtr& object) {
              Length* const lengthEntry = nDriverEntry::find<Length>(module, driver.length, call.status);
              Get* const entry = nDriverEntry::find<Get>(module, driver.get, call.status);
              if (lengthEntry == nullptr || entry == nullptr) return;
              u32 length = 0;
              nDriverEntry::call(lengthEntry, object, &length, call.status);
              if (call.status.ok() && call.fits(length, text)) nDriverEntry::call(entry, object, text, call.status);
            });
      },
      where);
}

template <typename Length, typename Get, typename Set>
void setDriverText(const tDriverText<Length, Get, Set>& driver, tConfigHandle session, const char* device,
                   const char* text, i32* status, const std::source_location& where = std::source_location::current()) {
  frame(
      session, status, {device, text},
      [&](tCall& call) {
        nDriverEntry::onDevice(call, driver.locator, device,
                               [&](const nQZPlatform::tModule& module, IksvObjectEZPtr& object) {
                                 Set* const entry = nDriverEntry::find<Set>(module, driver.set, call.status);
                                 if (entry != nullptr) nDriverEntry::call(entry, object, text, call.status);
                               });
      },
      where);
}

}  // namespace nQZORVEX100
