/*
 * Runs a daemon behind a network link of its own and lets tests stop, kill and restart it. A start
 * writes the daemon's settings, launches it through a shell script, waits for its listening line
 * and then leaves its output to a reader thread. Both ways of ending it signal the process first
 * and then share one cleanup, after which it can be started again. The functions at the end run a
 * test body in a process with a chosen QZ_HOME.
 */
#include "remote/hostDaemon.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include "support/testing.h"

namespace nQZTest {
namespace {

const std::filesystem::path kHere = QZ_TEST_REMOTE_DIR;

// A failed assertion returns from this function only; the caller goes on.
void run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

// Each start in this process gets a new link name, qzh1, then qzh2, so a restart does not depend
// on the old name being free.
int nextLink() {
  static int count = 0;
  return ++count;
}

// The certificate's name selects both its .pem and its .key. TOML keeps backslashes as they are
// inside single quotes, which the section name relies on.
std::string settingsFor(const std::filesystem::path& folder, const std::string& certificate,
                        const std::string& authority) {
  return "['Software\\Qzarin\\Platform']\nHostAuthority = '" + (folder / (authority + ".pem")).string() +
         "'\nHostCertificate = '" + (folder / (certificate + ".pem")).string() + "'\nHostKey = '" +
         (folder / (certificate + ".key")).string() +
         "'\nNetworkTimeoutMs = " + std::to_string(kNetworkTimeout.count()) + "\n";
}

}  // namespace

std::filesystem::path tHostDaemon::certificates() {
  // Made once per process, at the first call; later calls return the same folder, even if the
  // script failed.
  static const std::filesystem::path folder = [] {
    auto path = scratchDirectory() / "host-certificates";
    std::filesystem::create_directories(path);
    // The certificate called other has the host's address too and differs from host in its
    // authority.
    const std::string command =
        std::string(QZ_TEST_SUPPORT_DIR "/make-certificates.sh ") + path.string() + " host=" + kHostAddress +
        " client=10.79.0.1 wrongAddress=10.79.0.9 loopback=127.0.0.2 other=" + kHostAddress + "@other-ca";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return path;
  }();
  return folder;
}

std::string tHostDaemon::clientSettings(const std::string& certificate, const std::string& authority) {
  return settingsFor(certificates(), certificate, authority);
}

tHostDaemon::tHostDaemon() : _home(scratchDirectory() / "host-home") {
  std::filesystem::create_directories(_home);
  // QZ_HOME must be set in the test's own environment.
  writeFile(std::filesystem::path(std::getenv("QZ_HOME")) / "registry.toml", clientSettings("client"));
  start();
}

tHostDaemon::~tHostDaemon() {
  // After a kill or stop there is no process left to signal.
  if (_process) kill();
}

void tHostDaemon::end() {
  // The reader uses _process, so it must finish before the process is dropped. It finishes when
  // the output ends, hence the signal before this call. Joining also lets the next start assign a
  // new thread to _reader.
  if (_reader.joinable()) _reader.join();
  _process.reset();
  std::system(("ip link del " + _link + " 2>/dev/null").c_str());
}

void tHostDaemon::start(const std::string& certificate) {
  writeFile(_home / "registry.toml", settingsFor(certificates(), certificate, "ca"));
  _link = "qzh" + std::to_string(nextLink());
  _process =
      std::make_unique<tProcess>(tArguments{"/bin/sh", (kHere / "netns-daemon.sh").string(), std::to_string(getpid()),
                                            _link, kHostAddress, QZ_HOSTD, _home.string()});
  // Its own lines start with its name; gRPC may say more, when asked to.
  auto said = _process->readLine();
  while (said && !said->starts_with("qzhostd:")) said = _process->readLine();
  // If this fails, start returns without a reader, which is why the thread is tested with
  // joinable() before each join.
  ASSERT_EQ(said.value_or("(ended)"), std::string("qzhostd: listening on ") + kHostAddress);
  _reader = std::thread([this, log = _home / "daemon.log"] {
    std::string heard;
    while (const auto line = _process->readLine()) heard += *line + "\n";
    // The log is written in one go when the output ends, so it can be read after a kill or stop,
    // not while the daemon runs.
    writeFile(log, heard);
  });
  run("ip addr add 10.79.0.1/24 dev " + _link + " && ip link set " + _link + " up");
}

void tHostDaemon::kill() {
  _process->signal(SIGKILL);
  end();
}

testing::AssertionResult tHostDaemon::stop() {
  _process->signal(SIGTERM);
  if (_reader.joinable()) _reader.join();
  // The verdict must be taken before end() drops the process.
  auto result = _process->succeeds();
  end();
  return result;
}

testing::AssertionResult succeedsWithSettings(const tProcessBody& body, const std::string& settings,
                                              const tArguments& arguments) {
  // A new home for each call keeps files of earlier calls out.
  static int count = 0;
  const auto home = scratchDirectory() / ("client-home-" + std::to_string(++count));
  writeFile(home / "registry.toml", settings);
  return succeedsWithHome(body, home, arguments);
}

testing::AssertionResult succeedsWithHome(const tProcessBody& body, const std::filesystem::path& home,
                                          const tArguments& arguments) {
  // env sets the variable for the new process only; the test keeps its own QZ_HOME.
  tArguments command{"/usr/bin/env", "QZ_HOME=" + home.string()};
  for (auto& part : body.command(arguments)) command.push_back(part);
  tProcess process(command);
  return process.succeeds();
}

}  // namespace nQZTest
