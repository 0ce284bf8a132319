// Every function of gx.h against what all of them share: an unknown handle, an error that comes in, each pointer null
// in turn, GUID texts that are malformed and GUIDs of objects of the wrong class. The rows are made from the header, so
// a function that it declares cannot be left out.
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "glyphor/flatCall.h"
#include "glyphor/flatFixture.h"

namespace nQZTest {
namespace {

struct tRow {
  std::string_view name;
  tFlatCall call;
  std::vector<std::string_view> parameters;
};

const std::vector<tRow>& exports() {
  static const std::vector<tRow> rows = {
#include "flatExports.inc"
  };
  return rows;
}

constexpr i32 kError = -1;
constexpr tConfigHandle kUnknownHandle = 0xBAADF00D;
constexpr char kUntouchedByte = 'x';
constexpr unsigned char kUntouchedValue = 0x5A;
constexpr size_t kArrayBytes = 4096;
constexpr std::string_view kNullGuidText = "00000000-0000-0000-0000-000000000000";

// How the sweep fills a parameter, as its name and type tell.
enum class tKind { kSession, kStatus, kGuid, kText, kTextOut, kArrayIn, kOut, kNumber, kReal, kMayBeNull };

// Text parameters that hold the GUID of an object or a class; `devices` holds a '|' list of them.
const std::set<std::string_view> kGuidParameters = {
    "device",       "configuration", "module",    "chassis",       "carrier",        "scale",
    "accessory",    "bus",           "storeBus",  "item",          "object",         "sensor",
    "communicator", "newDevice",     "oldDevice", "deviceOrClass", "classGuid",      "chassisClass",
    "moduleClass",  "devices",       "model",     "carrierClass",  "accessoryClass", "terminalBlockClass"};

// Pointers whose null the header gives a meaning: this computer's configuration, a parked result that is only
// released, and values that are not asked for.
const std::set<std::pair<std::string_view, std::string_view>> kNullMeans = {
    {"gxInitializeSessionWithURL", "url"},
    {"gxCheckRemoteDAQState", "url"},
    {"gxGetDevicesSupportingSimulation", "list"},
    {"gxGetDeviceDigitalConfigurability", "values"},
};

// Exports whose outputs read 0 or the empty text from entry on, whatever happens after, also for a handle that names no
// session.
const std::set<std::string_view> kClearedOnEntry = {
    "gxGetLYNTBusIDStringLength",
    "gxGetLYNTBusID",
    "gxGetLYNTBusFromDevice",
    "gxGetAllTopologiesStringLength",
    "gxGetTopologySourceChannelsStringLength",
    "gxGetTopologyReservedForRoutingChannelsStringLength",
    "gxGetTopologyLoadChannelsStringLength",
    "gxGetTopologyAccessoryAdditionalReservedForRoutingChannelsStringLength",
    "gxGetTopologyAccessoryDestinationChannelStringLength",
    "gxGetTopologyWireMode",
    "gxGetTopologyWireDimensions",
    "gxGetValidTopologiesForTerminalBlockStringLength",
    "gxGetU32SwitchCapabilityProperty",
    "gxGetF64SwitchCapabilityProperty",
};

// Exports that write only the status with an error that comes in, not even empty text: the driver writes the text of
// the first two, the third leaves its result parked, and the bus database is not asked for its buses.
const std::set<std::string_view> kIdleOnIncomingError = {
    "gxGetRADIQDigitizerResourceName",
    "gxGetTunerArbResourceName",
    "gxGetDevicesSupportingSimulation",
    "gxGetConfiguredLYNTBuses",
};

// Outputs that the header gives a value of their own beside an error: the line count of no port, and the token of a
// result that was not parked.
const std::map<std::pair<std::string_view, std::string_view>, u32> kErrorValues = {
    {{"gxGetNumLinesInPort", "lineCount"}, 1},
    {{"gxGetNumberOfDeviceConnectors", "connectorCount"}, 1},
    {{"gxGetDevicesSupportingSimulationStringLength", "token"}, 0xBAADF00D},
    {{"gxGetDevicesSupportingSimulationStringLengthWithProgress", "token"}, 0xBAADF00D},
    {{"gxGetSystemSupportedUsageTypesVector", "token"}, 0xBAADF00D},
    {{"gxQueryPhysicalChannelsGetVector", "token"}, 0xBAADF00D},
};

// What the header states for an object of the wrong kind: the exports that a rule covers, the objects of the sweep
// that are of the kind they want, and the code for the others. A class is not among the objects that these rules
// judge.
struct tWrongKind {
  bool (*covers)(std::string_view name);
  std::set<std::string_view> rightKinds;
  i32 code;
};
bool isNamed(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}
const tWrongKind kWrongKinds[] = {
    {[](std::string_view name) {
       return (name.find("Topolog") != std::string_view::npos ||
               name.find("SwitchCapability") != std::string_view::npos);
     },
     {},
     kErrorNotASwitch},
    {[](std::string_view name) { return name.find("TunerArb") != std::string_view::npos; }, {}, kErrorWrongKind},
    {[](std::string_view name) { return name.find("RADIQDigitizer") != std::string_view::npos; }, {}, kErrorWrongKind},
    {[](std::string_view name) {
       return isNamed(name, {"gxGetDigitizerForDevice", "gxGetDeviceSupportsPPSTristate",
                             "gxGetPPSPortNamesStringLength", "gxGetPPSPortNames"});
     },
     {"a Ketra-16", "a KVOR chassis"},
     kErrorWrongKind},
    {[](std::string_view name) {
       return isNamed(name, {"gxRemoveZEBConnectorBlock", "gxGetZEBConnectorBlockIDStringLength",
                             "gxGetZEBConnectorBlockID", "gxSetZEBConnectorBlockID"});
     },
     {"a ZEB carrier's configuration"},
     kErrorNotFound},
    {[](std::string_view name) { return name == "gxRemoveKVORChassis"; }, {"a KVOR chassis"}, kErrorNotFound},
    {[](std::string_view name) { return name == "gxDeleteTEDSCarrierConfiguration"; },
     {"a TEDS carrier's configuration"},
     kErrorNotFound},
};

tKind kindOf(const tRow& row, size_t index) {
  const std::string_view name = row.parameters[index];
  const tParameterType type = row.call.parameters[index];
  if (name == "session" && type.type == tType::kNumber) return tKind::kSession;
  if (name == "status" && index + 1 == row.parameters.size()) return tKind::kStatus;
  switch (type.type) {
    case tType::kNumber:
      return tKind::kNumber;
    case tType::kReal:
      return tKind::kReal;
    case tType::kText:
      return kGuidParameters.contains(name) ? tKind::kGuid : tKind::kText;
    case tType::kTextOut:
      return tKind::kTextOut;
    case tType::kPointerIn:
      return tKind::kArrayIn;
    // A storage or an observer, which the sweep cannot make, and whose null the header gives a meaning.
    case tType::kPointerOut:
      return type.elementSize == 0 ? tKind::kMayBeNull : tKind::kOut;
  }
  return tKind::kNumber;
}

// The objects that GUID parameters are given: one of each area, saved, so that a revert brings back what a call
// destroyed.
struct tObjects {
  std::map<std::string, std::string> byName;

  // One of the kind that the parameter wants, as far as the names tell.
  const std::string& of(std::string_view exportName, std::string_view parameter) const {
    const auto in = [&](std::string_view word) { return exportName.find(word) != std::string_view::npos; };
    const auto is = [&](std::string_view word) { return parameter == word; };
    if (parameter.ends_with("Class") || is("classGuid") || is("model") || is("deviceOrClass")) {
      return byName.at("a product class");
    }
    if (is("scale")) return byName.at("a scale");
    if (is("item")) return byName.at("a channel item");
    if (is("chassis") && in("KVOR")) return byName.at("a KVOR chassis");
    if (is("chassis") || is("configuration") || is("carrier") || is("module")) {
      if (in("ZEB")) return byName.at("a ZEB carrier's configuration");
      if (in("TEDS")) return byName.at("a TEDS carrier's configuration");
      if (in("Chassis") || in("VELD")) return byName.at("a VELD chassis's configuration");
    }
    return byName.at("a Ketra-16");
  }
};

std::string made(tConfigHandle session, void (*create)(tConfigHandle, const char*, char*, i32*),
                 const char* classText) {
  char object[kGuidTextSize] = {};
  i32 status = 0;
  create(session, classText, object, &status);
  EXPECT_EQ(status, 0) << classText;
  return object;
}

tObjects makeObjects(tConfigHandle session) {
  tObjects objects;
  objects.byName["a Ketra-16"] = createObject(session, nQZPlatform::guid("AF8FA9EB-77DC-50B2-B37A-70874B86BA19"));
  objects.byName["a scale"] = createObject(session, nQZPlatform::guid("6DE678D3-3FAF-3CB6-ABFB-BE5963D42809"));
  objects.byName["a ZEB carrier's configuration"] =
      made(session, gxCreateZEBConnectorBlock, "d02e377a-4f43-5817-b93b-dc7095b0c579");
  objects.byName["a VELD chassis's configuration"] =
      made(session, gxCreateChassis, "ccffda9d-2c1d-5943-8427-ee1ced6cae9d");
  objects.byName["a TEDS carrier's configuration"] =
      made(session, gxCreateTEDSCarrierConfiguration, "7a75ee8d-4e4b-5682-8e3e-953e43f8afa9");
  objects.byName["a channel item"] = made(session, gxCreateChannelUIItem, "sweep");
  char chassis[kGuidTextSize] = {};
  i32 status = 0;
  gxCreateKVORChassis(session, "349f339f-1d51-5e52-8707-62d90004bad5", 1, chassis, &status);
  EXPECT_EQ(status, 0);
  objects.byName["a KVOR chassis"] = chassis;
  objects.byName["a product class"] = "af8fa9eb-77dc-50b2-b37a-70874b86ba19";
  gxSaveConfiguration(session, &status);
  EXPECT_EQ(status, 0);
  return objects;
}

const std::vector<std::pair<std::string_view, std::string>> kMalformedGuids = {
    {"empty", ""},
    {"short", "af8fa9eb-77dc"},
    {"long", "af8fa9eb-77dc-50b2-b37a-70874b86ba19-70874b86ba19"},
    {"not hexadecimal", "zf8fa9eb-77dc-50b2-b37a-70874b86ba1g"},
    {"braced", "{af8fa9eb-77dc-50b2-b37a-70874b86ba19}"},
};

// Plausible text for a parameter that is no GUID; the URL is this computer's, so that no call looks for a host.
std::string textFor(std::string_view name) {
  if (name == "url") return "localhost";
  if (name == "physicalChannel") return "Dev1/ai0";
  if (name == "port") return "Dev1/port0";
  if (name == "list") return "";
  return "Dev1";
}

// One call of an export, with buffers of its own for every pointer, each sized exactly so that AddressSanitizer sees
// a read or write past its end.
class tCallSetup {
 public:
  tCallSetup(const tRow& row, tConfigHandle session, i32 status, const tObjects& objects) : _row(row) {
    const size_t count = row.parameters.size();
    _arguments.pointers.assign(count, nullptr);
    _arguments.numbers.assign(count, 0);
    _arguments.reals.assign(count, 0.0);
    _buffers.resize(count);
    _status = status;
    for (size_t i = 0; i < count; ++i) {
      switch (kindOf(row, i)) {
        case tKind::kSession:
          _arguments.numbers[i] = session;
          break;
        case tKind::kStatus:
          _arguments.pointers[i] = &_status;
          break;
        case tKind::kGuid:
          setText(i, objects.of(row.name, row.parameters[i]));
          break;
        case tKind::kText:
          setText(i, textFor(row.parameters[i]));
          break;
        case tKind::kTextOut:
          fill(i, kUntouchedByte);
          break;
        case tKind::kOut:
          fill(i, static_cast<char>(kUntouchedValue));
          break;
        case tKind::kArrayIn:
          fill(i, 0);
          break;
        case tKind::kNumber:
          _arguments.numbers[i] = numberFor(row.parameters[i]);
          break;
        case tKind::kReal:
          break;
        case tKind::kMayBeNull:
          break;
      }
    }
  }

  void setText(size_t index, const std::string& text) {
    _buffers[index].assign(text.begin(), text.end());
    _buffers[index].push_back('\0');
    _arguments.pointers[index] = _buffers[index].data();
  }
  void setNull(size_t index) { _arguments.pointers[index] = nullptr; }
  void setNullStatus() { _arguments.pointers.back() = nullptr; }

  u64 run() { return _row.call.invoke(_row.call.function, _arguments); }
  i32 status() const { return _status; }

  // Whether the export changed the output at all.
  bool written(size_t index) const {
    if (_arguments.pointers[index] == nullptr) return false;
    const char untouched = kindOf(_row, index) == tKind::kTextOut ? kUntouchedByte : static_cast<char>(kUntouchedValue);
    return std::any_of(_buffers[index].begin(), _buffers[index].end(), [&](char c) { return c != untouched; });
  }
  // Whether any output was written; for an export that clears its outputs on entry, whether one holds more than that.
  bool touched(size_t index) const {
    if (kClearedOnEntry.contains(_row.name)) return holdsResult(index);
    return written(index);
  }
  std::vector<size_t> outputs() const {
    std::vector<size_t> found;
    for (size_t i = 0; i < _row.parameters.size(); ++i) {
      const tKind kind = kindOf(_row, i);
      if (kind == tKind::kTextOut || kind == tKind::kOut) found.push_back(i);
    }
    return found;
  }
  std::vector<size_t> touchedOutputs() const {
    std::vector<size_t> found;
    for (const size_t i : outputs()) {
      if (touched(i)) found.push_back(i);
    }
    return found;
  }
  // An output that holds something other than an empty result: text other than "" and the null GUID's, a value other
  // than 0. A length of 1 is the empty text's.
  bool holdsResult(size_t index) const {
    if (!written(index)) return false;
    const std::vector<char>& buffer = _buffers[index];
    if (kindOf(_row, index) == tKind::kTextOut) {
      const std::string_view text(buffer.data(), strnlen(buffer.data(), buffer.size()));
      return !text.empty() && text != kNullGuidText;
    }
    u32 first = 0;
    std::memcpy(&first, buffer.data(), sizeof first);
    if (_row.parameters[index] == "length" && first == 1) return false;
    if (const auto own = kErrorValues.find({_row.name, _row.parameters[index]}); own != kErrorValues.end()) {
      if (first == own->second) return false;
    }
    return first != 0 && std::memcmp(&first, "\x5A\x5A\x5A\x5A", sizeof first) != 0;
  }

 private:
  static u64 numberFor(std::string_view name) {
    if (name == "bufferSize") return kArrayBytes;
    if (name == "count" || name == "length") return 1;
    return 0;
  }
  void fill(size_t index, char value) {
    _buffers[index].assign(kArrayBytes, value);
    _arguments.pointers[index] = _buffers[index].data();
  }

  const tRow& _row;
  tArguments _arguments;
  std::vector<std::vector<char>> _buffers;
  i32 _status = 0;
};

bool takesSession(const tRow& row) { return !row.parameters.empty() && kindOf(row, 0) == tKind::kSession; }

// What one export did wrong, one line each.
class tFindings {
 public:
  explicit tFindings(const tRow& row) : _row(row) {}
  void add(std::string_view what, const std::string& detail = {}) {
    std::ostringstream line;
    line << _row.name << ": " << what << detail;
    _lines.push_back(line.str());
  }
  static std::string code(i32 status) { return " (" + std::to_string(status) + ")"; }
  const std::vector<std::string>& lines() const { return _lines; }

 private:
  const tRow& _row;
  std::vector<std::string> _lines;
};

// An error in the status leaves no result in any output.
void expectEmptyOnError(const tCallSetup& call, tFindings& findings, std::string_view what) {
  if (call.status() >= 0) return;
  for (const size_t i : call.outputs()) {
    if (call.holdsResult(i)) findings.add(what, " leaves a result beside the error" + tFindings::code(call.status()));
  }
}

void sweep(const tRow& row, tConfigHandle session, const tObjects& objects, tFindings& findings) {
  const size_t count = row.parameters.size();
  const bool hasStatus = count > 0 && kindOf(row, count - 1) == tKind::kStatus;
  if (!hasStatus) return;

  if (takesSession(row)) {
    for (const auto& [before, after] : {std::pair<i32, i32>{0, kErrorInvalidHandle}, {kError, kError}}) {
      tCallSetup call(row, kUnknownHandle, before, objects);
      if (call.run() != 0) findings.add("an unknown handle gives a value");
      if (call.status() != after) findings.add("an unknown handle gives", tFindings::code(call.status()));
      if (!call.touchedOutputs().empty()) findings.add("an unknown handle writes an output");
    }
  }

  {
    tCallSetup call(row, session, 0, objects);
    call.setNullStatus();
    if (call.run() != 0) findings.add("a null status gives a value");
    if (!call.touchedOutputs().empty()) findings.add("a null status writes an output");
  }

  {
    tCallSetup call(row, session, kError, objects);
    const u64 result = call.run();
    if (call.status() != kError) findings.add("an incoming error becomes", tFindings::code(call.status()));
    if (row.call.givesValue && result != 0 && !row.name.starts_with("gxInitialize")) {
      findings.add("an incoming error gives a value");
    }
    for (const size_t i : call.outputs()) {
      if (call.holdsResult(i)) findings.add("an incoming error leaves a result in ", std::string(row.parameters[i]));
      // Empty text is written all the same; values that a member writes for itself stay as the caller left them.
      if (kindOf(row, i) == tKind::kTextOut && !call.written(i) && !kIdleOnIncomingError.contains(row.name)) {
        findings.add("an incoming error leaves unwritten ", std::string(row.parameters[i]));
      }
    }
  }

  for (size_t i = 0; i + 1 < count; ++i) {
    const tKind kind = kindOf(row, i);
    if (kind != tKind::kGuid && kind != tKind::kText && kind != tKind::kTextOut && kind != tKind::kOut &&
        kind != tKind::kArrayIn) {
      continue;
    }
    tCallSetup call(row, session, 0, objects);
    call.setNull(i);
    const u64 result = call.run();
    const std::string parameter(row.parameters[i]);
    // An array with nothing to copy may be null, so a null array may also succeed with nothing to give.
    const bool isArray = kind == tKind::kOut || kind == tKind::kArrayIn;
    const bool meansSomething = kNullMeans.contains({row.name, row.parameters[i]});
    // Where another fault comes first, as for an object of the wrong kind, the array is never looked at.
    if (call.status() != kErrorNullArgument && !(isArray || meansSomething)) {
      findings.add("a null " + parameter + " gives", tFindings::code(call.status()));
    }
    if (call.status() < 0) expectEmptyOnError(call, findings, "a null " + parameter);
    if (call.status() == kErrorNullArgument && result != 0) findings.add("a null " + parameter + " gives a value");
  }

  for (size_t i = 0; i + 1 < count; ++i) {
    if (kindOf(row, i) != tKind::kGuid) continue;
    const std::string parameter(row.parameters[i]);
    for (const auto& [what, text] : kMalformedGuids) {
      tCallSetup call(row, session, 0, objects);
      call.setText(i, text);
      call.run();
      expectEmptyOnError(call, findings, parameter + " " + std::string(what));
    }
    for (const auto& [what, object] : objects.byName) {
      tCallSetup call(row, session, 0, objects);
      call.setText(i, object);
      call.run();
      expectEmptyOnError(call, findings, parameter + " " + what);
      for (const tWrongKind& rule : kWrongKinds) {
        if (!rule.covers(row.name) || rule.rightKinds.contains(what) || what == "a product class") continue;
        if (call.status() != rule.code) findings.add(parameter + " " + what + " gives", tFindings::code(call.status()));
      }
    }
  }
}

TEST(FlatExports, EveryOneKeepsTheSharedContractUnderFaults) {
  const tHandle session(openFlat());
  const tObjects objects = makeObjects(session);
  std::vector<std::string> findings;
  for (const tRow& row : exports()) {
    const bool closesItsSession = row.name == "gxFinalize";
    const tHandle own(closesItsSession ? openFlat() : 0);
    tFindings found(row);
    sweep(row, closesItsSession ? static_cast<tConfigHandle>(own) : static_cast<tConfigHandle>(session), objects,
          found);
    findings.insert(findings.end(), found.lines().begin(), found.lines().end());
    i32 status = 0;
    gxRevertConfiguration(session, &status);
    ASSERT_EQ(status, 0) << row.name;
  }
  std::string report;
  for (const std::string& line : findings) report += line + "\n";
  EXPECT_TRUE(findings.empty()) << report;
}

}  // namespace
}  // namespace nQZTest
