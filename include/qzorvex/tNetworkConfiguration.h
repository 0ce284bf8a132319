// The networked devices of a session: finding them on the network, adding them to the configuration, and reading,
// writing, locking, rebooting and updating them through their web service.
//
// Every call that talks to the network is asynchronous: it starts an operation and returns its token. The caller polls
// the token, takes the results while the state reads kAsyncOpResultReady, and destroys the token, which stops the
// operation and gives its final error. Tokens belong to the session; a session that ends stops all of them.
//
// A session holds one for its whole life and hands it out by reference; it is never copied or made alone. It may be
// used from any thread that may use its session, but one token is polled and destroyed by one thread at a time.
#pragma once

#include <qzorvex/common.h>
#include <qzorvex/tFENODiscoveryPacket.h>
#include <qzplatform/ksvEZPtr.h>

#include <memory>
#include <string>
#include <vector>

namespace nQZORVEX100 {

class tINIString;

// The state of an operation.
enum tAsyncOpStatus : u32 {
  kAsyncOpFinished = 0,     // not started, or its worker has ended
  kAsyncOpRunning = 1,      // its worker runs
  kAsyncOpResultReady = 2,  // a result waits to be taken
};

// An operation of one session; 0 is none. The first of a session is 1024.
using tAsyncOpToken = u32;

// Which stored address of a networked device is tried first.
enum tIPPreference : u32 {
  kIPPreferenceEthernet = 0,
  kIPPreferenceWireless = 1,
};

// A file sent with a configuration: read whole, under the form field's name, with the path as its file name.
struct tUploadDescriptor {
  std::u16string path;
  std::string fieldName;
};

// The largest submission: header text and files together stay below it.
inline constexpr u32 kUploadLimit = 2031601;

class QZ_EXPORT tNetworkConfiguration {
 public:
  explicit tNetworkConfiguration(tTrelConfigurationImpl& session) : _session(&session) {}
  tNetworkConfiguration(const tNetworkConfiguration&) = delete;
  tNetworkConfiguration& operator=(const tNetworkConfiguration&) = delete;

  // Tokens. An unregistered token gives kErrorUnknownToken, except to destroyAsyncOp, for which it is nothing to do.
  tAsyncOpStatus pollAsyncOp(tAsyncOpToken token, tStatus2& status) const;
  // Stops the operation, waits for it and deletes it, whatever the status holds; then gives its error.
  void destroyAsyncOp(tAsyncOpToken token, tStatus2& status);

  // Finds devices by UDP: with an empty host name by broadcast on every interface for the whole time-out, else by
  // asking that host. With excludeConfigured, devices that the session holds already are left out. A time-out that is
  // negative or no number counts as 0.
  tAsyncOpToken discoverDevice(const std::string& hostname, f64 timeoutSeconds, u32 excludeConfigured,
                               tStatus2& status);
  // The same, and beside it a browse by mDNS (no host name) or a query of the host's system-query service.
  tAsyncOpToken discoverDeviceEx(const std::string& hostname, f64 timeoutSeconds, u32 excludeConfigured,
                                 tStatus2& status);
  // The pending reply of a discoverDevice token. kErrorNoResult when none is pending, kErrorUnsupported for a token
  // of another kind.
  void getDiscoveredDeviceFromAsyncOp(tAsyncOpToken token, nQZZOLK100::tFENODiscoveryPacket& packet, tStatus2& status);
  // The pending device of any discovery token, as INI text with one section "DEVICE"; kErrorUnsupported for a token
  // of another kind.
  std::unique_ptr<tINIString> getDiscoveredDeviceFromAsyncOpEx(tAsyncOpToken token, tStatus2& status);

  // The device's web service. Each starts one request and gives its token.
  tAsyncOpToken getNetworkedIniConfig(const _GUID& device, tStatus2& status);
  // The configuration read by a finished getNetworkedIniConfig token; it lives as long as the token. Null while the
  // request runs, when it failed or the reply was empty, and for a token of another kind.
  const tINIString* getNetworkedIniConfigFromAsyncOp(tAsyncOpToken token, tStatus2& status) const;
  // The device of a web-service token; the null GUID for another kind.
  _GUID getObjIDFromAsyncOp(tAsyncOpToken token, tStatus2& status) const;
  // Submits the configuration with the files. kErrorUploadTooLarge, and no request, when it would reach kUploadLimit;
  // a file that cannot be read gives its file error with the path.
  tAsyncOpToken setNetworkedIniConfig(const _GUID& device, const std::string& ini,
                                      const std::vector<tUploadDescriptor>& files, tStatus2& status);
  // The text goes out as the body, as given.
  tAsyncOpToken lockNetworkedDevice(const _GUID& device, const std::string& text, tStatus2& status);
  tAsyncOpToken unlockNetworkedDevice(const _GUID& device, const std::string& text, tStatus2& status);
  tAsyncOpToken rebootNetworkedDevice(const _GUID& device, tStatus2& status);
  // kErrorFirmwareTooLarge, and no request, when the file would reach kUploadLimit.
  tAsyncOpToken updateNetworkedFirmware(const _GUID& device, const std::u16string& path, tStatus2& status);

  // The stored network settings of a device. "0.0.0.0" stands for no address; the setters store it for an empty text
  // and for a device that is not present. A device without the settings gives kErrorNoNetworkSettings.
  void getHostname(const _GUID& device, tName& hostname, tStatus2& status);
  void getEthernetIP(const _GUID& device, std::u16string& address, tStatus2& status);
  void getWirelessIP(const _GUID& device, std::u16string& address, tStatus2& status);
  tIPPreference getIPPreference(const _GUID& device, tStatus2& status);
  u32 getSleeveSerial(const _GUID& device, tStatus2& status);
  // 0 also when the device has no bus object.
  u32 getModuleSerial(const _GUID& device, tStatus2& status);
  void setHostname(const _GUID& device, const tName& hostname, tStatus2& status);
  void setEthernetIP(const _GUID& device, const tName& address, tStatus2& status);
  void setWirelessIP(const _GUID& device, const tName& address, tStatus2& status);
  void setIPPreference(const _GUID& device, tIPPreference preference, tStatus2& status);
  void setSleeveSerial(const _GUID& device, u32 serial, tStatus2& status);
  // Adds the settings objects that the device lacks.
  void createHLCaps(const _GUID& device, tStatus2& status);
  // Adds a networked device of the product with its settings and gives its GUID, also when a later step failed. It is
  // present once the device loader has seen its node. An identifier that is taken or not valid gives way to the next
  // free default name. kErrorNoProductNumber for product 0 and kErrorUnknownProduct for a product that no class has,
  // both described by the device's address.
  _GUID createNetworkedDevice(u32 productNumber, const tName& hostname, const tName& wirelessIP,
                              const tName& ethernetIP, const tName& identifier, u32 sleeveSerial, u32 moduleSerial,
                              tStatus2& status);
  // Gives the device a node in the device tree, unless it has one.
  void recreateNetworkedDevice(const IksvObjectEZPtr& device, u32 simulated, tStatus2& status);
  // The same, then waits until the device loader has seen it.
  void createNetworkedBexObjects(const _GUID& device, u32 simulated, tStatus2& status);

  QZ_HIDDEN void setModuleSerial(const _GUID& device, u32 serial, tStatus2& status);

 private:
  tTrelConfigurationImpl* _session;
};

}  // namespace nQZORVEX100
