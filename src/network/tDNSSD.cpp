#include "network/tDNSSD.h"

#include <arpa/inet.h>
#include <poll.h>

#include <chrono>
#include <cstring>

#include "foundation/pvx/compareNoCase.h"
#include "foundation/pvx/utf8.h"
#include "foundation/qznesk/stringUtilities.h"

namespace nQZORVEX100 {
namespace {

using tClock = std::chrono::steady_clock;

constexpr u32 kAddressWaitMilliseconds = 10;
constexpr size_t kMaxWaitedInstances = 64;
constexpr size_t kHostnameLimit = 63;

struct tResultRow {
  DNSServiceErrorType result;
  i32 code;
};

constexpr tResultRow kResultTable[] = {
    {-65537, kErrorNetworkFailure},    {-65538, kErrorHostNotFound},    {-65539, kErrorOutOfMemory},
    {-65540, kErrorNullArgument},      {-65541, kErrorNullArgument},    {-65542, kErrorInvalidArgument},
    {-65543, kErrorInvalidArgument},   {-65544, kErrorInvalidArgument}, {-65545, kErrorNetworkFailure},
    {-65547, kErrorNetworkFailure},    {-65548, kErrorNetworkFailure},  {-65549, kErrorInvalidArgument},
    {-65550, kErrorHostUnreachable},   {-65551, kErrorNetworkFailure},  {-65552, kErrorInvalidArgument},
    {-65553, kErrorConnectionRefused}, {-65554, kErrorHostNotFound},    {-65555, kErrorConnectionRefused},
    {-65556, kErrorInvalidArgument},   {-65557, kErrorHostUnreachable}, {-65558, kErrorHostUnreachable},
    {-65559, kErrorNetworkFailure},
};

i64 millisecondsLeft(tClock::time_point end) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(end - tClock::now()).count();
}

// UTF-8 of sequences of one to three bytes only. False for other bytes, and without memory.
bool readUtf8(std::string_view bytes, std::u16string& text) {
  try {
    const nQZPlatform::tTaskText wide = qz::pvx::Utf8ToWide(bytes.data(), qz::pvx::NumericCast<u32>(bytes.size()));
    text = wide.get();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

std::u16string ascii(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace

bool tLessNoCase::operator()(const std::u16string& a, const std::u16string& b) const {
  return qz::pvx::CompareNoCase(a.data(), a.data() + a.size(), b.data(), b.data() + b.size()) < 0;
}

i32 statusFromDNSSDResult(DNSServiceErrorType result) {
  if (result == kDNSServiceErr_NoError) return 0;
  for (const auto& row : kResultTable) {
    if (row.result == result) return row.code;
  }
  return kErrorUnsupported;
}

tDNSSDBrowser::~tDNSSDBrowser() { DNSServiceRefDeallocate(_ref); }

DNSServiceErrorType tDNSSDBrowser::start() {
  return DNSServiceBrowse(&_ref, 0, 0, kDNSSDServiceType, kDNSSDDomain, onBrowseReply, this);
}

DNSServiceErrorType tDNSSDBrowser::processResults(u32 seconds) {
  const auto end = tClock::now() + std::chrono::seconds(seconds);
  while (_ref != nullptr && nQZPlatform::waitReadable(DNSServiceRefSockFD(_ref), millisecondsLeft(end), _wakeup) ==
                                nQZPlatform::tWaitResult::kReady) {
    const DNSServiceErrorType result = DNSServiceProcessResult(_ref);
    if (result != kDNSServiceErr_NoError) return result;
  }
  return kDNSServiceErr_NoError;
}

void tDNSSDBrowser::onBrowseReply(DNSServiceRef, DNSServiceFlags flags, u32, DNSServiceErrorType error,
                                  const char* name, const char*, const char*, void* context) {
  auto& browser = *static_cast<tDNSSDBrowser*>(context);
  if (error != kDNSServiceErr_NoError || name == nullptr) return;
  try {
    browser._names.emplace_back(name);
  } catch (const std::bad_alloc&) {
    return;
  }
  if ((flags & kDNSServiceFlagsMoreComing) != 0) return;
  const std::vector<std::string> batch = std::move(browser._names);
  browser._names.clear();
  browser._callback(batch);
}

tDNSSDResolver::tDNSSDResolver(std::vector<std::string> names, tInstanceCallback callback,
                               const nQZPlatform::tWakeup* wakeup)
    : _callback(std::move(callback)), _wakeup(wakeup) {
  _records.resize(names.size());
  for (size_t index = 0; index < names.size(); ++index) {
    _records[index].name = std::move(names[index]);
    _records[index].owner = this;
  }
}

tDNSSDResolver::~tDNSSDResolver() {
  for (auto& record : _records) DNSServiceRefDeallocate(record.ref);
}

DNSServiceErrorType tDNSSDResolver::startResolves() {
  for (auto& record : _records) {
    const DNSServiceErrorType result = DNSServiceResolve(&record.ref, 0, 0, record.name.c_str(), kDNSSDServiceType,
                                                         kDNSSDDomain, onResolveReply, &record);
    if (result != kDNSServiceErr_NoError) return result;
  }
  return kDNSServiceErr_NoError;
}

DNSServiceErrorType tDNSSDResolver::processResults(u32 seconds) {
  const auto end = tClock::now() + std::chrono::seconds(seconds);
  for (;;) {
    std::vector<pollfd> waited;
    std::vector<tRecord*> owners;
    for (auto& record : _records) {
      if (record.done || record.ref == nullptr || waited.size() == kMaxWaitedInstances) continue;
      waited.push_back({DNSServiceRefSockFD(record.ref), POLLIN, 0});
      owners.push_back(&record);
    }
    if (waited.empty() || (_wakeup != nullptr && _wakeup->signalled())) return kDNSServiceErr_NoError;
    if (_wakeup != nullptr) waited.push_back({_wakeup->descriptor(), POLLIN, 0});
    const i64 left = millisecondsLeft(end);
    if (left <= 0) return kDNSServiceErr_NoError;
    const int ready = ::poll(waited.data(), waited.size(), static_cast<int>(std::min<i64>(left, 0x7FFFFFFF)));
    if (ready <= 0) return kDNSServiceErr_NoError;
    for (size_t index = 0; index < owners.size(); ++index) {
      if ((waited[index].revents & POLLIN) == 0 || owners[index]->done) continue;
      const DNSServiceErrorType result = DNSServiceProcessResult(owners[index]->ref);
      if (result != kDNSServiceErr_NoError) return result;
    }
  }
}

void tDNSSDResolver::closeAll() {
  for (auto& record : _records) record.done = true;
}

void tDNSSDResolver::onResolveReply(DNSServiceRef, DNSServiceFlags, u32, DNSServiceErrorType error, const char*,
                                    const char* host, u16 port, u16 txtLength, const unsigned char* txt,
                                    void* context) {
  auto& record = *static_cast<tRecord*>(context);
  if (error != kDNSServiceErr_NoError || host == nullptr || record.done) return;
  try {
    record.host = host;
    record.port = port;
    record.txt.assign(reinterpret_cast<const char*>(txt), txtLength);
  } catch (const std::bad_alloc&) {
    return;
  }
  record.owner->queryAddress(record);
}

void tDNSSDResolver::onAddressReply(DNSServiceRef, DNSServiceFlags, u32, DNSServiceErrorType error, const char*, u16,
                                    u16, u16 length, const void* data, u32, void* context) {
  auto& record = *static_cast<tRecord*>(context);
  if (error == kDNSServiceErr_NoError && length == 4) std::memcpy(&record.address, data, 4);
}

void tDNSSDResolver::queryAddress(tRecord& record) {
  DNSServiceRef query = nullptr;
  if (DNSServiceQueryRecord(&query, 0, 0, record.host.c_str(), kDNSServiceType_A, kDNSServiceClass_IN, onAddressReply,
                            &record) != kDNSServiceErr_NoError) {
    DNSServiceRefDeallocate(query);
    return;
  }
  // Only a short wait here, so that the other instances' replies are handled meanwhile.
  const bool ready = nQZPlatform::waitReadable(DNSServiceRefSockFD(query), kAddressWaitMilliseconds, _wakeup) ==
                     nQZPlatform::tWaitResult::kReady;
  const DNSServiceErrorType result = ready ? DNSServiceProcessResult(query) : kDNSServiceErr_Unknown;
  DNSServiceRefDeallocate(query);
  if (!ready || result != kDNSServiceErr_NoError) return;
  deliverInstance(record);
  record.done = true;
}

void readTXTItems(std::string_view txt, tTXTRecordMap& map) {
  map.clear();
  const auto* bytes = reinterpret_cast<const u8*>(txt.data());
  const auto length = static_cast<u16>(txt.size());
  const u16 count = TXTRecordGetCount(length, bytes);
  for (u16 index = 0; index < count; ++index) {
    char key[256];
    u8 valueLength = 0;
    const void* value = nullptr;
    if (TXTRecordGetItemAtIndex(length, bytes, index, sizeof key, key, &valueLength, &value) !=
        kDNSServiceErr_NoError) {
      continue;
    }
    std::u16string wideKey;
    std::u16string wideValue;
    tStatus2 keyStatus;
    narrowToWideString(key, wideKey, keyStatus);
    if (keyStatus.failed()) continue;
    if (!readUtf8({static_cast<const char*>(value), value != nullptr ? valueLength : size_t{0}}, wideValue)) continue;
    map.emplace(std::move(wideKey), std::move(wideValue));
  }
}

void tDNSSDResolver::deliverInstance(tRecord& record) {
  try {
    readTXTItems(record.txt, _map);
    std::string_view host = record.host;
    host = host.substr(0, std::min(host.find('.'), kHostnameLimit));
    _map.emplace(u"Hostname", ascii(host));
    const auto* octets = reinterpret_cast<const u8*>(&record.address);
    _map.emplace(u"IPAddr", ascii(std::to_string(octets[0]) + "." + std::to_string(octets[1]) + "." +
                                  std::to_string(octets[2]) + "." + std::to_string(octets[3])));
    _map.emplace(u"QZPort", ascii(std::to_string(ntohs(record.port))));
  } catch (const std::bad_alloc&) {
    return;
  }
  _callback(_map, record.name);
}

}  // namespace nQZORVEX100
