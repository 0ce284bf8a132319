// The flat exports of channel and task items. Each calls the member of the item area that does its work.
#include <qzorvex/gx.h>
#include <qzorvex/tChannelTaskUIConfiguration.h>

#include "glyphor/frame.h"

using namespace nQZORVEX100;

static tChannelTaskUIConfiguration& itemsOf(tCall& call) { return call.session().getChannelTaskUIConfiguration(); }

using tByName = void (tChannelTaskUIConfiguration::*)(const tName&, _GUID&, tStatus2&);
using tListing = void (tChannelTaskUIConfiguration::*)(std::vector<_GUID>&, tStatus2&);

// The GUID of the object made, also when it was deleted again because the name was refused.
static void createItem(tCall& call, tByName member, const char* name, char* item) {
  _GUID created = kNullGUID;
  (itemsOf(call).*member)(call.name(name), created, call.status);
  call.putGuidAsWritten(created, item);
}

static void itemFromName(tCall& call, tByName member, const char* name, char* item) {
  _GUID found = kNullGUID;
  (itemsOf(call).*member)(call.name(name), found, call.status);
  call.putGuid(found, item);
}

static std::vector<_GUID> allItems(tCall& call, tListing member) {
  std::vector<_GUID> items;
  (itemsOf(call).*member)(items, call.status);
  return items;
}

static tName itemName(tCall& call, const char* item) {
  tName name;
  itemsOf(call).getUIItemName(call.guid(item), name, call.status);
  return name;
}

static std::u16string assistantInformation(tCall& call, const char* item) {
  std::u16string text;
  itemsOf(call).getUIItemAssistantInformation(call.guid(item), text, call.status);
  return text;
}

void gxCreateChannelUIItem(tConfigHandle session, const char* name, char* item, i32* status) {
  frame(session, status, {name, item},
        [&](tCall& call) { createItem(call, &tChannelTaskUIConfiguration::createChannelUIItem, name, item); });
}

void gxCreateTaskUIItem(tConfigHandle session, const char* name, char* item, i32* status) {
  frame(session, status, {name, item},
        [&](tCall& call) { createItem(call, &tChannelTaskUIConfiguration::createTaskUIItem, name, item); });
}

void gxSetUIItemName(tConfigHandle session, const char* item, const char* name, i32* status) {
  frame(session, status, {item, name}, [&](tCall& call) {
    const _GUID id = call.guid(item);
    itemsOf(call).setUIItemName(id, call.name(name), call.status);
  });
}

void gxGetUIItemNameStringLength(tConfigHandle session, const char* item, u32* length, i32* status) {
  frame(session, status, {item, length}, [&](tCall& call) { call.putLength(itemName(call, item), length); });
}

void gxGetUIItemName(tConfigHandle session, const char* item, char* name, i32* status) {
  frame(session, status, {item, name}, [&](tCall& call) { call.putText(itemName(call, item), name); });
}

void gxSetUIItemAssistantInformation(tConfigHandle session, const char* item, const char* information, i32* status) {
  frame(session, status, {item, information}, [&](tCall& call) {
    const _GUID id = call.guid(item);
    itemsOf(call).setUIItemAssistantInformation(id, call.name(information).exact(), call.status);
  });
}

void gxGetUIItemAssistantInformationStringLength(tConfigHandle session, const char* item, u32* length, i32* status) {
  frame(session, status, {item, length},
        [&](tCall& call) { call.putLength(assistantInformation(call, item), length); });
}

void gxGetUIItemAssistantInformation(tConfigHandle session, const char* item, char* information, i32* status) {
  frame(session, status, {item, information},
        [&](tCall& call) { call.putText(assistantInformation(call, item), information); });
}

void gxGetChannelUIItemFromName(tConfigHandle session, const char* name, char* item, i32* status) {
  frame(session, status, {name, item},
        [&](tCall& call) { itemFromName(call, &tChannelTaskUIConfiguration::getChannelUIItemFromName, name, item); });
}

void gxGetTaskUIItemFromName(tConfigHandle session, const char* name, char* item, i32* status) {
  frame(session, status, {name, item},
        [&](tCall& call) { itemFromName(call, &tChannelTaskUIConfiguration::getTaskUIItemFromName, name, item); });
}

void gxGetAllTaskUIItemsStringLength(tConfigHandle session, u32* length, i32* status) {
  frame(session, status, {length}, [&](tCall& call) {
    call.putGuidListLength(allItems(call, &tChannelTaskUIConfiguration::getAllTaskUIItems), length,
                           kCompactGuidListEntrySize);
  });
}

void gxGetAllTaskUIItems(tConfigHandle session, char* list, i32* status) {
  frame(session, status, {list},
        [&](tCall& call) { call.putGuidList(allItems(call, &tChannelTaskUIConfiguration::getAllTaskUIItems), list); });
}

void gxGetAllChannelUIItemsStringLength(tConfigHandle session, u32* length, i32* status) {
  frame(session, status, {length}, [&](tCall& call) {
    call.putGuidListLength(allItems(call, &tChannelTaskUIConfiguration::getAllChannelUIItems), length,
                           kCompactGuidListEntrySize);
  });
}

void gxGetAllChannelUIItems(tConfigHandle session, char* list, i32* status) {
  frame(session, status, {list}, [&](tCall& call) {
    call.putGuidList(allItems(call, &tChannelTaskUIConfiguration::getAllChannelUIItems), list);
  });
}
