// Where the store's modules are: the folder that the registry names, else the platform's own. Its text is followed
// directly by a module's name.
#pragma once

#include <string>

namespace nQZPlatform {

std::string storeFolder();

}  // namespace nQZPlatform
