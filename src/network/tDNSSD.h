// Finding DNS-SD service instances of the devices and turning each into a map of what it advertises. The waits are
// bounded, and another thread breaks them off through the owner's wake-up.
#pragma once

#include <qzplatform/dnsSD.h>
#include <qzplatform/network.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/operation.h"

namespace nQZORVEX100 {

inline constexpr const char* kDNSSDServiceType = "_qz._tcp";
inline constexpr const char* kDNSSDDomain = "local";

// Keys compared without regard to case.
struct tLessNoCase {
  bool operator()(const std::u16string& a, const std::u16string& b) const;
};
// One resolved instance: its TXT items, then "Hostname", "IPAddr" and "QZPort" where the record lacks them.
using tTXTRecordMap = std::map<std::u16string, std::u16string, tLessNoCase>;

// Replaces the map's items with those of a TXT record of at most 65535 bytes, as DNS-SD hands it over: keys in the
// machine's code page, values in UTF-8 of one to three bytes a character. An item that does not convert is left out.
// Running out of memory throws std::bad_alloc.
void readTXTItems(std::string_view txt, tTXTRecordMap& map);

// The status that a DNS-SD result stands for.
i32 statusFromDNSSDResult(DNSServiceErrorType result);

class tDNSSDBrowser {
 public:
  // Called on the browsing thread with the names reported since the last batch.
  using tBatchCallback = std::function<void(const std::vector<std::string>& names)>;

  tDNSSDBrowser(tBatchCallback callback, const nQZPlatform::tWakeup* wakeup)
      : _callback(std::move(callback)), _wakeup(wakeup) {}
  ~tDNSSDBrowser();
  tDNSSDBrowser(const tDNSSDBrowser&) = delete;
  tDNSSDBrowser& operator=(const tDNSSDBrowser&) = delete;

  DNSServiceErrorType start();
  // Handles replies until the time is up or the wake-up is signalled; the first failing result ends it.
  DNSServiceErrorType processResults(u32 seconds);

 private:
  static void onBrowseReply(DNSServiceRef, DNSServiceFlags flags, u32, DNSServiceErrorType error, const char* name,
                            const char*, const char*, void* context);

  tBatchCallback _callback;
  const nQZPlatform::tWakeup* _wakeup;
  DNSServiceRef _ref = nullptr;
  std::vector<std::string> _names;
};

class tDNSSDResolver {
 public:
  using tInstanceCallback = std::function<void(const tTXTRecordMap& map, const std::string& name)>;

  tDNSSDResolver(std::vector<std::string> names, tInstanceCallback callback, const nQZPlatform::tWakeup* wakeup);
  ~tDNSSDResolver();
  tDNSSDResolver(const tDNSSDResolver&) = delete;
  tDNSSDResolver& operator=(const tDNSSDResolver&) = delete;

  // Stops at the first failure.
  DNSServiceErrorType startResolves();
  // Until every instance is delivered, the time is up or the wake-up is signalled.
  DNSServiceErrorType processResults(u32 seconds);
  void closeAll();

 private:
  struct tRecord {
    u32 address = 0;  // network order
    std::string host;
    std::string txt;
    u16 port = 0;  // network order
    DNSServiceRef ref = nullptr;
    std::string name;
    tDNSSDResolver* owner = nullptr;
    bool done = false;
  };

  static void onResolveReply(DNSServiceRef, DNSServiceFlags, u32, DNSServiceErrorType error, const char*,
                             const char* host, u16 port, u16 txtLength, const unsigned char* txt, void* context);
  static void onAddressReply(DNSServiceRef, DNSServiceFlags, u32, DNSServiceErrorType error, const char*, u16, u16,
                             u16 length, const void* data, u32, void* context);
  void queryAddress(tRecord& record);
  void deliverInstance(tRecord& record);

  std::vector<tRecord> _records;
  tInstanceCallback _callback;
  const nQZPlatform::tWakeup* _wakeup;
  tTXTRecordMap _map;
};

}  // namespace nQZORVEX100
