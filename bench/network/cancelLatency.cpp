// How long a caller waits for an exchange with a device to stop: destroying its token, and ending the session, at
// each stage of the exchange. Each figure is printed beside its yardstick.
#include <qzorvex/tNetworkConfiguration.h>
#include <qzorvex/tTrelConfiguration.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string_view>
#include <vector>

#include "network/testDevice.h"
#include "session/sessionFixture.h"

namespace nQZTest {
namespace {

using namespace nQZORVEX100;

constexpr f64 kYardstickMilliseconds = 100.0;
// Long enough that nothing ends by itself while it is being stopped.
constexpr f64 kDiscoverySeconds = 60.0;
constexpr int kRounds = 5;

f64 millisecondsOf(const std::function<void()>& action) {
  const auto before = std::chrono::steady_clock::now();
  action();
  return std::chrono::duration<f64, std::milli>(std::chrono::steady_clock::now() - before).count();
}

// Whether the device logged one of the entries after its first `from` lines.
bool reached(const tTestDevice& device, size_t from, const std::vector<std::string_view>& entries) {
  const auto lines = device.log();
  for (size_t index = from; index < lines.size(); ++index) {
    for (const auto entry : entries) {
      if (lines[index].find(entry) != std::string::npos) return true;
    }
  }
  return false;
}

TEST(Bench, StoppingAnExchangeAtEachStage) {
  trustDeviceAuthority(tTestDevice::authorityFile());
  // One device that hears discovery and the system query and answers neither, and one that answers those at
  // once and holds its web service.
  const tTestDevice silent({{"address", text("10.77.0.83")}, {"serial", "80"}, {"behaviour", text("silent")}}, true);
  const tTestDevice busy({{"address", text("10.77.0.84")}, {"serial", "90"}, {"web_delay", "3600"}}, true);

  _GUID silentDevice{};
  _GUID busyDevice{};
  struct tStage {
    const char* name;
    std::function<tAsyncOpToken(tNetworkConfiguration&, tStatus2&)> begin;
    // The exchange has reached the stage once the device logs one of these.
    const tTestDevice* device;
    std::vector<std::string_view> entries;
  };
  const tStage stages[] = {
      {"broadcast",
       [](auto& network, auto& status) { return network.discoverDevice("", kDiscoverySeconds, 0, status); },
       &silent,
       {"\"udp\""}},
      {"named query",
       [](auto& network, auto& status) { return network.discoverDeviceEx("10.77.0.83", kDiscoverySeconds, 0, status); },
       &silent,
       {"\"udp\"", "\"bravl\""}},
      {"mDNS browse",
       [](auto& network, auto& status) { return network.discoverDeviceEx("", kDiscoverySeconds, 0, status); },
       &silent,
       {"\"udp\""}},
      {"resolve",
       [&](auto& network, auto& status) { return network.rebootNetworkedDevice(silentDevice, status); },
       &silent,
       {"\"udp\""}},
      {"HTTPS request",
       [&](auto& network, auto& status) { return network.rebootNetworkedDevice(busyDevice, status); },
       &busy,
       {"\"path\""}},
  };

  f64 slowestDestroy = 0;
  f64 slowestEnd = 0;
  const char* slowestDestroyStage = "";
  const char* slowestEndStage = "";
  for (int round = 0; round < kRounds; ++round) {
    for (const auto& stage : stages) {
      for (const bool endSession : {false, true}) {
        auto session = openLocal();
        auto& network = session->getNetworkConfiguration();
        tStatus2 status;
        silentDevice = network.createNetworkedDevice(0x7301, tName(u""), tName(u""), tName(u"10.77.0.83"),
                                                     tName(u"silent"), 0, 80, status);
        busyDevice = network.createNetworkedDevice(0x7301, tName(u""), tName(u""), tName(u"10.77.0.84"), tName(u"busy"),
                                                   0, 90, status);
        const size_t logged = stage.device->log().size();
        const tAsyncOpToken token = stage.begin(network, status);
        ASSERT_EQ(status.code(), 0) << stage.name;
        ASSERT_TRUE(eventually([&] { return reached(*stage.device, logged, stage.entries); })) << stage.name;
        const f64 taken = endSession ? millisecondsOf([&] { session.reset(); })
                                     : millisecondsOf([&] { network.destroyAsyncOp(token, status); });
        f64& slowest = endSession ? slowestEnd : slowestDestroy;
        if (taken > slowest) {
          slowest = taken;
          (endSession ? slowestEndStage : slowestDestroyStage) = stage.name;
        }
      }
    }
  }
  std::printf("slowest destroy of a token   %7.2f ms (%s)   yardstick %.0f ms\n", slowestDestroy, slowestDestroyStage,
              kYardstickMilliseconds);
  std::printf("slowest end of a session     %7.2f ms (%s)   yardstick %.0f ms\n", slowestEnd, slowestEndStage,
              kYardstickMilliseconds);
  std::printf("over broadcast, named query, mDNS browse, resolve and HTTPS request, %d rounds each\n", kRounds);
}

}  // namespace
}  // namespace nQZTest
