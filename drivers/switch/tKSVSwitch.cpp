// The switch driver. A switch is a device with a switch capability: that capability holds the default topology and
// the properties, and owns the topologies; an analog-bus capability beside it, where the switch has a bus, holds
// whether the bus joins while scanning. Every answer is read from those store objects when it is asked for, and every
// change is written to them at once, into the storage that the driver is attached to.
#include <qzorvex/iKSVSwitch.h>
#include <qzplatform/guarded.h>
#include <qzplatform/ksvEZPtr.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace nQZDRASK100 {
namespace {

using nQZORVEX100::iKSVAnalogBus;
using nQZORVEX100::iKSVSwitch;
using nQZORVEX100::iKSVSwitchCapabilities;
using nQZORVEX100::iKSVSwitchProperties;
using nQZORVEX100::iKSVSwitchTopology;
using nQZORVEX100::tName;
using nQZPlatform::guarded;
using nQZPlatform::guardedOr;
using nQZPlatform::guid;
using nQZPlatform::tAttribute;
using nQZPlatform::tErrorUnit;
using nQZPlatform::tObjectList;
using nQZPlatform::tTextList;
using nQZQOB100::tClass;
using nQZQOB100::tClassKey;
using nQZWELM100::tStatus2;

// Goes into each error that the driver raises itself. Errors of the store calls arrive through the
// status and are passed on as they are.
constexpr tErrorUnit kUnit{"tKSVSwitch", "qzSwitch"};

// attach asks for both classes in the same capability list of the device, so the class GUID alone
// tells a switch capability from an analog-bus one.
constexpr _GUID kSwitchCapabilityCLSID = guid("258EBD5E-ECF4-4AB7-8635-E26D4CC353C1");
constexpr _GUID kSwitchAnalogBusCapabilityCLSID = guid("3E4B5AFC-1370-42D5-9A63-48387545E2B9");

constexpr tAttribute<tObjectList> kCapabilities{0xEEC00014};
constexpr tAttribute<tObjectList> kSwitchTopologies{0xEEC00300};
// A zero-based position in kSwitchTopologies, the same number that getTopology takes. It names no
// topology by itself, so its meaning depends on the order of that list.
constexpr tAttribute<u32> kDefaultTopologyIndex{0x58C00301};
constexpr tAttribute<std::u16string> kTopologyName{0xB8C00302};
constexpr tAttribute<tTextList> kSourceChannels{0xE2C08303};
constexpr tAttribute<tTextList> kReservedForRoutingChannels{0xE2C08304};
constexpr tAttribute<tTextList> kLoadChannels{0xE2C08305};
constexpr tAttribute<tTextList> kAccessoryAdditionalReservedForRoutingChannels{0xE2C08306};
constexpr tAttribute<std::u16string> kAccessoryDestinationChannel{0xB8C00307};
constexpr tAttribute<u32> kWireMode{0x58C00308};
constexpr tAttribute<u32> kWireDimension1{0x58C00309};
constexpr tAttribute<u32> kWireDimension2{0x58C0030A};
// Class GUIDs kept as text, which takes() parses before it compares them.
constexpr tAttribute<tTextList> kValidTerminalBlocks{0xE2C0830B};
// Kept on the analog-bus object, unlike the default topology index and the properties, which are
// on the switch capability.
constexpr tAttribute<u32> kAutoConnectWhenScanning{0x58C0030C};
// IDs and values are parallel lists: the value at position n belongs to the ID at position n. The
// u32 and f64 properties have separate pairs, so an ID is looked up only among those of its own
// type.
constexpr tAttribute<std::vector<u32>> kU32PropertyIDs{0xE2C0430D};
constexpr tAttribute<std::vector<u32>> kU32PropertyValues{0xE2C0430E};
constexpr tAttribute<std::vector<u32>> kF64PropertyIDs{0xE2C0430F};
constexpr tAttribute<std::vector<f64>> kF64PropertyValues{0xE2C06310};

std::vector<tName> namesOf(const tTextList& texts) { return {texts.begin(), texts.end()}; }

tTextList textsOf(const std::vector<tName>& names) {
  tTextList texts;
  texts.reserve(names.size());
  for (const tName& name : names) texts.push_back(name.exact());
  return texts;
}

// One topology: a store object that the switch capability owns.
class tTopology final : public iKSVSwitchTopology {
 public:
  // Holds the handle and no copies of the values, so each getter reads the store object again.
  explicit tTopology(IksvObjectEZPtr object) : _object(std::move(object)) {}

  void getName(tName& name, tStatus2& status) override { readName(kTopologyName, name, status); }
  void getSourceChannels(std::vector<tName>& channels, tStatus2& status) override {
    readList(kSourceChannels, channels, status);
  }
  void getReservedForRoutingChannels(std::vector<tName>& channels, tStatus2& status) override {
    readList(kReservedForRoutingChannels, channels, status);
  }
  void getLoadChannels(std::vector<tName>& channels, tStatus2& status) override {
    readList(kLoadChannels, channels, status);
  }
  void getAccessoryAdditionalReservedForRoutingChannels(std::vector<tName>& channels, tStatus2& status) override {
    readList(kAccessoryAdditionalReservedForRoutingChannels, channels, status);
  }
  void getAccessoryDestinationChannel(tName& channel, tStatus2& status) override {
    readName(kAccessoryDestinationChannel, channel, status);
  }
  u32 getWireMode(tStatus2& status) override { return _object.get(kWireMode, status); }
  u32 getWireDimension1(tStatus2& status) override { return _object.get(kWireDimension1, status); }
  u32 getWireDimension2(tStatus2& status) override { return _object.get(kWireDimension2, status); }
  void setSourceChannels(const std::vector<tName>& channels, tStatus2& status) override {
    writeList(kSourceChannels, channels, status);
  }
  void setReservedForRoutingChannels(const std::vector<tName>& channels, tStatus2& status) override {
    writeList(kReservedForRoutingChannels, channels, status);
  }
  void setLoadChannels(const std::vector<tName>& channels, tStatus2& status) override {
    writeList(kLoadChannels, channels, status);
  }

  // Whether a terminal block of that class can be wired for this topology.
  bool takes(const _GUID& terminalBlockClass, tStatus2& status) const {
    const tTextList blocks = _object.get(kValidTerminalBlocks, status);
    // An empty list takes no terminal block. GUID text is plain ASCII, so narrowing each UTF-16
    // unit to one char loses nothing.
    return std::ranges::any_of(blocks, [&](const std::u16string& text) {
      const std::string ascii(text.begin(), text.end());
      return nQZPlatform::parseGuid(ascii) == terminalBlockClass;
    });
  }

 private:
  void readName(tAttribute<std::u16string> attribute, tName& name, tStatus2& status) const {
    std::u16string text = _object.get(attribute, status);
    guarded(status, [&] { name = tName(std::move(text)); });
  }
  // The caller's vector is replaced, not appended to.
  void readList(tAttribute<tTextList> attribute, std::vector<tName>& names, tStatus2& status) const {
    const tTextList texts = _object.get(attribute, status);
    guarded(status, [&] { names = namesOf(texts); });
  }
  // The list is written whole: setting {a} where {a, b} was stored drops b.
  void writeList(tAttribute<tTextList> attribute, const std::vector<tName>& names, tStatus2& status) const {
    guarded(status, [&] { _object.set(attribute, textsOf(names), status); });
  }

  IksvObjectEZPtr _object;
};

// One object serves all three interfaces: getCapabilities and getAnalogBus return this same
// object, so their pointers end with the switch and are not to be deleted apart from it. It is
// created by class name without arguments, so attach has to succeed before the other calls have a
// capability to work on.
class tKSVSwitch final : public iKSVSwitch, public iKSVSwitchCapabilities, public iKSVAnalogBus {
 public:
  void attach(const nQZQOB100::tGUID& device, IksvStorage* storage, tStatus2& status) override;
  // A missing bus is an answer here, not an error: the result is 0 and the status stays as it was.
  // getAnalogBus raises kErrorNotFound for the same switch.
  u32 hasAnalogBus(tStatus2& status) override { return status.ok() && _analogBus ? 1 : 0; }
  iKSVSwitchCapabilities* getCapabilities(tStatus2& status) override { return attached(status) ? this : nullptr; }
  iKSVAnalogBus* getAnalogBus(tStatus2& status) override;
  void getValidTopologiesForTerminalBlock(std::vector<tName>& topologies, const nQZQOB100::tGUID& terminalBlockClass,
                                          tStatus2& status) override;

  u32 getDefaultTopologyIndex(tStatus2& status) override { return _capability.get(kDefaultTopologyIndex, status); }
  void setDefaultTopologyIndex(u32 index, tStatus2& status) override;
  void setDefaultTopology(const tName& name, tStatus2& status) override;
  u32 getTopologyCount(tStatus2& status) override;
  iKSVSwitchTopology* getTopology(u32 index, tStatus2& status) override;

  u32 getU32Property(u32 property, tStatus2& status) override;
  void setU32Property(u32 property, u32 value, tStatus2& status) override;
  f64 getF64Property(u32 property, tStatus2& status) override;
  void setF64Property(u32 property, f64 value, tStatus2& status) override;

  u32 getAutoConnectWhenScanning(tStatus2& status) override { return _analogBus.get(kAutoConnectWhenScanning, status); }
  // Any value but 0 is stored as 1, so after setting 5 the getter reads 1.
  void setAutoConnectWhenScanning(u32 value, tStatus2& status) override {
    _analogBus.set(kAutoConnectWhenScanning, value != 0 ? 1 : 0, status);
  }

  const tClass* getClass(i32& status) const noexcept override { return nQZQOB100::classIf(*this, status); }
  static const tClass& staticGetClass();
  // The list repeats the class and its three interfaces; keep it in step with the base classes
  // above.
  void* ___CPPZOVCast(tClassKey key) noexcept {
    return nQZQOB100::castTo<tKSVSwitch, iKSVSwitch, iKSVSwitchCapabilities, iKSVAnalogBus>(this, key);
  }
  void* ___CPPZOVDynamicCast(tClassKey key) noexcept override { return ___CPPZOVCast(key); }

 private:
  // An error already in the status is kept and not replaced by kErrorNotASwitch. That error is
  // raised only when the status was good and no capability is held, as before attach.
  bool attached(tStatus2& status) const {
    if (status.ok() && !_capability) kUnit.raise(status, kErrorNotASwitch);
    return status.ok();
  }
  // The topology objects of the capability, in order; an index beyond them gives kErrorNotFound.
  tObjectList topologies(tStatus2& status) const;
  u32 checkedIndex(u32 index, tStatus2& status) const;

  template <typename T>
  T getProperty(tAttribute<std::vector<T>> values, tAttribute<std::vector<u32>> ids, u32 property, tStatus2& status);
  template <typename T>
  void setProperty(tAttribute<std::vector<T>> values, tAttribute<std::vector<u32>> ids, u32 property, T value,
                   tStatus2& status);
  // The place of the property among those of the switch; one that it lacks gives kErrorUnsupported.
  size_t propertyIndex(tAttribute<std::vector<u32>> ids, u32 property, tStatus2& status) const;

  IksvStorageEZPtr _storage;
  // Empty until attach finds a switch capability; attached() tests just this.
  IksvObjectEZPtr _capability;
  // May stay empty in an attached switch, so code that needs the bus tests it separately.
  IksvObjectEZPtr _analogBus;
  // Made on demand; they live as long as the switch object, as the interface promises.
  std::vector<std::unique_ptr<tTopology>> _topologies;
};

// Stands after the class because createObjectInstance needs the complete type, and staticGetClass
// is defined below it for the same reason: it returns this object.
const tClass kDriverClass(nQZORVEX100::kSwitchDriverClassName, nQZQOB100::createObjectInstance<tKSVSwitch>,
                          nQZQOB100::deleteObjectInstance);

const tClass& tKSVSwitch::staticGetClass() { return kDriverClass; }

void tKSVSwitch::attach(const nQZQOB100::tGUID& device, IksvStorage* storage, tStatus2& status) {
  guarded(status, [&] {
    _storage = IksvStorageEZPtr(storage);
    const IksvObjectEZPtr object = _storage.open(device.value, status);
    const tObjectList switches = object.getRelatedObjectsOfClass(kCapabilities, kSwitchCapabilityCLSID, status);
    const tObjectList buses = object.getRelatedObjectsOfClass(kCapabilities, kSwitchAnalogBusCapabilityCLSID, status);
    // One check covers the opening and both queries. The members are set only after it, so a
    // failed query does not leave half of a new pair behind.
    if (!status.ok()) return;
    // Only the switch capability is required. A device without a bus passes, and _analogBus is
    // then left alone.
    if (switches.empty()) return kUnit.raise(status, kErrorNotASwitch);
    // If the device has several switch capabilities, the first in the list is used.
    _capability = switches.front();
    if (!buses.empty()) _analogBus = buses.front();
  });
}

// Two different errors: kErrorNotASwitch when nothing is attached, kErrorNotFound when the switch
// has no bus.
iKSVAnalogBus* tKSVSwitch::getAnalogBus(tStatus2& status) {
  if (!attached(status)) return nullptr;
  if (!_analogBus) {
    kUnit.raise(status, kErrorNotFound);
    return nullptr;
  }
  return this;
}

void tKSVSwitch::getValidTopologiesForTerminalBlock(std::vector<tName>& names,
                                                    const nQZQOB100::tGUID& terminalBlockClass, tStatus2& status) {
  guarded(status, [&] {
    std::vector<tName> valid;
    const u32 count = getTopologyCount(status);
    for (u32 index = 0; index < count && status.ok(); ++index) {
      // The downcast holds because getTopology creates nothing but tTopology objects. It is needed
      // since takes() is not part of the interface.
      tTopology* const topology = static_cast<tTopology*>(getTopology(index, status));
      // getTopology gives null on failure, for example if the list became shorter after the count
      // was read. The error in the status then ends the loop at its next test.
      if (topology == nullptr || !topology->takes(terminalBlockClass.value, status)) continue;
      tName name;
      topology->getName(name, status);
      valid.push_back(std::move(name));
    }
    // Names gather in a local list and are handed over only if every step succeeded, so an error
    // leaves the caller's vector unchanged. If no topology fits, the result is an empty list
    // without an error.
    if (status.ok()) names = std::move(valid);
  });
}

// The empty list returned for an unattached switch looks like that of a switch without topologies;
// only the status tells them apart.
tObjectList tKSVSwitch::topologies(tStatus2& status) const {
  if (!attached(status)) return {};
  return _capability.get(kSwitchTopologies, status);
}

// With 3 topologies, 0 to 2 pass and 3 raises kErrorNotFound. The index is returned unchanged in
// either case, so the verdict is in the status alone.
u32 tKSVSwitch::checkedIndex(u32 index, tStatus2& status) const {
  const size_t count = topologies(status).size();
  if (status.ok() && index >= count) kUnit.raise(status, kErrorNotFound);
  return index;
}

void tKSVSwitch::setDefaultTopologyIndex(u32 index, tStatus2& status) {
  checkedIndex(index, status);
  _capability.set(kDefaultTopologyIndex, index, status);
}

void tKSVSwitch::setDefaultTopology(const tName& name, tStatus2& status) {
  guarded(status, [&] {
    const tObjectList all = topologies(status);
    for (u32 index = 0; index < all.size() && status.ok(); ++index) {
      // tName compares without regard to case, and the first match wins if names repeat. The
      // status is tested after the comparison so that the text from a failed read can't count as a
      // match.
      if (tName(all[index].get(kTopologyName, status)) == name && status.ok()) {
        return _capability.set(kDefaultTopologyIndex, index, status);
      }
    }
    // Reached with a good status only when no name matched, which includes a switch without
    // topologies; a match has already returned from the lambda.
    if (status.ok()) kUnit.raise(status, kErrorNotFound);
  });
}

u32 tKSVSwitch::getTopologyCount(tStatus2& status) { return static_cast<u32>(topologies(status).size()); }

iKSVSwitchTopology* tKSVSwitch::getTopology(u32 index, tStatus2& status) {
  return guardedOr<iKSVSwitchTopology*>(nullptr, status, [&]() -> iKSVSwitchTopology* {
    tObjectList all = topologies(status);
    if (!status.ok()) return nullptr;
    if (index >= all.size()) {
      kUnit.raise(status, kErrorNotFound);
      return nullptr;
    }
    // Every call adds a new wrapper, even for an index asked for before. Growing the vector moves
    // the unique_ptrs and not the topologies, so pointers handed out earlier stay valid.
    _topologies.push_back(std::make_unique<tTopology>(std::move(all[index])));
    return _topologies.back().get();
  });
}

// With IDs {7, 9}, property 9 gives 1. An unknown property gives the length of the list, 2,
// together with kErrorUnsupported, so callers must check the status before they use the place.
size_t tKSVSwitch::propertyIndex(tAttribute<std::vector<u32>> ids, u32 property, tStatus2& status) const {
  if (!attached(status)) return 0;
  const std::vector<u32> known = _capability.get(ids, status);
  const auto found = std::ranges::find(known, property);
  if (status.ok() && found == known.end()) kUnit.raise(status, kErrorUnsupported);
  return static_cast<size_t>(found - known.begin());
}

template <typename T>
T tKSVSwitch::getProperty(tAttribute<std::vector<T>> values, tAttribute<std::vector<u32>> ids, u32 property,
                          tStatus2& status) {
  const size_t index = propertyIndex(ids, property, status);
  const std::vector<T> stored = _capability.get(values, status);
  if (!status.ok()) return T();
  // The value list may be shorter than the ID list. A known property without a stored value reads
  // as zero.
  return index < stored.size() ? stored[index] : T();
}

template <typename T>
void tKSVSwitch::setProperty(tAttribute<std::vector<T>> values, tAttribute<std::vector<u32>> ids, u32 property, T value,
                             tStatus2& status) {
  // The whole value list is read, changed in one place and written back, because the store keeps
  // it as a single attribute. The ID list is never changed, so a property can't be added this way.
  guarded(status, [&] {
    const size_t index = propertyIndex(ids, property, status);
    std::vector<T> stored = _capability.get(values, status);
    if (!status.ok()) return;
    // Fills the gap with zeros: with IDs {7, 9, 12} and values {4}, setting 12 to 6 grows the list
    // to three and stores {4, 0, 6}.
    if (stored.size() <= index) stored.resize(index + 1);
    stored[index] = value;
    _capability.set(values, stored, status);
  });
}

u32 tKSVSwitch::getU32Property(u32 property, tStatus2& status) {
  return getProperty(kU32PropertyValues, kU32PropertyIDs, property, status);
}

void tKSVSwitch::setU32Property(u32 property, u32 value, tStatus2& status) {
  setProperty(kU32PropertyValues, kU32PropertyIDs, property, value, status);
}

// An ID that is listed only among the u32 properties gives kErrorUnsupported here, and the other
// way round.
f64 tKSVSwitch::getF64Property(u32 property, tStatus2& status) {
  return getProperty(kF64PropertyValues, kF64PropertyIDs, property, status);
}

void tKSVSwitch::setF64Property(u32 property, f64 value, tStatus2& status) {
  setProperty(kF64PropertyValues, kF64PropertyIDs, property, value, status);
}

}  // namespace
}  // namespace nQZDRASK100
