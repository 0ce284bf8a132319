// The UDP discovery of networked devices: a 184-byte request goes to the directed broadcast address of every local
// interface, or to one device, and each device answers with a reply of the same size.
//
// Every exchange runs on the thread of its caller, calls its observer on that thread, and closes its socket on every
// path. Another thread breaks an exchange off by signalling its wake-up; the exchange then ends with
// kErrorTransferStopped. Statuses are plain codes under the first-error rule, and nothing is done once one holds an
// error.
#pragma once

#include <qzorvex/tFENODiscoveryPacket.h>
#include <qzplatform/network.h>

#include <string>

#include "foundation/operation.h"
#include "foundation/qzabex/quarks/tStatus.h"

namespace nQZZOLK100 {

// Receives each valid reply, in host order except the product number. An error left in the status ends the exchange.
class iDeviceDiscoveryObserver {
 public:
  virtual ~iDeviceDiscoveryObserver() = default;
  virtual void onDeviceDiscovered(const tFENODiscoveryPacket& reply, i32& status) = 0;
};

inline constexpr u16 kDiscoveryPort = 44515;
inline constexpr u16 kHostnameServicePort = 44516;
// The code of a reply that the discovery accepts.
inline constexpr u16 kDiscoveryReplyCode = 29582;

}  // namespace nQZZOLK100

namespace nQZORVEX100::nNetwork {

using nQZABEXS100::tStatus;
using nQZPlatform::tWakeup;
using nQZZOLK100::iDeviceDiscoveryObserver;
using nQZZOLK100::tFENODiscoveryPacket;

// The status for an error number of the socket layer; kErrorUnsupported for one that has none.
i32 statusFromNetworkError(u32 error);

// Whether the datagram is a reply: exactly 184 bytes, "ED", kind 8, code 2 and "QZ".
bool isValidReply(const void* datagram, size_t length);
// Every number but the product number, between network and host order.
void packetToHostOrder(tFENODiscoveryPacket& packet);
void packetToNetworkOrder(tFENODiscoveryPacket& packet);
// A request: "ED", kind 1, code 2, "QZ", and zeros.
tFENODiscoveryPacket makeRequest();

// Sends to every interface whose address is not 0, at its directed broadcast address.
void sendToAllInterfaces(int socket, const tFENODiscoveryPacket& packet, i32& status);

// Asks every interface for the whole time-out. Running out of time is the normal end.
void broadcastDiscovery(iDeviceDiscoveryObserver& observer, u32 timeoutMilliseconds, const tWakeup* wakeup,
                        i32& status);
// Asks one device (address in network order) up to three times, each waiting a third of the time-out, and gives the
// first valid reply to the observer. No reply gives kErrorTimedOut.
void queryDevice(u32 address, iDeviceDiscoveryObserver& observer, u32 timeoutMilliseconds, const tWakeup* wakeup,
                 i32& status);
void resolveAndQueryDevice(const std::string& hostname, iDeviceDiscoveryObserver& observer, u32 timeoutMilliseconds,
                           const tWakeup* wakeup, i32& status);

// The first IPv4 address of the name (network order); 0 and the reason in the record when there is none.
u32 resolveHostIPv4(const std::string& hostname, tStatus& record);

// "%u.%u.%u.%u" of an address whose first octet is the high byte.
std::string dottedText(u32 hostOrderAddress);

}  // namespace nQZORVEX100::nNetwork
