// The work of tAddressResolver, also embedded in the web-service operations.
#pragma once

#include <qzorvex/tFENODiscoveryPacket.h>

#include <atomic>
#include <string>

#include "network/qztusko/nNetwork.h"

namespace nQZORVEX100 {

class tAddressResolverImpl final : public nQZZOLK100::iDeviceDiscoveryObserver {
 public:
  tAddressResolverImpl(tTrelConfigurationImpl* session, const _GUID& device) : _session(session), _device(device) {}

  // The address in network order, and the text that reached it; 0 when none did.
  u32 resolve(std::string& text, u32 timeoutMilliseconds, tStatus2& status);
  void cancel();

  void onDeviceDiscovered(const nQZZOLK100::tFENODiscoveryPacket& reply, i32& status) override;

 private:
  struct tStored {
    std::u16string ethernet;
    std::u16string wireless;
    std::u16string hostname;
    u32 preference = 0;
    u32 sleeve = 0;
    u32 module = 0;
    bool operator==(const tStored&) const = default;
  };

  bool tryAddress(const std::u16string& text, u32 kind, u32 timeoutMilliseconds, u32& address, std::string& reached,
                  tStatus2& accumulated, tStatus2& status);
  void recordFailure(i32 code, tStatus2& accumulated);
  tStored readStored(tStatus2& status);
  void writeBack(u32 kind, tStatus2& status);

  tTrelConfigurationImpl* _session;
  _GUID _device;
  nQZPlatform::tWakeup _wakeup;
  std::atomic<bool> _cancelled{false};
  nQZZOLK100::tFENODiscoveryPacket _reply{};
  tStored _stored;
  u32 _productNumber = 0;
  bool _matched = false;
};

}  // namespace nQZORVEX100
