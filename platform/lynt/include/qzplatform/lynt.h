// The LYNT bus database, and the device tree's record of which device is cabled to which bus.
//
// The database keeps one entry for each LYNT cable: its GUID, its ID and its line reservation state, which drivers
// read. It is a storage of its own beside the configuration of the same host: $QZ_HOME/lynt.db of that host. A new
// bus has no ID. Readers share the database and a writer holds it alone, among all threads of all processes, for as
// long as the reader or writer lives; a writer's changes are kept by commit() and dropped when it goes without one.
//
// A session and its readers and writers belong to one thread at a time. A reader or writer lives within its session,
// and a thread holds one of them at a time. Every call reports into the caller's record by the first-error rule, and
// does nothing once the record holds an error; store failures are bare codes.
#pragma once

#include <qzplatform/deviceTree.h>
#include <qzplatform/ksvEZPtr.h>
#include <qzplatform/machineWide.h>
#include <qzplatform/statusRecord.h>

#include <optional>
#include <string>

namespace nQZCLYNT100 {

using nQZABEXS100::tStatus;

class QZ_EXPORT tLYNTSession {
 public:
  // The database of this computer for an empty host, "localhost" or "127.0.0.1", else that of the host at that
  // address, through its daemon. A target has none: kErrorUnsupported.
  tLYNTSession(const std::u16string& hostname, tStatus& record);
  ~tLYNTSession();
  tLYNTSession(const tLYNTSession&) = delete;
  tLYNTSession& operator=(const tLYNTSession&) = delete;

 private:
  friend class tLYNTReaderWithLock;
  friend class tLYNTWriterWithLock;
  IksvStorageEZPtr _database;
};

class QZ_EXPORT tLYNTReaderWithLock {
 public:
  // Waits for a writer to finish.
  tLYNTReaderWithLock(tLYNTSession& session, tStatus& record);
  ~tLYNTReaderWithLock();
  tLYNTReaderWithLock(const tLYNTReaderWithLock&) = delete;
  tLYNTReaderWithLock& operator=(const tLYNTReaderWithLock&) = delete;

  // 0 for a bus that was never given one.
  u32 getLineReservationState(const _GUID& bus, tStatus& record);
  // When the ID and its NUL fit in `capacity` characters: copies them and gives true. Else (also for a null buffer)
  // gives false and sets `capacity` to the characters needed.
  bool getBusID(const _GUID& bus, char16_t* buffer, u32& capacity, tStatus& record);
  // The buses in order of creation. When they fit in `count` GUIDs: copies them, sets `count` to their number and
  // gives true. Else (also for a null buffer) gives false and sets `count` to their number.
  bool getBuses(_GUID* buffer, u32& count, tStatus& record);
  // The bus whose ID is equal without regard to case, else the null GUID. The empty ID names no bus.
  void findBusByID(const char16_t* id, _GUID& bus, tStatus& record);

 protected:
  tLYNTReaderWithLock(tLYNTSession& session, tStatus& record, nQZPlatform::tReadWriteLock::tMode mode);
  const IksvStorageEZPtr& database() const { return _session->_database; }

 private:
  tLYNTSession* _session;
  std::optional<nQZPlatform::tReadWriteLock> _lock;
};

class QZ_EXPORT tLYNTWriterWithLock : public tLYNTReaderWithLock {
 public:
  // Waits for the readers and any other writer to finish.
  tLYNTWriterWithLock(tLYNTSession& session, tStatus& record);
  // Drops what was not committed.
  ~tLYNTWriterWithLock();

  void commit(tStatus& record);
  // A new bus without an ID; the null GUID when it could not be made.
  void createBus(_GUID& bus, tStatus& record);
  void setLineReservationState(const _GUID& bus, u32 state, tStatus& record);
  // Stored as given: the database checks no name.
  void setBusID(const _GUID& bus, const char16_t* id, tStatus& record);
};

}  // namespace nQZCLYNT100

// The device tree's side: the bus that a device is cabled to is noted on the device's node, under
// tGuidSelector::kLYNTBus. A device without a node in this process's tree is left alone.
namespace nQZPLYNT100 {

class QZ_EXPORT tBexLYNTSession {
 public:
  explicit tBexLYNTSession(nQZWELM100::tStatus2& status);

  // The node notes no bus.
  void removeBexDeviceFromAllConnections(const _GUID& device, nQZWELM100::tStatus2& status);
  // The node notes the database's bus.
  void registerBexDeviceConnection(const _GUID& bus, const _GUID& device, nQZWELM100::tStatus2& status);
  // The node notes no bus, as after a removal.
  void registerDisconnectedBexDevice(const _GUID& device, nQZWELM100::tStatus2& status);
};

}  // namespace nQZPLYNT100
