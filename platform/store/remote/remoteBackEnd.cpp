// The back end of a storage on another host. Reads never reach the host: the mirror holds what is committed, and a
// stream from the host brings each commit of its other clients, which is published to this machine's readers at once.
// So a read that finds the revision unchanged costs what a local one does, and a commit is one call.
//
// A commit carries a key. When its reply is lost, the same changes are sent again under the same key, and the host
// applies them once. Nor does the stream bring back a commit of this back end's own, which its reply has brought; one
// whose reply was lost is asked of the host when the mirror finds it missing. The blocks posted on the storage travel
// with the commit that they wait for, since the receivers that take them are the host's.
#include <grpcpp/grpcpp.h>
#include <qzplatform/guid.h>
#include <qzplatform/traceLine.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "credentials.h"
#include "entryPoints.h"
#include "host.grpc.pb.h"
#include "hostLink.h"
#include "sharedRevision.h"
#include "wire.h"

namespace nQZStore {
namespace {

// Commits that the stream brought are kept for the mirror's next look; it needs only the newest.
constexpr size_t kKeptCommits = 4096;
// How long the stream waits before it tries a host again that it lost.
constexpr std::chrono::milliseconds kReconnectPause{200};
// The host's count of the objects that a load brings only tells how much room to make for them in advance, and a
// wrong one must not make room for more than this: the objects that do come are taken all the same.
constexpr u64 kMostObjectsExpected = 65536;

// The result that a host gives for a storage or a commit, carried in the call's details.
HRESULT resultOf(const grpc::Status& status) {
  if (status.error_code() == grpc::StatusCode::ABORTED) {
    try {
      return static_cast<HRESULT>(std::stol(status.error_details()));
    } catch (const std::exception&) {
      return nQZPlatform::kHostReplyMalformed;
    }
  }
  return nQZPlatform::kHostUnreachable;
}

class tRemoteBackEnd final : public tBackEnd {
 public:
  tRemoteBackEnd(std::string host, std::string target, std::string database, const tHostCredentials& credentials)
      : _host(std::move(host)),
        _target(std::move(target)),
        _database(std::move(database)),
        _calls(_host, credentials),
        _stream(_host, credentials) {
    _shared = openSharedRevision(identity());
  }

  ~tRemoteBackEnd() override {
    {
      std::lock_guard lock(_lock);
      _stopping = true;
      if (_watching != nullptr) _watching->TryCancel();
    }
    _wake.notify_all();
    if (_watcher.joinable()) _watcher.join();
  }

  bool deliversHere() const override { return false; }

  std::string identity() const override {
    return "remote-" + _host + (_target.empty() ? "" : "-RT-" + _target) +
           (_database.empty() ? "" : "-DB-" + _database);
  }

  HRESULT load(tLoader& loader, u64& revision) override {
    revision = 0;
    grpc::ClientContext context;
    context.set_deadline(callDeadline());
    const auto connection = _calls.get();
    auto reader = connection->stubs.Load(&context, storage());
    qzhost::LoadPart part;
    bool first = true;
    bool sound = true;
    // The first part has the count, the last the revision.
    while (sound && reader->Read(&part)) {
      if (first) loader.expect(static_cast<size_t>(std::min(part.objects(), kMostObjectsExpected)));
      first = false;
      revision = part.revision();
      for (const auto& created : part.created()) {
        _GUID id{};
        _GUID classID{};
        sound = sound && guidOf(created.id(), id) && guidOf(created.class_id(), classID);
        if (sound) loader.object(id, classID, created.sequence());
      }
    }
    if (!sound) {
      context.TryCancel();
      reader->Finish();
      return nQZPlatform::kHostReplyMalformed;
    }
    const grpc::Status status = reader->Finish();
    _calls.ended(connection, status);
    if (!status.ok()) return refused(status);
    if (first) return nQZPlatform::kHostReplyMalformed;
    _watcher = std::thread([this, revision] { watch(revision); });
    return S_OK;
  }

  // The values of an object come from the host the first time that the object is read; later reads find them in the
  // mirror.
  HRESULT valuesOf(u64 revision, const std::vector<u64>& sequences, std::vector<tCommitted>& caughtUp,
                   std::vector<std::vector<tEntry>>& values) override {
    caughtUp.clear();
    values.clear();
    qzhost::ValuesRequest request;
    *request.mutable_storage() = storage();
    request.set_revision(revision);
    for (const u64 sequence : sequences) request.add_sequences(sequence);
    qzhost::Values reply;
    const grpc::Status status = call([&](qzhost::Storages::Stub& stub, grpc::ClientContext& context) {
      reply.Clear();
      return stub.ValuesOf(&context, request, &reply);
    });
    if (!status.ok()) return refused(status);
    if (reply.values_size() != static_cast<int>(sequences.size())) return nQZPlatform::kHostReplyMalformed;
    for (const auto& object : reply.values()) {
      auto& entries = values.emplace_back();
      for (const auto& wire : object.entries()) {
        tEntry& entry = entries.emplace_back();
        entry.attribute = wire.attribute();
        entry.revision = wire.revision();
        if (!decodedValue(entry.attribute, wire.value(), entry.value)) return nQZPlatform::kHostReplyMalformed;
      }
    }
    const HRESULT result = takeCommits(reply.caught_up(), caughtUp);
    if (result >= 0 && !caughtUp.empty()) reached(caughtUp.back().revision);
    return result;
  }

  HRESULT changesSince(u64 revision, std::vector<tCommitted>& commits) override {
    commits.clear();
    {
      std::lock_guard lock(_lock);
      for (auto next = _streamed.find(revision + 1);
           next != _streamed.end() && next->first == revision + 1 + commits.size(); ++next) {
        commits.push_back(next->second);
      }
    }
    if (!commits.empty()) return S_OK;
    return changesAtSource(revision, commits);
  }

  HRESULT changesAtSource(u64 revision, std::vector<tCommitted>& commits) override {
    commits.clear();
    qzhost::ChangesRequest request;
    *request.mutable_storage() = storage();
    request.set_revision(revision);
    qzhost::Changes reply;
    const grpc::Status status = call([&](qzhost::Storages::Stub& stub, grpc::ClientContext& context) {
      reply.Clear();
      return stub.ChangesSince(&context, request, &reply);
    });
    if (!status.ok()) return refused(status);
    const HRESULT result = takeCommits(reply.commits(), commits);
    if (result >= 0 && !commits.empty()) reached(commits.back().revision);
    return result;
  }

  HRESULT apply(u64 revision, const std::vector<tStep>& steps, const std::vector<tBlock>& posted,
                std::vector<tCommitted>& caughtUp, tCommitted& mine) override {
    caughtUp.clear();
    mine = {};
    qzhost::ApplyRequest request;
    *request.mutable_storage() = storage();
    request.set_revision(revision);
    for (const tStep& step : steps) toWire(step, *request.add_steps());
    for (const tBlock& block : posted) toWire(block, *request.add_posted());
    // Serialised before the key is set, so that equal changes give equal content.
    std::string content;
    request.SerializeToString(&content);
    // The same changes after a call whose outcome is unknown may have been applied already: they keep their key.
    if (!_inDoubt || content != _inDoubtContent) _key = nQZPlatform::generateGUID();
    request.set_key(bytesOf(_key));
    request.set_watcher(bytesOf(_watcherID));

    qzhost::ApplyReply reply;
    // Sent again by call() after a broken connection, which is safe: the host applies the commit only once.
    const grpc::Status status = call([&](qzhost::Storages::Stub& stub, grpc::ClientContext& context) {
      reply.Clear();
      return stub.Apply(&context, request, &reply);
    });
    if (!status.ok() && status.error_code() != grpc::StatusCode::ABORTED) {
      _inDoubt = true;
      _inDoubtContent = std::move(content);
      traceLine("the host " + _host + " did not answer a commit: " + status.error_message());
      return nQZPlatform::kHostUnreachable;
    }
    _inDoubt = false;
    if (!status.ok()) return resultOf(status);

    if (const HRESULT result = takeCommits(reply.caught_up(), caughtUp); result < 0) return result;
    if (!caughtUp.empty()) reached(caughtUp.back().revision);
    if (!fromWire(reply.mine(), mine)) return nQZPlatform::kHostReplyMalformed;
    remember(mine);
    reached(mine.revision);
    return reply.result();
  }

 private:
  qzhost::Storage storage() const {
    qzhost::Storage named;
    named.set_target(_target);
    named.set_database(_database);
    return named;
  }

  void traceLine(const std::string& text) const { nQZPlatform::traceLine("ksv", text); }

  // Makes one call of the host, with the network time-out as its deadline. A call that finds its connection broken, as
  // after the host restarted, is made once more at once on a new one, within the same deadline: only calls that may be
  // repeated come here.
  template <typename Call>
  grpc::Status call(const Call& attempt) {
    const auto deadline = callDeadline();
    grpc::Status status;
    for (int tries = 0; tries < 2; ++tries) {
      grpc::ClientContext context;
      context.set_deadline(deadline);
      const auto connection = _calls.get();
      status = attempt(connection->stubs, context);
      _calls.ended(connection, status);
      if (status.error_code() != grpc::StatusCode::UNAVAILABLE) break;
    }
    return status;
  }

  HRESULT refused(const grpc::Status& status) const {
    const HRESULT result = resultOf(status);
    if (result == nQZPlatform::kHostUnreachable) {
      traceLine("the host " + _host + " cannot be reached: " + status.error_message());
    }
    return result;
  }

  template <typename Wire>
  HRESULT takeCommits(const Wire& wire, std::vector<tCommitted>& commits) {
    for (const auto& each : wire) {
      if (!fromWire(each, commits.emplace_back())) {
        commits.clear();
        return nQZPlatform::kHostReplyMalformed;
      }
    }
    for (const tCommitted& commit : commits) remember(commit);
    return S_OK;
  }

  void remember(const tCommitted& commit) {
    if (commit.revision == 0) return;
    {
      std::lock_guard lock(_lock);
      _streamed[commit.revision] = commit;
      while (_streamed.size() > kKeptCommits) _streamed.erase(_streamed.begin());
    }
    if (_shared != nullptr) publishRevision(*_shared, commit.revision);
  }

  // The commits that the host lists after the mirror's revision leave none out, and the mirror has had every one up to
  // that revision, so after such a list every commit up to its newest has reached this back end.
  void reached(u64 revision) {
    u64 known = _reached.load();
    while (known < revision && !_reached.compare_exchange_weak(known, revision)) {
    }
  }

  // Follows the host's commits for as long as the back end lives, and picks up where it left off after a break. Each
  // stream ends at the network time-out, so that a host that vanished without a word is asked again soon. A new stream
  // starts after what the replies have brought too: else the host would read and send again every commit since the
  // last one that another client made, this back end's own among them.
  void watch(u64 seen) {
    for (;;) {
      seen = std::max(seen, _reached.load());
      grpc::ClientContext context;
      context.set_deadline(callDeadline());
      {
        std::lock_guard lock(_lock);
        if (_stopping) return;
        _watching = &context;
      }
      qzhost::ChangesRequest request;
      *request.mutable_storage() = storage();
      request.set_revision(seen);
      request.set_watcher(bytesOf(_watcherID));
      const auto connection = _stream.get();
      auto reader = connection->stubs.Watch(&context, request);
      qzhost::Commit wire;
      while (reader->Read(&wire)) {
        tCommitted commit;
        if (!fromWire(wire, commit)) {
          context.TryCancel();
          break;
        }
        seen = std::max(seen, commit.revision);
        remember(commit);
      }
      const grpc::Status status = reader->Finish();
      // A stream that ends at its deadline on a channel that is connected only found the host quiet.
      const bool expired = status.error_code() == grpc::StatusCode::DEADLINE_EXCEEDED;
      if (!expired || connection->channel->GetState(false) != GRPC_CHANNEL_READY) _stream.ended(connection, status);
      std::unique_lock lock(_lock);
      _watching = nullptr;
      if (_wake.wait_for(lock, expired ? std::chrono::milliseconds(0) : kReconnectPause, [&] { return _stopping; })) {
        return;
      }
    }
  }

  const std::string _host;
  const std::string _target;
  const std::string _database;
  // The mirror's calls and the stream each have a link of their own, so that the stream's attempts to reach a host
  // that is away never hold up a call once the host is back.
  tHostLink<qzhost::Storages::Stub> _calls;
  tHostLink<qzhost::Storages::Stub> _stream;
  tSharedRevision* _shared = nullptr;
  // The stream brings no commit of this back end's own: the reply to each has brought it already.
  const _GUID _watcherID = nQZPlatform::generateGUID();

  // Of the commit whose outcome is unknown. Only the mirror's thread applies.
  bool _inDoubt = false;
  std::string _inDoubtContent;
  _GUID _key{};

  // Every commit up to this revision has reached this back end, by the stream or by a reply.
  std::atomic<u64> _reached{0};

  std::mutex _lock;
  std::condition_variable _wake;
  std::map<u64, tCommitted> _streamed;
  grpc::ClientContext* _watching = nullptr;
  bool _stopping = false;
  std::thread _watcher;
};

}  // namespace
}  // namespace nQZStore

extern "C" QZ_EXPORT HRESULT ksvOpenRemoteBackEnd(const char* host, const char* target, const char* database,
                                                  nQZStore::tBackEnd** backEnd) {
  if (host == nullptr || target == nullptr || database == nullptr || backEnd == nullptr) return E_POINTER;
  *backEnd = nullptr;
  try {
    // The name becomes part of a path on the host, so nothing in it may lead out of the targets' folder.
    if (*target != '\0' && !nQZStore::isTargetName(target)) return E_INVALIDARG;
    if (*database != '\0' && (std::string_view(database) != kBusDatabaseName || *target != '\0')) return E_INVALIDARG;
    nQZStore::tHostCredentials credentials;
    if (std::string problem; !credentials.read(problem)) {
      nQZPlatform::traceLine("ksv", "the host " + std::string(host) + " is not reached: " + problem);
      return E_FAIL;
    }
    *backEnd = new nQZStore::tRemoteBackEnd(host, target, database, credentials);
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}
