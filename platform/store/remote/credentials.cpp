/*
 * Turns the three credential files named in the platform's settings into gRPC's TLS credentials,
 * and makes the channels and call deadlines that clients use. Client and server fill their options
 * from the same three texts: the authority checks the peer, while the certificate and key prove
 * this side. tHostCredentials::read comes first, since the functions that build credentials take
 * the texts as they are.
 */
#include "credentials.h"

#include <qzplatform/registry.h>
#include <qzplatform/remoteHost.h>

#include <fstream>
#include <sstream>

namespace nQZStore {
namespace {

constexpr std::chrono::milliseconds kDefaultTimeout{10'000};

// Appends to `problem` instead of replacing it, with "; " between entries, and leaves `content`
// alone on failure.
bool readSetting(std::string_view name, std::string& content, std::string& problem) {
  const auto path = nQZPlatform::registryPath(nQZPlatform::kPlatformKey, name);
  if (!path || path->empty()) {
    problem += (problem.empty() ? "" : "; ") + std::string("the setting ") + std::string(name) + " is missing";
    return false;
  }
  std::ifstream in(*path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // The stream tells of a file that did not open; an empty file leaves it good, so the text is
  // checked too.
  if (!in || text.str().empty()) {
    problem += (problem.empty() ? "" : "; ") + std::string("the file of ") + std::string(name) + ", " + path->string() +
               ", cannot be read";
    return false;
  }
  content = text.str();
  return true;
}

}  // namespace

bool tHostCredentials::read(std::string& problem) {
  problem.clear();
  // Each setting is read in a statement of its own, because a chain of && would stop at the first
  // failure and leave the others out of `problem`.
  const bool authorityRead = readSetting("HostAuthority", authority, problem);
  const bool certificateRead = readSetting("HostCertificate", certificate, problem);
  const bool keyRead = readSetting("HostKey", key, problem);
  return authorityRead && certificateRead && keyRead;
}

std::shared_ptr<grpc::ChannelCredentials> channelCredentials(const tHostCredentials& credentials) {
  grpc::SslCredentialsOptions options;
  options.pem_root_certs = credentials.authority;
  options.pem_private_key = credentials.key;
  options.pem_cert_chain = credentials.certificate;
  return grpc::SslCredentials(options);
}

std::shared_ptr<grpc::Channel> channelTo(const std::string& host,
                                         const std::shared_ptr<grpc::ChannelCredentials>& credentials) {
  grpc::ChannelArguments arguments;
  // -1 lifts gRPC's default limit of 4 MB on a received message.
  arguments.SetMaxReceiveMessageSize(-1);
  // Each storage has channels of its own, so that one storage's stream never waits behind another's calls, and a new
  // channel shares no connection, nor the back-off of one, with a channel that lost the host.
  arguments.SetInt(GRPC_ARG_USE_LOCAL_SUBCHANNEL_POOL, 1);
  return grpc::CreateCustomChannel(host + ":" + std::to_string(nQZPlatform::kHostPort), credentials, arguments);
}

std::shared_ptr<grpc::ServerCredentials> serverCredentials(const tHostCredentials& credentials) {
  grpc::SslServerCredentialsOptions options(GRPC_SSL_REQUEST_AND_REQUIRE_CLIENT_CERTIFICATE_AND_VERIFY);
  options.pem_root_certs = credentials.authority;
  options.pem_key_cert_pairs.push_back({credentials.key, credentials.certificate});
  return grpc::SslServerCredentials(options);
}

std::chrono::milliseconds networkTimeout() {
  const auto setting = nQZPlatform::registryNumber(nQZPlatform::kPlatformKey, "NetworkTimeoutMs");
  // A missing, zero or negative setting gives the default, so a deadline never starts out already
  // passed.
  return setting && *setting > 0 ? std::chrono::milliseconds(*setting) : kDefaultTimeout;
}

// A fixed point in time, not a duration: take a new one for each call.
std::chrono::system_clock::time_point callDeadline() { return std::chrono::system_clock::now() + networkTimeout(); }

}  // namespace nQZStore
