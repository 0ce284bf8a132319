#include <arpa/inet.h>
#include <avahi-common/domain.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>
#include <avahi-common/strlst.h>
#include <avahi-common/thread-watch.h>
#include <avahi-core/core.h>
#include <avahi-core/log.h>
#include <avahi-core/lookup.h>
#include <poll.h>
#include <qzplatform/dnsSD.h>
#include <qzplatform/immortal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

// The responder of the process. Its thread runs until the process ends; every call of avahi-core outside that thread
// holds its lock.
struct tResponder {
  AvahiThreadedPoll* poll = nullptr;
  AvahiServer* server = nullptr;
  // Host name to IPv4 address (network order), from every service resolved so far.
  std::mutex addressLock;
  std::map<std::string, u32> addresses;

  tResponder() {
    avahi_set_log_function([](AvahiLogLevel, const char*) {});
    poll = avahi_threaded_poll_new();
    if (poll == nullptr) return;
    AvahiServerConfig config;
    avahi_server_config_init(&config);
    config.use_ipv4 = 1;
    config.use_ipv6 = 0;
    config.publish_hinfo = 0;
    config.publish_addresses = 0;
    config.publish_workstation = 0;
    config.publish_domain = 0;
    config.disable_publishing = 1;
    config.enable_wide_area = 0;
    int error = 0;
    server = avahi_server_new(avahi_threaded_poll_get(poll), &config, nullptr, nullptr, &error);
    avahi_server_config_free(&config);
    if (server == nullptr || avahi_threaded_poll_start(poll) < 0) server = nullptr;
  }

  void remember(const std::string& host, u32 address) {
    const std::lock_guard hold(addressLock);
    addresses[host] = address;
  }
  bool cached(const std::string& host, u32& address) {
    const std::lock_guard hold(addressLock);
    const auto found = addresses.find(host);
    if (found == addresses.end()) return false;
    address = found->second;
    return true;
  }
};

tResponder& responder() {
  static nQZPlatform::tImmortal<tResponder> instance;
  return *instance;
}

class tPollLock {
 public:
  tPollLock() { avahi_threaded_poll_lock(responder().poll); }
  ~tPollLock() { avahi_threaded_poll_unlock(responder().poll); }
  tPollLock(const tPollLock&) = delete;
  tPollLock& operator=(const tPollLock&) = delete;
};

std::string withoutDot(std::string name) {
  if (!name.empty() && name.back() == '.') name.pop_back();
  return name;
}

}  // namespace

struct _DNSServiceRef_t {
  int descriptor = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  std::mutex lock;
  // Replies in order of arrival; each runs the caller's callback with the flags given.
  std::deque<std::function<void(DNSServiceFlags)>> pending;

  AvahiSServiceBrowser* browser = nullptr;
  std::vector<AvahiSServiceResolver*> resolvers;
  AvahiSRecordBrowser* records = nullptr;
  std::set<std::string> reported;
  // What the callbacks of the avahi objects above are given. It goes with the reference, after them.
  std::shared_ptr<void> callbackContext;

  void post(std::function<void(DNSServiceFlags)> reply) {
    {
      const std::lock_guard hold(lock);
      pending.push_back(std::move(reply));
    }
    const uint64_t one = 1;
    [[maybe_unused]] const auto written = write(descriptor, &one, sizeof one);
  }

  ~_DNSServiceRef_t() {
    if (descriptor >= 0) close(descriptor);
  }
};

namespace {

// The reference that a reply is for, and the caller's callback and context.
template <typename Reply>
struct tReplyTo {
  DNSServiceRef ref;
  Reply callback;
  void* context;
};

using tBrowseContext = tReplyTo<DNSServiceBrowseReply>;
using tResolveContext = tReplyTo<DNSServiceResolveReply>;
struct tQueryContext : tReplyTo<DNSServiceQueryRecordReply> {
  std::string name;
};

void onBrowseResolved(AvahiSServiceResolver*, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent event, const char* name,
                      const char* type, const char* domain, const char* host, const AvahiAddress* address, uint16_t,
                      AvahiStringList*, AvahiLookupResultFlags, void* data) {
  auto* browse = static_cast<tBrowseContext*>(data);
  if (event != AVAHI_RESOLVER_FOUND || name == nullptr) return;
  if (address != nullptr && address->proto == AVAHI_PROTO_INET && host != nullptr) {
    responder().remember(withoutDot(host), address->data.ipv4.address);
  }
  if (!browse->ref->reported.insert(name).second) return;
  const std::string instance = name;
  const std::string regtype = type != nullptr ? type : "";
  const std::string replyDomain = domain != nullptr ? domain : "";
  DNSServiceRef ref = browse->ref;
  const auto callback = browse->callback;
  void* context = browse->context;
  ref->post([=](DNSServiceFlags flags) {
    callback(ref, flags | kDNSServiceFlagsAdd, 0, kDNSServiceErr_NoError, instance.c_str(), regtype.c_str(),
             replyDomain.c_str(), context);
  });
}

void onBrowse(AvahiSServiceBrowser*, AvahiIfIndex interface, AvahiProtocol protocol, AvahiBrowserEvent event,
              const char* name, const char* type, const char* domain, AvahiLookupResultFlags, void* data) {
  auto* browse = static_cast<tBrowseContext*>(data);
  if (event != AVAHI_BROWSER_NEW || name == nullptr) return;
  AvahiSServiceResolver* resolver =
      avahi_s_service_resolver_new(responder().server, interface, protocol, name, type, domain, AVAHI_PROTO_INET,
                                   static_cast<AvahiLookupFlags>(0), onBrowseResolved, browse);
  if (resolver != nullptr) browse->ref->resolvers.push_back(resolver);
}

void onResolve(AvahiSServiceResolver*, AvahiIfIndex, AvahiProtocol, AvahiResolverEvent event, const char* name,
               const char* type, const char* domain, const char* host, const AvahiAddress* address, uint16_t port,
               AvahiStringList* txt, AvahiLookupResultFlags, void* data) {
  auto* resolve = static_cast<tResolveContext*>(data);
  if (event != AVAHI_RESOLVER_FOUND || host == nullptr) return;
  if (address != nullptr && address->proto == AVAHI_PROTO_INET) {
    responder().remember(withoutDot(host), address->data.ipv4.address);
  }
  std::string record(avahi_string_list_serialize(txt, nullptr, 0), '\0');
  avahi_string_list_serialize(txt, record.data(), record.size());
  if (record.size() > 0xFFFF) record.resize(0xFFFF);
  char full[AVAHI_DOMAIN_NAME_MAX] = {};
  avahi_service_name_join(full, sizeof full, name, type, domain);
  const std::string fullname = full;
  const std::string target = std::string(host) + ".";
  DNSServiceRef ref = resolve->ref;
  const auto callback = resolve->callback;
  void* context = resolve->context;
  ref->post([=](DNSServiceFlags flags) {
    callback(ref, flags, 0, kDNSServiceErr_NoError, fullname.c_str(), target.c_str(), htons(port),
             static_cast<u16>(record.size()), reinterpret_cast<const unsigned char*>(record.data()), context);
  });
}

void postAddress(tQueryContext& query, u32 address) {
  DNSServiceRef ref = query.ref;
  const auto callback = query.callback;
  void* context = query.context;
  const std::string name = query.name;
  ref->post([=](DNSServiceFlags flags) {
    callback(ref, flags | kDNSServiceFlagsAdd, 0, kDNSServiceErr_NoError, name.c_str(), kDNSServiceType_A,
             kDNSServiceClass_IN, 4, &address, 120, context);
  });
}

void onRecord(AvahiSRecordBrowser*, AvahiIfIndex, AvahiProtocol, AvahiBrowserEvent event, AvahiRecord* record,
              AvahiLookupResultFlags, void* data) {
  auto* query = static_cast<tQueryContext*>(data);
  if (event != AVAHI_BROWSER_NEW || record == nullptr || record->key->type != AVAHI_DNS_TYPE_A) return;
  responder().remember(withoutDot(query->name), record->data.a.address.address);
  postAddress(*query, record->data.a.address.address);
}

// The context lives as long as its reference.
template <typename Context>
Context* keep(DNSServiceRef ref, Context context) {
  auto kept = std::make_shared<Context>(std::move(context));
  ref->callbackContext = kept;
  return kept.get();
}

DNSServiceErrorType errorOf(int avahiError) {
  switch (avahiError) {
    case AVAHI_ERR_NO_MEMORY:
      return kDNSServiceErr_NoMemory;
    case AVAHI_ERR_INVALID_SERVICE_TYPE:
    case AVAHI_ERR_INVALID_DOMAIN_NAME:
    case AVAHI_ERR_INVALID_SERVICE_NAME:
    case AVAHI_ERR_INVALID_HOST_NAME:
      return kDNSServiceErr_BadParam;
    default:
      return kDNSServiceErr_Unknown;
  }
}

// Makes a reference and has `start` set it going. The caller gets the reference also when it could not be started,
// and deallocates it like any other; without memory it gets none.
template <typename Start>
DNSServiceErrorType startReference(DNSServiceRef* out, Start&& start) {
  *out = nullptr;
  if (responder().server == nullptr) return kDNSServiceErr_NotInitialized;
  try {
    auto ref = std::make_unique<_DNSServiceRef_t>();
    const DNSServiceErrorType error = start(ref.get());
    *out = ref.release();
    return error;
  } catch (const std::bad_alloc&) {
    return kDNSServiceErr_NoMemory;
  }
}

}  // namespace

extern "C" {

DNSServiceErrorType DNSServiceBrowse(DNSServiceRef* out, DNSServiceFlags, u32, const char* regtype, const char* domain,
                                     DNSServiceBrowseReply callback, void* context) {
  if (out == nullptr || regtype == nullptr || callback == nullptr) return kDNSServiceErr_BadParam;
  return startReference(out, [&](DNSServiceRef ref) -> DNSServiceErrorType {
    auto* browse = keep(ref, tBrowseContext{ref, callback, context});
    const tPollLock hold;
    ref->browser = avahi_s_service_browser_new(responder().server, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, regtype, domain,
                                               static_cast<AvahiLookupFlags>(0), onBrowse, browse);
    return ref->browser != nullptr ? kDNSServiceErr_NoError : errorOf(avahi_server_errno(responder().server));
  });
}

DNSServiceErrorType DNSServiceResolve(DNSServiceRef* out, DNSServiceFlags, u32, const char* name, const char* regtype,
                                      const char* domain, DNSServiceResolveReply callback, void* context) {
  if (out == nullptr || name == nullptr || regtype == nullptr || callback == nullptr) return kDNSServiceErr_BadParam;
  return startReference(out, [&](DNSServiceRef ref) -> DNSServiceErrorType {
    auto* resolve = keep(ref, tResolveContext{ref, callback, context});
    // The room comes first, so that nothing can fail once the resolver runs.
    ref->resolvers.reserve(1);
    const tPollLock hold;
    AvahiSServiceResolver* resolver =
        avahi_s_service_resolver_new(responder().server, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, name, regtype, domain,
                                     AVAHI_PROTO_INET, static_cast<AvahiLookupFlags>(0), onResolve, resolve);
    if (resolver == nullptr) return errorOf(avahi_server_errno(responder().server));
    ref->resolvers.push_back(resolver);
    return kDNSServiceErr_NoError;
  });
}

DNSServiceErrorType DNSServiceQueryRecord(DNSServiceRef* out, DNSServiceFlags, u32, const char* fullname, u16 rrtype,
                                          u16 rrclass, DNSServiceQueryRecordReply callback, void* context) {
  if (out == nullptr || fullname == nullptr || callback == nullptr) return kDNSServiceErr_BadParam;
  *out = nullptr;
  if (rrtype != kDNSServiceType_A || rrclass != kDNSServiceClass_IN) return kDNSServiceErr_Unsupported;
  return startReference(out, [&](DNSServiceRef ref) -> DNSServiceErrorType {
    auto* query = keep(ref, tQueryContext{{ref, callback, context}, fullname});
    u32 address = 0;
    if (responder().cached(withoutDot(fullname), address)) {
      postAddress(*query, address);
      return kDNSServiceErr_NoError;
    }
    const tPollLock hold;
    AvahiKey* key = avahi_key_new(fullname, AVAHI_DNS_CLASS_IN, AVAHI_DNS_TYPE_A);
    if (key == nullptr) return kDNSServiceErr_BadParam;
    ref->records = avahi_s_record_browser_new(responder().server, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, key,
                                              AVAHI_LOOKUP_USE_MULTICAST, onRecord, query);
    avahi_key_unref(key);
    return ref->records != nullptr ? kDNSServiceErr_NoError : errorOf(avahi_server_errno(responder().server));
  });
}

int DNSServiceRefSockFD(DNSServiceRef ref) { return ref != nullptr ? ref->descriptor : -1; }

DNSServiceErrorType DNSServiceProcessResult(DNSServiceRef ref) {
  if (ref == nullptr) return kDNSServiceErr_BadReference;
  pollfd ready{ref->descriptor, POLLIN, 0};
  for (;;) {
    {
      const std::lock_guard hold(ref->lock);
      if (!ref->pending.empty()) break;
    }
    if (::poll(&ready, 1, -1) < 0 && errno != EINTR) return kDNSServiceErr_Unknown;
  }
  uint64_t count = 0;
  [[maybe_unused]] const auto drained = read(ref->descriptor, &count, sizeof count);
  std::deque<std::function<void(DNSServiceFlags)>> replies;
  {
    const std::lock_guard hold(ref->lock);
    replies.swap(ref->pending);
  }
  while (!replies.empty()) {
    auto reply = std::move(replies.front());
    replies.pop_front();
    reply(replies.empty() ? 0 : kDNSServiceFlagsMoreComing);
  }
  return kDNSServiceErr_NoError;
}

void DNSServiceRefDeallocate(DNSServiceRef ref) {
  if (ref == nullptr) return;
  {
    const tPollLock hold;
    if (ref->browser != nullptr) avahi_s_service_browser_free(ref->browser);
    for (AvahiSServiceResolver* resolver : ref->resolvers) avahi_s_service_resolver_free(resolver);
    if (ref->records != nullptr) avahi_s_record_browser_free(ref->records);
  }
  delete ref;
}
}
