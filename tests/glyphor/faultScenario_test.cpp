// One rig configured through every area, run again and again with one allocation failing, and again with one call of
// the store failing, each in turn. Every run must end in an error or in the rig as asked; none may crash,
// hang or keep a lock, and what was saved before the failure must be saved still, exactly.
#include <sqlite3.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "glyphor/flatFixture.h"
#include "support/allocations.h"
#include "support/failingStoreCall.h"

namespace nQZTest {
namespace {

constexpr char kKetra16[] = "af8fa9eb-77dc-50b2-b37a-70874b86ba19";
constexpr char kTB68[] = "9931cfa0-4fc7-53f1-bccf-8f77a947bad2";
constexpr char kZEBC17[] = "d02e377a-4f43-5817-b93b-dc7095b0c579";
constexpr char kZEBAI1[] = "e53ba97a-ac25-5c5d-8b1b-339f8670be75";
constexpr char kTEDSC8[] = "7a75ee8d-4e4b-5682-8e3e-953e43f8afa9";
constexpr char kKVOR4[] = "349f339f-1d51-5e52-8707-62d90004bad5";
constexpr char kKVORAI4[] = "86464f5a-f83b-5b08-b32b-08157e494ff7";
constexpr char kSW32[] = "c113dce4-409b-5394-b280-5025c02f5ebf";
constexpr char kTN3[] = "029ebc81-ebaa-5a84-98e0-2cb3886ea8d8";
constexpr char kCustomScale[] = "6de678d3-3faf-3cb6-abfb-be5963d42809";
constexpr std::string_view kNullGuidText = "00000000-0000-0000-0000-000000000000";
constexpr i32 kAnalogInput = 1000010322;

// The saved configuration, as the file holds it: every object with its class and every value, in order.
std::string savedConfiguration() {
  const std::string path = std::string(std::getenv("QZ_HOME")) + "/config.db";
  sqlite3* database = nullptr;
  std::string dump;
  if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(database,
                       "SELECT hex(o.id), hex(o.class), a.attribute, hex(a.value) FROM objects o "
                       "LEFT JOIN attributes a ON a.object = o.sequence ORDER BY o.sequence, a.attribute",
                       -1, &query, nullptr);
    while (query != nullptr && sqlite3_step(query) == SQLITE_ROW) {
      for (int column = 0; column < 4; ++column) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query, column));
        dump += text != nullptr ? text : "-";
        dump += column < 3 ? ' ' : '\n';
      }
    }
    sqlite3_finalize(query);
  }
  sqlite3_close(database);
  return dump;
}

// Takes the saved configuration on a thread of its own, so that a thread whose allocations fail can still ask for it.
class tSnapshots {
 public:
  tSnapshots() : _worker([this] { serve(); }) {}
  tSnapshots(const tSnapshots&) = delete;
  tSnapshots& operator=(const tSnapshots&) = delete;
  ~tSnapshots() {
    {
      std::lock_guard lock(_lock);
      _stopping = true;
    }
    _wake.notify_all();
    _worker.join();
  }

  // Allocates nothing on the calling thread.
  void take() {
    std::unique_lock lock(_lock);
    _requested = true;
    _wake.notify_all();
    _wake.wait(lock, [&] { return !_requested; });
  }
  const std::string& last() const { return _last; }

 private:
  void serve() {
    std::unique_lock lock(_lock);
    while (true) {
      _wake.wait(lock, [&] { return _requested || _stopping; });
      if (_stopping) return;
      _last = savedConfiguration();
      _requested = false;
      _wake.notify_all();
    }
  }

  std::mutex _lock;
  std::condition_variable _wake;
  bool _requested = false;
  bool _stopping = false;
  std::string _last;
  std::thread _worker;
};

// The texts of one run, kept in fixed buffers, so that the scenario itself allocates nothing between the calls.
struct tRig {
  // The names of the run: its device's, its items', and the new one of both. Each run has names of its own, since a
  // run may leave what it saved behind.
  tRig(const char* prefix, u64 run) {
    for (size_t i = 0; i < std::size(name); ++i) {
      std::snprintf(name[i], sizeof name[i], "%s%c%llu", prefix, 'a' + static_cast<int>(i),
                    static_cast<unsigned long long>(run));
    }
  }

  char name[4][32] = {};
  char device[kGuidTextSize] = {};
  char accessory[kGuidTextSize] = {};
  char accessoryConfiguration[kGuidTextSize] = {};
  char bus[kGuidTextSize] = {};
  char carrier[kGuidTextSize] = {};
  char zebModule[kGuidTextSize] = {};
  char teds[kGuidTextSize] = {};
  char sensor[kGuidTextSize] = {};
  char chassis[kGuidTextSize] = {};
  char kvorModule[kGuidTextSize] = {};
  char scale[kGuidTextSize] = {};
  char switchDevice[kGuidTextSize] = {};
  char tuner[kGuidTextSize] = {};
  char item[kGuidTextSize] = {};
  char task[kGuidTextSize] = {};
  char channels[kLargeBuffer] = {};
  char physicalChannel[64] = {};
};

bool made(const char* guid) { return guid[0] != '\0' && std::string_view(guid) != kNullGuidText; }

struct tStep {
  const char* what;
  void (*run)(tConfigHandle session, tRig& rig, i32* status);
  // Whether what the step gave is there, after it succeeded.
  bool (*check)(const tRig& rig);
  bool saves = false;
};

void createIn(tConfigHandle session, const char* classText, char* object, i32* status) {
  const _GUID classID = nQZPlatform::parseGuid(classText).value_or(_GUID{});
  gxCreateObject(session, &classID, object, status);
}

const tStep kSteps[] = {
    {"a device", [](tConfigHandle s, tRig& r, i32* st) { createIn(s, kKetra16, r.device, st); },
     [](const tRig& r) { return made(r.device); }},
    {"its name", [](tConfigHandle s, tRig& r, i32* st) { gxSetDeviceIdentifier(s, r.device, r.name[0], st); }, nullptr},
    {"its channels",
     [](tConfigHandle s, tRig& r, i32* st) {
       u32 length = 0;
       u32 configurations = 0;
       gxGetDevicePhysicalChannelsFromUsageTypeLength(s, r.name[0], &kAnalogInput, 1, &length, &configurations, st);
       if (*st < 0 || length > sizeof r.channels) return;
       i32 terminal[64] = {};
       gxGetDevicePhysicalChannelsFromUsageType(s, r.name[0], &kAnalogInput, 1, r.channels, terminal, st);
     },
     [](const tRig& r) { return std::strstr(r.channels, "/ai15") != nullptr; }},
    {"an accessory",
     [](tConfigHandle s, tRig& r, i32* st) {
       gxConnectAccessoryToDevice(s, r.device, kTB68, r.accessory, r.accessoryConfiguration, st);
     },
     [](const tRig& r) { return made(r.accessory) && made(r.accessoryConfiguration); }},
    {"a bus", [](tConfigHandle s, tRig& r, i32* st) { gxCreateLYNTBus(s, r.bus, st); },
     [](const tRig& r) { return made(r.bus); }},
    {"the device on it", [](tConfigHandle s, tRig& r, i32* st) { gxAddDeviceToLYNTBus(s, r.bus, r.device, st); },
     nullptr},
    {"a ZEB carrier", [](tConfigHandle s, tRig& r, i32* st) { gxCreateZEBConnectorBlock(s, kZEBC17, r.carrier, st); },
     [](const tRig& r) { return made(r.carrier); }},
    {"a ZEB module",
     [](tConfigHandle s, tRig& r, i32* st) { gxAddZEBModule(s, r.carrier, kZEBAI1, r.zebModule, 0, st); },
     [](const tRig& r) { return made(r.zebModule); }},
    {"a TEDS carrier",
     [](tConfigHandle s, tRig& r, i32* st) { gxCreateTEDSCarrierConfiguration(s, kTEDSC8, r.teds, st); },
     [](const tRig& r) { return made(r.teds); }},
    {"a TEDS sensor",
     [](tConfigHandle s, tRig& r, i32* st) {
       std::snprintf(r.physicalChannel, sizeof r.physicalChannel, "%s/ai0", r.name[0]);
       gxAddTEDSSensorInfo(s, r.teds, r.physicalChannel, 0, r.sensor, st);
     },
     [](const tRig& r) { return made(r.sensor); }},
    {"a KVOR chassis", [](tConfigHandle s, tRig& r, i32* st) { gxCreateKVORChassis(s, kKVOR4, 1, r.chassis, st); },
     [](const tRig& r) { return made(r.chassis); }},
    {"a KVOR module",
     [](tConfigHandle s, tRig& r, i32* st) { gxAddKVORModule(s, r.chassis, kKVORAI4, 0, r.kvorModule, st); },
     [](const tRig& r) { return made(r.kvorModule); }},
    {"a scale", [](tConfigHandle s, tRig& r, i32* st) { createIn(s, kCustomScale, r.scale, st); },
     [](const tRig& r) { return made(r.scale); }},
    {"a switch", [](tConfigHandle s, tRig& r, i32* st) { createIn(s, kSW32, r.switchDevice, st); },
     [](const tRig& r) { return made(r.switchDevice); }},
    {"its topology", [](tConfigHandle s, tRig& r, i32* st) { gxSetDefaultTopologyIndex(s, r.switchDevice, 1, st); },
     nullptr},
    {"a tuner", [](tConfigHandle s, tRig& r, i32* st) { createIn(s, kTN3, r.tuner, st); },
     [](const tRig& r) { return made(r.tuner); }},
    {"its resource", [](tConfigHandle s, tRig& r, i32* st) { gxSetTunerArbResourceName(s, r.tuner, "ARB1", st); },
     nullptr},
    {"a channel item", [](tConfigHandle s, tRig& r, i32* st) { gxCreateChannelUIItem(s, r.name[1], r.item, st); },
     [](const tRig& r) { return made(r.item); }},
    {"a task item", [](tConfigHandle s, tRig& r, i32* st) { gxCreateTaskUIItem(s, r.name[3], r.task, st); },
     [](const tRig& r) { return made(r.task); }},
    {"save", [](tConfigHandle s, tRig&, i32* st) { gxSaveConfiguration(s, st); }, nullptr, true},
    {"a new name", [](tConfigHandle s, tRig& r, i32* st) { gxSetDeviceIdentifier(s, r.device, r.name[2], st); },
     nullptr},
    {"a new item name", [](tConfigHandle s, tRig& r, i32* st) { gxSetUIItemName(s, r.item, r.name[2], st); }, nullptr},
    {"no scale", [](tConfigHandle s, tRig& r, i32* st) { gxDestroyObject(s, r.scale, st); }, nullptr},
    {"no ZEB module", [](tConfigHandle s, tRig& r, i32* st) { gxRemoveZEBModule(s, r.carrier, 0, st); }, nullptr},
    {"no KVOR chassis", [](tConfigHandle s, tRig& r, i32* st) { gxRemoveKVORChassis(s, r.chassis, st); }, nullptr},
    {"save again", [](tConfigHandle s, tRig&, i32* st) { gxSaveConfiguration(s, st); }, nullptr, true},
};
constexpr size_t kStepCount = std::size(kSteps);

// How one run ended.
struct tOutcome {
  bool opened = false;
  size_t stepsDone = 0;
  i32 code = 0;
  // A step that reported success without what it was to give.
  const char* hollow = nullptr;
  // The allocation that failed was the test's own, not the library's.
  bool test = false;
};

tOutcome runScenario(tRig& rig, tSnapshots& snapshots) {
  tOutcome outcome;
  try {
    i32 status = 0;
    const tConfigHandle session = gxInitializeSession(&status);
    if (status < 0) {
      outcome.code = status;
      return outcome;
    }
    outcome.opened = true;
    for (const tStep& step : kSteps) {
      step.run(session, rig, &status);
      if (status < 0) break;
      if (step.check != nullptr && !step.check(rig)) outcome.hollow = step.what;
      if (step.saves) snapshots.take();
      ++outcome.stepsDone;
    }
    outcome.code = status;
    i32 closing = 0;
    if (status < 0) gxRevertConfiguration(session, &closing);
    gxFinalize(session, &closing);
  } catch (const std::bad_alloc&) {
    outcome.test = true;
  }
  return outcome;
}

// Another thread opens a session of its own and saves; it cannot while a lock that a run took is still held.
i32 saveFromAnotherThread() {
  i32 result = 0;
  std::thread([&] {
    i32 status = 0;
    const tConfigHandle session = gxInitializeSession(&status);
    char item[kGuidTextSize] = {};
    gxCreateChannelUIItem(session, "AnotherThread", item, &status);
    gxSaveConfiguration(session, &status);
    gxDestroyObject(session, item, &status);
    gxSaveConfiguration(session, &status);
    gxFinalize(session, &status);
    result = status;
  }).join();
  return result;
}

// Every n of the sweep with QZ_FULL_SWEEP set; else the first and the last few, and every k-th between, with k such
// that a run in CI stays near a minute. The sanitizers make each run several times slower, so they see fewer.
// QZ_FULL_SWEEP=i/k takes only the n whose remainder by k is i, so that k processes share a full sweep.
#if defined(__SANITIZE_THREAD__)
constexpr u64 kSampled = 20;
#elif defined(__SANITIZE_ADDRESS__)
constexpr u64 kSampled = 60;
#else
constexpr u64 kSampled = 150;
#endif

std::vector<u64> sample(u64 total, u64 wanted = kSampled) {
  std::vector<u64> chosen;
  const char* full = std::getenv("QZ_FULL_SWEEP");
  unsigned long long share = 0;
  unsigned long long shares = 1;
  if (full != nullptr && (std::sscanf(full, "%llu/%llu", &share, &shares) != 2 || shares == 0)) {
    share = 0;
    shares = 1;
  }
  if (full != nullptr) {
    for (u64 n = 1; n <= total; ++n) {
      if (n % shares == share) chosen.push_back(n);
    }
    return chosen;
  }
  const u64 stride = total <= wanted ? 1 : total / wanted;
  for (u64 n = 1; n <= total; ++n) {
    if (n <= 8 || n + 8 > total || n % stride == 0) chosen.push_back(n);
  }
  return chosen;
}

// Where a run stopped.
std::string failedAt(const tOutcome& outcome) {
  if (!outcome.opened) return "the session";
  return outcome.stepsDone < kStepCount ? kSteps[outcome.stepsDone].what : "the end";
}

// What a run did wrong.
struct tFinding {
  std::string sweep;
  u64 n;
  std::string what;
};

class tSweep {
 public:
  tSweep(std::string name, std::string prefix) : _name(std::move(name)), _prefix(std::move(prefix)) {}

  // Runs the scenario once with `fail` set up to fail the n-th of something, and checks what it left.
  template <typename Fail>
  void run(u64 n, Fail&& fail) {
    ++_runs;
    tRig rig(_prefix.c_str(), _runs);
    _snapshots.take();
    tOutcome outcome;
    {
      const auto failing = fail(n);
      outcome = runScenario(rig, _snapshots);
    }
    if (outcome.test) {
      ++_testsOwn;
      return;
    }
    if (++_codes[outcome.code] == 1) _first[outcome.code] = {n, failedAt(outcome)};
    const std::string before = _snapshots.last();
    if (outcome.hollow != nullptr) add(n, std::string("reports success without ") + outcome.hollow);
    if (outcome.code < 0 || outcome.stepsDone < kStepCount) {
      if (savedConfiguration() != before)
        add(n, "changed the saved configuration after failing at step " + std::to_string(outcome.stepsDone));
    } else {
      if (savedConfiguration() != before) add(n, "saved something after its last save");
      expectRigAsAsked(n, rig);
    }
    if (const i32 code = saveFromAnotherThread(); code != 0)
      add(n, "left another thread unable to save: " + std::to_string(code));
  }

  void add(u64 n, const std::string& what) { _findings.push_back({_name, n, what}); }
  // A sweep in which no run failed has not failed anything.
  u64 failedRuns() const {
    u64 failed = 0;
    for (const auto& [code, count] : _codes) failed += code < 0 ? count : 0;
    return failed;
  }
  const std::vector<tFinding>& findings() const { return _findings; }
  std::string summary() const {
    std::string text =
        _name + ": " + std::to_string(_runs) + " runs, " + std::to_string(_testsOwn) + " hit the test itself;";
    for (const auto& [code, count] : _codes) {
      text += " " + std::to_string(code) + " x" + std::to_string(count);
      if (code < 0) {
        const auto& [n, step] = _first.at(code);
        text += " (first n=" + std::to_string(n) + " at " + step + ")";
      }
    }
    return text;
  }

 private:
  // A run that reported success left the rig as it was asked for, as a new session reads it.
  void expectRigAsAsked(u64 n, const tRig& rig) {
    i32 status = 0;
    const tHandle session(gxInitializeSession(&status));
    char device[kGuidTextSize] = {};
    gxGetDeviceGuidByDeviceIdentifier(session, rig.name[2], device, &status);
    if (status != 0 || std::string_view(device) != rig.device) add(n, "lost the device's new name");
    char item[kGuidTextSize] = {};
    gxGetChannelUIItemFromName(session, rig.name[2], item, &status);
    if (status != 0 || std::string_view(item) != rig.item) add(n, "lost the item's new name");
    char classGuid[kGuidTextSize] = {};
    i32 gone = 0;
    gxGetObjectClass(session, rig.scale, classGuid, &gone);
    if (gone == 0) add(n, "kept the scale it deleted");
  }

  std::string _name;
  std::string _prefix;
  tSnapshots _snapshots;
  u64 _runs = 0;
  u64 _testsOwn = 0;
  std::map<i32, u64> _codes;
  // For each code, the first run that gave it and the step that failed.
  std::map<i32, std::pair<u64, std::string>> _first;
  std::vector<tFinding> _findings;
};

std::string describe(const std::vector<tFinding>& findings) {
  std::string text;
  for (const tFinding& finding : findings)
    text += finding.sweep + " n=" + std::to_string(finding.n) + ": " + finding.what + "\n";
  return text;
}

TEST(FaultScenario, EveryAllocationAndStoreCallFailingInTurnEndsInAnErrorOrTheRig) {
  {
    // The store is loaded and its classes read before the sweeps, so that they count only what the scenario does.
    tRig rig("Warm", 0);
    tSnapshots snapshots;
    const tOutcome outcome = runScenario(rig, snapshots);
    ASSERT_EQ(outcome.code, 0) << "at " << kSteps[std::min(outcome.stepsDone, kStepCount - 1)].what;
    ASSERT_EQ(outcome.hollow, nullptr) << outcome.hollow;
    ASSERT_NE(savedConfiguration(), "") << "the saved configuration can be read for comparing";
  }
  std::vector<tFinding> findings;

  tSweep allocations("allocation", "A");
  {
    tRig rig("Count", 0);
    tSnapshots snapshots;
    const u64 before = allocationsOfThisThread();
    ASSERT_EQ(runScenario(rig, snapshots).code, 0);
    const u64 total = allocationsOfThisThread() - before;
    std::printf("allocations of one run: %llu\n", static_cast<unsigned long long>(total));
    for (const u64 n : sample(total)) {
      allocations.run(n, [](u64 failing) { return std::make_unique<tFailingAllocations>(1, failing - 1); });
    }
  }
  std::printf("%s\n", allocations.summary().c_str());
  std::fflush(stdout);
  EXPECT_GT(allocations.failedRuns(), 0U);

  tSweep storeCalls("store call", "S");
  {
    tRig rig("Calls", 0);
    tSnapshots snapshots;
    nQZPlatform::failStoreCall(0);
    ASSERT_EQ(runScenario(rig, snapshots).code, 0);
    const u64 total = nQZPlatform::failStoreCall(0);
    std::printf("store calls of one run: %llu\n", static_cast<unsigned long long>(total));
    for (const u64 n : sample(total)) {
      storeCalls.run(n, [](u64 failing) { return std::make_unique<tFailingStoreCall>(failing); });
    }
  }
  std::printf("%s\n", storeCalls.summary().c_str());
  EXPECT_GT(storeCalls.failedRuns(), 0U);

  findings = allocations.findings();
  findings.insert(findings.end(), storeCalls.findings().begin(), storeCalls.findings().end());
  EXPECT_TRUE(findings.empty()) << describe(findings);
}

}  // namespace
}  // namespace nQZTest
