// Another host for the tests: qzhostd with a QZ_HOME of its own, in a network namespace of its own, joined to the
// test's namespace by a veth pair on 10.79.0.0/24. The daemon has the address 10.79.0.2 and the test 10.79.0.1. Both
// sides get certificates of one authority, made at test time.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "support/process.h"

namespace nQZTest {

inline constexpr char kHostAddress[] = "10.79.0.2";
inline constexpr char16_t kHostURL[] = u"10.79.0.2";
// The setting NetworkTimeoutMs of both sides.
inline constexpr std::chrono::milliseconds kNetworkTimeout{3000};

class tHostDaemon {
 public:
  // Starts it, and gives the test's own QZ_HOME the settings of a client that the daemon trusts. Fails the test when
  // the daemon does not come up.
  tHostDaemon();
  ~tHostDaemon();
  tHostDaemon(const tHostDaemon&) = delete;
  tHostDaemon& operator=(const tHostDaemon&) = delete;

  // The daemon's QZ_HOME. What the daemon says goes to daemon.log there.
  const std::filesystem::path& home() const { return _home; }

  // Kills it without warning, or stops it as a service manager does; then starts it again on the same home, with the
  // certificate of that name.
  void kill();
  testing::AssertionResult stop();
  void start(const std::string& certificate = "host");

  // Where the certificates are: ca.pem, and host, client, wrongAddress (for 10.79.0.9) and loopback (for 127.0.0.2)
  // with .pem and .key, all of that authority; other.pem and other.key of another authority.
  static std::filesystem::path certificates();
  // The registry file of a client with this certificate and key, trusting this authority.
  static std::string clientSettings(const std::string& certificate, const std::string& authority = "ca");

 private:
  std::filesystem::path _home;
  // Its process, and what keeps reading what it says, lest a full pipe stop it.
  void end();
  std::string _link;
  std::unique_ptr<tProcess> _process;
  std::thread _reader;
};

// Runs the body in a process with that QZ_HOME, such as the daemon's: one of the host's own programs.
testing::AssertionResult succeedsWithHome(const tProcessBody& body, const std::filesystem::path& home,
                                          const tArguments& arguments = {});
// Runs the body in a process whose QZ_HOME holds only these settings.
testing::AssertionResult succeedsWithSettings(const tProcessBody& body, const std::string& settings,
                                              const tArguments& arguments = {});

}  // namespace nQZTest
