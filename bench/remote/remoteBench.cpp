// The speed of a storage on another host, as figures beside the yardsticks measured in the same run: a read costs what
// a local one does, since the mirror answers it, and a save is one round trip to the host's daemon.
//
// The daemon runs in a network namespace of its own behind a veth pair, with certificates made for this run; the
// program must run where it may make namespaces, as scripts/bench runs it.
#include <benchmark/benchmark.h>
#include <qzplatform/home.h>
#include <qzplatform/ksvEZPtr.h>
#include <qzplatform/remoteHost.h>
#include <qzplatform/text.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/storeModule.h"
#include "yardsticks/yardsticks.h"

namespace {

namespace fs = std::filesystem;
using nQZBench::fail;
using nQZWELM100::tStatus2;

constexpr char kHost[] = "10.79.0.2";
constexpr _GUID kKetra16 = nQZPlatform::guid("AF8FA9EB-77DC-50B2-B37A-70874B86BA19");
constexpr nQZPlatform::tAttribute<u32> kNumber{0x58C00100};

void run(const std::string& command) {
  if (std::system(command.c_str()) != 0) fail("failed: " + command);
}

void write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

std::string settingsFor(const fs::path& folder, const std::string& certificate) {
  return "['Software\\Qzarin\\Platform']\nHostAuthority = '" + (folder / "ca.pem").string() + "'\nHostCertificate = '" +
         (folder / (certificate + ".pem")).string() + "'\nHostKey = '" + (folder / (certificate + ".key")).string() +
         "'\n";
}

// The daemon, until the program ends.
class tDaemon {
 public:
  explicit tDaemon(const fs::path& home) {
    int output[2];
    if (pipe(output) != 0) fail("no pipe");
    _id = fork();
    if (_id == 0) {
      dup2(output[1], STDOUT_FILENO);
      close(output[0]);
      const std::string pid = std::to_string(getppid());
      execl("/bin/sh", "sh", QZ_PEERS_DIR "/netns-daemon.sh", pid.c_str(), "qzb1", kHost, QZ_HOSTD, home.c_str(),
            nullptr);
      _exit(127);
    }
    close(output[1]);
    _output = fdopen(output[0], "r");
    char line[256] = {};
    while (std::fgets(line, sizeof line, _output) != nullptr && std::string(line).rfind("qzhostd:", 0) != 0) {
    }
    if (std::string(line).find("listening") == std::string::npos)
      fail("the daemon did not start: " + std::string(line));
    run("ip addr add 10.79.0.1/24 dev qzb1 && ip link set qzb1 up");
  }
  ~tDaemon() {
    kill(_id, SIGTERM);
    waitpid(_id, nullptr, 0);
    std::fclose(_output);
  }

 private:
  pid_t _id = -1;
  std::FILE* _output = nullptr;
};

IksvStorageEZPtr open(const std::u16string& url) {
  IksvStorageEZPtr storage;
  if (nQZTest::openConfiguration(url, 0, storage) < 0) fail("cannot open a storage");
  return storage;
}

// 1,000 Ketra-16 with a number each.
std::vector<_GUID> fill(const IksvStorageEZPtr& storage) {
  tStatus2 status;
  std::vector<_GUID> made;
  for (u32 i = 0; i < 1000; ++i) {
    const IksvObjectEZPtr device = storage.create(kKetra16, status);
    device.set(kNumber, i, status);
    made.push_back(device.guid(status));
  }
  storage.commit(status);
  if (!status.ok()) fail("cannot fill a storage: " + std::to_string(status.code()));
  return made;
}

struct tStorage {
  IksvStorageEZPtr storage;
  std::vector<_GUID> devices;
};

void openAndRead(benchmark::State& state, const tStorage& on) {
  tStatus2 status;
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(on.storage.open(on.devices[next++ % on.devices.size()], status).get(kNumber, status));
  }
  if (!status.ok()) fail("reading failed");
}

void commitOne(benchmark::State& state, const tStorage& on) {
  tStatus2 status;
  const IksvObjectEZPtr device = on.storage.open(on.devices[3], status);
  u32 value = 0;
  for (auto _ : state) {
    device.set(kNumber, ++value, status);
    on.storage.commit(status);
  }
  if (!status.ok()) fail("committing failed");
}

// The packets that crossed the daemon's link, both ways, since the namespace was made. /proc, unlike /sys, shows the
// links of the namespace that reads it.
u64 packetsOnTheLink() {
  std::ifstream table("/proc/net/dev");
  std::string line;
  while (std::getline(table, line)) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos || line.substr(0, colon).find("qzb1") == std::string::npos) continue;
    std::istringstream fields(line.substr(colon + 1));
    u64 value[10] = {};
    for (u64& field : value) fields >> field;
    if (!fields) break;
    // Received packets are the second field, sent packets the tenth.
    return value[1] + value[9];
  }
  fail("cannot read the packets of the daemon's link");
  return 0;
}

// How many packets each of `count` calls puts on the link, on average.
template <typename Call>
double packetsPerCall(u32 count, Call call) {
  const u64 before = packetsOnTheLink();
  for (u32 i = 0; i < count; ++i) call(i);
  return static_cast<double>(packetsOnTheLink() - before) / count;
}

void roundTrip(benchmark::State& state, nQZPlatform::tHostClient& client) {
  u32 code = 0;
  for (auto _ : state) {
    if (client.version(code) != 0) fail("the daemon does not answer");
  }
}

}  // namespace

int main(int argc, char** argv) {
  // The settings must be in place before anything reads the registry.
  const fs::path& home = nQZPlatform::homeDirectory();
  const fs::path certificates = home / "certificates";
  fs::create_directories(certificates);
  run(std::string(QZ_TEST_SUPPORT_DIR "/make-certificates.sh ") + certificates.string() + " host=" + kHost +
      " client=10.79.0.1");
  write(home / "registry.toml", settingsFor(certificates, "client"));
  write(home / "host" / "registry.toml", settingsFor(certificates, "host"));
  const tDaemon daemon(home / "host");

  tStorage local{open(u"KSVOFFLINESTORAGE=" + nQZPlatform::toUtf16((home / "local.db").string())), {}};
  tStorage remote{open(u"10.79.0.2"), {}};
  local.devices = fill(local.storage);
  remote.devices = fill(remote.storage);
  std::string problem;
  const auto client = nQZPlatform::connectToHost(kHost, problem);
  if (!client) fail(problem);

  benchmark::RegisterBenchmark("yardstick/point read", nQZBench::pointRead);
  benchmark::RegisterBenchmark("yardstick/durable commit", nQZBench::durableCommit)->UseRealTime();
  benchmark::RegisterBenchmark("round trip", [&](benchmark::State& state) {
    roundTrip(state, *client);
  })->UseRealTime();
  benchmark::RegisterBenchmark("local read", [&](benchmark::State& state) { openAndRead(state, local); });
  benchmark::RegisterBenchmark("remote read", [&](benchmark::State& state) { openAndRead(state, remote); });
  benchmark::RegisterBenchmark("local save", [&](benchmark::State& state) { commitOne(state, local); })->UseRealTime();
  benchmark::RegisterBenchmark("remote save", [&](benchmark::State& state) {
    commitOne(state, remote);
  })->UseRealTime();
  benchmark::Initialize(&argc, argv);
  nQZBench::tCollector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);

  // A save is one round trip when it puts on the link what one call of the daemon's version service does, and a read
  // makes none when it puts nothing there. They are counted alike, with the storage's stream open for all three.
  constexpr u32 kCounted = 2'000;
  const double perRoundTrip = packetsPerCall(kCounted, [&](u32) {
    u32 code = 0;
    if (client->version(code) != 0) fail("the daemon does not answer");
  });
  const double perRead = packetsPerCall(kCounted, [&](u32 i) {
    tStatus2 status;
    benchmark::DoNotOptimize(
        remote.storage.open(remote.devices[i % remote.devices.size()], status).get(kNumber, status));
    if (!status.ok()) fail("reading failed");
  });
  const double perSave = packetsPerCall(kCounted, [&](u32 i) {
    tStatus2 status;
    remote.storage.open(remote.devices[3], status).set(kNumber, 7'000'000 + i, status);
    remote.storage.commit(status);
    if (!status.ok()) fail("committing failed");
  });

  auto& s = collector.seconds;
  nQZBench::printTableHead(s["yardstick/point read"], s["yardstick/durable commit"]);
  const auto row = nQZBench::printRow;
  row("remote: open an object by GUID and read one attribute", s["remote read"], "local reads",
      s["remote read"] / s["local read"], "<= 1.5");
  row("  against one round trip to the daemon", s["remote read"], "round trips", s["remote read"] / s["round trip"],
      "far below 1");
  std::printf("%-62s %9.2f pk %7.3f %-6s %10s\n", "  its round trips, by packets on the link against a round trip's",
              perRead, perRead / perRoundTrip, "round trips", "0");
  row("remote: save one changed attribute among 1,000 Ketra-16", s["remote save"], "round trips + local saves",
      s["remote save"] / (s["round trip"] + s["local save"]), "about 1");
  std::printf("%-62s %9.2f pk %7.3f %-6s %10s\n", "  its round trips, by packets on the link against a round trip's",
              perSave, perSave / perRoundTrip, "round trips", "1");
  return 0;
}
