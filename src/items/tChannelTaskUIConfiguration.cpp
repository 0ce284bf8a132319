// Channel and task items: store objects of the primary storage that the configuration program names and annotates.
#include <qzorvex/tChannelTaskUIConfiguration.h>
#include <qzorvex/tStatDevCapHierarchyTable.h>
#include <qzplatform/tStatus2Description.h>

#include <optional>

#include "foundation/qznesk/stringUtilities.h"
#include "session/tTrelConfigurationImpl.h"
#include "store/attributes.h"
#include "store/storeHelpers.h"

namespace nQZORVEX100 {
namespace {

constexpr tErrorUnit kUnit{"tChannelTaskUIConfiguration"};

constexpr _GUID kChannelUIItemCLSID = guid("B5F05770-7C71-3A03-C9FB-F73F35629FC1");
constexpr _GUID kTaskUIItemCLSID = guid("0A806145-1BF3-3A50-0B5E-F969F56C8E2A");

// Written once, when the item is made; the class alone decides what an item is.
constexpr tAttribute<_GUID> kUIItemKindAttribute{0xE0C10015};
constexpr _GUID kChannelUIItemKind = guid("B3DE8520-C4FF-4A92-A054-4A05C72B33E5");
constexpr _GUID kTaskUIItemKind = guid("4F4910A5-76B4-46AA-96E2-7741F5C54D92");

// The name is kept twice: as the item's own, and as the display name that every object may have.
constexpr tTextAttribute kUIItemNameAttribute{0xB8C00013};
constexpr tTextAttribute kUIItemAssistantInfoAttribute{0xB8C00014};
constexpr tAttribute<nQZPlatform::tBytes> kAssistantUIBlobAttribute{0xE2C00012};

// What a new item of one kind is made of, and how a name that an item of the other kind holds is reported.
struct tItemKind {
  const _GUID& classID;
  const _GUID& kind;
  i32 otherKindHolds;
  i32 code;
  i32 reportItem;
  u32 line;
};

constexpr tItemKind kChannelItem{
    kChannelUIItemCLSID, kChannelUIItemKind, kErrorTaskItemNameTaken, kErrorNameOfTaskItem, 0, 59};
constexpr tItemKind kTaskItem{
    kTaskUIItemCLSID, kTaskUIItemKind, kErrorChannelItemNameTaken, kErrorNameOfChannelItem, 178, 96};

void raiseNamingItem(tStatus2& status, const tItemKind& kind, const tName& name) {
  tStatus2 local;
  nQZWELM100::tStatus2Description description(local);
  description.addReportItem(kind.reportItem, nQZWELM100::tWStringReportable(name.exact(), local), local);
  if (local.failed()) return status.merge(local);
  kUnit.raise(status, kind.code, description, kind.line);
}

using tLookup = void (tChannelTaskUIConfiguration::*)(const tName&, _GUID&, tStatus2&);

// Whether an item other than `self` that the lookup finds has the name. Only "none has it" leaves the name free: any
// other failure of the lookup is the caller's too.
bool heldByAnother(tChannelTaskUIConfiguration& items, tLookup lookup, const tName& name, const _GUID& self,
                   tStatus2& status) {
  if (!status.ok()) return false;
  tStatus2 found = status;
  _GUID holder = kNullGUID;
  (items.*lookup)(name, holder, found);
  if (found.failed() && found.code() != kErrorNotFound) status.merge(found);
  return found.ok() && holder != self;
}

// The rule of names for the object's kind of item; none for an object that is no item.
std::optional<u32> nameKindOf(const IksvObjectEZPtr& object, tStatus2& status) {
  const _GUID classID = object.classGUID(status);
  if (isType(classID, kChannelUIItemCLSID, status) != 0) return kChannelItemName;
  if (isType(classID, kTaskUIItemCLSID, status) != 0) return kTaskItemName;
  return std::nullopt;
}

void findItemByName(const IksvStorageEZPtr& storage, const _GUID& classID, const tName& name, _GUID& item, u32 line,
                    tStatus2& status) {
  guarded(status, [&] {
    std::vector<_GUID> found;
    runQuery(storage, classID, {tCondition(kUIItemNameAttribute, name.exact())}, found, status);
    if (!status.ok()) return;
    if (found.empty()) return kUnit.raise(status, kErrorNotFound, line);
    item = found.front();
  });
}

void appendItems(const IksvStorageEZPtr& storage, const _GUID& classID, std::vector<_GUID>& items, tStatus2& status) {
  guarded(status, [&] {
    std::vector<_GUID> found;
    runQuery(storage, classID, {}, found, status);
    if (status.ok()) items.insert(items.end(), found.begin(), found.end());
  });
}

void createItem(tChannelTaskUIConfiguration& items, const IksvStorageEZPtr& storage, const tItemKind& kind,
                const tName& name, _GUID& item, tStatus2& status) {
  if (!status.ok()) return;
  item = kNullGUID;
  IksvObjectEZPtr created;
  guarded(status, [&] {
    created = storage.create(kind.classID, status);
    created.set(kUIItemKindAttribute, kind.kind, status);
    created.copyGUIDTo(item, status);
    items.setUIItemName(item, name, status);
    incrementChangeCounter(storage, status);
  });
  if (status.ok()) return;

  // A refused item leaves nothing behind. The status holds the refusal, so the delete reports to one of its own.
  if (created) {
    tStatus2 discarded;
    storage.destroy(created.guid(discarded), discarded);
  }
  if (status.code() == kind.otherKindHolds) {
    status.clear();
    raiseNamingItem(status, kind, name);
  }
}

}  // namespace

void tChannelTaskUIConfiguration::createChannelUIItem(const tName& name, _GUID& item, tStatus2& status) {
  createItem(*this, _session->primaryStorage(), kChannelItem, name, item, status);
}

void tChannelTaskUIConfiguration::createTaskUIItem(const tName& name, _GUID& item, tStatus2& status) {
  createItem(*this, _session->primaryStorage(), kTaskItem, name, item, status);
}

void tChannelTaskUIConfiguration::setUIItemName(const _GUID& item, const tName& name, tStatus2& status) {
  guarded(status, [&] {
    const IksvStorageEZPtr& storage = _session->primaryStorage();
    const IksvObjectEZPtr object = storage.open(item, status);
    if (heldByAnother(*this, &tChannelTaskUIConfiguration::getChannelUIItemFromName, name, item, status)) {
      return kUnit.raise(status, kErrorChannelItemNameTaken, 113);
    }
    if (heldByAnother(*this, &tChannelTaskUIConfiguration::getTaskUIItemFromName, name, item, status)) {
      return kUnit.raise(status, kErrorTaskItemNameTaken, 119);
    }
    const std::optional<u32> rule = nameKindOf(object, status);
    if (!status.ok()) return;
    if (!rule) return kUnit.raise(status, kErrorNotAnItem, 130);
    validateName(name.exact(), *rule, status);
    object.set(kUIItemNameAttribute, name.exact(), status);
    object.set(kDisplayNameAttribute, name.exact(), status);
    incrementChangeCounter(storage, status);
  });
}

void tChannelTaskUIConfiguration::getUIItemName(const _GUID& item, tName& name, tStatus2& status) {
  guarded(status, [&] {
    std::u16string stored = name.exact();
    getStringAttribute(_session->primaryStorage().open(item, status), kUIItemNameAttribute, stored, status);
    if (status.ok()) name = std::move(stored);
  });
}

void tChannelTaskUIConfiguration::setUIItemAssistantInformation(const _GUID& item, const std::u16string& text,
                                                                tStatus2& status) {
  guarded(status, [&] {
    const IksvStorageEZPtr& storage = _session->primaryStorage();
    storage.open(item, status).set(kUIItemAssistantInfoAttribute, text, status);
    incrementChangeCounter(storage, status);
  });
}

void tChannelTaskUIConfiguration::getUIItemAssistantInformation(const _GUID& item, std::u16string& text,
                                                                tStatus2& status) {
  guarded(status, [&] {
    getStringAttribute(_session->primaryStorage().open(item, status), kUIItemAssistantInfoAttribute, text, status);
  });
}

void tChannelTaskUIConfiguration::getChannelUIItemFromName(const tName& name, _GUID& item, tStatus2& status) {
  findItemByName(_session->primaryStorage(), kChannelUIItemCLSID, name, item, 171, status);
}

void tChannelTaskUIConfiguration::getTaskUIItemFromName(const tName& name, _GUID& item, tStatus2& status) {
  findItemByName(_session->primaryStorage(), kTaskUIItemCLSID, name, item, 187, status);
}

void tChannelTaskUIConfiguration::getAllTaskUIItems(std::vector<_GUID>& items, tStatus2& status) {
  appendItems(_session->primaryStorage(), kTaskUIItemCLSID, items, status);
}

void tChannelTaskUIConfiguration::getAllChannelUIItems(std::vector<_GUID>& items, tStatus2& status) {
  appendItems(_session->primaryStorage(), kChannelUIItemCLSID, items, status);
}

void tChannelTaskUIConfiguration::clearAssistantUIBlob(const _GUID& item, tStatus2& status) {
  guarded(status, [&] {
    const IksvStorageEZPtr& storage = _session->primaryStorage();
    storage.open(item, status).set(kAssistantUIBlobAttribute, nQZPlatform::tBytes{0}, status);
    incrementChangeCounter(storage, status);
  });
}

}  // namespace nQZORVEX100
