// The speed of whole flat calls, as figures beside two yardsticks measured in the same run on the same disk: one
// prepared SQLite point read outside a transaction, and one durable one-row SQLite commit, which the save also meets
// in its own rhythm.
#include <benchmark/benchmark.h>
#include <qzorvex/gx.h>
#include <qzorvex/tDeviceConfiguration.h>
#include <qzorvex/tTrelConfiguration.h>
#include <qzplatform/home.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "yardsticks/yardsticks.h"

namespace {

using nQZBench::durableCommit;
using nQZBench::fail;
using nQZBench::pointRead;
using nQZORVEX100::tName;
using nQZORVEX100::tTrelConfiguration;

constexpr _GUID kKetra16 = nQZPlatform::guid("AF8FA9EB-77DC-50B2-B37A-70874B86BA19");
// What gxCreateSimulatedDevice sleeps before it waits for the device loader.
constexpr double kSimulationSleepSeconds = 0.1;

void check(i32 status, const char* what) {
  if (status < 0) fail(std::string(what) + " failed with " + std::to_string(status));
}

std::string identifierOf(size_t index) { return "Dev" + std::to_string(index + 1); }

// A session that holds that many Ketra-16, named Dev1, Dev2, ...: on this computer's configuration, or on an offline
// storage of its own.
struct tRig {
  tConfigHandle session = 0;
  std::vector<std::string> devices;

  tRig(const char* offlineFile, size_t count) {
    i32 status = 0;
    const std::string url =
        offlineFile == nullptr ? "" : "KSVOFFLINESTORAGE=" + (nQZPlatform::homeDirectory() / offlineFile).string();
    session = gxInitializeSessionWithURL(url.c_str(), &status);
    for (size_t i = 0; i < count; ++i) {
      char device[kGuidTextSize];
      gxCreateObject(session, &kKetra16, device, &status);
      gxSetDeviceIdentifier(session, device, identifierOf(i).c_str(), &status);
      devices.emplace_back(device);
      // Saving now and then keeps the changes that each new name is checked against few.
      if (i % 50 == 49) gxSaveConfiguration(session, &status);
    }
    gxSaveConfiguration(session, &status);
    check(status, "filling a configuration");
  }
};

tRig& localRig() {
  static tRig* const rig = new tRig(nullptr, 1000);
  return *rig;
}

// The same two sizes apart from this computer's configuration, to compare a search among 1,000 with one among 10.
tRig& bigRig() {
  static tRig* const rig = new tRig("big.db", 1000);
  return *rig;
}

tRig& smallRig() {
  static tRig* const rig = new tRig("small.db", 10);
  return *rig;
}

void getDeviceIdentifier(benchmark::State& state) {
  const tRig& rig = localRig();
  i32 status = 0;
  char identifier[256];
  size_t next = 0;
  for (auto _ : state) {
    gxGetDeviceIdentifier(rig.session, rig.devices[next++ % rig.devices.size()].c_str(), identifier, &status);
    benchmark::DoNotOptimize(identifier[0]);
  }
  check(status, "gxGetDeviceIdentifier");
}

// What the member that gxGetDeviceIdentifier forwards to takes alone, to show what the frame adds.
void getDeviceIdentifierMember(benchmark::State& state) {
  const tRig& rig = localRig();
  nQZORVEX100::tDeviceConfiguration& devices = tTrelConfiguration::handleToPtr(rig.session)->getDeviceConfiguration();
  std::vector<_GUID> ids;
  for (const std::string& device : rig.devices) ids.push_back(nQZPlatform::parseGuid(device).value_or(_GUID{}));
  nQZWELM100::tStatus2 status;
  size_t next = 0;
  for (auto _ : state) {
    tName identifier;
    devices.getDeviceIdentifier(ids[next++ % ids.size()], identifier, status);
    benchmark::DoNotOptimize(identifier);
  }
  check(status.code(), "getDeviceIdentifier");
}

// The member that gxGetDeviceGuidByDeviceIdentifier forwards to, on a hit.
void findByIdentifier(benchmark::State& state, tRig& rig) {
  nQZORVEX100::tDeviceConfiguration& devices = tTrelConfiguration::handleToPtr(rig.session)->getDeviceConfiguration();
  std::vector<tName> names;
  for (size_t i = 0; i < rig.devices.size(); ++i) {
    const std::string name = identifierOf(i);
    names.emplace_back(std::u16string(name.begin(), name.end()));
  }
  nQZWELM100::tStatus2 status;
  size_t next = 0;
  for (auto _ : state) {
    _GUID device{};
    devices.getDeviceGuidByDeviceIdentifier(names[next++ % names.size()], device, status);
    benchmark::DoNotOptimize(device);
  }
  check(status.code(), "getDeviceGuidByDeviceIdentifier");
}

void getDevices(benchmark::State& state) {
  const tRig& rig = localRig();
  std::vector<char> list(kGuidTextSize * rig.devices.size() + 1);
  i32 status = 0;
  for (auto _ : state) {
    gxGetDevices(rig.session, 0, list.data(), &status);
    benchmark::DoNotOptimize(list[0]);
  }
  check(status, "gxGetDevices");
  if (std::string(list.data()).size() != list.size() - 2) fail("gxGetDevices lists another number of devices");
}

// The same for gxGetDevices.
void getDevicesMember(benchmark::State& state) {
  const tRig& rig = localRig();
  nQZORVEX100::tDeviceConfiguration& devices = tTrelConfiguration::handleToPtr(rig.session)->getDeviceConfiguration();
  nQZWELM100::tStatus2 status;
  for (auto _ : state) {
    std::vector<_GUID> list;
    devices.getDevices(list, 0, status);
    benchmark::DoNotOptimize(list.data());
  }
  check(status.code(), "getDevices");
}

// Each round renames one device of the local rig between two names, which is not timed, and then does `timed`, which
// is.
template <typename Timed>
void afterRename(benchmark::State& state, const char* oneName, const char* otherName, i32& status, Timed timed) {
  const tRig& rig = localRig();
  u32 round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    gxSetDeviceIdentifier(rig.session, rig.devices[3].c_str(), ++round % 2 == 0 ? oneName : otherName, &status);
    state.ResumeTiming();
    timed();
  }
}

void renameAndSave(benchmark::State& state) {
  i32 status = 0;
  afterRename(state, "BenchA", "BenchB", status, [&] { gxSaveConfiguration(localRig().session, &status); });
  check(status, "renaming and saving");
}

// The yardstick commit in the rhythm of the save: each one follows the same rename, which is not timed. On a disk that
// others share, a commit that follows a millisecond of other work costs several times one of a tight loop, so the save
// is judged against this. The renames are dropped.
void durableCommitAfterRename(benchmark::State& state) {
  i32 status = 0;
  afterRename(state, "BenchC", "BenchD", status, nQZBench::commitOnce);
  gxRevertConfiguration(localRig().session, &status);
  check(status, "renaming and reverting");
}

void createSimulatedDevice(benchmark::State& state) {
  i32 status = 0;
  const tConfigHandle session = gxInitializeSession(&status);
  const std::string ketra16 = [] {
    char text[kGuidTextSize];
    i32 code = 0;
    const tConfigHandle any = gxInitializeSession(&code);
    gxGetDeviceClassGuidFromProductDisplayNameForSimulation(any, "Ketra-16", text, &code);
    gxFinalize(any, &code);
    check(code, "finding Ketra-16");
    return std::string(text);
  }();
  for (auto _ : state) {
    u32 node = 0;
    gxCreateSimulatedDevice(session, ketra16.c_str(), 0, 0, &node, &status);
  }
  check(status, "gxCreateSimulatedDevice");
  gxFinalize(session, &status);
}

// Keeps the time of one operation of each benchmark: the median of its repetitions, since the machine is shared.
class tCollector final : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      std::string name = run.run_name.function_name;
      seconds[name] = run.GetAdjustedRealTime() * 1e-9;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
  localRig();
  bigRig();
  smallRig();
  constexpr int kRepetitions = 5;
  for (benchmark::internal::Benchmark* benchmark : {
           benchmark::RegisterBenchmark("point read", pointRead),
           benchmark::RegisterBenchmark("durable commit", durableCommit)->UseRealTime(),
           benchmark::RegisterBenchmark("gxGetDeviceIdentifier", getDeviceIdentifier),
           benchmark::RegisterBenchmark("getDeviceIdentifier", getDeviceIdentifierMember),
           benchmark::RegisterBenchmark("find among 1000",
                                        [](benchmark::State& state) { findByIdentifier(state, bigRig()); }),
           benchmark::RegisterBenchmark("find among 10",
                                        [](benchmark::State& state) { findByIdentifier(state, smallRig()); }),
           benchmark::RegisterBenchmark("gxGetDevices", getDevices),
           benchmark::RegisterBenchmark("getDevices", getDevicesMember),
           benchmark::RegisterBenchmark("save", renameAndSave)->UseRealTime(),
           benchmark::RegisterBenchmark("durable commit after a rename", durableCommitAfterRename)->UseRealTime(),
       }) {
    benchmark->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
  }
  benchmark::RegisterBenchmark("gxCreateSimulatedDevice", createSimulatedDevice)->UseRealTime()->Iterations(5);
  benchmark::Initialize(&argc, argv);
  tCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);

  auto& s = collector.seconds;
  const double read = s["point read"];
  const double commit = s["durable commit"];
  nQZBench::printTableHead(read, commit);
  const auto row = nQZBench::printRow;
  row("gxGetDeviceIdentifier among 1,000 devices", s["gxGetDeviceIdentifier"], "reads",
      s["gxGetDeviceIdentifier"] / read, "<= 0.25");
  row("  its member alone", s["getDeviceIdentifier"], "reads", s["getDeviceIdentifier"] / read, "");
  row("find a device by identifier among 1,000 offline devices", s["find among 1000"], "reads",
      s["find among 1000"] / read, "");
  row("  against the same among 10", s["find among 1000"], "x", s["find among 1000"] / s["find among 10"], "<= 1.5");
  row("gxGetDevices over 1,000 devices, for each device", s["gxGetDevices"] / 1000, "reads",
      s["gxGetDevices"] / 1000 / read, "<= 0.5");
  row("  its member alone, for each device", s["getDevices"] / 1000, "reads", s["getDevices"] / 1000 / read, "");
  const double pacedCommit = s["durable commit after a rename"];
  row("gxSaveConfiguration of one renamed device among 1,000", s["save"], "commits", s["save"] / commit, "");
  row("  a durable commit after the same untimed rename", pacedCommit, "commits", pacedCommit / commit, "");
  row("  the save against that commit", s["save"], "commits", s["save"] / pacedCommit, "<= 2");
  row("gxCreateSimulatedDevice, against the loader's sleep of 100 ms", s["gxCreateSimulatedDevice"], "x",
      s["gxCreateSimulatedDevice"] / kSimulationSleepSeconds, "<= 1.1");
  return 0;
}
