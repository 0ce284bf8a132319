// The slots of a chassis or a carrier: one object per slot in a reference list of its configuration, slot 0 first.
// An empty slot holds a placeholder of kEmptySlotCLSID, so the list keeps its length and a slot keeps its place
// whatever goes in or comes out. The same placeholder stands for "none" in the other per-slot lists (digitizers,
// cabled devices).
//
// A value read from the store and written back whole: the store cannot merge two changes of one slot list, so a list
// is read, changed here and written once. Any thread; one value is not shared between threads.
#pragma once

#include <optional>

#include "store/storeHelpers.h"

namespace nQZORVEX100 {

// Where an operation raises an error: its unit and its published line.
struct tErrorPlace {
  const tErrorUnit& unit;
  u32 line;
};

class tSlotList {
 public:
  tSlotList() = default;

  // The objects of the list that are devices, as every slot object is, in slot order. Empty on an error.
  static tSlotList read(const IksvObjectEZPtr& configuration, tListAttribute attribute, tStatus2& status);

  // A new placeholder for a slot of the configuration: its parents are the configuration alone, and it is in use.
  static IksvObjectEZPtr makePlaceholder(const IksvStorageEZPtr& storage, const IksvObjectEZPtr& configuration,
                                         tStatus2& status);
  // The same, named by its slot counted from 1. Of an offline chassis or a simulated carrier it is a phantom that
  // stays.
  static IksvObjectEZPtr makeNumberedPlaceholder(const IksvStorageEZPtr& storage, const IksvObjectEZPtr& configuration,
                                                 u32 slot, bool phantom, tStatus2& status);
  // Whether the object stands for an empty slot. No object is no placeholder.
  static bool isPlaceholder(const IksvObjectEZPtr& object, tStatus2& status);

  size_t size() const { return _slots.size(); }
  bool holds(u32 slot) const { return slot < _slots.size(); }
  const tObjectList& objects() const { return _slots; }

  // The object in the slot. A slot beyond the last raises kErrorNoSuchSlot at `place` and gives no object.
  IksvObjectEZPtr at(u32 slot, tStatus2& status, tErrorPlace place) const;
  // Whether the slot holds a placeholder. A slot beyond the last is not empty.
  bool isEmpty(u32 slot, tStatus2& status) const;
  // The first slot that holds the object, or nullopt.
  std::optional<u32> find(const _GUID& object, tStatus2& status) const;

  // Puts the object into the slot in place of what was there; nothing for a slot beyond the last.
  void put(u32 slot, IksvObjectEZPtr object);
  // Writes the list to each attribute of the configuration, in the order given.
  void write(const IksvObjectEZPtr& configuration, std::initializer_list<tListAttribute> attributes,
             tStatus2& status) const;

 private:
  explicit tSlotList(tObjectList slots) : _slots(std::move(slots)) {}

  tObjectList _slots;
};

}  // namespace nQZORVEX100
