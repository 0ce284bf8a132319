// Opens storages as the library does: through the store module that the registry names, loaded at run time. For the
// tests and benchmarks that speak to the store themselves; it needs no test framework.
#pragma once

#include <qzplatform/ksvEZPtr.h>

#include <string_view>

namespace nQZTest {

// What the module's ksvGetConfiguration gives for that URL and those flags, and the configuration that it opened.
// E_FAIL when the module or its entry point cannot be found.
HRESULT openConfiguration(std::u16string_view url, u32 flags, IksvStorageEZPtr& storage);

}  // namespace nQZTest
