// The flat exports of LYNT buses. A cable has two records that these keep in step: the bus object of the configuration,
// which lists the devices on it, and the bus of the bus database, which drivers read. A store bus notes the GUID of its
// database bus, and the two are found from each other by that link; only a store bus without one is matched by ID,
// without regard to case. For a session on this computer the device tree learns of each device's bus too.
#include <qzorvex/gx.h>
#include <qzplatform/lynt.h>

#include "device/deviceAttributes.h"
#include "glyphor/frame.h"
#include "session/tTrelConfigurationImpl.h"
#include "store/storeHelpers.h"

using namespace nQZORVEX100;

namespace {

using nQZCLYNT100::tLYNTReaderWithLock;
using nQZCLYNT100::tLYNTSession;
using nQZCLYNT100::tLYNTWriterWithLock;
using tRecord = nQZABEXS100::tStatus;

// The database bus that a store bus belongs to.
constexpr tAttribute<_GUID> kLYNTBusDatabaseBusAttribute{0xE0C10023};

// The database's failure becomes the export's own.
void mergeRecord(tCall& call, const tRecord& record) {
  if (record.code != 0) call.raise(record.code);
}

bool isLocal(tCall& call) { return call.impl().hostname().empty(); }

_GUID linkedDatabaseBus(tCall& call, const _GUID& storeBus) {
  tStatus2 scratch = call.status;
  return call.impl().currentStorage().open(storeBus, scratch).get(kLYNTBusDatabaseBusAttribute, scratch);
}

std::u16string readDatabaseLYNTBusID(tLYNTReaderWithLock& reader, const _GUID& bus, tRecord& record) {
  u32 capacity = 0;
  std::u16string id;
  while (!reader.getBusID(bus, id.empty() ? nullptr : id.data(), capacity, record) && record.code == 0) {
    id.assign(capacity, u'\0');
  }
  if (record.code < 0) return {};
  return std::u16string(id.c_str());
}

_GUID findDatabaseLYNTBus(tCall& call, const _GUID& storeBus, tLYNTReaderWithLock& reader, tRecord& record) {
  _GUID bus = kNullGUID;
  if (record.code < 0) return bus;
  const _GUID linked = linkedDatabaseBus(call, storeBus);
  if (linked != kNullGUID) return linked;
  tStatus2 scratch;
  tName id;
  call.devices().getLYNTBusID(storeBus, id, scratch);
  nQZWELM100::mergeCode(record.code, scratch.code());
  reader.findBusByID(id.c_str(), bus, record);
  return bus;
}

// The ID that the database gives the bus, through a reader of its own.
std::u16string databaseBusID(tCall& call, const _GUID& bus) {
  if (!call.status.ok()) return {};
  tRecord record;
  tLYNTSession session(call.impl().hostname(), record);
  std::u16string text;
  {
    tLYNTReaderWithLock reader(session, record);
    text = readDatabaseLYNTBusID(reader, bus, record);
  }
  mergeRecord(call, record);
  return text;
}

_GUID findConfiguredLYNTBus(tCall& call, const _GUID& databaseBus) {
  if (!call.status.ok()) return kNullGUID;
  std::vector<_GUID> buses;
  call.devices().getConfiguredLYNTBuses(buses, call.status);
  // An unlinked bus carries the null GUID as its link, and is no bus of the null GUID's.
  for (const _GUID& bus : buses) {
    if (databaseBus != kNullGUID && linkedDatabaseBus(call, bus) == databaseBus) return bus;
  }
  const std::u16string id = databaseBusID(call, databaseBus);
  if (!call.status.ok() || id.empty()) return kNullGUID;
  for (const _GUID& bus : buses) {
    tName storeID;
    call.devices().getLYNTBusID(bus, storeID, call.status);
    // A bus linked to another database bus never answers for this one.
    if (call.status.ok() && storeID == tName(id) && linkedDatabaseBus(call, bus) == kNullGUID) return bus;
  }
  return kNullGUID;
}

u32 databaseLineReservation(tCall& call, const _GUID& databaseBus) {
  tRecord record;
  tLYNTSession session(call.impl().hostname(), record);
  u32 state = 0;
  {
    tLYNTReaderWithLock reader(session, record);
    state = reader.getLineReservationState(databaseBus, record);
  }
  mergeRecord(call, record);
  return state;
}

// A store bus for a database bus that has none: its states from the device and the database, and the database bus's
// ID when that is a valid name that no other bus holds.
_GUID createStoreBus(tCall& call, const _GUID& databaseBus, u32 phantom, u32 reservation) {
  tDeviceConfiguration& devices = call.devices();
  _GUID bus = kNullGUID;
  devices.createLYNTBus(bus, call.status);
  devices.setLYNTBusSimulationState(bus, phantom, call.status);
  devices.setLYNTBusLineReservationState(bus, reservation, call.status);
  if (!call.status.ok()) return bus;
  const IksvObjectEZPtr object = call.impl().currentStorage().open(bus, call.status);
  object.set(kInstanceInUseAttribute, 1, call.status);
  object.set(kTopLevelAttribute, 1, call.status);
  object.set(kLYNTBusDatabaseBusAttribute, databaseBus, call.status);
  tRecord record;
  tLYNTSession session(call.impl().hostname(), record);
  tLYNTReaderWithLock reader(session, record);
  const std::u16string id = readDatabaseLYNTBusID(reader, databaseBus, record);
  tStatus2 naming = call.status;
  if (record.code == 0 && !id.empty()) devices.setLYNTBusID(bus, tName(id), naming);
  return bus;
}

std::vector<_GUID> devicesOnDatabaseBus(tCall& call, const char* bus) {
  std::vector<_GUID> members;
  call.devices().getDevicesOnLYNTBus(findConfiguredLYNTBus(call, call.guid(bus)), members, call.status);
  return members;
}

}  // namespace

void gxCreateLYNTBus(tConfigHandle session, char* bus, i32* status) {
  frame(session, status, {bus}, [&](tCall& call) {
    _GUID created = kNullGUID;
    // With an error that came in, nothing is made, but the caller still gets the null GUID's text.
    if (call.status.ok()) {
      tRecord record;
      {
        tLYNTSession database(call.impl().hostname(), record);
        tLYNTWriterWithLock writer(database, record);
        writer.createBus(created, record);
        writer.commit(record);
      }
      mergeRecord(call, record);
    }
    call.putGuid(created, bus);
  });
}

static std::vector<_GUID> databaseBuses(tCall& call) {
  std::vector<_GUID> buses;
  if (!call.status.ok()) return buses;
  tRecord record;
  {
    tLYNTSession database(call.impl().hostname(), record);
    tLYNTReaderWithLock reader(database, record);
    u32 count = 0;
    // The database delivers into no null buffer, so a database without buses is done after the count.
    bool delivered = reader.getBuses(nullptr, count, record);
    while (!delivered && record.code == 0 && count > 0) {
      buses.assign(count, kNullGUID);
      delivered = reader.getBuses(buses.data(), count, record);
    }
    buses.resize(record.code < 0 ? 0 : count);
  }
  mergeRecord(call, record);
  return buses;
}

// After an incoming error these write only the status, and the getter writes no list after the database's error.
void gxGetConfiguredLYNTBusesStringLength(tConfigHandle session, u32* length, i32* status) {
  frame(session, status, {length}, [&](tCall& call) {
    if (call.status.ok()) call.putGuidListLength(databaseBuses(call), length);
  });
}

void gxGetConfiguredLYNTBuses(tConfigHandle session, char* list, i32* status) {
  frame(session, status, {list}, [&](tCall& call) {
    const std::vector<_GUID> buses = databaseBuses(call);
    if (call.status.ok()) call.putGuidList(buses, list);
  });
}

void gxGetLYNTBusIDStringLength(tConfigHandle session, const char* bus, u32* length, i32* status) {
  if (length != nullptr) *length = 0;
  frame(session, status, {bus, length}, [&](tCall& call) {
    const std::u16string id = databaseBusID(call, call.guid(bus));
    if (call.status.ok() && !id.empty()) call.putLength(id, length);
  });
}

void gxGetLYNTBusID(tConfigHandle session, const char* bus, char* text, i32* status) {
  if (text != nullptr) *text = '\0';
  frame(session, status, {bus, text}, [&](tCall& call) {
    const std::u16string id = databaseBusID(call, call.guid(bus));
    if (call.status.ok() && !id.empty()) call.putText(id, text);
  });
}

void gxSetLYNTBusID(tConfigHandle session, const char* bus, const char* id, i32* status) {
  frame(session, status, {bus, id}, [&](tCall& call) {
    const tName wide = call.name(id);
    const _GUID databaseBus = call.guid(bus);
    if (!call.status.ok()) return;
    tRecord record;
    {
      tLYNTSession database(call.impl().hostname(), record);
      tLYNTWriterWithLock writer(database, record);
      writer.setBusID(databaseBus, wide.c_str(), record);
      writer.commit(record);
    }
    mergeRecord(call, record);
  });
}

void gxSetLYNTBusLineReservationState(tConfigHandle session, const char* bus, u32 state, i32* status) {
  frame(session, status, {bus}, [&](tCall& call) {
    const _GUID storeBus = call.guid(bus);
    call.devices().setLYNTBusLineReservationState(storeBus, call.value(state), call.status);
    if (!call.status.ok()) return;
    tRecord record;
    {
      tLYNTSession database(call.impl().hostname(), record);
      tLYNTWriterWithLock writer(database, record);
      writer.setLineReservationState(findDatabaseLYNTBus(call, storeBus, writer, record), state, record);
      writer.commit(record);
    }
    mergeRecord(call, record);
  });
}

void gxGetLYNTBusLineReservationState(tConfigHandle session, const char* bus, u32* state, i32* status) {
  frame(session, status, {bus, state}, [&](tCall& call) {
    const _GUID storeBus = call.guid(bus);
    if (!call.status.ok()) return;
    tRecord record;
    {
      tLYNTSession database(call.impl().hostname(), record);
      tLYNTReaderWithLock reader(database, record);
      const u32 found = reader.getLineReservationState(findDatabaseLYNTBus(call, storeBus, reader, record), record);
      if (record.code >= 0) *state = found;
    }
    mergeRecord(call, record);
  });
}

u32 gxDeviceSupportsLYNT(tConfigHandle session, const char* device, i32* support, i32* status) {
  // Any code of the caller's, a warning too, leaves everything as it is; and without a status nothing is done.
  if (status == nullptr || *status != 0) return 0;
  return frameOr<u32>(0, session, status, {device, support}, [&](tCall& call) {
    return call.devices().deviceSupportsLYNT(call.guid(device), *support, call.status);
  });
}

void gxAddDeviceToLYNTBus(tConfigHandle session, const char* bus, const char* device, i32* status) {
  frame(session, status, {bus, device}, [&](tCall& call) {
    const _GUID databaseBus = call.guid(bus);
    const _GUID member = call.guid(device);
    _GUID storeBus = findConfiguredLYNTBus(call, databaseBus);
    const u32 reservation = databaseLineReservation(call, databaseBus);
    u32 phantom = 0;
    tDeviceConfiguration& devices = call.devices();
    devices.getPhantomDeviceState(member, phantom, call.status);
    if (storeBus != kNullGUID) {
      std::vector<_GUID> members;
      devices.getDevicesOnLYNTBus(storeBus, members, call.status);
      if (devices.getLYNTBusSimulationState(storeBus, call.status) != phantom && members.empty()) {
        devices.setLYNTBusSimulationState(storeBus, phantom, call.status);
      }
    } else {
      storeBus = createStoreBus(call, databaseBus, phantom, reservation);
    }
    if (!call.status.ok()) return;
    // Simulated and real devices never share a cable.
    if (devices.getLYNTBusSimulationState(storeBus, call.status) != phantom)
      return call.raise(kErrorSimulationMismatch);
    devices.addDeviceToLYNTBus(storeBus, member, call.status);
    if (!isLocal(call) || !call.status.ok()) return;
    nQZPLYNT100::tBexLYNTSession tree(call.status);
    tree.removeBexDeviceFromAllConnections(member, call.status);
    tree.registerBexDeviceConnection(databaseBus, member, call.status);
  });
}

void gxRemoveDeviceFromLYNTBus(tConfigHandle session, const char* bus, const char* device, i32* status) {
  frame(session, status, {bus, device}, [&](tCall& call) {
    const _GUID databaseBus = call.guid(bus);
    const _GUID member = call.guid(device);
    const _GUID storeBus = findConfiguredLYNTBus(call, databaseBus);
    tDeviceConfiguration& devices = call.devices();
    devices.removeDeviceFromLYNTBus(storeBus, member, call.status);
    if (isLocal(call) && call.status.ok()) {
      nQZPLYNT100::tBexLYNTSession tree(call.status);
      tree.removeBexDeviceFromAllConnections(member, call.status);
      tree.registerDisconnectedBexDevice(member, call.status);
    }
    std::vector<_GUID> members;
    devices.getDevicesOnLYNTBus(storeBus, members, call.status);
    // The storage that the bus was opened in: an offline session's secondary storage may hold it.
    if (call.status.ok() && members.empty()) call.impl().currentStorage().destroy(storeBus, call.status);
  });
}

void gxGetDevicesOnLYNTBusStringLength(tConfigHandle session, const char* bus, u32* length, i32* status) {
  frame(session, status, {bus, length},
        [&](tCall& call) { call.putGuidListLength(devicesOnDatabaseBus(call, bus), length); });
}

void gxGetDevicesOnLYNTBus(tConfigHandle session, const char* bus, char* list, i32* status) {
  frame(session, status, {bus, list}, [&](tCall& call) { call.putGuidList(devicesOnDatabaseBus(call, bus), list); });
}

void gxGetLYNTBusFromDevice(tConfigHandle session, const char* device, char* bus, i32* status) {
  if (bus != nullptr) *bus = '\0';
  frame(session, status, {device, bus}, [&](tCall& call) {
    _GUID storeBus = kNullGUID;
    call.devices().getLYNTBusFromDevice(call.guid(device), storeBus, call.status);
    if (!call.status.ok() || storeBus == kNullGUID) return;
    tRecord record;
    _GUID databaseBus = kNullGUID;
    {
      tLYNTSession database(call.impl().hostname(), record);
      tLYNTReaderWithLock reader(database, record);
      databaseBus = findDatabaseLYNTBus(call, storeBus, reader, record);
    }
    mergeRecord(call, record);
    if (call.status.ok() && databaseBus != kNullGUID) call.putGuid(databaseBus, bus);
  });
}
