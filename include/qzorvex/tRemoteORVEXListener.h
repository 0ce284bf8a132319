// The listener: what this computer answers when a session of another host asks about the devices of this computer's
// configuration. A host serves it under its class name; each request names an operation and carries its arguments as
// the bytes that a session sends (integers and GUIDs as they lie in memory).
//
// One listener opens a session of its own on this computer's configuration. It may be used from any thread.
#pragma once

#include <qzorvex/common.h>
#include <qzplatform/objects.h>

#include <span>
#include <vector>

namespace nQZORVEX100 {

// The class name under which the listener is found.
inline constexpr char kRemoteListenerClassName[] = "nQZORVEX100::tRemoteORVEXListener";

// The requests, with the bytes that each carries and answers.
enum tRemoteRequest : u32 {
  // Device GUID; the argument is the resource kind. Answers up to 1024 bytes of u32 values.
  kRemoteGetDeviceResources = 0,
  // Class GUID, device GUID, i32 chassis, i32 slot. Answers the u32 handle of the node once the loader is done.
  kRemoteCreateSimulatedDevice = 1,
  // Device GUID. Destroys the device and saves.
  kRemoteDeleteSimulatedDevice = 2,
  // Device GUID, u32 wait. Removes only the device's node; with wait 1, between the loader's waits.
  kRemoteDestroyProductInstance = 3,
};

inline constexpr size_t kRemoteResourcesCapacity = 1024;
// The caller's buffer for the status of a request: a u32 flag, then the status's external form.
inline constexpr size_t kRemoteStatusCapacity = 3072;

class QZ_EXPORT tRemoteORVEXListener : public virtual nQZQOB100::tObject {
 public:
  tRemoteORVEXListener();
  ~tRemoteORVEXListener() override;
  tRemoteORVEXListener(const tRemoteORVEXListener&) = delete;
  tRemoteORVEXListener& operator=(const tRemoteORVEXListener&) = delete;

  // Answers one request into `reply`, which it replaces. A request whose size is not that of its operation, and an
  // operation that is none of the four, give kErrorInvalidArgument. A listener whose session could not be opened
  // gives the error of that opening.
  void invoke(u32 operation, u32 argument, std::span<const u8> request, std::vector<u8>& reply, tStatus2& status);
  // The same as a host answers it: `code` is the status's code and `status` its external form, empty when the status
  // holds no code or its form would not fit the caller's buffer of kRemoteStatusCapacity bytes.
  void serve(u32 operation, u32 argument, std::span<const u8> request, std::vector<u8>& reply, i32& code,
             std::vector<u8>& status);

  static const nQZQOB100::tClass& staticGetClass();
  const nQZQOB100::tClass* getClass(i32& status) const noexcept override { return nQZQOB100::classIf(*this, status); }
  void* ___CPPZOVCast(nQZQOB100::tClassKey key) noexcept {
    return nQZQOB100::castTo<tRemoteORVEXListener, tObject>(this, key);
  }
  void* ___CPPZOVDynamicCast(nQZQOB100::tClassKey key) noexcept override { return ___CPPZOVCast(key); }

 private:
  // What opening the session gave; declared first, as the session's opening fills it.
  tStatus2 _opened;
  tTrelConfiguration* _session = nullptr;
};

}  // namespace nQZORVEX100
