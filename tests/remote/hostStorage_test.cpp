// The configuration of another host, reached through its daemon: commits that reach the host and come back from it,
// certificates that both sides check, and a daemon that dies under a commit.
#include <grpcpp/generic/async_generic_service.h>
#include <grpcpp/grpcpp.h>
#include <qzorvex/tDeviceConfiguration.h>
#include <qzorvex/tTrelConfiguration.h>
#include <signal.h>

#include <thread>

#include "remote/hostDaemon.h"
#include "store/storeAccess.h"
#include "support/testing.h"

namespace nQZTest {
namespace {

using nQZPlatform::guid;
using nQZPlatform::parseGuid;
using nQZPlatform::toString;

constexpr i32 kTransportFailure = -88900;

// On the host, as its own programs see it: finds the object with that number, and then makes one numbered one more.
QZ_PROCESS(HostSeesTheClientsCommitAndAnswers) {
  const IksvStorageEZPtr storage = openStorage();
  tStatus2 status;
  const IksvObjectEZPtr found = storage.open(*parseGuid(arguments[0]), status);
  EXPECT_EQ(found.get(kNumber, status), 7u);
  EXPECT_EQ(found.get(kNumberText, status), u"seven");
  storage.create(kChangeCounterCLSID, status).set(kNumber, 8u, status);
  storage.commit(status);
  EXPECT_TRUE(status.ok()) << status.code();
}

std::vector<u32> numbersIn(const IksvStorageEZPtr& storage) {
  tStatus2 status;
  std::vector<u32> numbers;
  for (const auto& object : storage.runObjectQuery(kChangeCounterCLSID, {}, status)) {
    numbers.push_back(object.get(kNumber, status));
  }
  return numbers;
}

bool holdsNumber(const IksvStorageEZPtr& storage, u32 number) {
  const auto numbers = numbersIn(storage);
  return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}

TEST(HostStorage, ALocalConfigurationNeverLoadsTheModuleOfRemoteHosts) {
  const IksvStorageEZPtr storage = openStorage();
  tStatus2 status;
  storage.create(kChangeCounterCLSID, status).set(kNumber, 1u, status);
  storage.commit(status);
  ASSERT_TRUE(status.ok()) << status.code();
  EXPECT_EQ(numbersIn(openStorage()), std::vector<u32>{1});
  EXPECT_THAT(readFile("/proc/self/maps"), testing::Not(testing::HasSubstr("ksvremote.so")));
}

TEST(HostStorage, CommitsReachTheHostAndTheHostsOwnCommitsReachTheClient) {
  tHostDaemon host;
  const IksvStorageEZPtr storage = openStorage(kHostURL);
  tStatus2 status;
  const IksvObjectEZPtr made = storage.create(kChangeCounterCLSID, status);
  made.set(kNumber, 7u, status);
  made.set(kNumberText, u"seven", status);
  storage.commit(status);
  ASSERT_TRUE(status.ok()) << status.code();

  ASSERT_TRUE(succeedsWithHome(HostSeesTheClientsCommitAndAnswers, host.home(), {toString(made.guid(status))}));
  EXPECT_TRUE(eventually([&] { return numbersIn(storage) == std::vector<u32>{7, 8}; }));
}

}  // namespace
}  // namespace nQZTest

namespace nQZTest {
namespace {

// Opening the host's configuration gives the code of the first argument.
QZ_PROCESS(OpeningTheHostGives) {
  IksvStorageEZPtr storage;
  EXPECT_EQ(codeOfResult(openConfiguration(kHostURL, storage)), std::stoi(arguments[0]));
}

TEST(HostStorage, NeitherSideTalksToAPeerWithoutACertificateOfItsAuthority) {
  tHostDaemon host;
  const struct {
    const char* what;
    std::string settings;
    i32 code;
  } cases[] = {
      {"no settings", "", codeOfResult(E_FAIL)},
      {"a client certificate of another authority", tHostDaemon::clientSettings("other"), kTransportFailure},
      {"a client that trusts another authority", tHostDaemon::clientSettings("client", "other-ca"), kTransportFailure},
      {"a trusted client", tHostDaemon::clientSettings("client"), 0},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(succeedsWithSettings(OpeningTheHostGives, c.settings, {std::to_string(c.code)})) << c.what;
  }

  // A host whose certificate names another address is not the host that the client asked for.
  ASSERT_TRUE(host.stop());
  host.start("wrongAddress");
  EXPECT_TRUE(succeedsWithSettings(OpeningTheHostGives, tHostDaemon::clientSettings("client"),
                                   {std::to_string(kTransportFailure)}));
}

TEST(HostStorage, TheDaemonNamesEachSettingThatItLacksAndDoesNotStart) {
  const auto home = scratchDirectory() / "bare-home";
  std::filesystem::create_directories(home);
  tProcess daemon({"/bin/sh", "-c", "QZ_HOME=" + home.string() + " exec " + QZ_HOSTD + " --listen 127.0.0.1 2>&1"});
  const auto said = daemon.readLine();
  ASSERT_TRUE(said);
  for (const char* setting : {"HostAuthority", "HostCertificate", "HostKey"})
    EXPECT_THAT(*said, testing::HasSubstr(setting));
  EXPECT_FALSE(daemon.succeeds());

  tProcess help({QZ_HOSTD, "--help"});
  EXPECT_THAT(help.readLine().value_or(""), testing::HasSubstr("--listen ADDRESS"));
  EXPECT_TRUE(help.succeeds());
}

TEST(HostStorage, ATargetIsAStorageInTheHostsTargetsFolderAndNoOther) {
  tHostDaemon host;
  IksvStorageEZPtr storage;
  EXPECT_EQ(openConfiguration(u"10.79.0.2::RT::../config", storage), E_INVALIDARG);
  EXPECT_EQ(openConfiguration(u"10.79.0.2::RT::a/b", storage), E_INVALIDARG);
  EXPECT_LT(openConfiguration(u"10.79.0.2::RT::rig", storage), 0) << "a target that does not exist";

  const auto file = host.home() / "targets" / "rig.db";
  std::filesystem::create_directories(file.parent_path());
  openStorage(offlineURL(file));
  const IksvStorageEZPtr target = openStorage(u"10.79.0.2::RT::rig");
  tStatus2 status;
  EXPECT_EQ(target.url(status), u"10.79.0.2::RT::rig");
  target.create(kChangeCounterCLSID, status).set(kNumber, 3u, status);
  target.commit(status);
  ASSERT_TRUE(status.ok()) << status.code();
  EXPECT_EQ(numbersIn(openStorage(offlineURL(file))), std::vector<u32>{3});
  EXPECT_TRUE(numbersIn(openStorage(kHostURL)).empty());
}

// Each commit makes two objects of the next number; the host never holds one of them without the other.
TEST(HostStorage, ACommitIsWholeOrAbsentWhenTheDaemonDiesAndIsSavedOnceItIsBack) {
  tHostDaemon host;
  const IksvStorageEZPtr storage = openStorage(kHostURL);
  std::atomic<u32> committed{0};
  tStatus2 failed;
  std::thread writer([&] {
    for (u32 number = 1;; ++number) {
      tStatus2 status;
      for (int i = 0; i < 2; ++i) storage.create(kChangeCounterCLSID, status).set(kNumber, number, status);
      storage.commit(status);
      if (!status.ok()) {
        failed = status;
        return;
      }
      committed = number;
    }
  });
  ASSERT_TRUE(eventually([&] { return committed.load() >= 5; }));
  host.kill();
  writer.join();
  EXPECT_EQ(failed.code(), kTransportFailure);
  // What failed to be saved is still there to be saved.
  const u32 pending = committed.load() + 1;
  tStatus2 status;
  const auto counted = [&](u32 number) {
    const auto numbers = numbersIn(storage);
    return std::count(numbers.begin(), numbers.end(), number);
  };
  EXPECT_EQ(counted(pending), 2);

  host.start();
  EXPECT_TRUE(eventually([&] {
    tStatus2 again;
    storage.commit(again);
    return again.ok();
  }));
  storage.revert(status);
  const auto numbers = numbersIn(openStorage(offlineURL(host.home() / "config.db")));
  for (u32 number = 1; number <= pending; ++number) {
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), number), 2) << number;
  }
  EXPECT_EQ(numbers.size(), 2 * pending);
}

// On the host, as its own programs see it: makes an object with the number of the first argument.
QZ_PROCESS(HostCommitsANumber) {
  const IksvStorageEZPtr storage = openStorage();
  tStatus2 status;
  storage.create(kChangeCounterCLSID, status).set(kNumber, static_cast<u32>(std::stoul(arguments[0])), status);
  storage.commit(status);
  EXPECT_TRUE(status.ok()) << status.code();
}

// The daemon reaches its configuration twice: as it serves it, and through its own session, in which its loader saves
// the device that a client asked for. Each of the host's later commits reaches the client all the same; every program
// of the host that ends after one of them lets go of the file as the last one might.
TEST(HostStorage, TheHostsCommitsReachASessionAfterItsLoaderMadeADeviceThere) {
  tHostDaemon host;
  tStatus2 status;
  nQZORVEX100::tTrelConfiguration* session = nQZORVEX100::tTrelConfiguration::initialize(kHostURL, 0, status);
  ASSERT_TRUE(status.ok()) << originOf(status);
  const IksvStorageEZPtr storage(session->getStorage(status));
  u32 handle = 0;
  session->getDeviceConfiguration().createSimulatedDeviceAndWait(kKetra16, _GUID{}, 0, 0, handle, status);
  ASSERT_TRUE(status.ok()) << originOf(status);

  for (const u32 number : {9u, 10u}) {
    ASSERT_TRUE(succeedsWithHome(HostCommitsANumber, host.home(), {std::to_string(number)}));
    EXPECT_TRUE(eventually([&] { return holdsNumber(storage, number); })) << number;
  }
  session->finalize(status);
  EXPECT_TRUE(status.ok()) << originOf(status);
}

// How long a call took, and the code that it left in its status.
struct tTimed {
  std::chrono::steady_clock::duration took;
  i32 code;
};

template <typename Call>
tTimed timed(const Call& call) {
  tStatus2 status;
  const auto begun = std::chrono::steady_clock::now();
  call(status);
  return {std::chrono::steady_clock::now() - begun, status.code()};
}

// A daemon that has been down for longer than gRPC's own reconnection waits makes each kind of call go through at the
// first try once it listens again: a save, a read of values that only the host has, and a create through its
// listener, each on a connection of its own that failed throughout.
TEST(HostStorage, AfterAnOutageTheFirstSaveReadAndCreateGoThroughOnceTheHostListens) {
  tHostDaemon host;
  const auto file = host.home() / "targets" / "rig.db";
  std::filesystem::create_directories(file.parent_path());
  tStatus2 status;
  _GUID onlyOnTheHost{};
  {
    const IksvStorageEZPtr offline = openStorage(offlineURL(file));
    const IksvObjectEZPtr made = offline.create(kChangeCounterCLSID, status);
    made.set(kNumber, 5u, status);
    onlyOnTheHost = made.guid(status);
    offline.commit(status);
    ASSERT_TRUE(status.ok()) << status.code();
  }
  // The target's objects come with its opening, their values only with the first read.
  const IksvStorageEZPtr target = openStorage(u"10.79.0.2::RT::rig");
  nQZORVEX100::tTrelConfiguration* session = nQZORVEX100::tTrelConfiguration::initialize(kHostURL, 0, status);
  ASSERT_TRUE(status.ok()) << originOf(status);
  const IksvStorageEZPtr storage(session->getStorage(status));
  storage.create(kChangeCounterCLSID, status).set(kNumber, 1u, status);
  ASSERT_TRUE(status.ok()) << status.code();

  const auto save = [&](tStatus2& result) { session->saveConfiguration(result); };
  u32 value = 0;
  const auto read = [&](tStatus2& result) { value = target.open(onlyOnTheHost, result).get(kNumber, result); };
  u32 handle = 0;
  const auto create = [&](tStatus2& result) {
    session->getDeviceConfiguration().createSimulatedDeviceAndWait(kKetra16, _GUID{}, 0, 0, handle, result);
  };
  const struct {
    const char* what;
    std::function<void(tStatus2&)> call;
  } calls[] = {{"save", save}, {"read", read}, {"create", create}};

  host.kill();
  // Long enough for gRPC's own back-off between attempts to grow past the time-out. The calls fail at once, so they
  // are paced; nothing is waited for.
  const auto outage = 3 * kNetworkTimeout;
  for (const auto begun = std::chrono::steady_clock::now(); std::chrono::steady_clock::now() - begun < outage;) {
    for (const auto& c : calls) {
      const tTimed attempt = timed(c.call);
      EXPECT_EQ(attempt.code, kTransportFailure) << c.what;
      EXPECT_LT(attempt.took, kNetworkTimeout) << c.what;
    }
    std::this_thread::sleep_for(kNetworkTimeout / 10);
  }

  host.start();
  const auto goesThrough = [&](const char* what, const std::function<void(tStatus2&)>& call) {
    const tTimed first = timed(call);
    EXPECT_EQ(first.code, 0) << what;
    EXPECT_LT(first.took, kNetworkTimeout) << what;
  };
  goesThrough("save", save);
  // What was pending before the outage went with the first save that went through.
  EXPECT_EQ(numbersIn(openStorage(offlineURL(host.home() / "config.db"))), std::vector<u32>{1});
  goesThrough("read", read);
  EXPECT_EQ(value, 5u);

  goesThrough("create", create);
  EXPECT_NE(handle, 0u);

  // The stream of the host's commits is back too.
  ASSERT_TRUE(succeedsWithHome(HostCommitsANumber, host.home(), {"9"}));
  EXPECT_TRUE(eventually([&] { return holdsNumber(storage, 9); }));
  session->finalize(status);
  EXPECT_TRUE(status.ok()) << originOf(status);
}

// The protocol's bytes of a field, written out by hand: this program has no code of the protocol, since the library's
// module brings its own.
std::string varint(u64 value) {
  std::string bytes;
  for (; value >= 0x80; value >>= 7) bytes.push_back(static_cast<char>(value | 0x80));
  bytes.push_back(static_cast<char>(value));
  return bytes;
}
std::string field(u32 number, u64 value) { return varint(u64{number} << 3) + varint(value); }
std::string field(u32 number, const std::string& bytes) {
  return varint(u64{number} << 3 | 2) + varint(bytes.size()) + bytes;
}
std::string bytesOf(const _GUID& id) { return std::string(reinterpret_cast<const char*>(&id), sizeof id); }

// A host on a loopback address that answers a load with one part, whatever the test wrote in it, and refuses every
// other call. The test's own settings are those of a client that it trusts.
class tScriptedHost {
 public:
  static constexpr char16_t kURL[] = u"127.0.0.2";

  explicit tScriptedHost(std::string loadPart) : _service(std::move(loadPart)) {
    const auto folder = tHostDaemon::certificates();
    grpc::SslServerCredentialsOptions options(GRPC_SSL_REQUEST_AND_REQUIRE_CLIENT_CERTIFICATE_AND_VERIFY);
    options.pem_root_certs = readFile(folder / "ca.pem");
    options.pem_key_cert_pairs.push_back({readFile(folder / "loopback.key"), readFile(folder / "loopback.pem")});
    grpc::ServerBuilder builder;
    builder.AddListeningPort("127.0.0.2:44520", grpc::SslServerCredentials(options));
    builder.RegisterCallbackGenericService(&_service);
    _server = builder.BuildAndStart();
    EXPECT_NE(_server, nullptr);
    writeFile(std::filesystem::path(std::getenv("QZ_HOME")) / "registry.toml", tHostDaemon::clientSettings("client"));
  }
  ~tScriptedHost() {
    if (_server) _server->Shutdown(std::chrono::system_clock::now());
  }
  tScriptedHost(const tScriptedHost&) = delete;
  tScriptedHost& operator=(const tScriptedHost&) = delete;

 private:
  // Writes the part after the request and finishes, or without a part refuses the call.
  class tReply final : public grpc::ServerGenericBidiReactor {
   public:
    explicit tReply(const std::string* part) : _part(part) {
      if (_part == nullptr) {
        Finish(grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "not scripted"));
      } else {
        StartRead(&_request);
      }
    }
    void OnReadDone(bool ok) override {
      if (!ok) return Finish(grpc::Status(grpc::StatusCode::CANCELLED, "no request"));
      grpc::Slice slice(*_part);
      _reply = grpc::ByteBuffer(&slice, 1);
      StartWriteAndFinish(&_reply, grpc::WriteOptions(), grpc::Status::OK);
    }
    void OnDone() override { delete this; }

   private:
    const std::string* _part;
    grpc::ByteBuffer _request;
    grpc::ByteBuffer _reply;
  };

  class tService final : public grpc::CallbackGenericService {
   public:
    explicit tService(std::string loadPart) : _loadPart(std::move(loadPart)) {}
    grpc::ServerGenericBidiReactor* CreateReactor(grpc::GenericCallbackServerContext* context) override {
      return new tReply(context->method() == "/qzhost.Storages/Load" ? &_loadPart : nullptr);
    }

   private:
    const std::string _loadPart;
  };

  tService _service;
  std::unique_ptr<grpc::Server> _server;
};

// The count comes before the objects, to make room for them, and the host may be wrong about it.
TEST(HostStorage, AHostsCountOfObjectsOnlyMakesRoomAndAHugeOneIsNoFailure) {
  const _GUID object = nQZPlatform::generateGUID();
  const std::string created = field(1, bytesOf(object)) + field(2, bytesOf(kChangeCounterCLSID)) + field(3, 1);
  const tScriptedHost host(field(1, 1) + field(2, u64{1} << 40) + field(3, created));
  IksvStorageEZPtr storage;
  ASSERT_EQ(openConfiguration(tScriptedHost::kURL, storage), S_OK);
  tStatus2 status;
  const auto found = storage.runObjectQuery(kChangeCounterCLSID, {}, status);
  ASSERT_TRUE(status.ok()) << status.code();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].guid(status), object);
}

}  // namespace
}  // namespace nQZTest
