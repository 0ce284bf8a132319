#include <qzplatform/iNetworkVersion.h>
#include <qzplatform/immortal.h>
#include <qzplatform/module.h>
#include <qzplatform/remoteHost.h>

#include <mutex>

#include "remote/entryPoints.h"
#include "storeFolder.h"

namespace nQZPlatform {
namespace {

// Loaded on first use and for the rest of the process, since its threads and connections may live as long.
const tModule& remoteModule() {
  static tImmortal<tModule> module(tModule::load(storeFolder() + kRemoteModuleName));
  return *module;
}

// The module's entry point of that name, or null with the reason in `problem`.
template <typename Entry>
Entry* remoteEntry(const char* name, std::string& problem) {
  auto* entry = remoteModule().find<Entry>(name);
  if (entry == nullptr)
    problem = "the module of remote hosts, " + std::string(kRemoteModuleName) + ", cannot be loaded";
  return entry;
}

}  // namespace

std::unique_ptr<tHostServer> startHostServer(std::string_view address, const tHostServices& services,
                                             std::string& problem) {
  auto* start = remoteEntry<tStartHostServer>(kStartHostServerEntry, problem);
  if (start == nullptr) return nullptr;
  return std::unique_ptr<tHostServer>(start(std::string(address).c_str(), &services, &problem));
}

std::unique_ptr<tHostClient> connectToHost(std::string_view host, std::string& problem) {
  auto* connect = remoteEntry<tConnectToHost>(kConnectToHostEntry, problem);
  if (connect == nullptr) return nullptr;
  return std::unique_ptr<tHostClient>(connect(std::string(host).c_str(), &problem));
}

}  // namespace nQZPlatform

namespace nQZLUMRPCServer100 {

const nQZQOB100::tClass& iNetworkVersion::staticGetClass() {
  // Casts may come from threads that outlive main(), so the class stays.
  static const nQZPlatform::tImmortal<nQZQOB100::tClass> registered(
      "nQZLUMRPCServer100::iNetworkVersion", nQZQOB100::abstractClassCreate, nQZQOB100::abstractClassDelete);
  return *registered;
}

namespace {
// Registers the interface while the platform is loaded.
[[maybe_unused]] const nQZQOB100::tClass& kNetworkVersionClass = iNetworkVersion::staticGetClass();
}  // namespace

}  // namespace nQZLUMRPCServer100
