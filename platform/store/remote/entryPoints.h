// The entry points of the module of remote hosts, which the store and the platform load at run time.
#pragma once

#include <qzplatform/IUnknown.h>
#include <qzplatform/remoteHost.h>

#include <string>

namespace nQZStore {
class tBackEnd;
}

inline constexpr char kRemoteModuleName[] = "ksvremote.so";

// The back end of the storage `target`, or of the database `database` beside the configuration (both empty for the
// host's configuration), of the daemon at `host`, a dotted quad. E_INVALIDARG for a target that is no name, the
// store's result for a storage that the host cannot open, -88900 when the host cannot be reached or its certificate
// is not trusted.
inline constexpr char kOpenRemoteBackEndEntry[] = "ksvOpenRemoteBackEnd";
using tOpenRemoteBackEnd = HRESULT(const char* host, const char* target, const char* database,
                                   nQZStore::tBackEnd** backEnd);

// The databases that a host keeps beside its configuration, by name, with their files in its QZ_HOME.
inline constexpr char kBusDatabaseName[] = "lynt";
inline constexpr char kBusDatabaseFile[] = "lynt.db";

inline constexpr char kStartHostServerEntry[] = "qzStartHostServer";
using tStartHostServer = nQZPlatform::tHostServer*(const char* address, const nQZPlatform::tHostServices* services,
                                                   std::string* problem);

inline constexpr char kConnectToHostEntry[] = "qzConnectToHost";
using tConnectToHost = nQZPlatform::tHostClient*(const char* host, std::string* problem);
