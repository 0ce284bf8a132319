// The speed of channel questions, as figures beside a yardstick measured in the same run: reading one physical channel
// from its store object. Times are processor times of this process, which the load of a shared machine disturbs less.
#include <benchmark/benchmark.h>
#include <qzorvex/tCapabilityAccess.h>
#include <qzorvex/tDeviceConfiguration.h>
#include <qzorvex/tTrelConfiguration.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using nQZORVEX100::tPhysicalChannelInfo;
using nQZORVEX100::tTrelConfiguration;
using nQZWELM100::tStatus2;

constexpr _GUID kKetra16 = nQZPlatform::guid("AF8FA9EB-77DC-50B2-B37A-70874B86BA19");
constexpr nQZPlatform::tListAttribute kSubObjects{0xEEC00033};

void fail(const std::string& why) {
  std::fprintf(stderr, "device_bench: %s\n", why.c_str());
  std::exit(1);
}

void check(const tStatus2& status, const char* what) {
  if (!status.ok()) fail(std::string(what) + " failed with " + std::to_string(status.code()));
}

// This computer's configuration, with as many present Ketra-16 as it is grown to.
struct tRig {
  tTrelConfiguration* session = nullptr;
  std::vector<_GUID> devices;

  tRig() {
    tStatus2 status;
    session = tTrelConfiguration::initialize(u"", 0, status);
    check(status, "opening the configuration");
  }

  void growTo(size_t count) {
    tStatus2 status;
    nQZORVEX100::tDeviceConfiguration& configuration = session->getDeviceConfiguration();
    while (devices.size() < count) {
      _GUID device{};
      configuration.createInstanceOfProduct(kKetra16, device, status);
      configuration.setDevicePresentState(device, 1, status);
      devices.push_back(device);
      if (devices.size() % 100 == 0) session->saveConfiguration(status);
    }
    session->saveConfiguration(status);
    check(status, "filling the configuration");
  }

  size_t channelsOfAll() const {
    tStatus2 status;
    std::vector<tPhysicalChannelInfo> channels;
    session->getCapabilityAccess().getAllPhysicalChannels(channels, status);
    check(status, "listing the channels");
    return channels.size();
  }
};

tRig& rig() {
  static tRig made;
  return made;
}

// The yardstick: one channel made from its store object, as a question that missed every cache would.
void readOneChannel(benchmark::State& state) {
  tStatus2 status;
  IksvStorageEZPtr storage(rig().session->getStorage(status));
  const nQZPlatform::tObjectList channels = storage.open(rig().devices.front(), status).get(kSubObjects, status);
  check(status, "opening a device");
  size_t next = 0;
  for (auto _ : state) {
    tPhysicalChannelInfo channel(channels[next++ % channels.size()], status);
    benchmark::DoNotOptimize(channel);
  }
  check(status, "reading a channel");
}

// Every channel of every device, asked again and again; the counter gives the cost of one channel.
void allChannels(benchmark::State& state, size_t devices) {
  rig().growTo(devices);
  size_t listed = rig().channelsOfAll();
  for (auto _ : state) listed = rig().channelsOfAll();
  state.counters["channels"] = static_cast<double>(listed);
}

// The device list that the channel query starts from.
void presentDevices(benchmark::State& state, size_t devices) {
  rig().growTo(devices);
  for (auto _ : state) {
    tStatus2 status;
    std::vector<_GUID> found;
    rig().session->getDeviceConfiguration().getConfiguredDevices(found, status);
    benchmark::DoNotOptimize(found);
  }
}

// Each benchmark's time of one iteration, and its number of channels.
class tCollector final : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> seconds;
  std::map<std::string, double> channels;

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      seconds[run.benchmark_name()] = run.GetAdjustedCPUTime() * 1e-9;
      if (const auto found = run.counters.find("channels"); found != run.counters.end())
        channels[run.benchmark_name()] = found->second;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  rig().growTo(100);
  benchmark::RegisterBenchmark("yardstick/read one channel", readOneChannel);
  // The smaller configuration first: the rig only grows.
  benchmark::RegisterBenchmark("all channels of 100", [](benchmark::State& state) { allChannels(state, 100); });
  benchmark::RegisterBenchmark("devices of 100", [](benchmark::State& state) { presentDevices(state, 100); });
  benchmark::RegisterBenchmark("all channels of 1000", [](benchmark::State& state) { allChannels(state, 1000); });
  benchmark::RegisterBenchmark("devices of 1000", [](benchmark::State& state) { presentDevices(state, 1000); });
  benchmark::Initialize(&argc, argv);
  tCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);

  auto& s = collector.seconds;
  const double read = s["yardstick/read one channel"];
  const double at100 = s["all channels of 100"] / collector.channels["all channels of 100"];
  const double at1000 = s["all channels of 1000"] / collector.channels["all channels of 1000"];
  std::printf("\n%-62s %12s %14s %10s\n", "figure", "measured", "ratio", "bar");
  std::printf("%-62s %9.3f us\n", "yardstick: one channel read from its store object", read * 1e6);
  std::printf("%-62s %9.3f us %7.3f %-6s %10s\n", "every channel of 100 Ketra-16, again: each channel", at100 * 1e6,
              at100 / read, "reads", "< 1");
  std::printf("%-62s %9.3f us %7.3f %-6s %10s\n", "every channel of 1,000 Ketra-16, again: each channel", at1000 * 1e6,
              at1000 / read, "reads", "< 1");
  std::printf("%-62s %12s %7.3f %-6s %10s\n", "  at 1,000 against at 100", "", at1000 / at100, "x", "<= 1.5");
  std::printf("%-62s %12s %7.3f %-6s %10s\n", "  of which the list of present devices, at 1,000 against at 100", "",
              s["devices of 1000"] / s["devices of 100"], "x", "about 10");
  tStatus2 status;
  rig().session->finalize(status);
  return 0;
}
