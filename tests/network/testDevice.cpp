#include "network/testDevice.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "support/testing.h"

namespace nQZTest {
namespace {

const std::filesystem::path kDeviceDirectory = QZ_TEST_DEVICE_DIR;

void run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

void ensureBridge() {
  static bool made = false;
  if (made) return;
  run("ip link add qzbr0 type bridge && ip addr add 10.77.0.1/16 dev qzbr0 && ip link set qzbr0 up");
  made = true;
}

std::filesystem::path certificates() {
  static const std::filesystem::path folder = [] {
    auto path = scratchDirectory() / "certificates";
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

// Makes the authorities, and with a request the certificates that it asks for (see make-certificates.sh).
void makeCertificates(const std::string& requests = {}) {
  run(std::string(QZ_TEST_SUPPORT_DIR "/make-certificates.sh '") + certificates().string() + "' " + requests);
}

// A certificate for the addresses, signed by the authority; its key beside it with the extension .key.
std::filesystem::path certificateFor(const std::vector<std::string>& addresses) {
  std::string name;
  std::string list;
  for (const auto& address : addresses) {
    name += (name.empty() ? "" : "+") + address;
    list += (list.empty() ? "" : ",") + address;
  }
  makeCertificates("'" + name + "=" + list + "'");
  return certificates() / (name + ".pem");
}

int nextLink() {
  static int count = 0;
  return ++count;
}

}  // namespace

std::string text(std::string_view value) {
  std::string quoted = "\"";
  for (const char unit : value) {
    if (unit == '\n') {
      quoted += "\\n";
      continue;
    }
    if (unit == '\r') {
      quoted += "\\r";
      continue;
    }
    if (unit == '"' || unit == '\\') quoted += '\\';
    quoted += unit;
  }
  return quoted + "\"";
}

tTestDevice::tTestDevice(std::map<std::string, std::string> settings, bool https, bool waitUntilReadyNow) {
  _address = settings.at("address");
  _address = _address.substr(1, _address.size() - 2);
  const bool onThisComputer = _address.starts_with("127.");
  const int number = nextLink();
  if (!onThisComputer) {
    ensureBridge();
    _link = "qzv" + std::to_string(number);
  }
  _log = scratchDirectory() / ("qzv" + std::to_string(number) + ".log");
  settings["log"] = text(_log.string());
  std::vector<std::string> owned{_address};
  if (settings.contains("wireless")) {
    const std::string wireless = settings["wireless"];
    owned.push_back(wireless.substr(1, wireless.size() - 2));
  }
  if (https) {
    // A certificate for some other address, where the test asks for one.
    auto certified = owned;
    if (const auto other = settings.extract("certified"); !other.empty()) {
      certified = {other.mapped().substr(1, other.mapped().size() - 2)};
    }
    auto certificate = certificateFor(certified);
    settings["certificate"] = text(certificate.string());
    settings["key"] = text(certificate.replace_extension(".key").string());
  }
  std::string addresses;
  for (const auto& address : owned) addresses += (addresses.empty() ? "" : ",") + address + "/16";
  std::string json = "{";
  for (const auto& [key, value] : settings) json += (json.size() > 1 ? "," : "") + text(key) + ":" + value;
  json += "}";

  if (onThisComputer) {
    _process =
        std::make_unique<tProcess>(tArguments{"/usr/bin/python3", (kDeviceDirectory / "qzdevice.py").string(), json});
  } else {
    _process = std::make_unique<tProcess>(tArguments{"/bin/sh", (kDeviceDirectory / "netns-device.sh").string(),
                                                     std::to_string(getpid()), _link, addresses, json});
  }
  if (waitUntilReadyNow) waitUntilReady();
}

void tTestDevice::waitUntilReady() {
  const auto ready = _process->readLine();
  EXPECT_EQ(ready.value_or("(ended)"), "ready");
  if (!_link.empty()) run("ip link set " + _link + " master qzbr0 && ip link set " + _link + " up");
}

tTestDevice::~tTestDevice() {
  _process.reset();
  if (!_link.empty()) std::system(("ip link del " + _link + " 2>/dev/null").c_str());
}

std::vector<std::string> tTestDevice::log() const {
  std::vector<std::string> lines;
  std::ifstream in(_log);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::filesystem::path tTestDevice::authorityFile() {
  makeCertificates();
  return certificates() / "ca.pem";
}

std::filesystem::path tTestDevice::otherAuthorityFile() {
  makeCertificates();
  return certificates() / "other-ca.pem";
}

std::string deviceItem(const nQZORVEX100::tINIString& record, std::string_view key) {
  tStatus2 status;
  std::string value;
  record.getItem("DEVICE", key, value, status);
  return value;
}

tOffered takeAll(nQZORVEX100::tNetworkConfiguration& network, nQZORVEX100::tAsyncOpToken token) {
  tOffered offered;
  for (;;) {
    tStatus2 polled;
    const auto state = network.pollAsyncOp(token, polled);
    EXPECT_EQ(polled.code(), 0) << originOf(polled);
    if (state == nQZORVEX100::kAsyncOpFinished || polled.failed()) return offered;
    if (state != nQZORVEX100::kAsyncOpResultReady) continue;
    tStatus2 taken;
    auto record = network.getDiscoveredDeviceFromAsyncOpEx(token, taken);
    if (taken.failed()) {
      offered.refusals.push_back(taken);
    } else if (record != nullptr) {
      offered.records.push_back(std::move(record));
    }
  }
}

std::vector<std::unique_ptr<nQZORVEX100::tINIString>> collect(nQZORVEX100::tNetworkConfiguration& network,
                                                              nQZORVEX100::tAsyncOpToken token) {
  tOffered offered = takeAll(network, token);
  for (const tStatus2& refusal : offered.refusals) ADD_FAILURE() << "a record was refused: " << originOf(refusal);
  return std::move(offered.records);
}

tStatus2 finishRequest(nQZORVEX100::tNetworkConfiguration& network, nQZORVEX100::tAsyncOpToken token) {
  tStatus2 status;
  EXPECT_NE(token, 0u);
  EXPECT_TRUE(eventually([&] { return network.pollAsyncOp(token, status) == nQZORVEX100::kAsyncOpFinished; }));
  network.destroyAsyncOp(token, status);
  return status;
}

void trustDeviceAuthority(const std::filesystem::path& authority) {
  const char* home = std::getenv("QZ_HOME");
  ASSERT_NE(home, nullptr);
  writeFile(std::filesystem::path(home) / "registry.toml",
            "['Software\\Qzarin\\Platform']\nDeviceAuthority = '" + authority.string() + "'\n");
}

}  // namespace nQZTest
