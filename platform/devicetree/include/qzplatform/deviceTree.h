// The device tree of the process: nodes with numbered attributes, from which the device loader loads drivers. Any
// thread: the tree and each node guard themselves.
//
// A node is made unattached, filled, then inserted at the top or under a parent. Inserting gives it a handle, its
// number attribute 0. Handles start at a random value, so that a handle from another process or host names nothing
// here. Removing a node removes what hangs below it. A node is held by reference; the tree keeps one for every node in
// it, and a node that is removed, or never inserted, goes when the last reference does.
#pragma once

#include <qzplatform/tStatus2.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nQZPlatform {

// A four-character code: its characters from the most significant byte down, so that ' sim' is 0x2073696D.
consteval u32 fourCC(const char (&code)[5]) {
  return static_cast<u32>(static_cast<u8>(code[0])) << 24 | static_cast<u32>(static_cast<u8>(code[1])) << 16 |
         static_cast<u32>(static_cast<u8>(code[2])) << 8 | static_cast<u32>(static_cast<u8>(code[3]));
}

struct tPairEntry {
  u32 first;
  u32 second;
  friend bool operator==(const tPairEntry&, const tPairEntry&) = default;
};

struct tRangeEntry {
  u32 first;
  u32 second;
  u64 low;
  u64 high;
  friend bool operator==(const tRangeEntry&, const tRangeEntry&) = default;
};

// The selectors under which a node keeps store GUIDs: the device that it stands for, and the configuration object
// that it was made from.
enum class tGuidSelector : u16 { kDevice = 0x4944 /* 'ID' */, kConfiguration = 0x4346 /* 'CF' */ };

// A node. Six kinds of attribute, each numbered on its own: code 2 and number 2 are different attributes. Reading an
// attribute that was never written gives zero or empty. A setter that is given a status does nothing when it holds an
// error; one given null always writes.
class QZ_EXPORT iDevice {
 public:
  virtual ~iDevice() = default;

  virtual void setCodeAttribute(u32 id, u32 code, nQZWELM100::tStatus2* status) = 0;
  virtual void setNumberAttribute(u32 id, u32 number, nQZWELM100::tStatus2* status) = 0;
  // Narrow text, in the code page of the process.
  virtual void setStringAttribute(u32 id, std::string_view text, nQZWELM100::tStatus2* status) = 0;
  virtual void setPairListAttribute(u32 id, std::vector<tPairEntry> entries, nQZWELM100::tStatus2* status) = 0;
  virtual void setRangeListAttribute(u32 id, std::vector<tRangeEntry> entries, nQZWELM100::tStatus2* status) = 0;
  virtual void setRawAttribute(u32 id, std::vector<u8> bytes, nQZWELM100::tStatus2* status) = 0;

  virtual u32 getCodeAttribute(u32 id) const = 0;
  virtual u32 getNumberAttribute(u32 id) const = 0;
  virtual std::string getStringAttribute(u32 id) const = 0;
  virtual std::vector<tPairEntry> getPairListAttribute(u32 id) const = 0;
  virtual std::vector<tRangeEntry> getRangeListAttribute(u32 id) const = 0;
  virtual std::vector<u8> getRawAttribute(u32 id) const = 0;

  virtual void setGuid(tGuidSelector selector, const _GUID& id) = 0;
  // The null GUID when none was set.
  virtual _GUID getGuid(tGuidSelector selector) const = 0;
};

using tDeviceRef = std::shared_ptr<iDevice>;

// Hears of nodes as they come and go, on the thread that inserts or removes them, after the tree has changed and with
// no lock of the tree held. A removal reports the nodes below first.
class iDeviceObserver {
 public:
  virtual void deviceInserted(const tDeviceRef& node) = 0;
  virtual void deviceRemoved(const tDeviceRef& node) = 0;

 protected:
  ~iDeviceObserver() = default;
};

// The device loader: the driver that the tree's first use starts, and its entry point, which gives a status code.
inline constexpr std::string_view kDeviceLoaderLocator = "bexltp://localhost/qzDeviceLoader";
inline constexpr char kDeviceLoaderEntry[] = "qzStartDeviceLoader";
using tDeviceLoaderStart = i32();

class QZ_EXPORT iDeviceTree {
 public:
  // The tree of the process. It is never null here, but callers allow for a platform that has none. The first call
  // starts the device loader, and returns once the loader has put in the nodes of the devices that it keeps.
  static iDeviceTree* getDeviceTree();

  // A new node that is in no tree.
  virtual tDeviceRef createDevice() = 0;
  // Inserts at the top when `parent` is null. A node that is in the tree already, or a parent that is not, gives
  // kErrorInvalidArgument and changes nothing.
  virtual void insertDevice(const tDeviceRef& node, const tDeviceRef& parent, nQZWELM100::tStatus2& status) = 0;
  // Takes the node and everything below it out of the tree. A node that is not in it is left alone.
  virtual void removeDevice(const tDeviceRef& node) = 0;
  // Gives up the caller's reference.
  virtual void releaseDevice(tDeviceRef& node) = 0;

  // Null, and no error, for a handle that names no node in the tree.
  virtual tDeviceRef getDeviceByHandle(u32 handle, nQZWELM100::tStatus2& status) const = 0;
  // Null at the top, and for a node that is not in the tree.
  virtual tDeviceRef getParent(const tDeviceRef& node) const = 0;
  // The nodes in the tree, in order of insertion.
  virtual std::vector<tDeviceRef> getDevices() const = 0;

  // The ways of matching a candidate.
  static constexpr u32 kMatchCodesAndNumbers = 4;
  // The nodes in the tree, below `parent` or anywhere when it is null, that match the candidate. With
  // kMatchCodesAndNumbers a node matches when it has every code and number attribute of the candidate, the handle
  // aside, with the same value. Another mode gives kErrorInvalidArgument.
  virtual std::vector<tDeviceRef> findMatchingDevices(u32 mode, const tDeviceRef& candidate, const tDeviceRef& parent,
                                                      nQZWELM100::tStatus2& status) const = 0;

  // The observer must stay alive until it is removed. Removing it waits until no thread is telling it of a node any
  // more, so an observer is never removed from inside its own notification.
  virtual void addObserver(iDeviceObserver* observer) = 0;
  virtual void removeObserver(iDeviceObserver* observer) = 0;

 protected:
  ~iDeviceTree() = default;
};

}  // namespace nQZPlatform

// The mapping between the store's GUIDs and the nodes of the device tree.
namespace nQZGARN100 {

using nQZPlatform::tDeviceRef;
using nQZPlatform::tGuidSelector;

// The platform writes GUIDs as the store does, so these only copy.
QZ_EXPORT void convertGUIDToKPGUID(const _GUID& id, _GUID& platformID, nQZWELM100::tStatus2& status);
QZ_EXPORT void convertKPGUIDToGUID(const _GUID& platformID, _GUID& id, nQZWELM100::tStatus2& status);

QZ_EXPORT void setGuidForDevice(const tDeviceRef& node, tGuidSelector selector, const _GUID& id, u32 flags,
                                nQZWELM100::tStatus2& status);
// The first node in the tree that keeps the GUID under the selector, or null.
QZ_EXPORT void getBexDeviceFromGuid(const _GUID& id, tGuidSelector selector, tDeviceRef& node,
                                    nQZWELM100::tStatus2& status);
QZ_EXPORT void getGuidFromBexDevice(const tDeviceRef& node, tGuidSelector selector, _GUID& id,
                                    nQZWELM100::tStatus2& status);

// Notes the serial numbers of a networked device on the node that stands for it: the sleeve's as number 12, the
// module's as number 3. A device without a node is left alone.
QZ_EXPORT void setSerialsForDeviceWithGUID(const _GUID& id, u32 moduleSerial, u32 sleeveSerial,
                                           nQZWELM100::tStatus2& status);

}  // namespace nQZGARN100
