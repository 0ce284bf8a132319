#include <qzorvex/tBexDeviceCreator.h>
#include <qzorvex/tDeviceConfiguration.h>
#include <qzorvex/tRemoteORVEXListener.h>
#include <qzorvex/tTrelConfiguration.h>

#include <cstring>

#include "foundation/qztruv/tGrowableArrayWriter.h"
#include "foundation/qztruv/tVirtualDataWriter.h"
#include "session/tTrelConfigurationImpl.h"

namespace nQZORVEX100 {
namespace {

constexpr tErrorUnit kUnit{"tRemoteORVEXListener"};

const nQZQOB100::tClass& listenerClass() {
  // Sessions of other hosts may still be served while the process ends.
  static const tImmortal<nQZQOB100::tClass> registered(
      kRemoteListenerClassName, nQZQOB100::createObjectInstance<tRemoteORVEXListener>, nQZQOB100::deleteObjectInstance);
  return *registered;
}

// Registers the class while the library is loaded.
[[maybe_unused]] const nQZQOB100::tClass& kListenerClass = listenerClass();

// The fields of a request, in the order in which they lie in it.
class tRequestReader {
 public:
  explicit tRequestReader(std::span<const u8> bytes) : _bytes(bytes) {}

  template <typename Value>
  Value next() {
    Value value{};
    std::memcpy(&value, _bytes.data() + _read, sizeof value);
    _read += sizeof value;
    return value;
  }

 private:
  std::span<const u8> _bytes;
  size_t _read = 0;
};

constexpr size_t kGuidSize = sizeof(_GUID);

// The size of each request, by its operation.
constexpr size_t kRequestSizes[] = {kGuidSize, 2 * kGuidSize + 2 * sizeof(i32), kGuidSize, kGuidSize + sizeof(u32)};

template <typename Value>
void appendValue(std::vector<u8>& reply, const Value& value) {
  const auto* first = reinterpret_cast<const u8*>(&value);
  reply.insert(reply.end(), first, first + sizeof value);
}

}  // namespace

tRemoteORVEXListener::tRemoteORVEXListener() : _session(tTrelConfiguration::initialize(u"", 0, _opened)) {}

tRemoteORVEXListener::~tRemoteORVEXListener() {
  tStatus2 dropped;
  if (_session != nullptr) _session->finalize(dropped);
}

const nQZQOB100::tClass& tRemoteORVEXListener::staticGetClass() { return listenerClass(); }

void tRemoteORVEXListener::invoke(u32 operation, u32 argument, std::span<const u8> request, std::vector<u8>& reply,
                                  tStatus2& status) {
  reply.clear();
  status.merge(_opened);
  guarded(status, [&] {
    if (operation >= std::size(kRequestSizes) || request.size() != kRequestSizes[operation]) {
      return kUnit.raise(status, kErrorInvalidArgument);
    }
    tRequestReader fields(request);
    const auto device = fields.next<_GUID>();
    switch (operation) {
      case kRemoteGetDeviceResources: {
        std::vector<u32> values;
        _session->impl().getDeviceResources(device, argument, values, status);
        if (values.size() * sizeof(u32) > kRemoteResourcesCapacity) values.resize(kRemoteResourcesCapacity / 4);
        for (const u32 value : values) appendValue(reply, value);
        return;
      }
      case kRemoteCreateSimulatedDevice: {
        // The class comes first, then the device.
        const _GUID& classID = device;
        const auto simulated = fields.next<_GUID>();
        const auto chassis = fields.next<i32>();
        const auto slot = fields.next<i32>();
        u32 handle = 0;
        // The caller's next read must find what the loader made of the node.
        _session->getDeviceConfiguration().createSimulatedDeviceAndWait(classID, simulated, chassis, slot, handle,
                                                                        status);
        if (status.ok()) appendValue(reply, handle);
        return;
      }
      case kRemoteDeleteSimulatedDevice:
        _session->getDeviceConfiguration().destroyProductInstance(device, 1, status);
        _session->saveConfiguration(status);
        return;
      default: {
        const auto wait = fields.next<u32>();
        tDeviceRef node = tBexDeviceCreator::getDeviceNodeByGuid(device, status);
        if (node == nullptr) return;
        if (wait != 0) {
          tBexDeviceCreator::removeDeviceNode(node, status);
        } else {
          tBexDeviceCreator::removeDeviceNodeNoWait(node, status);
        }
      }
    }
  });
}

void tRemoteORVEXListener::serve(u32 operation, u32 argument, std::span<const u8> request, std::vector<u8>& reply,
                                 i32& code, std::vector<u8>& status) {
  tStatus2 answered;
  invoke(operation, argument, request, reply, answered);
  code = answered.code();
  status.clear();
  if (code == 0) return;
  nQZTRUV100::tGrowableArrayWriter bytes;
  nQZTRUV100::tVirtualDataWriter data(bytes);
  nQZQOB100::tObjectWriter writer(data);
  i32 written = 0;
  answered.writeExternal(writer, written);
  // Without its form the caller still gets the code.
  if (written >= 0 && !bytes.allocationFailed && bytes.bytes.size() <= kRemoteStatusCapacity - sizeof(u32)) {
    status = std::move(bytes.bytes);
  }
}

}  // namespace nQZORVEX100
