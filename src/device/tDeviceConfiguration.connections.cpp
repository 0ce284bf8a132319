// Devices wired to devices: not kept in the configuration but by the interconnect manager, whose connections are
// walked in rounds from the devices asked about.
#include <qzorvex/tDeviceConfiguration.h>
#include <qzplatform/interconnect.h>

#include <algorithm>

#include "foundation/operation.h"

namespace nQZORVEX100 {

namespace {

using nQZHOLT_1_4::iConnection;
using nQZHOLT_1_4::iDeviceInterconnectManager;
using nQZHOLT_1_4::iEndpoint;
using nQZHOLT_1_4::tKPGUID;

constexpr tErrorUnit kUnit{"tDeviceConfiguration"};

template <typename Item>
bool holds(const std::vector<Item>& items, const Item& item) {
  return std::ranges::find(items, item) != items.end();
}

// An endpoint whose GUID has no version stands for something other than a device, such as a line.
bool namesADevice(const tKPGUID& id) { return (id.Data3 >> 12) != 0; }

// The devices at the ends of the connection, with nulls for endpoints that name none.
std::vector<const tKPGUID*> endpointDevices(const iConnection* connection, i32& code) {
  std::vector<const iEndpoint*> endpoints;
  connection->getEndpoints(endpoints, code);
  std::vector<const tKPGUID*> devices;
  for (const iEndpoint* endpoint : endpoints) {
    if (code < 0) break;
    devices.push_back(endpoint->getDevice(code));
  }
  return devices;
}

// The manager's trigger connections. A failure of the manager stays in `code`, and what was taken before it is kept, so
// that it goes back.
std::vector<iConnection*> triggerConnections(iDeviceInterconnectManager& manager, i32& code, tStatus2& status) {
  std::vector<iConnection*> connections;
  kUnit.guarded(status, 3251, [&] {
    std::vector<nQZHOLT_1_4::tConnectionDescriptor> descriptors;
    manager.getConnections(nQZHOLT_1_4::kTriggerConnection, descriptors, code, nQZHOLT_1_4::kDefaultConnection);
    connections.reserve(descriptors.size());
    for (const auto& descriptor : descriptors) {
      if (code < 0) break;
      iConnection* const connection = manager.getConnection(&descriptor, code);
      if (connection != nullptr) connections.push_back(connection);
    }
  });
  return connections;
}

// The devices that the walk starts from, each once; the null GUID names none.
std::vector<tKPGUID> startingDevices(const std::vector<_GUID>& devices, tStatus2& status) {
  std::vector<tKPGUID> frontier;
  kUnit.guarded(status, 3262, [&] {
    frontier.reserve(devices.size());
    for (const _GUID& device : devices) {
      if (device == kNullGUID) continue;
      tKPGUID platformID{};
      nQZGARN100::convertGUIDToKPGUID(device, platformID, status);
      if (!status.ok()) return;
      if (!holds(frontier, platformID)) frontier.push_back(platformID);
    }
  });
  return frontier;
}

// The walk: each round takes the connections that touch the devices of the round and follows them to the devices that
// are new. Gives every device reached, those it started from first.
std::vector<tKPGUID> walk(std::vector<tKPGUID> frontier, const std::vector<iConnection*>& connections, i32& code,
                          tStatus2& status) {
  std::vector<tKPGUID> visited;
  std::vector<const iConnection*> done;
  while (!frontier.empty() && status.ok()) {
    std::vector<const iConnection*> pending;
    kUnit.guarded(status, 3297, [&] {
      for (const tKPGUID& device : frontier) {
        for (const iConnection* connection : connections) {
          if (holds(pending, connection) || holds(done, connection)) continue;
          const std::vector<const tKPGUID*> ends = endpointDevices(connection, code);
          if (std::ranges::any_of(ends, [&](const tKPGUID* end) { return end != nullptr && *end == device; })) {
            pending.push_back(connection);
          }
        }
      }
    });
    kUnit.guarded(status, 3305, [&] {
      visited.insert(visited.end(), frontier.begin(), frontier.end());
      frontier.clear();
    });
    kUnit.guarded(status, 3324, [&] {
      for (const iConnection* connection : pending) {
        for (const tKPGUID* end : endpointDevices(connection, code)) {
          if (end == nullptr || !namesADevice(*end) || holds(frontier, *end) || holds(visited, *end)) continue;
          frontier.push_back(*end);
        }
      }
    });
    kUnit.guarded(status, 3331, [&] { done.insert(done.end(), pending.begin(), pending.end()); });
    status.setCode(code);
  }
  return visited;
}

// Appends the devices, unless one of them cannot be converted.
void appendDevices(const std::vector<tKPGUID>& devices, std::vector<_GUID>& connected, tStatus2& status) {
  kUnit.guarded(status, 3341, [&] {
    std::vector<_GUID> reached;
    reached.reserve(devices.size());
    for (const tKPGUID& device : devices) {
      _GUID id{};
      nQZGARN100::convertKPGUIDToGUID(device, id, status);
      reached.push_back(id);
    }
    if (status.ok()) connected.insert(connected.end(), reached.begin(), reached.end());
  });
}

// Every connection goes back, the last first, and a failure there does not keep the others.
void releaseConnections(iDeviceInterconnectManager& manager, const std::vector<iConnection*>& connections,
                        tStatus2& status) {
  for (auto connection = connections.rbegin(); connection != connections.rend(); ++connection) {
    i32 released = 0;
    manager.releaseConnection(**connection, released);
    status.setCode(released);
  }
}

}  // namespace

void tDeviceConfiguration::getHOLTConnectedDevices(const std::vector<_GUID>& devices, std::vector<_GUID>& connected,
                                                   tStatus2& status) {
  if (!status.ok()) return;
  i32 code = 0;
  iDeviceInterconnectManager* const manager = iDeviceInterconnectManager::getInstance(code);
  // The manager gives none only with an error, which is the caller's answer then.
  if (manager == nullptr) return status.setCode(code < 0 ? code : kErrorNullArgument);
  const std::vector<iConnection*> connections = triggerConnections(*manager, code, status);
  status.setCode(code);
  const std::vector<tKPGUID> reached = walk(startingDevices(devices, status), connections, code, status);
  // Nothing is appended unless the whole walk succeeded.
  appendDevices(reached, connected, status);
  releaseConnections(*manager, connections, status);
}

}  // namespace nQZORVEX100
