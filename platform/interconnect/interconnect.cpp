#include <qzplatform/guarded.h>
#include <qzplatform/guid.h>
#include <qzplatform/immortal.h>
#include <qzplatform/interconnect.h>
#include <qzplatform/ksvEZPtr.h>
#include <qzplatform/storeModule.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace nQZHOLT_1_4 {
namespace {

using nQZWELM100::tStatus2;

// The list of the devices on a LYNT bus.
using nQZPlatform::kLYNTBusCLSID;
constexpr nQZPlatform::tListAttribute kLYNTBusMembersAttribute{0xEEC0001F};

// Where a connection comes from: descriptors of buses carry the bus's GUID, those of drivers a GUID of their own.
constexpr u32 kFromBus = 1;
constexpr u32 kFromDriver = 2;

class tEndpoint final : public iEndpoint {
 public:
  explicit tEndpoint(const tKPGUID& device) : _device(device) {}
  const tKPGUID* getDevice(i32& status) const override { return status < 0 ? nullptr : &_device; }

 private:
  tKPGUID _device;
};

class tConnection final : public iConnection {
 public:
  explicit tConnection(const std::vector<tKPGUID>& devices) {
    _endpoints.reserve(devices.size());
    for (const tKPGUID& device : devices) _endpoints.emplace_back(device);
  }
  void getEndpoints(std::vector<const iEndpoint*>& endpoints, i32& status) const override {
    if (status < 0) return;
    try {
      endpoints.clear();
      for (const tEndpoint& endpoint : _endpoints) endpoints.push_back(&endpoint);
    } catch (const std::bad_alloc&) {
      nQZWELM100::mergeCode(status, kErrorOutOfMemory);
    }
  }

 private:
  std::vector<tEndpoint> _endpoints;
};

struct tDriverConnection {
  tConnectionDescriptor descriptor;
  std::vector<tKPGUID> devices;
};

// The committed state of this computer's configuration: a storage opened for each question has no pending changes of
// its own, so it sees what has been saved and nothing else.
IksvStorageEZPtr savedConfiguration(tStatus2& status) {
  nQZPlatform::tRef<IksvConfiguration> configuration;
  if (status.ok()) status.setCode(nQZPlatform::codeOfStoreResult(nQZPlatform::openStorage(nullptr, configuration)));
  return IksvStorageEZPtr(configuration.raw());
}

class tManager final : public iDeviceInterconnectManager {
 public:
  void getConnections(u32 kind, std::vector<tConnectionDescriptor>& connections, i32& status, u32 secondKind) override {
    nQZPlatform::guardedCode(status, [&](tStatus2& local) {
      connections.clear();
      addConnectionsOfKind(kind, connections, local);
      if (secondKind != kind) addConnectionsOfKind(secondKind, connections, local);
    });
  }

  iConnection* getConnection(const tConnectionDescriptor* descriptor, i32& status) override {
    return nQZPlatform::guardedCode(status, [&](tStatus2& local) -> iConnection* {
      if (descriptor == nullptr) {
        local.setCode(kErrorNullArgument);
        return nullptr;
      }
      std::vector<tKPGUID> devices;
      if (descriptor->source == kFromBus) {
        const IksvObjectEZPtr bus = savedConfiguration(local).open(descriptor->id, local);
        for (const IksvObjectEZPtr& member : bus.get(kLYNTBusMembersAttribute, local)) {
          devices.push_back(member.guid(local));
        }
      } else {
        const std::lock_guard hold(_lock);
        const auto found = std::ranges::find(_drivers, *descriptor, &tDriverConnection::descriptor);
        if (found == _drivers.end()) {
          local.setCode(kErrorObjectMissing);
          return nullptr;
        }
        devices = found->devices;
      }
      return local.ok() ? new tConnection(devices) : nullptr;
    });
  }

  void releaseConnection(iConnection& connection, i32& status) override {
    (void)status;
    delete static_cast<tConnection*>(&connection);
  }

  void addConnection(u32 kind, const std::vector<tKPGUID>& devices, tConnectionDescriptor& descriptor,
                     i32& status) override {
    nQZPlatform::guardedCode(status, [&](tStatus2&) {
      const tConnectionDescriptor made{.kind = kind, .source = kFromDriver, .id = nQZPlatform::generateGUID()};
      const std::lock_guard hold(_lock);
      _drivers.push_back({made, devices});
      descriptor = made;
    });
  }

  void removeConnection(const tConnectionDescriptor& descriptor, i32& status) override {
    if (status < 0) return;
    const std::lock_guard hold(_lock);
    if (std::erase_if(_drivers, [&](const tDriverConnection& c) { return c.descriptor == descriptor; }) == 0) {
      nQZWELM100::mergeCode(status, kErrorInvalidArgument);
    }
  }

 private:
  void addConnectionsOfKind(u32 kind, std::vector<tConnectionDescriptor>& connections, tStatus2& status) {
    if (kind == kTriggerConnection) {
      for (const _GUID& bus : savedConfiguration(status).runQuery(kLYNTBusCLSID, {}, status)) {
        connections.push_back({.kind = kind, .source = kFromBus, .id = bus});
      }
    }
    if (!status.ok()) return;
    const std::lock_guard hold(_lock);
    for (const tDriverConnection& driver : _drivers) {
      if (driver.descriptor.kind == kind) connections.push_back(driver.descriptor);
    }
  }

  std::mutex _lock;
  std::vector<tDriverConnection> _drivers;
};

}  // namespace

iDeviceInterconnectManager* iDeviceInterconnectManager::getInstance(i32& status) {
  if (status < 0) return nullptr;
  static nQZPlatform::tImmortal<tManager> manager;
  return &*manager;
}

}  // namespace nQZHOLT_1_4
