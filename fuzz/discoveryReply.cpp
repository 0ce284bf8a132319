// Datagrams that arrive at the UDP discovery. Only a whole reply is taken, its numbers turn to host order and back, and
// the discovery decides on it by the devices that are configured already.
#include <arpa/inet.h>

#include <algorithm>
#include <cstring>

#include "fuzzing.h"
#include "network/tDiscoveryAsyncOp.h"

namespace nNetwork = nQZORVEX100::nNetwork;
using nQZWELM100::tStatus2;
using nQZZOLK100::tFENODiscoveryPacket;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (nNetwork::isValidReply(data, size))
    nQZFuzz::require(size == sizeof(tFENODiscoveryPacket), "a reply is one packet");
  // Any datagram with the marks of a reply, so that what follows sees every reply and not only those that keep them.
  tFENODiscoveryPacket received{};
  std::memcpy(&received, data, std::min(size, sizeof received));
  received.magic[0] = 'E';
  received.magic[1] = 'D';
  received.kind = 8;
  received.fixedCode = 2;
  received.tail[0] = 'Q';
  received.tail[1] = 'Z';
  nQZFuzz::require(nNetwork::isValidReply(&received, sizeof received), "a packet with the marks is a reply");

  tFENODiscoveryPacket packet = received;
  nNetwork::packetToHostOrder(packet);
  tFENODiscoveryPacket wire = packet;
  nNetwork::packetToNetworkOrder(wire);
  nQZFuzz::require(std::memcmp(&wire, &received, sizeof wire) == 0, "host order turns back into the datagram");

  // The reply's own device is configured, or another of its product, as a reserved byte chooses.
  const bool itself = (received.reserved14[0] & 1) == 0;
  tStatus2 status;
  nQZORVEX100::tDevicePIDMap configured;
  configured.add(ntohl(packet.productNumber), packet.sleeveSerial, packet.moduleSerial ^ (itself ? 0U : 1U), status);
  configured.sortAll();
  nQZORVEX100::tDiscoveryAsyncOpImpl discovery("", 0, configured, status);
  i32 code = 0;
  discovery.onDeviceDiscovered(packet, code);
  nQZFuzz::require(code == 0, "taking a reply fails nothing");
  const bool configuredAnswered = packet.code == nQZZOLK100::kDiscoveryReplyCode && itself;
  nQZFuzz::require(discovery.hasSeenConfiguredDevice() == (configuredAnswered ? 1U : 0U),
                   "a configured device is noticed by its numbers");
  (void)nNetwork::dottedText(packet.ethernetAddress);
  return 0;
}
