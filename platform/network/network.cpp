/*
 * Turns system results into the error numbers that callers know, and waits on a descriptor so that
 * another thread can end the wait. Address listing and name look-up pass their failures through
 * the errno and getaddrinfo tables, while a wait leaves errno for the caller to convert. A wait
 * and tWakeup share a flag and an eventfd: the flag decides, and the eventfd only gets a blocked
 * poll to return.
 */
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <qzplatform/network.h>
#include <qzplatform/registry.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace nQZPlatform {

u32 networkErrorFromErrno(int error) noexcept {
  switch (error) {
    case 0:
      return 0;
    case ENOMEM:
      return kNetworkErrorNotEnoughMemory;
    case EINTR:
      return kNetworkErrorInterrupted;
    // Several conditions share a number, here EACCES and EPERM as 10013, so a result cannot be
    // turned back into its errno.
    case EACCES:
    case EPERM:
      return kNetworkErrorAccessDenied;
    case EFAULT:
      return kNetworkErrorBadAddress;
    case EINVAL:
      return kNetworkErrorInvalidArgument;
    case EMFILE:
    case ENFILE:
      return kNetworkErrorTooManySockets;
    case EBADF:
    case ENOTSOCK:
      return kNetworkErrorNotASocket;
    case EDESTADDRREQ:
      return 10039;
    case EPROTOTYPE:
      return 10041;
    case ENOPROTOOPT:
      return 10042;
    case EPROTONOSUPPORT:
      return 10043;
    case ESOCKTNOSUPPORT:
      return 10044;
    case EAFNOSUPPORT:
      return 10047;
    case EADDRINUSE:
      return 10048;
    case ENETDOWN:
      return 10050;
    case ENETUNREACH:
      return 10051;
    case ENETRESET:
      return 10052;
    case ECONNABORTED:
      return 10053;
    case ECONNRESET:
      return 10054;
    case ENOBUFS:
      return 10055;
    case EPIPE:
    case ESHUTDOWN:
      return kNetworkErrorShutDown;
    case ETIMEDOUT:
      return kNetworkErrorTimedOut;
    case ECONNREFUSED:
      return kNetworkErrorConnectionRefused;
    case EHOSTUNREACH:
      return 10065;
    case EAGAIN:
      return 10067;
    default:
      return kNetworkErrorOther;
  }
}

// The counter starts at 0, so the descriptor is not readable until signal writes to it.
tWakeup::tWakeup() noexcept : _descriptor(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

tWakeup::~tWakeup() {
  if (_descriptor >= 0) close(_descriptor);
}

void tWakeup::signal() noexcept {
  // The flag is set before the write, so a thread that the descriptor wakes finds it set, and a
  // failed write still leaves the signal visible.
  _signalled.store(true, std::memory_order_release);
  if (_descriptor >= 0) {
    const uint64_t one = 1;
    [[maybe_unused]] const auto written = write(_descriptor, &one, sizeof one);
  }
}

tWaitResult waitReadable(int descriptor, i64 milliseconds, const tWakeup* wakeup) noexcept {
  if (wakeup != nullptr && wakeup->signalled()) return tWaitResult::kWoken;
  // poll skips a negative descriptor, so a missing wake-up needs no separate call.
  pollfd descriptors[2] = {{descriptor, POLLIN, 0}, {wakeup != nullptr ? wakeup->descriptor() : -1, POLLIN, 0}};
  // A plain cast of 3000000000 would turn negative, which poll takes as no limit; it becomes
  // 2147483647 instead.
  const int timeout = milliseconds <= 0 ? 0 : milliseconds > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(milliseconds);
  const int ready = poll(descriptors, 2, timeout);
  if (ready < 0) return tWaitResult::kFailed;
  // The wake-up wins over a ready socket and over a time-out. Testing the flag again catches a
  // signal that came during the poll without a descriptor.
  if ((descriptors[1].revents & POLLIN) != 0 || (wakeup != nullptr && wakeup->signalled())) return tWaitResult::kWoken;
  if (ready == 0) return tWaitResult::kTimedOut;
  // poll counts an invalid descriptor as a result, not a failure, so errno is set by hand.
  if ((descriptors[0].revents & POLLNVAL) != 0) {
    errno = EBADF;
    return tWaitResult::kFailed;
  }
  // A hang-up or a socket error also counts as ready; the caller's next read meets it.
  return tWaitResult::kReady;
}

bool localIPv4Addresses(std::vector<tInterfaceAddress>& addresses, u32& error) noexcept {
  addresses.clear();
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) {
    error = networkErrorFromErrno(errno);
    return false;
  }
  try {
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
      // An interface without an address has a null ifa_addr.
      if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
      if ((entry->ifa_flags & IFF_UP) == 0) continue;
      tInterfaceAddress address;
      address.address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr;
      if (entry->ifa_netmask != nullptr) {
        address.mask = reinterpret_cast<const sockaddr_in*>(entry->ifa_netmask)->sin_addr.s_addr;
      }
      addresses.push_back(address);
    }
  } catch (...) {
    // push_back can throw, and the list must be freed on this path too.
    freeifaddrs(list);
    error = kNetworkErrorNotEnoughMemory;
    return false;
  }
  freeifaddrs(list);
  error = 0;
  return true;
}

namespace {

// The number for a result of getaddrinfo; 0 for 0.
u32 networkErrorFromLookup(int result) noexcept {
  switch (result) {
    case 0:
      return 0;
    case EAI_NONAME:
      return kNetworkErrorHostNotFound;
    case EAI_AGAIN:
      return kNetworkErrorTryAgain;
    case EAI_FAIL:
      return kNetworkErrorNoRecovery;
    case EAI_NODATA:
    case EAI_ADDRFAMILY:
      return kNetworkErrorNoData;
    case EAI_MEMORY:
      return kNetworkErrorNotEnoughMemory;
    case EAI_SYSTEM:
      // EAI_SYSTEM leaves the cause in errno, so nothing may overwrite it between getaddrinfo and
      // here.
      return networkErrorFromErrno(errno);
    default:
      return kNetworkErrorNoRecovery;
  }
}

}  // namespace

u32 lookUpIPv4(const std::string& name, u16 port, u32& error) noexcept {
  error = 0;
  in_addr dotted{};
  if (inet_pton(AF_INET, name.c_str(), &dotted) == 1) return dotted.s_addr;

  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  addrinfo* answers = nullptr;
  const std::string service = std::to_string(port);
  const int result = getaddrinfo(name.c_str(), service.c_str(), &hints, &answers);
  if (result != 0) {
    error = networkErrorFromLookup(result);
    return 0;
  }
  u32 address = 0;
  if (answers != nullptr && answers->ai_addr != nullptr && answers->ai_addr->sa_family == AF_INET) {
    address = reinterpret_cast<const sockaddr_in*>(answers->ai_addr)->sin_addr.s_addr;
  } else {
    error = kNetworkErrorHostNotFound;
  }
  freeaddrinfo(answers);
  return address;
}

u32 networkConfigTimeoutMilliseconds(u32 fallback) noexcept {
  try {
    const auto value = registryNumber(kPlatformKey, "NetworkTimeoutMs");
    // The range is tested before narrowing: 4294967296 would otherwise become 0. A stored 0 is
    // accepted, and -1 gives the fallback.
    return value && *value >= 0 && *value <= 0xFFFFFFFF ? static_cast<u32>(*value) : fallback;
  } catch (...) {
    return fallback;
  }
}

}  // namespace nQZPlatform
