// The store's speed, as figures beside two yardsticks measured in the same run on the same disk: one prepared SQLite
// point read outside a transaction, and one durable one-row SQLite commit.
//
//   store_bench                 runs everything in $QZ_HOME and prints the table
//   store_bench --list <file>   (used by the table) opens that storage in a fresh process and lists its devices
//   store_bench --commit <file> (used by the table) commits once for each line on its input, and answers each with
//                               the moment on the monotonic clock at which the commit returned
#include <benchmark/benchmark.h>
#include <qzplatform/home.h>
#include <qzplatform/ksvEZPtr.h>
#include <qzplatform/module.h>
#include <qzplatform/registry.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "yardsticks/yardsticks.h"

namespace {

namespace fs = std::filesystem;
using nQZBench::durableCommit;
using nQZBench::fail;
using nQZBench::pointRead;
using nQZPlatform::tAttribute;
using nQZWELM100::tStatus2;

constexpr _GUID kKetra16 = nQZPlatform::guid("AF8FA9EB-77DC-50B2-B37A-70874B86BA19");
constexpr _GUID kDeviceCLSID = nQZPlatform::guid("FD0CEC60-8263-383F-D0AF-C3369715499C");
constexpr _GUID kChangeCounterCLSID = nQZPlatform::guid("8546CB96-0764-389D-F5FB-F77B9F8F8BC5");
constexpr nQZPlatform::tTextAttribute kDeviceIdentifier{0xB8C00032};
constexpr tAttribute<u32> kNumber{0x58C00100};

IksvStorageEZPtr open(const fs::path& file) {
  static tKSVGetConfiguration* const entry = [] {
    const auto folder = nQZPlatform::registryPath(R"(Software\Qzarin\Pandrel)", "CurrentKsvPath");
    if (!folder) return static_cast<tKSVGetConfiguration*>(nullptr);
    const auto module = nQZPlatform::tModule::load(folder->native() + "ksv.dll");
    return module ? module.find<tKSVGetConfiguration>("ksvGetConfiguration") : nullptr;
  }();
  if (entry == nullptr) fail("the store's module cannot be loaded");
  const std::string path = file.string();
  const std::u16string url = u"KSVOFFLINESTORAGE=" + std::u16string(path.begin(), path.end());
  IksvConfiguration* configuration = nullptr;
  if (entry(url.c_str(), 0x40, &configuration) < 0) fail("cannot open " + path);
  IksvStorageEZPtr storage;
  *storage.out() = configuration;
  return storage;
}

// A storage of that many Ketra-16, each with its identifier and a number, and ten objects of another class.
std::vector<_GUID> fill(const fs::path& file, int devices) {
  const IksvStorageEZPtr storage = open(file);
  tStatus2 status;
  std::vector<_GUID> made;
  for (int i = 0; i < devices; ++i) {
    const IksvObjectEZPtr device = storage.create(kKetra16, status);
    const std::string name = "Dev" + std::to_string(i + 1);
    device.set(kDeviceIdentifier, std::u16string(name.begin(), name.end()), status);
    device.set(kNumber, static_cast<u32>(i), status);
    made.push_back(device.guid(status));
  }
  for (int i = 0; i < 10; ++i) storage.create(kChangeCounterCLSID, status);
  storage.commit(status);
  if (!status.ok()) fail("cannot fill " + file.string() + ": " + std::to_string(status.code()));
  return made;
}

struct tStorages {
  fs::path bigFile = nQZPlatform::homeDirectory() / "big.db";
  fs::path smallFile = nQZPlatform::homeDirectory() / "small.db";
  std::vector<_GUID> bigDevices = fill(bigFile, 1000);
  std::vector<_GUID> smallDevices = fill(smallFile, 10);
  IksvStorageEZPtr big = open(bigFile);
  IksvStorageEZPtr small = open(smallFile);
};

tStorages& storages() {
  static tStorages* const made = new tStorages;
  return *made;
}

void openAndRead(benchmark::State& state) {
  const auto& devices = storages().bigDevices;
  const IksvStorageEZPtr& storage = storages().big;
  tStatus2 status;
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(storage.open(devices[next++ % devices.size()], status).get(kNumber, status));
  }
  if (!status.ok()) fail("reading failed");
}

void commitOne(benchmark::State& state, bool big) {
  const IksvStorageEZPtr& storage = big ? storages().big : storages().small;
  tStatus2 status;
  const IksvObjectEZPtr device = storage.open((big ? storages().bigDevices : storages().smallDevices)[3], status);
  u32 value = 0;
  for (auto _ : state) {
    device.set(kNumber, ++value, status);
    storage.commit(status);
  }
  if (!status.ok()) fail("committing failed");
}

void query(benchmark::State& state, bool big) {
  const IksvStorageEZPtr& storage = big ? storages().big : storages().small;
  tStatus2 status;
  for (auto _ : state) benchmark::DoNotOptimize(storage.runQuery(kChangeCounterCLSID, {}, status));
  if (!status.ok()) fail("the query failed");
}

// The child's side of --list: seconds, then resident kibibytes at the peak.
int listDevices(const char* file) {
  const auto start = std::chrono::steady_clock::now();
  const IksvStorageEZPtr storage = open(file);
  tStatus2 status;
  size_t named = 0;
  for (const IksvObjectEZPtr& device : storage.runObjectQuery(kDeviceCLSID, {}, status)) {
    named += device.get(kDeviceIdentifier, status).empty() ? 0 : 1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  if (!status.ok() || named != 1000) fail("listing found " + std::to_string(named) + " devices");
  std::printf("%.9f %ld\n", seconds, usage.ru_maxrss);
  return 0;
}

// The median of several fresh processes, each of which opens the storage and lists it whole: one process alone is at
// the mercy of whatever else the machine does meanwhile. The resident size is the largest that any of them reached.
std::pair<double, double> listInNewProcess(const char* self) {
  constexpr int kProcesses = 9;
  std::vector<double> times;
  double kibibytes = 0;
  for (int i = 0; i < kProcesses; ++i) {
    const std::string command = std::string(self) + " --list '" + storages().bigFile.string() + "'";
    FILE* child = popen(command.c_str(), "r");
    double seconds = 0;
    long resident = 0;
    if (child == nullptr || std::fscanf(child, "%lf %ld", &seconds, &resident) != 2) fail("the listing failed");
    if (pclose(child) != 0) fail("the listing failed");
    times.push_back(seconds);
    kibibytes = std::max(kibibytes, static_cast<double>(resident));
  }
  std::nth_element(times.begin(), times.begin() + kProcesses / 2, times.end());
  return {times[kProcesses / 2], kibibytes};
}

i64 monotonicNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The child's side of --commit.
int commitWhenAsked(const char* file) {
  const IksvStorageEZPtr storage = open(file);
  tStatus2 status;
  char line[16];
  while (std::fgets(line, sizeof line, stdin) != nullptr) {
    storage.create(kChangeCounterCLSID, status);
    storage.commit(status);
    if (!status.ok()) fail("the other process cannot commit");
    std::printf("%lld\n", static_cast<long long>(monotonicNanoseconds()));
    std::fflush(stdout);
  }
  return 0;
}

// Notes the moment at which it hears of the end of each commit.
class tObserver final : public IksvStorageObserver {
 public:
  HRESULT QueryInterface(const _GUID&, void**) noexcept override { return E_NOINTERFACE; }
  u32 AddRef() noexcept override { return 1; }
  u32 Release() noexcept override { return 1; }
  HRESULT onCommitBegin() noexcept override { return S_OK; }
  HRESULT onCommitEnd() noexcept override {
    const std::lock_guard hold(_lock);
    heardAt = monotonicNanoseconds();
    ++commits;
    _heard.notify_all();
    return S_OK;
  }
  HRESULT onRevert() noexcept override { return S_OK; }
  HRESULT onObjectCreated(const _GUID&) noexcept override { return S_OK; }
  HRESULT onObjectDeleted(const _GUID&) noexcept override { return S_OK; }
  HRESULT onObjectChanged(const _GUID&) noexcept override { return S_OK; }
  HRESULT onStorageClosed() noexcept override { return S_OK; }

  i64 waitFor(int commit) {
    std::unique_lock hold(_lock);
    _heard.wait(hold, [&] { return commits >= commit; });
    return heardAt;
  }

 private:
  std::mutex _lock;
  std::condition_variable _heard;
  i64 heardAt = 0;
  int commits = 0;
};

double processorSeconds() {
  timespec used{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
  return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) * 1e-9;
}

// The slowest that an observer here heard of another process's commit, in seconds, and the share of a core that this
// process used while idle with the observer in place.
std::pair<double, double> observeAnotherProcess(const char* self) {
  const IksvStorageEZPtr& storage = storages().small;
  tObserver observer;
  if (storage->addObserver(IksvStorageObserver::kCreated, kChangeCounterCLSID, &observer) < 0) fail("no observer");

  int toChild[2];
  int fromChild[2];
  if (pipe(toChild) != 0 || pipe(fromChild) != 0) fail("no pipe");
  const pid_t child = fork();
  if (child == 0) {
    dup2(toChild[0], 0);
    dup2(fromChild[1], 1);
    close(toChild[1]);
    close(fromChild[0]);
    const std::string file = storages().smallFile.string();
    execl(self, self, "--commit", file.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(toChild[0]);
  close(fromChild[1]);
  FILE* answers = fdopen(fromChild[0], "r");
  double slowest = 0;
  for (int i = 1; i <= 20; ++i) {
    if (write(toChild[1], "commit\n", 7) != 7) fail("the other process does not listen");
    long long returnedAt = 0;
    if (std::fscanf(answers, "%lld", &returnedAt) != 1) fail("the other process did not commit");
    slowest = std::max(slowest, static_cast<double>(observer.waitFor(i) - returnedAt) * 1e-9);
  }
  close(toChild[1]);
  fclose(answers);
  waitpid(child, nullptr, 0);

  const double before = processorSeconds();
  const auto start = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return {slowest, (processorSeconds() - before) / wall};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--list") == 0) return listDevices(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "--commit") == 0) return commitWhenAsked(argv[2]);

  storages();
  // Each figure and its yardsticks are measured in several turns, taken in an order drawn at random, and each is the
  // median of its turns: a busy moment of a shared machine then weighs on all of them alike and moves none of them.
  constexpr int kTurns = 5;
  const auto turns = [](benchmark::internal::Benchmark* benchmark) {
    benchmark->Repetitions(kTurns)->ReportAggregatesOnly(true);
  };
  turns(benchmark::RegisterBenchmark("yardstick/point read", pointRead));
  turns(benchmark::RegisterBenchmark("yardstick/durable commit", durableCommit)->UseRealTime());
  turns(benchmark::RegisterBenchmark("open by GUID and read", openAndRead));
  turns(benchmark::RegisterBenchmark("commit among 1000", [](benchmark::State& state) {
          commitOne(state, true);
        })->UseRealTime());
  turns(benchmark::RegisterBenchmark("commit among 10", [](benchmark::State& state) {
          commitOne(state, false);
        })->UseRealTime());
  turns(benchmark::RegisterBenchmark("query among 1000", [](benchmark::State& state) { query(state, true); }));
  turns(benchmark::RegisterBenchmark("query among 10", [](benchmark::State& state) { query(state, false); }));
  std::vector<char*> arguments(argv, argv + argc);
  std::string interleaved = "--benchmark_enable_random_interleaving=true";
  arguments.insert(arguments.begin() + 1, interleaved.data());
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  nQZBench::tCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);

  // The medians, by the names that the benchmarks were registered with.
  std::map<std::string, double> s;
  const std::string repeated = "/repeats:" + std::to_string(kTurns);
  for (const auto& [name, seconds] : collector.seconds) {
    if (!name.ends_with("_median")) continue;
    std::string plain = name.substr(0, name.size() - std::string_view("_median").size());
    if (const size_t at = plain.find(repeated); at != std::string::npos) plain.erase(at, repeated.size());
    s[plain] = seconds;
  }
  const double read = s["yardstick/point read"];
  const double commit = s["yardstick/durable commit"];
  const auto [listing, kibibytes] = listInNewProcess(argv[0]);
  const auto [heard, idle] = observeAnotherProcess(argv[0]);

  nQZBench::printTableHead(read, commit);
  const auto row = nQZBench::printRow;
  row("open an object by GUID and read one attribute", s["open by GUID and read"], "reads",
      s["open by GUID and read"] / read, "<= 0.1");
  row("commit one changed attribute among 1,000 Ketra-16", s["commit among 1000"], "commits",
      s["commit among 1000"] / commit, "<= 2");
  row("commit one changed attribute among 10 Ketra-16", s["commit among 10"], "commits", s["commit among 10"] / commit,
      "<= 2");
  row("  among 1,000 against among 10", s["commit among 1000"], "x", s["commit among 1000"] / s["commit among 10"],
      "about 1");
  row("query a class of 10 objects among 1,000 Ketra-16", s["query among 1000"], "reads", s["query among 1000"] / read,
      "");
  row("  against the same among 10 Ketra-16", s["query among 1000"], "x", s["query among 1000"] / s["query among 10"],
      "about 1");
  row("new process opens 1,000 Ketra-16 and lists them (median of 9)", listing, "reads", listing / read, "<= 25000");
  std::printf("%-62s %9.1f MiB %22s\n", "  resident at its peak", kibibytes / 1024, "<= 64 MiB");
  row("an observer hears of another process's commit (slowest of 20)", heard, "commits", heard / commit, "<= 50 ms");
  std::printf("%-62s %9.2f %% of a core %13s\n", "an idle store with an observer uses", idle * 100, "about 0");
  return 0;
}
