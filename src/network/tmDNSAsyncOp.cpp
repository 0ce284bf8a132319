#include "network/tmDNSAsyncOp.h"

#include <qzplatform/text.h>

#include "foundation/pvx/numberText.h"
#include "network/nLightBravl.h"
#include "network/tBravlDiscoveryAsyncOp.h"
#include "network/timeouts.h"

namespace nQZORVEX100 {
namespace {

constexpr tErrorUnit kUnit{"tmDNSAsyncOp"};

const std::u16string* find(const tTXTRecordMap& map, const std::u16string& key) {
  const auto found = map.find(key);
  return found != map.end() ? &found->second : nullptr;
}

// A hexadecimal number as the driver's devices advertise it; a missing key reads as empty text, and so as 0. False
// for a number beyond 32 bits, which names none of the driver's devices.
bool readHex(const std::u16string* text, u32& value) {
  try {
    value = static_cast<u32>(
        qz::pvx::StringToInteger(qz::pvx::TaskMemWString(text != nullptr ? text->c_str() : nullptr), 16));
    return true;
  } catch (const qz::pvx::exception::UnableToConvert&) {
    return false;
  }
}

}  // namespace

tmDNSAsyncOpImpl::tmDNSAsyncOpImpl(f64 timeoutSeconds, const tDevicePIDMap& configured, tStatus2& status)
    : tAsyncOp(status), _configured(configured), _timeoutSeconds(timeoutSecondsRoundedUp(timeoutSeconds)) {}

tmDNSAsyncOpImpl::~tmDNSAsyncOpImpl() {
  _resolver.reset();
  _browser.reset();
}

void tmDNSAsyncOpImpl::start(tStatus2& status) {
  if (status.failed()) return;
  {
    const std::lock_guard hold(_mutex);
    if (!_cancelled || _browser != nullptr) return;
    _cancelled = false;
  }
  guarded(status, [&] {
    _browser = std::make_unique<tDNSSDBrowser>([this](const auto& names) { onInstancesFound(names); }, &_wakeup);
    const DNSServiceErrorType result = _browser->start();
    if (result != kDNSServiceErr_NoError) return kUnit.raise(status, statusFromDNSSDResult(result), 199);
    _deadline = std::chrono::steady_clock::now() + std::chrono::seconds(_timeoutSeconds);
    tAsyncOp::start(status);
  });
}

tAsyncOpStatus tmDNSAsyncOpImpl::getState(tStatus2& status) {
  const std::lock_guard hold(_mutex);
  const bool browsing = !_cancelled && tAsyncOp::getState(status) != kAsyncOpFinished;
  bool running = false;
  for (const auto& child : _children) {
    const tAsyncOpStatus state = child->getState(status);
    // A result that waits is offered even when the browse has ended.
    if (state == kAsyncOpResultReady && !_cancelled) return kAsyncOpResultReady;
    running = running || state == kAsyncOpRunning;
  }
  if (!browsing) return kAsyncOpFinished;
  return running || _children.empty() ? kAsyncOpRunning : kAsyncOpFinished;
}

std::unique_ptr<tINIString> tmDNSAsyncOpImpl::getResult(tStatus2& status) {
  if (status.failed()) return nullptr;
  return guarded(status, [&] {
    auto record = std::make_unique<tINIString>(status);
    const std::lock_guard hold(_mutex);
    for (const auto& child : _children) {
      if (child->getState(status) == kAsyncOpResultReady) return child->getResult(status);
    }
    return record;
  });
}

void tmDNSAsyncOpImpl::run(tStatus2& status) {
  if (status.failed()) return;
  if (status.code() > 0) _own.setCode(status.code());
  const DNSServiceErrorType result = _browser->processResults(_timeoutSeconds);
  if (result != kDNSServiceErr_NoError) kUnit.raise(_own, statusFromDNSSDResult(result), 310);
  status.merge(_own);
}

void tmDNSAsyncOpImpl::abort(tStatus2& status) {
  const std::lock_guard hold(_mutex);
  _cancelled = true;
  _wakeup.signal();
  for (auto& child : _children) {
    child->cancel(status);
    child->wait(status);
    child.reset();
  }
  _children.clear();
}

void tmDNSAsyncOpImpl::onInstancesFound(const std::vector<std::string>& names) {
  if (_own.failed()) return;
  {
    const std::lock_guard hold(_mutex);
    if (_cancelled) return;
    guarded(_own, [&] {
      _resolver.reset();
      _resolver = std::make_unique<tDNSSDResolver>(
          names, [this](const tTXTRecordMap& map, const std::string&) { onInstanceResolved(map); }, &_wakeup);
      const DNSServiceErrorType result = _resolver->startResolves();
      if (result != kDNSServiceErr_NoError) kUnit.raise(_own, statusFromDNSSDResult(result), 269);
    });
  }
  if (_resolver == nullptr) return;
  const auto left = std::chrono::duration_cast<std::chrono::seconds>(_deadline - std::chrono::steady_clock::now());
  const DNSServiceErrorType result = _resolver->processResults(left.count() > 0 ? static_cast<u32>(left.count()) : 0);
  if (result != kDNSServiceErr_NoError) kUnit.raise(_own, statusFromDNSSDResult(result), 277);
  _resolver->closeAll();
}

void tmDNSAsyncOpImpl::onInstanceResolved(const tTXTRecordMap& map) {
  if (_own.failed()) return;
  const std::u16string* deviceClass = find(map, u"DevClass");
  if (deviceClass == nullptr || !nQZPlatform::equalIgnoringCase(*deviceClass, kDriverDeviceClass)) return;
  const std::u16string* advertised = find(map, u"IPAddr");
  guarded(_own, [&] {
    u32 serial = 0;
    u32 product = 0;
    if (!readHex(find(map, u"SerialNo"), serial) || !readHex(find(map, u"ProdId"), product)) return;
    if (_configured.contains(product, 0, serial) != 0) return;
    std::string address;
    if (advertised != nullptr) {
      for (const char16_t unit : *advertised) address += static_cast<char>(unit & 0xFF);
    }
    const std::lock_guard hold(_mutex);
    if (_cancelled) return;
    tStatus2 built = _own;
    auto child = std::make_unique<tBravlDiscoveryAsyncOp>(address, _timeoutSeconds, _configured, built);
    if (built.failed()) return _own.merge(built);
    child->start(built);
    _children.push_back(std::move(child));
  });
}

}  // namespace nQZORVEX100
