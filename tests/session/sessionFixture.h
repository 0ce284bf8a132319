// Sessions as a caller opens them, on the store of the test's home folder.
#pragma once

#include <qzorvex/tTrelConfiguration.h>

#include <functional>
#include <memory>
#include <string>

#include "support/testing.h"

namespace nQZTest {

using nQZORVEX100::tTrelConfiguration;

struct tFinalize {
  void operator()(tTrelConfiguration* session) const {
    tStatus2 status;
    session->finalize(status);
  }
};
using tSession = std::unique_ptr<tTrelConfiguration, tFinalize>;

// Adds to the registry of the test's home. `make` runs once, when the home is set up before the first test, and gives
// TOML text; a test program calls this while it is loaded, from a namespace-scope initializer.
bool addToRegistry(std::function<std::string()> make);

// This computer's configuration. Fails the test when it cannot be opened.
tSession openLocal();
// A new offline storage in the test's scratch folder, or the one of that name.
tSession openOffline(const std::string& name = "offline.db");
std::u16string offlineURL(const std::string& name);

// The URL that a storage gives.
std::u16string urlOf(IksvStorage* storage);

// A new object of the class in the storage, or the null GUID.
_GUID createIn(IksvStorage* storage, const _GUID& classID);
// Whether the storage can open the object.
bool holds(IksvStorage* storage, const _GUID& object);

}  // namespace nQZTest
