// The classes that every storage of this process knows. They come from the installed product catalogue, unless a
// program has given its own files before the first storage opened.
#pragma once

#include <qzplatform/catalogue.h>

#include "classes.h"

namespace nQZStore {

const tClassTable& storeClasses();

}  // namespace nQZStore

// The entry point that gives the store the catalogue to use in place of the installed one. It must come before the
// first storage opens; later it fails with E_FAIL and changes nothing.
using tKSVUseCatalogue = HRESULT(const std::vector<nQZPlatform::tCatalogueFile>* files);
