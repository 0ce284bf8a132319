// The channel and task items that a session's configuration program shows.
//
// A session holds one for its whole life and hands it out by reference; it is never copied or made alone. It may be
// used from any thread that may use its session.
//
// An item is a store object of the session's primary storage, never of an offline one, with a name, an assistant
// information text and an assistant UI blob. Nothing is cached: each member reads and writes the store, and every
// change moves the store's change number, so that other processes notice it. Changes are kept when the session saves;
// items are deleted through the session, like any other object.
//
// Channel items and task items share one name space, without regard to case: no two items have the same name.
#pragma once

#include <qzorvex/common.h>

#include <string>
#include <vector>

namespace nQZORVEX100 {

class QZ_EXPORT tChannelTaskUIConfiguration {
 public:
  explicit tChannelTaskUIConfiguration(tTrelConfigurationImpl& session) : _session(&session) {}
  tChannelTaskUIConfiguration(const tChannelTaskUIConfiguration&) = delete;
  tChannelTaskUIConfiguration& operator=(const tChannelTaskUIConfiguration&) = delete;

  // A new item with the name. `item` is the null GUID beforehand, and stays the GUID of the object made when the name
  // is refused: that object is deleted again, and nothing of it stays in the store. A name that breaks a rule of
  // names: that rule's code. A channel item with the name: kErrorChannelItemNameTaken; a task item with it:
  // kErrorTaskItemNameTaken, except that an item of the other kind gives kErrorNameOfTaskItem when a channel item is
  // made and kErrorNameOfChannelItem when a task item is, each naming the name.
  void createChannelUIItem(const tName& name, _GUID& item, tStatus2& status);
  void createTaskUIItem(const tName& name, _GUID& item, tStatus2& status);

  // Renames the item; the name that it has is no conflict. Another channel item with the name:
  // kErrorChannelItemNameTaken; another task item: kErrorTaskItemNameTaken. An object that is neither kind of item:
  // kErrorNotAnItem. A name that breaks a rule of names: that rule's code. No object with the GUID:
  // kErrorObjectMissing.
  void setUIItemName(const _GUID& item, const tName& name, tStatus2& status);
  // Of any object, item or not; the empty text when it has none.
  void getUIItemName(const _GUID& item, tName& name, tStatus2& status);

  // Any text, on any object; the empty text when it has none.
  void setUIItemAssistantInformation(const _GUID& item, const std::u16string& text, tStatus2& status);
  void getUIItemAssistantInformation(const _GUID& item, std::u16string& text, tStatus2& status);

  // The item of that kind that has the name, without regard to case. None: kErrorNotFound, and `item` is left alone.
  void getChannelUIItemFromName(const tName& name, _GUID& item, tStatus2& status);
  void getTaskUIItemFromName(const tName& name, _GUID& item, tStatus2& status);

  // Append every item of the kind, in order of creation.
  void getAllTaskUIItems(std::vector<_GUID>& items, tStatus2& status);
  void getAllChannelUIItems(std::vector<_GUID>& items, tStatus2& status);

  // Resets the item's assistant UI blob to the single byte 0.
  void clearAssistantUIBlob(const _GUID& item, tStatus2& status);

 private:
  tTrelConfigurationImpl* _session;
};

}  // namespace nQZORVEX100
