// Sockets, local addresses and host names, with the error numbers that callers of the library know: a failing call
// reports the number of the same condition in the socket library of the other platform (connection refused is 10061,
// host not found 11001), so that the library's tables of those numbers hold. Any thread.
#pragma once

#include <qzplatform/types.h>

#include <atomic>
#include <string>
#include <vector>

namespace nQZPlatform {

inline constexpr u32 kNetworkErrorNotEnoughMemory = 8;
inline constexpr u32 kNetworkErrorInterrupted = 10004;
inline constexpr u32 kNetworkErrorAccessDenied = 10013;
inline constexpr u32 kNetworkErrorBadAddress = 10014;
inline constexpr u32 kNetworkErrorInvalidArgument = 10022;
inline constexpr u32 kNetworkErrorTooManySockets = 10024;
inline constexpr u32 kNetworkErrorNotASocket = 10038;
inline constexpr u32 kNetworkErrorShutDown = 10058;
inline constexpr u32 kNetworkErrorTimedOut = 10060;
inline constexpr u32 kNetworkErrorConnectionRefused = 10061;
inline constexpr u32 kNetworkErrorHostNotFound = 11001;
inline constexpr u32 kNetworkErrorTryAgain = 11002;
inline constexpr u32 kNetworkErrorNoRecovery = 11003;
inline constexpr u32 kNetworkErrorNoData = 11004;
// A condition that the other platform has no number for.
inline constexpr u32 kNetworkErrorOther = 0xFFFF;

// The number for an errno value; 0 for 0.
QZ_EXPORT u32 networkErrorFromErrno(int error) noexcept;

// A descriptor that a thread waits on beside its socket, so that another thread can break the wait off: closing a
// socket wakes nobody here, and its number may be given to the next socket at once. Once signalled it stays readable.
class QZ_EXPORT tWakeup {
 public:
  tWakeup() noexcept;
  ~tWakeup();
  tWakeup(const tWakeup&) = delete;
  tWakeup& operator=(const tWakeup&) = delete;

  // -1 when the system gave no descriptor; waits then see only the flag.
  int descriptor() const noexcept { return _descriptor; }
  void signal() noexcept;
  bool signalled() const noexcept { return _signalled.load(std::memory_order_acquire); }

 private:
  int _descriptor;
  std::atomic<bool> _signalled{false};
};

// What a wait for a descriptor ended with.
enum class tWaitResult { kReady, kTimedOut, kWoken, kFailed };

// Waits until the descriptor is readable, the wake-up is signalled or the milliseconds have passed (negative counts
// as 0). kFailed leaves errno set. The wake-up may be null.
QZ_EXPORT tWaitResult waitReadable(int descriptor, i64 milliseconds, const tWakeup* wakeup) noexcept;

// An IPv4 address and its mask as the system gives them, in network order.
struct tInterfaceAddress {
  u32 address = 0;
  u32 mask = 0;
};

// The IPv4 addresses of the interfaces that are up, loopback included, so that a device on this computer is reached
// too. False with the error number when the system cannot list them.
QZ_EXPORT bool localIPv4Addresses(std::vector<tInterfaceAddress>& addresses, u32& error) noexcept;

// The first IPv4 address (network order) of the name for a TCP service on that port; a dotted address gives itself
// without a look-up. 0 and the error number when the look-up fails; 0 and error 0 when it gives no address.
QZ_EXPORT u32 lookUpIPv4(const std::string& name, u16 port, u32& error) noexcept;

// The setting NetworkTimeoutMs of the platform key, or the caller's default when it is absent.
QZ_EXPORT u32 networkConfigTimeoutMilliseconds(u32 fallback) noexcept;

}  // namespace nQZPlatform
