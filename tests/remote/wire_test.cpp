// What the daemon does with changes that no client of this library would send: it refuses them whole, and goes on.
// This program speaks the hosts' protocol itself, so it never loads the library's own module for it.
#include <grpcpp/grpcpp.h>

#include <fstream>
#include <sstream>

#include "host.grpc.pb.h"
#include "remote/hostDaemon.h"
#include "store/storeAccess.h"
#include "support/testing.h"

namespace nQZTest {
namespace {

constexpr i32 kInvalidArgument = static_cast<i32>(0x80070057);

std::string contentOf(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::unique_ptr<qzhost::Storages::Stub> storagesOfHost() {
  const auto folder = tHostDaemon::certificates();
  grpc::SslCredentialsOptions options;
  options.pem_root_certs = contentOf(folder / "ca.pem");
  options.pem_cert_chain = contentOf(folder / "client.pem");
  options.pem_private_key = contentOf(folder / "client.key");
  return qzhost::Storages::NewStub(
      grpc::CreateChannel(std::string(kHostAddress) + ":44520", grpc::SslCredentials(options)));
}

std::string bytesOf(const _GUID& id) { return std::string(reinterpret_cast<const char*>(&id), sizeof id); }

// A commit that creates one change counter and gives it a number, then whatever `spoil` does to it.
qzhost::ApplyRequest commitOf(u32 number, const std::function<void(qzhost::ApplyRequest&)>& spoil = {}) {
  qzhost::ApplyRequest request;
  request.set_key(bytesOf(nQZPlatform::generateGUID()));
  const _GUID object = nQZPlatform::generateGUID();
  auto* create = request.add_steps();
  create->set_what(0);
  create->set_object(bytesOf(object));
  create->set_class_id(bytesOf(kChangeCounterCLSID));
  auto* set = request.add_steps();
  set->set_what(1);
  set->set_object(bytesOf(object));
  set->set_attribute(kNumber.id);
  set->set_value(std::string(reinterpret_cast<const char*>(&number), sizeof number));
  if (spoil) spoil(request);
  return request;
}

// The storage's result, or the transport's failure as a negative number of its own.
i32 apply(qzhost::Storages::Stub& host, const qzhost::ApplyRequest& request) {
  grpc::ClientContext context;
  context.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(10));
  qzhost::ApplyReply reply;
  const grpc::Status status = host.Apply(&context, request, &reply);
  if (status.error_code() == grpc::StatusCode::ABORTED) return std::stoi(status.error_details());
  if (!status.ok()) return -1000 - status.error_code();
  return reply.result();
}

std::vector<u32> numbersOnHost(const tHostDaemon& host) {
  tStatus2 status;
  std::vector<u32> numbers;
  for (const auto& object :
       openStorage(offlineURL(host.home() / "config.db")).runObjectQuery(kChangeCounterCLSID, {}, status)) {
    numbers.push_back(object.get(kNumber, status));
  }
  return numbers;
}

TEST(HostWire, MalformedChangesAreRefusedWholeAndTheDaemonGoesOn) {
  tHostDaemon host;
  const auto stub = storagesOfHost();
  using tSpoil = std::function<void(qzhost::ApplyRequest&)>;
  const struct {
    const char* what;
    tSpoil spoil;
  } cases[] = {
      {"a step of no kind", [](auto& r) { r.mutable_steps(1)->set_what(17); }},
      {"a GUID of 15 bytes", [](auto& r) { r.mutable_steps(1)->set_object(std::string(15, 'x')); }},
      {"a value of another type", [](auto& r) { r.mutable_steps(1)->set_value("abc"); }},
      {"an attribute of no type", [](auto& r) { r.mutable_steps(1)->set_attribute(0x12345678); }},
      {"an unknown class", [](auto& r) { r.mutable_steps(0)->set_class_id(bytesOf(nQZPlatform::generateGUID())); }},
      {"a change to a class object", [](auto& r) { r.mutable_steps(1)->set_object(bytesOf(kKetra16)); }},
      {"a target that leaves its folder", [](auto& r) { r.mutable_storage()->set_target("../config"); }},
      {"a key of 3 bytes", [](auto& r) { r.set_key("abc"); }},
      {"a block for a receiver of 3 bytes", [](auto& r) { r.add_posted()->set_receiver("abc"); }},
  };
  for (const auto& c : cases) EXPECT_EQ(apply(*stub, commitOf(1, c.spoil)), kInvalidArgument) << c.what;
  EXPECT_TRUE(numbersOnHost(host).empty()) << "no part of a refused commit was applied";

  EXPECT_EQ(apply(*stub, commitOf(2)), 0);
  EXPECT_EQ(numbersOnHost(host), std::vector<u32>{2});
}

TEST(HostWire, ACommitSentAgainUnderItsKeyIsAppliedOnce) {
  tHostDaemon host;
  const auto stub = storagesOfHost();
  const qzhost::ApplyRequest commit = commitOf(5);
  EXPECT_EQ(apply(*stub, commit), 0);
  // As after a reply that was lost.
  EXPECT_EQ(apply(*stub, commit), 0);
  EXPECT_EQ(numbersOnHost(host), std::vector<u32>{5});
}

// A client's stream leaves out the client's own commits, and only those: a commit that changed nothing has the
// revision of the newest one, which is another client's.
TEST(HostWire, AStreamBringsTheCommitsOfOtherClientsOnly) {
  tHostDaemon host;
  const auto stub = storagesOfHost();
  const std::string watcher = bytesOf(nQZPlatform::generateGUID());
  const auto applied = [&](qzhost::ApplyRequest request) {
    grpc::ClientContext context;
    context.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(10));
    qzhost::ApplyReply reply;
    EXPECT_TRUE(stub->Apply(&context, request, &reply).ok());
    return reply.mine().revision();
  };
  qzhost::ApplyRequest own = commitOf(1);
  own.set_watcher(watcher);
  const u64 first = applied(own);
  const u64 others = applied(commitOf(2));
  qzhost::ApplyRequest nothing;
  nothing.set_key(bytesOf(nQZPlatform::generateGUID()));
  nothing.set_revision(others);
  nothing.set_watcher(watcher);
  EXPECT_EQ(applied(nothing), others);

  grpc::ClientContext context;
  context.set_deadline(std::chrono::system_clock::now() + std::chrono::seconds(10));
  qzhost::ChangesRequest request;
  request.set_revision(first - 1);
  request.set_watcher(watcher);
  const auto stream = stub->Watch(&context, request);
  qzhost::Commit commit;
  ASSERT_TRUE(stream->Read(&commit));
  EXPECT_EQ(commit.revision(), others);
  context.TryCancel();
}

}  // namespace
}  // namespace nQZTest
