// The daemon's side: this machine's storages, its remote listener and its driver's version, served to other hosts
// that show a certificate of the authority. A client names a storage by its target; a name that is none is refused
// before it comes near a path.
#include <dlfcn.h>
#include <grpcpp/grpcpp.h>
#include <qzplatform/home.h>
#include <qzplatform/module.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>

#include "credentials.h"
#include "entryPoints.h"
#include "host.grpc.pb.h"
#include "wire.h"

namespace nQZStore {
namespace {

// How many objects travel in one part of a storage that is loaded.
constexpr int kPartSize = 2048;
// How often a stream that waits for commits looks whether its client or the daemon has gone.
constexpr std::chrono::milliseconds kWatchPause{250};
// How long the daemon waits for calls to end when it stops, before it cuts them off.
constexpr std::chrono::seconds kStopGrace{1};

grpc::Status refusal(HRESULT result) {
  return grpc::Status(grpc::StatusCode::ABORTED, "the storage refused", std::to_string(result));
}

// ksv.dll beside this module, which the process has loaded already when it serves.
tKSVServeStorage* serveEntry() {
  Dl_info about{};
  if (dladdr(reinterpret_cast<void*>(&serveEntry), &about) == 0 || about.dli_fname == nullptr) return nullptr;
  static const nQZPlatform::tModule store =
      nQZPlatform::tModule::load(std::filesystem::path(about.dli_fname).parent_path() / "ksv.dll");
  return store.find<tKSVServeStorage>("ksvServeStorage");
}

// Which client's stream made each of the newest commits of a storage, so that the stream need not carry them back: the
// reply to each has brought it. A commit is noted before the machine hears of it, so that a stream that wakes for the
// commit finds the note, and need not wait for the one who applies it.
class tAuthors {
 public:
  void note(u64 revision, const std::string& watcher) {
    if (revision == 0 || watcher.empty()) return;
    std::lock_guard lock(_lock);
    _byRevision[revision] = watcher;
    while (_byRevision.size() > kNotedCommits) _byRevision.erase(_byRevision.begin());
  }

  // Whether that watcher made every commit after `seen` up to `newest`.
  bool madeAll(u64 seen, u64 newest, const std::string& watcher) {
    if (watcher.empty() || newest - seen > kNotedCommits) return false;
    std::lock_guard lock(_lock);
    for (u64 revision = seen + 1; revision <= newest; ++revision) {
      const auto found = _byRevision.find(revision);
      if (found == _byRevision.end() || found->second != watcher) return false;
    }
    return true;
  }

  bool made(u64 revision, const std::string& watcher) {
    std::lock_guard lock(_lock);
    const auto found = _byRevision.find(revision);
    return !watcher.empty() && found != _byRevision.end() && found->second == watcher;
  }

 private:
  static constexpr size_t kNotedCommits = 256;

  std::mutex _lock;
  std::map<u64, std::string> _byRevision;
};

// The storages that clients have asked for, each opened once.
class tStorages {
 public:
  HRESULT find(const qzhost::Storage& named, tServedStorage*& served) {
    tAuthors* authors = nullptr;
    return find(named, served, authors);
  }

  HRESULT find(const qzhost::Storage& named, tServedStorage*& served, tAuthors*& authors) {
    served = nullptr;
    authors = nullptr;
    const std::string& target = named.target();
    const std::string& database = named.database();
    if (!target.empty() && !isTargetName(target)) return E_INVALIDARG;
    if (!database.empty() && (database != kBusDatabaseName || !target.empty())) return E_INVALIDARG;
    // Target names and database names cannot meet: a database's key is no name.
    const std::string key = database.empty() ? target : "/" + database;
    std::lock_guard lock(_lock);
    auto& [held, noted] = _opened[key];
    if (!held) {
      tKSVServeStorage* serve = serveEntry();
      if (serve == nullptr) return E_FAIL;
      const auto& home = nQZPlatform::homeDirectory();
      // The host's own configuration and databases are made when they are missing, as locally; a target must exist.
      const auto path = !database.empty() ? home / kBusDatabaseFile
                        : target.empty()  ? home / "config.db"
                                          : home / "targets" / (target + ".db");
      tServedStorage* opened = nullptr;
      if (const HRESULT result = serve(path.c_str(), target.empty() ? 1 : 0, &opened); result < 0) {
        _opened.erase(key);
        return result;
      }
      held.reset(opened);
    }
    served = held.get();
    authors = &noted;
    return S_OK;
  }

 private:
  std::mutex _lock;
  std::map<std::string, std::pair<std::unique_ptr<tServedStorage>, tAuthors>> _opened;
};

// Hands each object and value to the stream as it comes, in parts.
class tLoadWriter final : public tLoader {
 public:
  explicit tLoadWriter(grpc::ServerWriter<qzhost::LoadPart>& writer) : _writer(writer) {}

  void expect(size_t objects) override { _part.set_objects(objects); }
  void object(const _GUID& id, const _GUID& classID, u64 sequence) override {
    auto* created = _part.add_created();
    created->set_id(bytesOf(id));
    created->set_class_id(bytesOf(classID));
    created->set_sequence(sequence);
    flushWhenFull();
  }
  // The revision is known only at the end, so it goes with the last part, which is written even for an empty
  // storage.
  bool finish(u64 revision) {
    _part.set_revision(revision);
    return flush();
  }

 private:
  void flushWhenFull() {
    if (_part.created_size() >= kPartSize) flush();
  }
  bool flush() {
    const bool written = _writer.Write(_part);
    _part.Clear();
    return written;
  }

  grpc::ServerWriter<qzhost::LoadPart>& _writer;
  qzhost::LoadPart _part;
};

class tStorageService final : public qzhost::Storages::Service {
 public:
  tStorageService(const nQZPlatform::tHostServices& services, std::atomic<bool>& stopping)
      : _services(services), _stopping(stopping) {}

  grpc::Status Load(grpc::ServerContext*, const qzhost::Storage* request,
                    grpc::ServerWriter<qzhost::LoadPart>* writer) override {
    tServedStorage* served = nullptr;
    if (const HRESULT result = _storages.find(*request, served); result < 0) return refusal(result);
    tLoadWriter parts(*writer);
    u64 revision = 0;
    if (const HRESULT result = served->load(parts, revision); result < 0) return refusal(result);
    parts.finish(revision);
    return grpc::Status::OK;
  }

  grpc::Status ValuesOf(grpc::ServerContext*, const qzhost::ValuesRequest* request, qzhost::Values* reply) override {
    tServedStorage* served = nullptr;
    if (const HRESULT result = _storages.find(request->storage(), served); result < 0) return refusal(result);
    const std::vector<u64> sequences(request->sequences().begin(), request->sequences().end());
    std::vector<tCommitted> caughtUp;
    std::vector<std::vector<tEntry>> values;
    if (const HRESULT result = served->valuesOf(request->revision(), sequences, caughtUp, values); result < 0) {
      return refusal(result);
    }
    for (const tCommitted& commit : caughtUp) toWire(commit, *reply->add_caught_up());
    for (const auto& entries : values) {
      auto* object = reply->add_values();
      for (const tEntry& entry : entries) {
        auto* wire = object->add_entries();
        wire->set_attribute(entry.attribute);
        wire->set_value(encodedValue(entry.value));
        wire->set_revision(entry.revision);
      }
    }
    return grpc::Status::OK;
  }

  grpc::Status ChangesSince(grpc::ServerContext*, const qzhost::ChangesRequest* request,
                            qzhost::Changes* reply) override {
    tServedStorage* served = nullptr;
    if (const HRESULT result = _storages.find(request->storage(), served); result < 0) return refusal(result);
    std::vector<tCommitted> commits;
    if (const HRESULT result = served->changesSince(request->revision(), commits); result < 0) return refusal(result);
    for (const tCommitted& commit : commits) toWire(commit, *reply->add_commits());
    return grpc::Status::OK;
  }

  grpc::Status Apply(grpc::ServerContext*, const qzhost::ApplyRequest* request, qzhost::ApplyReply* reply) override {
    tServedStorage* served = nullptr;
    tAuthors* authors = nullptr;
    if (const HRESULT result = _storages.find(request->storage(), served, authors); result < 0) return refusal(result);
    _GUID key{};
    std::vector<tStep> steps(static_cast<size_t>(request->steps_size()));
    std::vector<tBlock> posted(static_cast<size_t>(request->posted_size()));
    // Changes that do not decode are refused whole, before anything is applied.
    bool sound = guidOf(request->key(), key);
    for (int i = 0; sound && i < request->steps_size(); ++i) sound = fromWire(request->steps(i), steps[i]);
    for (int i = 0; sound && i < request->posted_size(); ++i) sound = fromWire(request->posted(i), posted[i]);
    if (!sound) return refusal(E_INVALIDARG);

    std::vector<tCommitted> caughtUp;
    tCommitted mine;
    const HRESULT result =
        served->apply(key, request->revision(), steps, caughtUp, mine, [&](const tCommitted& applied) {
          // A commit that changed nothing has the revision of the newest one, which may be another client's.
          const bool changed = !applied.created.empty() || !applied.writes.empty() || !applied.deleted.empty();
          if (changed) authors->note(applied.revision, request->watcher());
        });
    // A commit sent again was applied before, and its blocks were handed over then.
    if (result == S_OK && isConfiguration(request->storage())) deliver(posted);
    reply->set_result(result == S_FALSE ? S_OK : result);
    for (const tCommitted& commit : caughtUp) toWire(commit, *reply->add_caught_up());
    toWire(mine, *reply->mutable_mine());
    return grpc::Status::OK;
  }

  grpc::Status Watch(grpc::ServerContext* context, const qzhost::ChangesRequest* request,
                     grpc::ServerWriter<qzhost::Commit>* writer) override {
    tServedStorage* served = nullptr;
    tAuthors* authors = nullptr;
    if (const HRESULT result = _storages.find(request->storage(), served, authors); result < 0) return refusal(result);
    const std::string& watcher = request->watcher();
    u64 seen = request->revision();
    while (!context->IsCancelled() && !_stopping.load()) {
      const u64 newest = served->waitForRevision(seen, kWatchPause);
      if (newest <= seen) continue;
      // The client's own commits need not be read again for it.
      if (authors->madeAll(seen, newest, watcher)) {
        seen = newest;
        continue;
      }
      std::vector<tCommitted> commits;
      if (const HRESULT result = served->changesSince(seen, commits); result < 0) return refusal(result);
      for (const tCommitted& commit : commits) {
        seen = std::max(seen, commit.revision);
        if (authors->made(commit.revision, watcher)) continue;
        qzhost::Commit wire;
        toWire(commit, wire);
        if (!writer->Write(wire)) return grpc::Status::CANCELLED;
      }
    }
    return grpc::Status::CANCELLED;
  }

 private:
  // Only the host's configuration has receivers, such as the device loader: a target or a database has none.
  static bool isConfiguration(const qzhost::Storage& named) {
    return named.target().empty() && named.database().empty();
  }

  void deliver(const std::vector<tBlock>& posted) const {
    if (!_services.post) return;
    for (const tBlock& block : posted) _services.post(block.flags, block.receiver, block.bytes);
  }

  const nQZPlatform::tHostServices& _services;
  std::atomic<bool>& _stopping;
  tStorages _storages;
};

class tListenerService final : public qzhost::Listener::Service {
 public:
  explicit tListenerService(const nQZPlatform::tHostServices& services) : _services(services) {}

  grpc::Status Invoke(grpc::ServerContext*, const qzhost::ListenerRequest* request,
                      qzhost::ListenerReply* reply) override {
    if (!_services.listen) return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "no listener");
    const std::vector<u8> bytes(request->request().begin(), request->request().end());
    std::vector<u8> answer;
    std::vector<u8> status;
    i32 code = 0;
    _services.listen(request->operation(), request->argument(), bytes, answer, code, status);
    reply->set_code(code);
    reply->set_reply(std::string(answer.begin(), answer.end()));
    reply->set_status(std::string(status.begin(), status.end()));
    return grpc::Status::OK;
  }

 private:
  const nQZPlatform::tHostServices& _services;
};

class tVersionService final : public qzhost::Version::Service {
 public:
  explicit tVersionService(const nQZPlatform::tHostServices& services) : _services(services) {}

  grpc::Status Get(grpc::ServerContext*, const qzhost::VersionRequest*, qzhost::VersionReply* reply) override {
    if (!_services.version) return grpc::Status(grpc::StatusCode::UNIMPLEMENTED, "no version");
    reply->set_code(_services.version());
    return grpc::Status::OK;
  }

 private:
  const nQZPlatform::tHostServices& _services;
};

class tServer final : public nQZPlatform::tHostServer {
 public:
  explicit tServer(nQZPlatform::tHostServices services)
      : _services(std::move(services)), _storages(_services, _stopping), _listener(_services), _version(_services) {}

  ~tServer() override {
    _stopping = true;
    if (_server) _server->Shutdown(std::chrono::system_clock::now() + kStopGrace);
  }

  bool start(const std::string& address, const tHostCredentials& credentials, std::string& problem) {
    grpc::ServerBuilder builder;
    int port = 0;
    builder.AddListeningPort(address, serverCredentials(credentials), &port);
    builder.RegisterService(&_storages);
    builder.RegisterService(&_listener);
    builder.RegisterService(&_version);
    builder.SetMaxReceiveMessageSize(-1);
    _server = builder.BuildAndStart();
    if (!_server || port == 0) {
      problem = "cannot listen on " + address;
      return false;
    }
    return true;
  }

 private:
  std::atomic<bool> _stopping{false};
  const nQZPlatform::tHostServices _services;
  tStorageService _storages;
  tListenerService _listener;
  tVersionService _version;
  std::unique_ptr<grpc::Server> _server;
};

}  // namespace
}  // namespace nQZStore

extern "C" QZ_EXPORT nQZPlatform::tHostServer* qzStartHostServer(const char* address,
                                                                 const nQZPlatform::tHostServices* services,
                                                                 std::string* problem) {
  try {
    nQZStore::tHostCredentials credentials;
    if (!credentials.read(*problem)) return nullptr;
    std::string where = address;
    if (where.find(':') == std::string::npos) where += ":" + std::to_string(nQZPlatform::kHostPort);
    auto server = std::make_unique<nQZStore::tServer>(*services);
    if (!server->start(where, credentials, *problem)) return nullptr;
    return server.release();
  } catch (const std::exception& failure) {
    *problem = failure.what();
    return nullptr;
  }
}
