// How hosts prove themselves to each other: by the certificates that the platform's settings name, with nothing in
// plaintext. Any thread.
#pragma once

#include <grpcpp/grpcpp.h>

#include <chrono>
#include <memory>
#include <string>

namespace nQZStore {

// The settings HostAuthority, HostCertificate and HostKey, read. Gives false and the reason in `problem`, which
// names each setting that is missing or whose file cannot be read.
struct tHostCredentials {
  std::string authority;
  std::string certificate;
  std::string key;

  bool read(std::string& problem);
};

// What a client shows and trusts, made once for all the channels to one host.
std::shared_ptr<grpc::ChannelCredentials> channelCredentials(const tHostCredentials& credentials);

// A new channel to the daemon at `host`, which must show a certificate of the authority for that address. It connects
// at its first call; see tHostLink for what it does when the host goes.
std::shared_ptr<grpc::Channel> channelTo(const std::string& host,
                                         const std::shared_ptr<grpc::ChannelCredentials>& credentials);

// Accepts only clients with a certificate of the authority.
std::shared_ptr<grpc::ServerCredentials> serverCredentials(const tHostCredentials& credentials);

// The deadline of one call: the setting NetworkTimeoutMs, else ten seconds.
std::chrono::system_clock::time_point callDeadline();
std::chrono::milliseconds networkTimeout();

}  // namespace nQZStore
