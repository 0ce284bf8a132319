// qzhostd serves the configuration of its QZ_HOME to other hosts: its storages, the remote listener and the version
// of the driver installed here, on port 44520 of the address that it is given, and to no client without a certificate
// of the authority that the settings name. It says on standard error when it listens, and ends cleanly on SIGTERM or
// SIGINT.
#include <qzorvex/tRemoteORVEXListener.h>
#include <qzorvex/zentriVersion.h>
#include <qzplatform/deviceTree.h>
#include <qzplatform/iNetworkVersion.h>
#include <qzplatform/remoteHost.h>
#include <qzplatform/storeModule.h>
#include <qzplatform/traceLine.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace {

constexpr const char* kUsage =
    "Usage: qzhostd --listen ADDRESS\n"
    "Serves the configuration of $QZ_HOME to other hosts on port 44520 of ADDRESS, with mutual TLS.\n"
    "\n"
    "Settings (key 'Software\\Qzarin\\Platform' of the registry files):\n"
    "  HostAuthority    the authority whose certificates both sides trust\n"
    "  HostCertificate  this host's certificate, which names its address\n"
    "  HostKey          the key of that certificate\n"
    "\n"
    "Ends on SIGTERM or SIGINT.\n";

// The listener opens a session on this computer's configuration, so it is made on the first request only, and the
// requests take turns, as a session's callers do.
class tListener {
 public:
  void serve(u32 operation, u32 argument, const std::vector<u8>& request, std::vector<u8>& reply, i32& code,
             std::vector<u8>& status) {
    std::lock_guard lock(_lock);
    if (!_listener) _listener = std::make_unique<nQZORVEX100::tRemoteORVEXListener>();
    _listener->serve(operation, argument, request, reply, code, status);
  }

 private:
  std::mutex _lock;
  std::unique_ptr<nQZORVEX100::tRemoteORVEXListener> _listener;
};

// The version service answers with the class that the library registers for it, made on the first question.
class tVersion {
 public:
  ~tVersion() {
    i32 dropped = 0;
    if (_object != nullptr) _class->deleteInstance(_object, dropped);
  }

  u32 code() {
    std::lock_guard lock(_lock);
    i32 status = 0;
    if (_version == nullptr) {
      _class = nQZQOB100::tClass::forName(nQZORVEX100::kNetworkVersionClassName, status);
      if (_class != nullptr) _object = _class->newInstance(status);
      _version = nQZQOB100::cast<nQZLUMRPCServer100::iNetworkVersion>(_object, status);
    }
    nQZPlatform::tKPVersion version;
    if (_version != nullptr) _version->getCurrentVersion(version, status);
    return version.packed();
  }

 private:
  std::mutex _lock;
  const nQZQOB100::tClass* _class = nullptr;
  nQZQOB100::tObject* _object = nullptr;
  nQZLUMRPCServer100::iNetworkVersion* _version = nullptr;
};

// Blocks that clients post on this host's configuration go to the receivers of this process, the device loader among
// them, as a local poster's do once its changes are committed. The loader starts with the first use of the device
// tree, and it must be there to take the block.
class tPoster {
 public:
  void post(u32 flags, const _GUID& receiver, const std::vector<u8>& bytes) {
    std::lock_guard lock(_lock);
    nQZPlatform::iDeviceTree::getDeviceTree();
    HRESULT result = _extension ? S_OK : open();
    if (result >= 0) result = _extension->post(flags, receiver, static_cast<u32>(bytes.size()), bytes.data());
    if (result < 0) nQZPlatform::traceLine("qzhostd", "a posted block was not handed over: " + std::to_string(result));
  }

 private:
  HRESULT open() {
    nQZPlatform::tRef<IksvStorageServices> services;
    HRESULT result = nQZPlatform::openStorage(u"", _configuration);
    if (result >= 0) result = _configuration.queryInterface(services);
    if (result >= 0) result = services.queryInterface(_extension);
    return result;
  }

  std::mutex _lock;
  nQZPlatform::tRef<IksvConfiguration> _configuration;
  nQZPlatform::tRef<IksvStorageExtension> _extension;
};

int fail(const std::string& why) {
  std::fprintf(stderr, "qzhostd: %s\n", why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string address;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (argument == "--listen" && i + 1 < argc) {
      address = argv[++i];
    } else if (argument.starts_with("--listen=")) {
      address = argument.substr(9);
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (address.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }

  // The signals are taken by this thread alone, so every thread that the server starts must inherit the mask.
  sigset_t stopping;
  sigemptyset(&stopping);
  sigaddset(&stopping, SIGTERM);
  sigaddset(&stopping, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopping, nullptr);

  tListener listener;
  nQZPlatform::tHostServices services;
  services.listen = [&listener](u32 operation, u32 argument, const std::vector<u8>& request, std::vector<u8>& reply,
                                i32& code, std::vector<u8>& status) {
    listener.serve(operation, argument, request, reply, code, status);
  };
  tVersion version;
  services.version = [&version] { return version.code(); };
  tPoster poster;
  services.post = [&poster](u32 flags, const _GUID& receiver, const std::vector<u8>& bytes) {
    poster.post(flags, receiver, bytes);
  };

  std::string problem;
  auto server = nQZPlatform::startHostServer(address, services, problem);
  if (!server) return fail("cannot start: " + problem);
  std::fprintf(stderr, "qzhostd: listening on %s\n", address.c_str());

  int signal = 0;
  sigwait(&stopping, &signal);
  server.reset();
  std::fprintf(stderr, "qzhostd: stopped\n");
  return 0;
}
