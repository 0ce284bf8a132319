#include "network/qztusko/nNetwork.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

namespace nQZORVEX100::nNetwork {
namespace {

using nQZPlatform::networkErrorFromErrno;
using nQZPlatform::tWaitResult;
using nQZWELM100::mergeCode;

constexpr size_t kPacketSize = sizeof(tFENODiscoveryPacket);

struct tErrorRow {
  u32 error;
  i32 status;
};

// Searched in this order.
constexpr tErrorRow kErrorStatusTable[] = {
    {10061, kErrorConnectionRefused}, {10052, kErrorReceiveFailed},   {10054, kErrorReceiveFailed},
    {11001, kErrorHostNotFound},      {11002, kErrorHostNotFound},    {10060, kErrorTimedOut},
    {10053, kErrorSendFailed},        {10065, kErrorHostUnreachable}, {10051, kErrorHostUnreachable},
    {11004, kErrorHostUnreachable},   {10058, kErrorTransferStopped}, {10038, kErrorTransferStopped},
    {10050, kErrorNetworkFailure},    {11003, kErrorNetworkFailure},  {10014, kErrorNullArgument},
    {10022, kErrorInvalidArgument},   {10047, kErrorInvalidArgument}, {10044, kErrorInvalidArgument},
    {10039, kErrorInvalidArgument},   {10041, kErrorInvalidArgument}, {10042, kErrorInvalidArgument},
    {10043, kErrorInvalidArgument},   {10024, kErrorCannotOpenFile},  {10055, kErrorNoBufferSpace},
    {8, kErrorOutOfMemory},           {10067, kErrorSystemResource},  {10048, kErrorResourceReserved},
    {10013, kErrorResourceReserved},  {10004, kErrorInterrupted},
};

void mergeLastError(i32& status) { mergeCode(status, statusFromNetworkError(networkErrorFromErrno(errno))); }

template <typename Number>
void swapAt(tFENODiscoveryPacket& packet, size_t offset) {
  Number value;
  auto* bytes = reinterpret_cast<u8*>(&packet);
  std::memcpy(&value, bytes + offset, sizeof value);
  if constexpr (sizeof(Number) == 2) {
    value = ntohs(value);
  } else {
    value = ntohl(value);
  }
  std::memcpy(bytes + offset, &value, sizeof value);
}

// Opened by the exchange and closed by it on every path, so that no other thread ever holds its number.
class tSocket {
 public:
  explicit tSocket(i32& status) : _descriptor(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
    if (_descriptor < 0) mergeLastError(status);
  }
  ~tSocket() {
    if (_descriptor >= 0) {
      shutdown(_descriptor, SHUT_RDWR);
      close(_descriptor);
    }
  }
  tSocket(const tSocket&) = delete;
  tSocket& operator=(const tSocket&) = delete;
  int get() const { return _descriptor; }

 private:
  int _descriptor;
};

i64 nowMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void sendPacket(int socket, const tFENODiscoveryPacket& packet, u32 address, i32& status) {
  if (status < 0 || socket < 0) return;
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = htons(nQZZOLK100::kDiscoveryPort);
  target.sin_addr.s_addr = address;
  const ssize_t sent =
      sendto(socket, &packet, kPacketSize, 0, reinterpret_cast<const sockaddr*>(&target), sizeof target);
  if (sent < 0) {
    mergeLastError(status);
  } else if (static_cast<size_t>(sent) != kPacketSize) {
    mergeCode(status, kErrorUnsupported);
  }
}

// 1 when readable; else 0 with the reason in the status: kErrorTimedOut at the deadline, kErrorTransferStopped when
// woken.
u32 waitForReply(int socket, i64 deadline, const tWakeup* wakeup, i32& status) {
  if (status < 0) return 0;
  switch (nQZPlatform::waitReadable(socket, deadline - nowMilliseconds(), wakeup)) {
    case tWaitResult::kReady:
      return 1;
    case tWaitResult::kTimedOut:
      mergeCode(status, kErrorTimedOut);
      return 0;
    case tWaitResult::kWoken:
      mergeCode(status, kErrorTransferStopped);
      return 0;
    case tWaitResult::kFailed:
      mergeLastError(status);
      return 0;
  }
  return 0;
}

// One datagram; a longer one than a packet is no reply and is reported as not valid. False on a receive error.
bool receive(int socket, tFENODiscoveryPacket& packet, bool& valid, i32& status) {
  if (socket < 0) return false;
  const ssize_t length = recv(socket, &packet, kPacketSize, MSG_TRUNC | MSG_DONTWAIT);
  if (length < 0) {
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      valid = false;
      return true;
    }
    mergeLastError(status);
    return false;
  }
  valid = isValidReply(&packet, static_cast<size_t>(length));
  return true;
}

}  // namespace

i32 statusFromNetworkError(u32 error) {
  if (error == 0) return 0;
  for (const auto& row : kErrorStatusTable) {
    if (row.error == error) return row.status;
  }
  return kErrorUnsupported;
}

bool isValidReply(const void* datagram, size_t length) {
  if (length != kPacketSize) return false;
  const auto* bytes = static_cast<const u8*>(datagram);
  return bytes[0] == 'E' && bytes[1] == 'D' && bytes[2] == 8 && bytes[5] == 2 && bytes[182] == 'Q' && bytes[183] == 'Z';
}

void packetToHostOrder(tFENODiscoveryPacket& packet) {
  for (const size_t offset : {3, 6, 8, 156}) swapAt<u16>(packet, offset);
  for (const size_t offset : {10, 158, 162, 166, 170, 174, 178}) swapAt<u32>(packet, offset);
}

void packetToNetworkOrder(tFENODiscoveryPacket& packet) { packetToHostOrder(packet); }

tFENODiscoveryPacket makeRequest() {
  tFENODiscoveryPacket request{};
  request.magic[0] = 'E';
  request.magic[1] = 'D';
  request.kind = 1;
  request.fixedCode = 2;
  request.tail[0] = 'Q';
  request.tail[1] = 'Z';
  return request;
}

void sendToAllInterfaces(int socket, const tFENODiscoveryPacket& packet, i32& status) {
  if (status < 0) return;
  std::vector<nQZPlatform::tInterfaceAddress> addresses;
  u32 error = 0;
  if (!nQZPlatform::localIPv4Addresses(addresses, error)) {
    mergeCode(status, error == nQZPlatform::kNetworkErrorNotEnoughMemory ? kErrorOutOfMemory : kErrorUnsupported);
    return;
  }
  for (const auto& entry : addresses) {
    if (entry.address == 0 || status < 0) continue;
    sendPacket(socket, packet, (entry.address & entry.mask) | ~entry.mask, status);
  }
}

void broadcastDiscovery(iDeviceDiscoveryObserver& observer, u32 timeoutMilliseconds, const tWakeup* wakeup,
                        i32& status) {
  if (status < 0) return;
  const tSocket socket(status);
  if (status < 0) return;
  const int enable = 1;
  if (setsockopt(socket.get(), SOL_SOCKET, SO_BROADCAST, &enable, sizeof enable) != 0) mergeLastError(status);

  tFENODiscoveryPacket packet = makeRequest();
  sendToAllInterfaces(socket.get(), packet, status);
  const i64 deadline = nowMilliseconds() + timeoutMilliseconds;
  while (waitForReply(socket.get(), deadline, wakeup, status) != 0) {
    bool valid = false;
    if (!receive(socket.get(), packet, valid, status)) return;
    if (!valid) continue;
    // The reply goes out again as it came, so that hosts on the other interfaces learn of the device too.
    sendToAllInterfaces(socket.get(), packet, status);
    if (status < 0) return;
    packetToHostOrder(packet);
    observer.onDeviceDiscovered(packet, status);
    if (status < 0) return;
  }
  // Reaching the deadline is how a broadcast ends.
  if (status == kErrorTimedOut) status = 0;
}

void queryDevice(u32 address, iDeviceDiscoveryObserver& observer, u32 timeoutMilliseconds, const tWakeup* wakeup,
                 i32& status) {
  if (status < 0) return;
  const tSocket socket(status);
  if (status < 0) return;

  tFENODiscoveryPacket request = makeRequest();
  // Written in network order and then turned as a whole, which puts the octets in reverse order on the wire.
  std::memcpy(reinterpret_cast<u8*>(&request) + 158, &address, sizeof address);
  packetToNetworkOrder(request);

  for (int attempt = 0; attempt < 3; ++attempt) {
    if (wakeup != nullptr && wakeup->signalled()) {
      mergeCode(status, kErrorTransferStopped);
      return;
    }
    status = 0;
    sendPacket(socket.get(), request, address, status);
    const i64 deadline = nowMilliseconds() + timeoutMilliseconds / 3;
    while (waitForReply(socket.get(), deadline, wakeup, status) != 0) {
      tFENODiscoveryPacket reply;
      bool valid = false;
      if (!receive(socket.get(), reply, valid, status)) return;
      if (!valid) continue;
      packetToHostOrder(reply);
      observer.onDeviceDiscovered(reply, status);
      return;
    }
    if (status == kErrorTransferStopped) return;
  }
}

void resolveAndQueryDevice(const std::string& hostname, iDeviceDiscoveryObserver& observer, u32 timeoutMilliseconds,
                           const tWakeup* wakeup, i32& status) {
  if (status < 0) return;
  tStatus record;
  const u32 address = resolveHostIPv4(hostname, record);
  mergeCode(status, record.code);
  queryDevice(address, observer, timeoutMilliseconds, wakeup, status);
}

u32 resolveHostIPv4(const std::string& hostname, tStatus& record) {
  if (record.code < 0) return 0;
  u32 error = 0;
  const u32 address = nQZPlatform::lookUpIPv4(hostname, nQZZOLK100::kHostnameServicePort, error);
  if (error != 0) {
    nQZABEX000::setStatusRecord(record, statusFromNetworkError(error), "qzorvexu", "nNetwork", __LINE__);
    return 0;
  }
  if (address == 0) nQZABEX000::setStatusRecord(record, kErrorUnsupported, "qzorvexu", "nNetwork", __LINE__);
  return address;
}

std::string dottedText(u32 address) {
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
         std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

}  // namespace nQZORVEX100::nNetwork
