// The version of the Zentri driver installed on this computer, and on other hosts.
//
// This computer's version comes from the registry value VersionString of the key
// "SOFTWARE\Wow6432Node\Qzarin\QZ-Zentri\CurrentVersion", such as "9.5.0f1", and is read once for the life of the
// process. A missing key gives 9.0.0f0 (0x0900C000), as does a text that is no version; a missing value gives 0, which
// is read again on the next use. It is packed as tKPVersion packs versions. Any thread.
#pragma once

#include <qzorvex/common.h>

#include <string>

extern "C" {
QZ_EXPORT u32 getZentriMajorVersion(void);
QZ_EXPORT u32 getZentriMinorVersion(void);
QZ_EXPORT u32 getZentriUpdateVersion(void);
QZ_EXPORT u32 getZentriVersionCode(void);
// "major.minor" of this computer's version. The text lives as long as the library.
QZ_EXPORT const char16_t* getZentriVersionString(void);
}

namespace nQZORVEX100 {

// The class of nQZLUMRPCServer100::iNetworkVersion that answers other hosts with this computer's version and the
// driver's name, "QZ-Zentri Device Driver". The library registers it while it is loaded.
inline constexpr char kNetworkVersionClassName[] = "nQZORVEX100::tNetworkVersionZentri";

// This computer's version for an empty host or "127.0.0.1", else that of the host's daemon; 0 when the host did not
// answer, with its code (kErrorRemoteUnreachable when it was not reached) in the status.
QZ_EXPORT u32 getZentriVersionCode(const std::u16string& host, tStatus2& status);

// 1 when the host's driver has this computer's major, minor and update version. Else 0 with kErrorRemoteUnreachable,
// or kErrorDriverVersion with the host's version in the description.
QZ_EXPORT u32 isZentriVersionCompatible(const std::u16string& host, tStatus2& status);

}  // namespace nQZORVEX100
