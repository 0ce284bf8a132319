// The platform's own way into the store, for the services that keep records of their own there: the bus database and
// the interconnect manager. The store's module is the one that the library loads, ksv.dll in the folder that the
// registry names (the platform's own folder when it names none); it is loaded on first use and never unloaded. Any
// thread.
#pragma once

#include <qzplatform/guid.h>
#include <qzplatform/ksv.h>

namespace nQZPlatform {

// The store's class of LYNT buses: the bus database keeps its entries as objects of it, and the interconnect manager
// finds the buses of the configuration by it.
inline constexpr _GUID kLYNTBusCLSID = guid("84972AE2-2F19-3A7E-D23B-87923526E51C");

// Opens the storage that the URL names, as the store reads URLs (null or empty: this computer's configuration), with
// one reference for the caller. E_FAIL when the module or its entry point cannot be found; else the store's result.
QZ_EXPORT HRESULT openStorage(const char16_t* url, tRef<IksvConfiguration>& configuration) noexcept;

}  // namespace nQZPlatform
