#include <qzplatform/home.h>
#include <qzplatform/lynt.h>
#include <qzplatform/storeModule.h>
#include <qzplatform/text.h>

#include <algorithm>
#include <cstring>

namespace nQZCLYNT100 {
namespace {

using nQZPlatform::guardedCode;
using nQZPlatform::tReadWriteLock;
using nQZWELM100::tStatus2;

// A bus of the database is an object of the store's LYNT bus class in a storage of its own.
using nQZPlatform::kLYNTBusCLSID;
constexpr nQZPlatform::tTextAttribute kBusIDAttribute{0xB8C0001E};
constexpr nQZPlatform::tAttribute<u32> kLineReservationAttribute{0x58C00020};

// The machine-wide lock of the database's readers and writers.
constexpr std::string_view kLockName = "LYNT bus database";

bool isThisComputer(const std::u16string& host) { return host.empty() || host == u"localhost" || host == u"127.0.0.1"; }

}  // namespace

tLYNTSession::tLYNTSession(const std::u16string& hostname, tStatus& record) {
  guardedCode(record.code, [&](tStatus2& status) {
    // Another host keeps its database beside its configuration, and its daemon serves it; a target has none.
    if (!isThisComputer(hostname) && hostname.find(u"::") != std::u16string::npos) {
      return status.setCode(kErrorUnsupported);
    }
    const std::u16string url =
        isThisComputer(hostname)
            ? u"KSVOFFLINESTORAGE=" + nQZPlatform::toUtf16((nQZPlatform::homeDirectory() / "lynt.db").string())
            : hostname + u"::DB::lynt";
    nQZPlatform::tRef<IksvConfiguration> configuration;
    status.setCode(nQZPlatform::codeOfStoreResult(nQZPlatform::openStorage(url.c_str(), configuration)));
    _database = IksvStorageEZPtr(configuration.raw());
  });
}

tLYNTSession::~tLYNTSession() = default;

tLYNTReaderWithLock::tLYNTReaderWithLock(tLYNTSession& session, tStatus& record)
    : tLYNTReaderWithLock(session, record, tReadWriteLock::tMode::kRead) {}

tLYNTReaderWithLock::tLYNTReaderWithLock(tLYNTSession& session, tStatus& record, tReadWriteLock::tMode mode)
    : _session(&session) {
  guardedCode(record.code, [&](tStatus2& status) {
    try {
      _lock.emplace(kLockName, mode);
    } catch (const std::system_error&) {
      status.setCode(kErrorFileFault);
    }
  });
}

tLYNTReaderWithLock::~tLYNTReaderWithLock() = default;

u32 tLYNTReaderWithLock::getLineReservationState(const _GUID& bus, tStatus& record) {
  u32 state = 0;
  guardedCode(record.code,
              [&](tStatus2& status) { state = database().open(bus, status).get(kLineReservationAttribute, status); });
  return state;
}

bool tLYNTReaderWithLock::getBusID(const _GUID& bus, char16_t* buffer, u32& capacity, tStatus& record) {
  bool delivered = false;
  guardedCode(record.code, [&](tStatus2& status) {
    const std::u16string id = database().open(bus, status).get(kBusIDAttribute, status);
    if (!status.ok()) return;
    const auto needed = static_cast<u32>(id.size() + 1);
    if (buffer == nullptr || capacity < needed) {
      capacity = needed;
      return;
    }
    std::copy_n(id.c_str(), needed, buffer);
    capacity = needed;
    delivered = true;
  });
  return delivered;
}

bool tLYNTReaderWithLock::getBuses(_GUID* buffer, u32& count, tStatus& record) {
  bool delivered = false;
  guardedCode(record.code, [&](tStatus2& status) {
    const std::vector<_GUID> buses = database().runQuery(kLYNTBusCLSID, {}, status);
    if (!status.ok()) return;
    const auto available = static_cast<u32>(buses.size());
    delivered = buffer != nullptr && count >= available;
    if (delivered) std::ranges::copy(buses, buffer);
    count = available;
  });
  return delivered;
}

void tLYNTReaderWithLock::findBusByID(const char16_t* id, _GUID& bus, tStatus& record) {
  guardedCode(record.code, [&](tStatus2& status) {
    bus = nQZPlatform::kNullGUID;
    if (id == nullptr || *id == u'\0') return;
    for (const IksvObjectEZPtr& candidate : database().runObjectQuery(kLYNTBusCLSID, {}, status)) {
      if (nQZPlatform::equalIgnoringCase(candidate.get(kBusIDAttribute, status), id) && status.ok()) {
        bus = candidate.guid(status);
        return;
      }
    }
  });
}

tLYNTWriterWithLock::tLYNTWriterWithLock(tLYNTSession& session, tStatus& record)
    : tLYNTReaderWithLock(session, record, tReadWriteLock::tMode::kWrite) {}

tLYNTWriterWithLock::~tLYNTWriterWithLock() {
  tStatus2 dropped;
  database().revert(dropped);
}

void tLYNTWriterWithLock::commit(tStatus& record) {
  guardedCode(record.code, [&](tStatus2& status) { database().commit(status); });
}

void tLYNTWriterWithLock::createBus(_GUID& bus, tStatus& record) {
  bus = nQZPlatform::kNullGUID;
  guardedCode(record.code, [&](tStatus2& status) { database().create(kLYNTBusCLSID, status).copyGUIDTo(bus, status); });
}

void tLYNTWriterWithLock::setLineReservationState(const _GUID& bus, u32 state, tStatus& record) {
  guardedCode(record.code,
              [&](tStatus2& status) { database().open(bus, status).set(kLineReservationAttribute, state, status); });
}

void tLYNTWriterWithLock::setBusID(const _GUID& bus, const char16_t* id, tStatus& record) {
  guardedCode(record.code, [&](tStatus2& status) {
    if (id == nullptr) return status.setCode(kErrorNullArgument);
    database().open(bus, status).set(kBusIDAttribute, std::u16string(id), status);
  });
}

}  // namespace nQZCLYNT100

namespace nQZPLYNT100 {
namespace {

using nQZWELM100::tStatus2;

void noteBus(const _GUID& device, const _GUID& bus, tStatus2& status) {
  nQZPlatform::guarded(status, [&] {
    nQZPlatform::tDeviceRef node;
    nQZGARN100::getBexDeviceFromGuid(device, nQZPlatform::tGuidSelector::kDevice, node, status);
    if (node) node->setGuid(nQZPlatform::tGuidSelector::kLYNTBus, bus);
  });
}

}  // namespace

tBexLYNTSession::tBexLYNTSession(tStatus2& status) { (void)status; }

void tBexLYNTSession::removeBexDeviceFromAllConnections(const _GUID& device, tStatus2& status) {
  noteBus(device, nQZPlatform::kNullGUID, status);
}

void tBexLYNTSession::registerBexDeviceConnection(const _GUID& bus, const _GUID& device, tStatus2& status) {
  noteBus(device, bus, status);
}

void tBexLYNTSession::registerDisconnectedBexDevice(const _GUID& device, tStatus2& status) {
  noteBus(device, nQZPlatform::kNullGUID, status);
}

}  // namespace nQZPLYNT100
