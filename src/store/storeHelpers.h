// What every area uses on store objects with an output to fill: typed attributes, lists and queries, the cascade
// delete, the store's change number, and the order of objects by a text.
//
// Each helper does nothing once the status holds an error, unless it says otherwise, and never replaces an error that
// is there. Store failures are bare codes (see codeOfStoreResult), and running out of memory is kErrorOutOfMemory. A
// missing object gives kErrorObjectMissing, a missing storage kErrorNullArgument. They hold no state. Any thread.
#pragma once

#include <qzplatform/ksvEZPtr.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/operation.h"

namespace nQZORVEX100 {

using nQZPlatform::tAttribute;
using nQZPlatform::tCondition;
using nQZPlatform::tListAttribute;
using nQZPlatform::tObjectList;
using nQZPlatform::tTextAttribute;
using nQZPlatform::tTextList;

// Leaves `text` as it was when the store gives no text.
void getStringAttribute(const IksvObjectEZPtr& object, tTextAttribute attribute, std::u16string& text,
                        tStatus2& status);

// Empties `members` even when the status holds an error, then gives the list in its order.
void getObjectListAttribute(const IksvObjectEZPtr& object, tListAttribute attribute, tObjectList& members,
                            tStatus2& status);
// Replaces the list with these members in this order. It writes nothing when the status holds an error, so that
// writing back a list whose reading failed cannot empty it.
void setObjectListAttribute(const IksvObjectEZPtr& object, tListAttribute attribute, const tObjectList& members,
                            tStatus2& status);
// The members of the list that are of that class or of one below it, in order.
void getRelatedObjectsOfClass(const IksvObjectEZPtr& object, tListAttribute attribute, const _GUID& classID,
                              tObjectList& members, tStatus2& status);

// These replace the output with the array in its order.
void getStringListAttribute(const IksvObjectEZPtr& object, tAttribute<tTextList> attribute, std::vector<tName>& texts,
                            tStatus2& status);
void getStringListAttribute(const IksvObjectEZPtr& object, tAttribute<tTextList> attribute,
                            std::vector<std::u16string>& texts, tStatus2& status);
void getLongListAttribute(const IksvObjectEZPtr& object, tAttribute<std::vector<i32>> attribute,
                          std::vector<i32>& values, tStatus2& status);
void getU32ListAttribute(const IksvObjectEZPtr& object, tAttribute<std::vector<u32>> attribute,
                         std::vector<u32>& values, tStatus2& status);
void getDoubleListAttribute(const IksvObjectEZPtr& object, tAttribute<std::vector<f64>> attribute,
                            std::vector<f64>& values, tStatus2& status);
void setDoubleListAttribute(const IksvObjectEZPtr& object, tAttribute<std::vector<f64>> attribute,
                            const std::vector<f64>& values, tStatus2& status);

// The objects of the class, and of those below it, that meet every condition, in order of creation. Both empty the
// output even when the status holds an error.
void runQuery(const IksvStorageEZPtr& storage, const _GUID& classID, std::initializer_list<tCondition> conditions,
              std::vector<_GUID>& matches, tStatus2& status);
void runObjectQuery(const IksvStorageEZPtr& storage, const _GUID& classID, std::initializer_list<tCondition> conditions,
                    tObjectList& matches, tStatus2& status);

// The object, when it can be opened and is of the class or of one below it; else none. It takes no status, since the
// callers raise a code of their own in place of whatever kept the object from them.
IksvObjectEZPtr openObjectOfClass(const IksvStorageEZPtr& storage, const _GUID& id, const _GUID& classID);

// Appends the GUID of the object and of everything that it owns, each once, an owner before what it owns. Owning
// references are followed, a child's references to its parents are not. It stops at the first failure of the store.
void collectOwnedObjects(const IksvObjectEZPtr& object, std::vector<_GUID>& collected, tStatus2& status);

// Deletes the object and everything that it owns. No object is nothing to do. Takes no status: it gives the store's
// failure unmapped, 0 on success. When the objects cannot all be found, it deletes those that were and gives that
// failure; else it tries every delete and gives the last failure.
HRESULT deleteObjectTree(const IksvStorageEZPtr& storage, const IksvObjectEZPtr& object) noexcept;

// Hands a serialised block to the device loader of the storage's host, once the storage's pending changes have been
// committed. A storage that cannot take blocks gives its refusal unmapped.
void postToDeviceLoader(const IksvStorageEZPtr& storage, const nQZPlatform::tBytes& block, tStatus2& status);

// Adds one to the storage's change number, which another process reads to learn that the configuration has changed.
// A storage without one starts at 1.
void incrementChangeCounter(IksvStorageEZPtr storage, tStatus2& status);

// 1 for a host that names this computer: the empty text, "localhost" or "127.0.0.1", with case. 0 when the status
// holds an error.
u32 isLocalHost(const std::u16string& host, tStatus2& status);

// Negative, 0 or positive. A run of digits in both texts compares by its number, so Dev2 sorts before Dev10; other
// units compare without regard to the case of ASCII letters. After that the shorter text comes first.
i32 naturalCompare(std::u16string_view a, std::u16string_view b) noexcept;

// Whether a sorts before b by naturalCompare of the attribute. No object sorts first, and a text that cannot be read
// is empty.
bool compareObjectsByStringAttribute(tTextAttribute attribute, const IksvObjectEZPtr& a,
                                     const IksvObjectEZPtr& b) noexcept;

// By device identifier, or by another text. Objects of equal texts keep no particular order.
void sortObjectsByIdentifier(tObjectList& objects);
void sortObjectsByIdentifier(tObjectList& objects, tTextAttribute attribute);

}  // namespace nQZORVEX100
