// Networked devices for the tests: each is the Python device of device/, in a network namespace of its own, joined to
// the test's namespace by a veth pair on one bridge, 10.77.0.0/16, whose own address is 10.77.0.1. Nothing reaches
// the machine's network.
#pragma once

#include <qzorvex/tINIString.h>
#include <qzorvex/tNetworkConfiguration.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/process.h"

namespace nQZTest {

// A JSON value written out: text("a") is "a" with its quotes, a number is itself.
std::string text(std::string_view value);

class tTestDevice {
 public:
  // `settings` are the device's own (see device/qzdevice.py); "address" is its Ethernet address, and a "wireless"
  // address is put on the same link. With https, it serves its web service with a certificate for its address, signed
  // by the authority of authorityFile(), or for the address of a setting "certified" where there is one. A device
  // whose address is a loopback one runs in the test's own namespace instead, as a device on this computer does.
  // Fails the test when it does not come up.
  tTestDevice(std::map<std::string, std::string> settings, bool https = false, bool waitUntilReady = true);
  ~tTestDevice();
  tTestDevice(const tTestDevice&) = delete;
  tTestDevice& operator=(const tTestDevice&) = delete;

  // Where the constructor did not wait: until the device listens, and then joins it to the bridge.
  void waitUntilReady();

  // Each line that the device logged, a JSON object per request.
  std::vector<std::string> log() const;
  const std::string& address() const { return _address; }

  // The authority that signed the devices' certificates, and another that signed none of them.
  static std::filesystem::path authorityFile();
  static std::filesystem::path otherAuthorityFile();

 private:
  std::string _address;
  std::string _link;
  std::filesystem::path _log;
  std::unique_ptr<tProcess> _process;
};

// The value of a key of a discovered device's record; empty when it has none.
std::string deviceItem(const nQZORVEX100::tINIString& record, std::string_view key);

// What a discovery offered until its operation ended: the records that could be taken, and the failures of those
// that could not.
struct tOffered {
  std::vector<std::unique_ptr<nQZORVEX100::tINIString>> records;
  std::vector<nQZWELM100::tStatus2> refusals;
};

// Takes every record that the token offers until its operation ends. Fails the test when a poll fails, which ends it
// too.
tOffered takeAll(nQZORVEX100::tNetworkConfiguration& network, nQZORVEX100::tAsyncOpToken token);

// The same for a discovery that refuses no record: fails the test when one cannot be taken.
std::vector<std::unique_ptr<nQZORVEX100::tINIString>> collect(nQZORVEX100::tNetworkConfiguration& network,
                                                              nQZORVEX100::tAsyncOpToken token);

// Waits until the request's token reads finished, destroys it, and gives what that reported.
nQZWELM100::tStatus2 finishRequest(nQZORVEX100::tNetworkConfiguration& network, nQZORVEX100::tAsyncOpToken token);

// Makes the library trust that authority for devices' HTTPS.
void trustDeviceAuthority(const std::filesystem::path& authority);

}  // namespace nQZTest
