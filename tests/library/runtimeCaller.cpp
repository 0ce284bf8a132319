// A caller that loads the library at run time, as a scripting language or a graphical environment does: with
// dlopen(RTLD_NOW | RTLD_LOCAL), so that none of the library's symbols are within reach of anything else it loads, and
// each flat function looked up by its name. It links neither the library nor the platform; only the public header's
// declarations give the functions their types.
//
//   runtimeCaller modules LIBRARY [LEFT_OUT...]   loads each module below lib/qzarin/, in a process of its own, once
//                                                 alone and once after the library; LEFT_OUT are file names skipped
//   runtimeCaller write LIBRARY                   simulates a Ketra-16 and names it, an SW-32 whose default topology it
//                                                 changes, a TN-3 and an RQ-6 whose resource names it sets, and builds
//                                                 a VELD chassis that it verifies against $QZ_HOME/racks.toml; saves,
//                                                 and prints the GUIDs of the four devices and of the chassis
//   runtimeCaller read LIBRARY GUIDS...           reads all of that back
//
// Each exits with 0 when everything went as it should, and prints on standard error what did not.
#include <dlfcn.h>
#include <qzorvex/gx.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

int failures = 0;

void expect(bool holds, const std::string& what) {
  if (holds) return;
  std::fprintf(stderr, "runtimeCaller: %s\n", what.c_str());
  ++failures;
}

// The flat functions that this caller uses, each under its own name and with the type that gx.h declares.
#define QZ_FLAT(name) decltype(&::name) name = find<decltype(::name)>(#name)

class tFlat {
 public:
  explicit tFlat(const char* file) : _library(dlopen(file, RTLD_NOW | RTLD_LOCAL)) {
    expect(_library != nullptr, std::string("the library loads: ") + (_library == nullptr ? dlerror() : ""));
  }

  // Whether the library and every function were found.
  bool complete() const { return _library != nullptr && _missing.empty(); }

 private:
  template <typename Function>
  Function* find(const char* name) {
    auto* function = _library != nullptr ? reinterpret_cast<Function*>(dlsym(_library, name)) : nullptr;
    if (_library != nullptr && function == nullptr) {
      _missing.emplace_back(name);
      expect(false, std::string("the library exports ") + name);
    }
    return function;
  }

  void* _library;
  std::vector<std::string> _missing;

 public:
  QZ_FLAT(gxInitializeSession);
  QZ_FLAT(gxFinalize);
  QZ_FLAT(gxSaveConfiguration);
  QZ_FLAT(gxGetDeviceClassGuidFromProductDisplayNameForSimulation);
  QZ_FLAT(gxCreateSimulatedDevice);
  QZ_FLAT(gxGetDeviceGuidFromDeviceHandle);
  QZ_FLAT(gxSetDeviceIdentifier);
  QZ_FLAT(gxGetDeviceIdentifierStringLength);
  QZ_FLAT(gxGetDeviceIdentifier);
  QZ_FLAT(gxGetAllTopologiesStringLength);
  QZ_FLAT(gxGetAllTopologies);
  QZ_FLAT(gxSetDefaultTopology);
  QZ_FLAT(gxGetDefaultTopologyIndex);
  QZ_FLAT(gxSetTunerArbResourceName);
  QZ_FLAT(gxGetTunerArbResourceNameStringLength);
  QZ_FLAT(gxGetTunerArbResourceName);
  QZ_FLAT(gxSetRADIQDigitizerResourceName);
  QZ_FLAT(gxGetRADIQDigitizerResourceNameStringLength);
  QZ_FLAT(gxGetRADIQDigitizerResourceName);
  QZ_FLAT(gxGetVELDChassisCLSID);
  QZ_FLAT(gxGetVELDModuleCLSID);
  QZ_FLAT(gxCreateChassis);
  QZ_FLAT(gxSetChassisParameters);
  QZ_FLAT(gxGetChassisParameters);
  QZ_FLAT(gxAddModule);
  QZ_FLAT(gxGetModuleID);
  QZ_FLAT(gxVerifyChassisConfiguration);
  QZ_FLAT(gxGetSavedVELDChassisStringLength);
  QZ_FLAT(gxGetSavedVELDChassis);
};

#undef QZ_FLAT

constexpr char kName[] = "bench";
constexpr char kArbName[] = "Arb::Slot 3";
constexpr char kDigitizerName[] = "RADIQ-Dig0";
constexpr char kChassisID[] = "Rack";
constexpr u32 kAddress = 3;
constexpr u32 kSlots = 12;
constexpr u32 kM7DSlot = 4;
constexpr u32 kM7DModuleID = 4;
// The topology that the switch is left in: its second one.
constexpr u32 kTopologyIndex = 1;

using tGuidText = char[kGuidTextSize];
using tLength = void(tConfigHandle, const char*, u32*, i32*);
using tText = void(tConfigHandle, const char*, char*, i32*);

// A text of unknown size, in the two calls of the flat interface.
std::string textOf(tLength* length, tText* text, tConfigHandle session, const char* object, i32* status) {
  u32 size = 0;
  length(session, object, &size, status);
  if (*status < 0 || size == 0) return {};
  std::string buffer(size, '\0');
  text(session, object, buffer.data(), status);
  return buffer.substr(0, buffer.find('\0'));
}

std::vector<std::string> split(const std::string& list) {
  std::vector<std::string> items;
  for (size_t start = 0; start <= list.size();) {
    const size_t end = std::min(list.find('|', start), list.size());
    items.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return items;
}

// The device that the device loader makes for a simulated product, as GUID text.
std::string simulate(tFlat& flat, tConfigHandle session, const char* product, i32* status) {
  tGuidText productClass = "";
  tGuidText device = "";
  u32 node = 0;
  flat.gxGetDeviceClassGuidFromProductDisplayNameForSimulation(session, product, productClass, status);
  flat.gxCreateSimulatedDevice(session, productClass, 0, 0, &node, status);
  flat.gxGetDeviceGuidFromDeviceHandle(session, node, device, status);
  expect(*status == 0 && std::string_view(device) != "00000000-0000-0000-0000-000000000000",
         std::string("a simulated ") + product + " is made, status " + std::to_string(*status));
  return device;
}

// The chassis answers detection as the racks file of the home folder says: an M7D in its slot.
void describeRack() {
  const char* home = std::getenv("QZ_HOME");
  std::ofstream(fs::path(home != nullptr ? home : ".") / "racks.toml")
      << "[[rack]]\naddress = " << kAddress << "\nmodules = [0, 0, 0, 0, " << kM7DModuleID << "]\n";
}

void verify(tFlat& flat, tConfigHandle session, const char* chassis, i32* status) {
  u32 allMatch = 7;
  u32 configured[kSlots] = {};
  u32 detected[kSlots] = {};
  flat.gxVerifyChassisConfiguration(session, chassis, &allMatch, configured, detected, status);
  expect(*status == 0 && allMatch == 1 && detected[kM7DSlot] == kM7DModuleID,
         "the chassis matches the rack that the detection driver reads, status " + std::to_string(*status));
}

int writeRig(tFlat& flat) {
  i32 status = 0;
  const tConfigHandle session = flat.gxInitializeSession(&status);

  const std::string ketra = simulate(flat, session, "Ketra-16", &status);
  flat.gxSetDeviceIdentifier(session, ketra.c_str(), kName, &status);

  const std::string switch32 = simulate(flat, session, "SW-32", &status);
  const std::vector<std::string> topologies =
      split(textOf(flat.gxGetAllTopologiesStringLength, flat.gxGetAllTopologies, session, switch32.c_str(), &status));
  expect(status == 0 && topologies.size() > kTopologyIndex,
         "the switch's topologies, status " + std::to_string(status));
  if (topologies.size() > kTopologyIndex)
    flat.gxSetDefaultTopology(session, switch32.c_str(), topologies[kTopologyIndex].c_str(), &status);

  const std::string tuner = simulate(flat, session, "TN-3", &status);
  flat.gxSetTunerArbResourceName(session, tuner.c_str(), kArbName, &status);
  const std::string analyzer = simulate(flat, session, "RQ-6", &status);
  flat.gxSetRADIQDigitizerResourceName(session, analyzer.c_str(), kDigitizerName, &status);
  expect(status == 0, "the names and the topology are set, status " + std::to_string(status));

  tGuidText model = "";
  tGuidText m7d = "";
  tGuidText chassis = "";
  tGuidText module = "";
  flat.gxGetVELDChassisCLSID(session, "VELD-C5B", model, &status);
  flat.gxGetVELDModuleCLSID(session, "VELD-M7D", m7d, &status);
  flat.gxCreateChassis(session, model, chassis, &status);
  flat.gxSetChassisParameters(session, chassis, kAddress, kChassisID, ketra.c_str(), &status);
  flat.gxAddModule(session, chassis, kM7DSlot, m7d, module, &status);
  expect(status == 0, "the chassis is built, status " + std::to_string(status));
  describeRack();
  verify(flat, session, chassis, &status);

  flat.gxSaveConfiguration(session, &status);
  flat.gxFinalize(session, &status);
  expect(status == 0, "the configuration is saved, status " + std::to_string(status));
  if (failures == 0)
    std::printf("%s %s %s %s %s\n", ketra.c_str(), switch32.c_str(), tuner.c_str(), analyzer.c_str(), chassis);
  return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

int readRig(tFlat& flat, const char* ketra, const char* switch32, const char* tuner, const char* analyzer,
            const char* chassis) {
  i32 status = 0;
  const tConfigHandle session = flat.gxInitializeSession(&status);
  expect(textOf(flat.gxGetDeviceIdentifierStringLength, flat.gxGetDeviceIdentifier, session, ketra, &status) == kName,
         "the simulated device's name");
  expect(flat.gxGetDefaultTopologyIndex(session, switch32, &status) == kTopologyIndex, "the switch's topology");
  expect(textOf(flat.gxGetTunerArbResourceNameStringLength, flat.gxGetTunerArbResourceName, session, tuner, &status) ==
             kArbName,
         "the tuner's resource name");
  expect(textOf(flat.gxGetRADIQDigitizerResourceNameStringLength, flat.gxGetRADIQDigitizerResourceName, session,
                analyzer, &status) == kDigitizerName,
         "the analyzer's resource name");
  expect(status == 0, "the devices are read, status " + std::to_string(status));

  u32 length = 0;
  flat.gxGetSavedVELDChassisStringLength(session, &length, &status);
  std::string saved(length, '\0');
  if (length > 0) flat.gxGetSavedVELDChassis(session, saved.data(), &status);
  expect(saved.c_str() == std::string_view(chassis), "the saved chassis");
  u32 address = 0;
  u32 moduleID = 0;
  char chassisID[64] = "";
  tGuidText communicator = "";
  flat.gxGetChassisParameters(session, chassis, &address, chassisID, communicator, &status);
  flat.gxGetModuleID(session, chassis, kM7DSlot, &moduleID, &status);
  expect(address == kAddress && std::string_view(chassisID) == kChassisID && std::string_view(communicator) == ketra &&
             moduleID == kM7DModuleID,
         "the chassis's address, ID, communicator and module");
  verify(flat, session, chassis, &status);

  flat.gxFinalize(session, &status);
  expect(status == 0, "the configuration is read, status " + std::to_string(status));
  return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

// Whether the module loads in a process of its own, after the library when one is given. A process that has loaded
// neither keeps nothing that a module could find by chance.
bool loadsInAProcessOfItsOwn(const fs::path& module, const char* library) {
  std::fflush(stderr);
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    for (const char* file : {library, module.c_str()}) {
      if (file != nullptr && dlopen(file, RTLD_NOW | RTLD_LOCAL) == nullptr) {
        std::fprintf(stderr, "runtimeCaller: %s\n", dlerror());
        _exit(EXIT_FAILURE);
      }
    }
    _exit(EXIT_SUCCESS);
  }
  int outcome = 0;
  return waitpid(child, &outcome, 0) == child && WIFEXITED(outcome) && WEXITSTATUS(outcome) == EXIT_SUCCESS;
}

int loadModules(const char* library, const std::vector<std::string_view>& leftOut) {
  const fs::path folder = fs::path(library).parent_path() / "qzarin";
  std::vector<fs::path> modules;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    const fs::path& file = entry.path();
    const bool isModule = file.extension() == ".so" || file.extension() == ".dll" || file.extension() == ".sdc";
    if (entry.is_regular_file() && isModule && std::ranges::find(leftOut, file.filename().string()) == leftOut.end())
      modules.push_back(file);
  }
  std::ranges::sort(modules);
  // Those that the main road needs must be among them, or the check would prove nothing.
  for (const char* driver : {"qzDeviceLoader.so", "qzSwitch.so", "qztnr2u.so", "qzRADIQ.so", "qzkrettu.so"}) {
    expect(std::ranges::count(modules, folder / driver) == 1, std::string("the tree has ") + driver);
  }
  for (const fs::path& module : modules) {
    expect(loadsInAProcessOfItsOwn(module, nullptr), module.string() + " loads alone");
    expect(loadsInAProcessOfItsOwn(module, library), module.string() + " loads after the library");
  }
  if (failures == 0) std::printf("%zu modules load\n", modules.size());
  return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  if (arguments.size() >= 2 && arguments[0] == "modules")
    return loadModules(argv[2], {arguments.begin() + 2, arguments.end()});
  if (arguments.size() == 2 && arguments[0] == "write") {
    tFlat flat(argv[2]);
    return flat.complete() ? writeRig(flat) : EXIT_FAILURE;
  }
  if (arguments.size() == 7 && arguments[0] == "read") {
    tFlat flat(argv[2]);
    return flat.complete() ? readRig(flat, argv[3], argv[4], argv[5], argv[6], argv[7]) : EXIT_FAILURE;
  }
  std::fprintf(stderr, "usage: %s modules LIBRARY [LEFT_OUT...] | write LIBRARY | read LIBRARY GUIDS...\n", argv[0]);
  return EXIT_FAILURE;
}
