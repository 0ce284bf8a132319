#include <cstring>

#include "glyphor/flatFixture.h"

namespace nQZTest {
namespace {

constexpr char kNullText[] = "00000000-0000-0000-0000-000000000000";
// What a buffer holds before an export that writes nothing.
constexpr char kUntouched[] = "untouched";

using tCreate = void (*)(tConfigHandle, const char*, char*, i32*);
using tListLength = void (*)(tConfigHandle, u32*, i32*);
using tList = void (*)(tConfigHandle, char*, i32*);

struct tMade {
  std::string item;
  i32 status;
};

tMade made(tConfigHandle session, tCreate create, const char* name, i32 incoming = 0) {
  char item[kLargeBuffer];
  std::strcpy(item, kUntouched);
  i32 status = incoming;
  create(session, name, item, &status);
  return {item, status};
}

struct tListed {
  u32 length;
  std::string list;
  size_t written;
  i32 status;
};

// A list pair, with the getter's buffer exactly as long as the length export said.
tListed listed(tConfigHandle session, tListLength length, tList getter) {
  tListed result{0, {}, 0, 0};
  length(session, &result.length, &result.status);
  std::vector<char> buffer(result.length + 1, 'x');
  i32 second = 0;
  getter(session, buffer.data(), &second);
  EXPECT_EQ(second, result.status);
  EXPECT_EQ(buffer[result.length], 'x') << "the getter wrote beyond the length";
  result.list = buffer.data();
  result.written = result.list.size() + 1;
  return result;
}

TEST(FlatItems, ListLengthsCountThirtyNineBytesForEachItem) {
  const tHandle session(openFlat());
  const struct {
    tListLength length;
    tList getter;
  } kinds[] = {{gxGetAllTaskUIItemsStringLength, gxGetAllTaskUIItems},
               {gxGetAllChannelUIItemsStringLength, gxGetAllChannelUIItems}};
  for (const auto& kind : kinds) {
    const tListed none = listed(session, kind.length, kind.getter);
    EXPECT_EQ(none.length, 1U);
    EXPECT_EQ(none.list, "");
    EXPECT_EQ(none.status, 0);
  }

  const tMade first = made(session, gxCreateTaskUIItem, "Acquire");
  const tMade second = made(session, gxCreateTaskUIItem, "Log");
  const tMade channel = made(session, gxCreateChannelUIItem, "Voltage In");
  const tListed tasks = listed(session, gxGetAllTaskUIItemsStringLength, gxGetAllTaskUIItems);
  EXPECT_EQ(tasks.length, 79U);
  EXPECT_EQ(tasks.written, 74U);
  EXPECT_EQ(tasks.list, first.item + "|" + second.item);
  const tListed channels = listed(session, gxGetAllChannelUIItemsStringLength, gxGetAllChannelUIItems);
  EXPECT_EQ(channels.length, 40U);
  EXPECT_EQ(channels.list, channel.item);
}

TEST(FlatItems, AreMadeNamedAndFoundThroughTheirTexts) {
  const tHandle session(openFlat());
  const tMade channel = made(session, gxCreateChannelUIItem, "V");
  ASSERT_EQ(channel.status, 0);
  i32 status = 0;
  EXPECT_EQ(textOf(session, gxGetUIItemNameStringLength, gxGetUIItemName, channel.item, status), "V");

  gxSetUIItemName(session, channel.item.c_str(), "Voltage In", &status);
  gxSetUIItemAssistantInformation(session, channel.item.c_str(), "wire: ai0", &status);
  EXPECT_EQ(textOf(session, gxGetUIItemNameStringLength, gxGetUIItemName, channel.item, status), "Voltage In");
  EXPECT_EQ(textOf(session, gxGetUIItemAssistantInformationStringLength, gxGetUIItemAssistantInformation, channel.item,
                   status),
            "wire: ai0");
  EXPECT_EQ(status, 0);

  const struct {
    tCreate lookup;
    const char* name;
    std::string found;
    i32 code;
  } lookups[] = {
      {gxGetChannelUIItemFromName, "voltage in", channel.item, 0},
      {gxGetTaskUIItemFromName, "Voltage In", kNullText, kErrorNotFound},
  };
  for (const auto& l : lookups) {
    const tMade found = made(session, l.lookup, l.name);
    EXPECT_EQ(found.item, l.found) << l.name;
    EXPECT_EQ(found.status, l.code) << l.name;
  }
}

TEST(FlatItems, ARefusedCreateWritesTheGUIDOfTheObjectThatIsGone) {
  const tHandle session(openFlat());
  made(session, gxCreateChannelUIItem, "Voltage In");
  const struct {
    tCreate create;
    const char* name;
    i32 code;
  } cases[] = {{gxCreateTaskUIItem, "VOLTAGE IN", kErrorNameOfChannelItem},
               {gxCreateChannelUIItem, "Voltage In", kErrorChannelItemNameTaken},
               {gxCreateChannelUIItem, "", kErrorEmptyName}};
  for (const auto& c : cases) {
    const tMade refused = made(session, c.create, c.name);
    EXPECT_EQ(refused.status, c.code) << c.name;
    EXPECT_EQ(refused.item.size(), 36U);
    EXPECT_NE(refused.item, kNullText);
    i32 status = 0;
    gxDestroyObject(session, refused.item.c_str(), &status);
    EXPECT_EQ(status, kErrorObjectMissing) << "nothing of it stays";
  }
  EXPECT_EQ(listed(session, gxGetAllTaskUIItemsStringLength, gxGetAllTaskUIItems).length, 1U);
}

TEST(FlatItems, AnUnknownHandleOrAnIncomingErrorChangesNothing) {
  const tHandle session(openFlat());
  const struct {
    tConfigHandle handle;
    i32 incoming;
    std::string item;
    u32 length;
    i32 code;
  } cases[] = {
      {0, 0, kUntouched, 99, kErrorInvalidHandle},
      {0, kErrorUnsupported, kUntouched, 99, kErrorUnsupported},
      {session, kErrorUnsupported, kNullText, 1, kErrorUnsupported},
  };
  for (const auto& c : cases) {
    const tMade refused = made(c.handle, gxCreateChannelUIItem, "Voltage In", c.incoming);
    EXPECT_EQ(refused.item, c.item);
    EXPECT_EQ(refused.status, c.code);
    u32 length = 99;
    i32 status = c.incoming;
    gxGetAllChannelUIItemsStringLength(c.handle, &length, &status);
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(status, c.code);
  }
  EXPECT_EQ(listed(session, gxGetAllChannelUIItemsStringLength, gxGetAllChannelUIItems).length, 1U);
}

}  // namespace
}  // namespace nQZTest
