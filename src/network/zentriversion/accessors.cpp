// This computer's driver version, cached for the life of the process, and the versions of other hosts, which their
// daemons answer with the class that this file registers.
#include <qzorvex/zentriVersion.h>
#include <qzplatform/iNetworkVersion.h>
#include <qzplatform/remoteHost.h>
#include <qzplatform/tKPVersion.h>
#include <qzplatform/tStatus2Description.h>

#include <atomic>

#include "foundation/operation.h"
#include "foundation/qznesk/stringUtilities.h"
#include "network/zentriversion/readVersion.h"

namespace nQZORVEX100 {
namespace {

constexpr tErrorUnit kUnit{"accessors"};

constexpr i32 kItemHost = 247;
constexpr i32 kItemDriver = 248;
constexpr std::u16string_view kDriverName = u"QZ-Zentri Device Driver ";

// 0 until read. Two threads that fill it at once compute the same value.
std::atomic<u32> gVersionCode{0};
char16_t gVersionText[32] = u"0.0";

void writeVersionText(u32 code) {
  const std::string text = std::to_string(code >> 24) + "." + std::to_string((code >> 20) & 15);
  size_t i = 0;
  for (; i < text.size() && i + 1 < std::size(gVersionText); ++i) gVersionText[i] = static_cast<char16_t>(text[i]);
  gVersionText[i] = u'\0';
}

u32 cachedVersionCode() {
  if (const u32 known = gVersionCode.load(); known != 0) return known;
  tStatus2 reading;
  u32 code = readInstalledVersion(reading);
  if (!reading.ok()) code = kDefaultZentriVersion;
  writeVersionText(code);
  gVersionCode = code;
  return code;
}

// What this computer answers when another host asks for its driver's version.
class tNetworkVersionZentri final : public nQZLUMRPCServer100::iNetworkVersion {
 public:
  void getCurrentVersion(nQZPlatform::tKPVersion& version, i32& status) noexcept override {
    if (status >= 0) version = nQZPlatform::tKPVersion(cachedVersionCode());
  }
  void getVersion(nQZPlatform::tKPVersion& version, i32& status) noexcept override {
    getCurrentVersion(version, status);
  }
  void getDriverName(std::string& name, i32& status) noexcept override {
    if (status < 0) return;
    try {
      name = "QZ-Zentri Device Driver";
    } catch (const std::bad_alloc&) {
      status = kErrorOutOfMemory;
    }
  }

  const nQZQOB100::tClass* getClass(i32& status) const noexcept override { return nQZQOB100::classIf(*this, status); }
  static const nQZQOB100::tClass& staticGetClass();
  void* ___CPPZOVCast(nQZQOB100::tClassKey key) noexcept {
    return nQZQOB100::castTo<tNetworkVersionZentri, iNetworkVersion>(this, key);
  }
  void* ___CPPZOVDynamicCast(nQZQOB100::tClassKey key) noexcept override { return ___CPPZOVCast(key); }
};

const nQZQOB100::tClass& tNetworkVersionZentri::staticGetClass() {
  // Other hosts may still be answered while the process ends.
  static const tImmortal<nQZQOB100::tClass> registered(kNetworkVersionClassName,
                                                       nQZQOB100::createObjectInstance<tNetworkVersionZentri>,
                                                       nQZQOB100::deleteObjectInstance);
  return *registered;
}

// Registers the class while the library is loaded.
[[maybe_unused]] const nQZQOB100::tClass& kNetworkVersionClass = tNetworkVersionZentri::staticGetClass();

u32 remoteVersionCode(const std::u16string& host, tStatus2& status) {
  std::string narrow;
  wideToNarrowString(host, narrow, status);
  if (!status.ok()) return 0;
  std::string problem;
  const auto client = nQZPlatform::connectToHost(narrow, problem);
  u32 code = 0;
  const i32 result = client ? client->version(code) : kErrorRemoteUnreachable;
  if (result != 0) kUnit.raise(status, result);
  return result == 0 ? code : 0;
}

}  // namespace

u32 getZentriVersionCode(const std::u16string& host, tStatus2& status) {
  return guarded(status, [&]() -> u32 {
    if (host.empty() || host == u"127.0.0.1") return cachedVersionCode();
    return remoteVersionCode(host, status);
  });
}

u32 isZentriVersionCompatible(const std::u16string& host, tStatus2& status) {
  return guarded(status, [&]() -> u32 {
    const nQZPlatform::tKPVersion local(cachedVersionCode());
    tStatus2 asked;
    const nQZPlatform::tKPVersion remote(getZentriVersionCode(host, asked));
    if (asked.ok() && remote.major() == local.major() && remote.minor() == local.minor() &&
        remote.update() == local.update()) {
      return 1;
    }
    nQZWELM100::tStatus2Description description(status);
    description.addReportItem(kItemHost, nQZWELM100::tWStringReportable(host, status), status);
    if (asked.code() == kErrorRemoteUnreachable) {
      kUnit.raise(status, kErrorRemoteUnreachable, description);
      return 0;
    }
    std::u16string driver(kDriverName);
    if (asked.ok()) {
      for (const char unit : remote.toString()) driver += static_cast<char16_t>(unit);
    }
    description.addReportItem(kItemDriver, nQZWELM100::tWStringReportable(driver, status), status);
    kUnit.raise(status, kErrorDriverVersion, description);
    return 0;
  });
}

}  // namespace nQZORVEX100

u32 getZentriMajorVersion() { return nQZORVEX100::cachedVersionCode() >> 24; }
u32 getZentriMinorVersion() { return (nQZORVEX100::cachedVersionCode() >> 20) & 15; }
u32 getZentriUpdateVersion() { return (nQZORVEX100::cachedVersionCode() >> 16) & 15; }
u32 getZentriVersionCode() { return nQZORVEX100::cachedVersionCode(); }
const char16_t* getZentriVersionString() {
  nQZORVEX100::cachedVersionCode();
  return nQZORVEX100::gVersionText;
}
