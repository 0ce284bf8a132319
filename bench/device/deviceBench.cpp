// The speed of channel questions, as figures beside the two yardsticks measured in the same run on the same disk, and
// beside the cost of reading one physical channel from its store object.
#include <benchmark/benchmark.h>
#include <qzorvex/tCapabilityAccess.h>
#include <qzorvex/tDeviceConfiguration.h>
#include <qzorvex/tTrelConfiguration.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "yardsticks/yardsticks.h"

namespace {

using nQZORVEX100::tPhysicalChannelInfo;
using nQZORVEX100::tTrelConfiguration;
using nQZWELM100::tStatus2;

constexpr _GUID kKetra16 = nQZPlatform::guid("AF8FA9EB-77DC-50B2-B37A-70874B86BA19");
constexpr nQZPlatform::tListAttribute kSubObjects{0xEEC00033};

void check(const tStatus2& status, const char* what) {
  if (!status.ok()) nQZBench::fail(std::string(what) + " failed with " + std::to_string(status.code()));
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

// One channel made from its store object, as a question that missed every cache would.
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

// Keeps the time of one operation of each benchmark, the median of its repetitions since the machine is shared, and
// its number of channels.
class tCollector final : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> seconds;
  std::map<std::string, double> channels;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      const std::string name = run.run_name.function_name;
      seconds[name] = run.GetAdjustedRealTime() * 1e-9;
      if (const auto found = run.counters.find("channels"); found != run.counters.end()) channels[name] = found->second;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  rig().growTo(100);
  constexpr int kRepetitions = 5;
  // The smaller configuration first: the rig only grows.
  for (benchmark::internal::Benchmark* benchmark : {
           benchmark::RegisterBenchmark("point read", nQZBench::pointRead),
           benchmark::RegisterBenchmark("durable commit", nQZBench::durableCommit)->UseRealTime(),
           benchmark::RegisterBenchmark("read one channel", readOneChannel),
           benchmark::RegisterBenchmark("all channels of 100",
                                        [](benchmark::State& state) { allChannels(state, 100); }),
           benchmark::RegisterBenchmark("devices of 100", [](benchmark::State& state) { presentDevices(state, 100); }),
           benchmark::RegisterBenchmark("all channels of 1000",
                                        [](benchmark::State& state) { allChannels(state, 1000); }),
           benchmark::RegisterBenchmark("devices of 1000",
                                        [](benchmark::State& state) { presentDevices(state, 1000); }),
       }) {
    benchmark->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
  }
  benchmark::Initialize(&argc, argv);
  tCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);

  auto& s = collector.seconds;
  const double read = s["point read"];
  const double channel = s["read one channel"];
  const double at100 = s["all channels of 100"] / collector.channels["all channels of 100"];
  const double at1000 = s["all channels of 1000"] / collector.channels["all channels of 1000"];
  nQZBench::printTableHead(read, s["durable commit"]);
  const auto row = nQZBench::printRow;
  row("read one physical channel from its store object", channel, "reads", channel / read, "");
  row("every channel of 100 Ketra-16, again: each channel", at100, "channels", at100 / channel, "< 1");
  row("every channel of 1,000 Ketra-16, again: each channel", at1000, "channels", at1000 / channel, "< 1");
  row("  at 1,000 against at 100", at1000, "x", at1000 / at100, "<= 1.5");
  row("  of which the list of present devices, 1,000 against 100", s["devices of 1000"], "x",
      s["devices of 1000"] / s["devices of 100"], "about 10");
  tStatus2 status;
  rig().session->finalize(status);
  return 0;
}
