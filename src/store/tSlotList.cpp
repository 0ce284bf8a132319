// The slot lists of chassis and carriers.
#include "store/tSlotList.h"

#include <qzorvex/gx/codes.h>

#include "foundation/asciiText.h"
#include "store/attributes.h"
#include "store/classes.h"

namespace nQZORVEX100 {

tSlotList tSlotList::read(const IksvObjectEZPtr& configuration, tListAttribute attribute, tStatus2& status) {
  tObjectList slots;
  getRelatedObjectsOfClass(configuration, attribute, kDeviceCLSID, slots, status);
  return tSlotList(std::move(slots));
}

IksvObjectEZPtr tSlotList::makePlaceholder(const IksvStorageEZPtr& storage, const IksvObjectEZPtr& configuration,
                                           tStatus2& status) {
  return guarded(status, [&] {
    IksvObjectEZPtr placeholder = storage.create(kEmptySlotCLSID, status);
    setObjectListAttribute(placeholder, kParentsAttribute, {configuration}, status);
    placeholder.set(kInstanceInUseAttribute, 1, status);
    return status.ok() ? placeholder : IksvObjectEZPtr();
  });
}

IksvObjectEZPtr tSlotList::makeNumberedPlaceholder(const IksvStorageEZPtr& storage,
                                                   const IksvObjectEZPtr& configuration, u32 slot, bool phantom,
                                                   tStatus2& status) {
  const IksvObjectEZPtr placeholder = makePlaceholder(storage, configuration, status);
  if (phantom) markAsPhantom(placeholder, status);
  if (status.ok()) placeholder.set(kDisplayNameAttribute, decimalText(slot + 1), status);
  return placeholder;
}

bool tSlotList::isPlaceholder(const IksvObjectEZPtr& object, tStatus2& status) {
  return object && object.isA(kEmptySlotCLSID, status);
}

IksvObjectEZPtr tSlotList::at(u32 slot, tStatus2& status, tErrorPlace place) const {
  if (!status.ok()) return {};
  if (!holds(slot)) {
    place.unit.raise(status, kErrorNoSuchSlot, place.line);
    return {};
  }
  return _slots[slot];
}

bool tSlotList::isEmpty(u32 slot, tStatus2& status) const { return holds(slot) && isPlaceholder(_slots[slot], status); }

std::optional<u32> tSlotList::find(const _GUID& object, tStatus2& status) const {
  for (u32 slot = 0; slot < _slots.size() && status.ok(); ++slot) {
    if (_slots[slot].guid(status) == object) return slot;
  }
  return std::nullopt;
}

void tSlotList::put(u32 slot, IksvObjectEZPtr object) {
  if (holds(slot)) _slots[slot] = std::move(object);
}

void tSlotList::write(const IksvObjectEZPtr& configuration, std::initializer_list<tListAttribute> attributes,
                      tStatus2& status) const {
  for (const tListAttribute attribute : attributes) setObjectListAttribute(configuration, attribute, _slots, status);
}

}  // namespace nQZORVEX100
