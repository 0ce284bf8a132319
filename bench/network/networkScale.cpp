// Discovery at scale: many devices on one bridge, found by UDP and by mDNS in one discovery, and what waiting for
// them costs. Each figure is printed beside its yardstick.
#include <qzorvex/tINIString.h>
#include <qzorvex/tNetworkConfiguration.h>
#include <qzorvex/tTrelConfiguration.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <thread>

#include "network/testDevice.h"
#include "session/sessionFixture.h"

namespace nQZTest {
namespace {

using namespace nQZORVEX100;

constexpr int kDevices = 100;
constexpr f64 kDiscoverySeconds = 5.0;

// User and system time are added over all threads of this process, so work the library does in
// background threads counts too, while that of running child processes does not.
f64 cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<f64>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<f64>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

TEST(Bench, DiscoveryOfManyDevices) {
  std::vector<std::unique_ptr<tTestDevice>> devices;
  for (int index = 0; index < kDevices; ++index) {
    const std::string address = "10.77." + std::to_string(2 + index / 200) + "." + std::to_string(10 + index % 200);
    devices.push_back(std::make_unique<tTestDevice>(
        std::map<std::string, std::string>{{"address", text(address)},
                                           {"serial", std::to_string(1000 + index)},
                                           {"instance", text("lumio " + std::to_string(index))},
                                           {"hostname", text("lumio-" + std::to_string(index))}},
        false, false));
  }
  // Every device is ready before the clocks below start, so their start-up is in none of the
  // figures.
  for (auto& device : devices) device->waitUntilReady();

  auto session = openLocal();
  auto& network = session->getNetworkConfiguration();
  tStatus2 status;
  // Sets of serials count a device once however often it is reported, and one found both ways
  // counts in both.
  std::set<std::string> byUDP;
  std::set<std::string> bymDNS;
  const f64 cpuBefore = cpuSeconds();
  const auto wallBefore = std::chrono::steady_clock::now();
  const auto token = network.discoverDeviceEx("", kDiscoverySeconds, 0, status);
  // Starting from the values before the discovery makes the waiting span cover all of it if no
  // record arrives.
  f64 cpuAtLast = cpuBefore;
  auto wallAtLast = wallBefore;
  // A caller that polls now and then, as a user interface does.
  while (network.pollAsyncOp(token, status) != kAsyncOpFinished && status.ok()) {
    // Takes all that is ready before sleeping again: at one record for each sleep, 200 records
    // would need 4 of the 5 seconds.
    while (network.pollAsyncOp(token, status) == kAsyncOpResultReady) {
      const auto record = network.getDiscoveredDeviceFromAsyncOpEx(token, status);
      if (record == nullptr) break;
      // Declared anew for each record, so that an instance name left from the last one cannot file
      // a UDP answer under mDNS.
      std::string serial, instance;
      record->getItem("DEVICE", "kAttributeIDDevDevSerialNum", serial, status);
      record->getItem("DEVICE", "kAttributeIDDevTCPIPEthernetMDNSServiceInstance", instance, status);
      (instance.empty() ? byUDP : bymDNS).insert(serial);
      cpuAtLast = cpuSeconds();
      wallAtLast = std::chrono::steady_clock::now();
    }
    // Keeps this loop's own polling small in the CPU figures, and can lengthen the measured time
    // by about 20 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const auto wallAfter = std::chrono::steady_clock::now();
  const f64 cpuAfter = cpuSeconds();
  const f64 wall = std::chrono::duration<f64>(wallAfter - wallBefore).count();
  const f64 cpu = cpuAfter - cpuBefore;
  // Once every device is in, the discovery only waits for its end.
  const f64 waitingWall = std::chrono::duration<f64>(wallAfter - wallAtLast).count();
  const f64 waitingCpu = cpuAfter - cpuAtLast;
  // Both clocks have been read by now, so the cost of destroying the token is not measured.
  network.destroyAsyncOp(token, status);

  std::printf("devices found by UDP       %4zu   yardstick %d\n", byUDP.size(), kDevices);
  std::printf("devices found by mDNS      %4zu   yardstick %d\n", bymDNS.size(), kDevices);
  std::printf("discovery time             %6.2f s   yardstick %.2f s\n", wall, kDiscoverySeconds);
  // 0.5 s of CPU over 5 s prints as 10 %; several busy threads can pass 100 %.
  std::printf("CPU while discovering      %6.2f %% of a core   (answers of all devices included)\n",
              100.0 * cpu / wall);
  std::printf("CPU while waiting          %6.2f %% of a core over %.2f s   yardstick 2 %%\n",
              waitingWall > 0 ? 100.0 * waitingCpu / waitingWall : 0.0, waitingWall);
  EXPECT_EQ(status.code(), 0);
}

}  // namespace
}  // namespace nQZTest
