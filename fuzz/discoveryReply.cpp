// Datagrams that arrive at the UDP discovery. Only a whole reply is taken, its numbers turn to host order and back, and
// the discovery decides on it by the devices that are configured already.
#include <arpa/inet.h>

#include <cstring>

#include "fuzzing.h"
#include "network/tDiscoveryAsyncOp.h"

namespace nNetwork = nQZORVEX100::nNetwork;
using nQZWELM100::tStatus2;
using nQZZOLK100::tFENODiscoveryPacket;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!nNetwork::isValidReply(data, size)) return 0;
  nQZFuzz::require(size == sizeof(tFENODiscoveryPacket), "a reply is one packet");
  tFENODiscoveryPacket packet;
  std::memcpy(&packet, data, sizeof packet);
  nNetwork::packetToHostOrder(packet);
  tFENODiscoveryPacket wire = packet;
  nNetwork::packetToNetworkOrder(wire);
  nQZFuzz::require(std::memcmp(&wire, data, sizeof wire) == 0, "host order turns back into the datagram");

  // The reply's own device is configured, or another of its product, as a reserved byte chooses.
  const bool itself = (data[20] & 1) == 0;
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
