// The interconnect manager: which devices are wired to which, as connections with endpoints. Each saved LYNT bus of
// this computer's configuration is a "trig" connection joining its members; drivers add connections of their own. The
// manager is one for the process, and may be used from any thread.
//
// Every call reports into the caller's i32 by the first-error rule and does nothing once it holds an error. Devices are
// named by their GUIDs in the device tree's form.
#pragma once

#include <qzplatform/deviceTree.h>

#include <vector>

namespace nQZHOLT_1_4 {

using tKPGUID = _GUID;

inline constexpr u32 kTriggerConnection = nQZPlatform::fourCC("trig");
inline constexpr u32 kDefaultConnection = nQZPlatform::fourCC("dflt");

// Names one connection for the manager. Callers keep it and hand it back, and look at nothing inside.
struct tConnectionDescriptor {
  u32 kind = 0;
  u32 source = 0;
  _GUID id{};
  u8 reserved[8] = {};
  friend bool operator==(const tConnectionDescriptor&, const tConnectionDescriptor&) = default;
};
static_assert(sizeof(tConnectionDescriptor) == 32);

class QZ_EXPORT iEndpoint {
 public:
  // The device at this end. Its GUID may be one that names no device: a GUID without a version stands for a line or
  // terminal rather than a device.
  virtual const tKPGUID* getDevice(i32& status) const = 0;

 protected:
  ~iEndpoint() = default;
};

// What a connection was when it was obtained; it does not follow later changes.
class QZ_EXPORT iConnection {
 public:
  // Replaces `endpoints`. They live as long as the connection.
  virtual void getEndpoints(std::vector<const iEndpoint*>& endpoints, i32& status) const = 0;

 protected:
  ~iConnection() = default;
};

class QZ_EXPORT iDeviceInterconnectManager {
 public:
  static iDeviceInterconnectManager* getInstance(i32& status);

  // Replaces `connections` with those of the two kinds: of `kind` first, then of `secondKind` (the same kind twice is
  // listed once). A configuration that cannot be read gives the store's failure.
  virtual void getConnections(u32 kind, std::vector<tConnectionDescriptor>& connections, i32& status,
                              u32 secondKind) = 0;
  // The connection as it is now, for the caller to give back; null with an error. One that has gone since it was
  // listed gives kErrorObjectMissing.
  virtual iConnection* getConnection(const tConnectionDescriptor* descriptor, i32& status) = 0;
  virtual void releaseConnection(iConnection& connection, i32& status) = 0;

  // A driver's own connection of the devices, until it is removed. Removing one that is not there gives
  // kErrorInvalidArgument.
  virtual void addConnection(u32 kind, const std::vector<tKPGUID>& devices, tConnectionDescriptor& descriptor,
                             i32& status) = 0;
  virtual void removeConnection(const tConnectionDescriptor& descriptor, i32& status) = 0;

 protected:
  ~iDeviceInterconnectManager() = default;
};

}  // namespace nQZHOLT_1_4
