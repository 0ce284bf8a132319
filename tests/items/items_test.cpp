#include <qzorvex/tChannelTaskUIConfiguration.h>
#include <qzplatform/ksvEZPtr.h>
#include <qzplatform/reportables.h>
#include <qzplatform/tStatus2Description.h>

#include <functional>

#include "session/faultyStore.h"
#include "session/sessionFixture.h"

namespace nQZTest {
namespace {

using nQZORVEX100::tChannelTaskUIConfiguration;
using nQZORVEX100::tName;
using nQZPlatform::guid;
using nQZPlatform::kNullGUID;

constexpr _GUID kChannelUIItemCLSID = guid("B5F05770-7C71-3A03-C9FB-F73F35629FC1");
constexpr _GUID kTaskUIItemCLSID = guid("0A806145-1BF3-3A50-0B5E-F969F56C8E2A");
constexpr _GUID kPolynomialScaleCLSID = guid("21D1E663-560A-3C9B-BA68-B33D24531745");
constexpr _GUID kChangeCounterCLSID = guid("8546CB96-0764-389D-F5FB-F77B9F8F8BC5");
constexpr _GUID kChannelKind = guid("B3DE8520-C4FF-4A92-A054-4A05C72B33E5");
constexpr _GUID kTaskKind = guid("4F4910A5-76B4-46AA-96E2-7741F5C54D92");

constexpr nQZPlatform::tAttribute<_GUID> kStoredKind{0xE0C10015};
constexpr nQZPlatform::tTextAttribute kStoredName{0xB8C00013};
constexpr nQZPlatform::tTextAttribute kStoredDisplayName{0xB8C0000B};
constexpr nQZPlatform::tAttribute<nQZPlatform::tBytes> kStoredBlob{0xE2C00012};
constexpr nQZPlatform::tAttribute<nQZPlatform::tBytes> kChangeNumber{0xE2C00028};

using tMake = void (tChannelTaskUIConfiguration::*)(const tName&, _GUID&, tStatus2&);
constexpr tMake kChannel = &tChannelTaskUIConfiguration::createChannelUIItem;
constexpr tMake kTask = &tChannelTaskUIConfiguration::createTaskUIItem;

tChannelTaskUIConfiguration& itemsOf(tTrelConfiguration& session) { return session.getChannelTaskUIConfiguration(); }

_GUID make(tTrelConfiguration& session, tMake kind, const std::u16string& name) {
  tStatus2 status;
  _GUID item = kNullGUID;
  (itemsOf(session).*kind)(name, item, status);
  EXPECT_EQ(status.code(), 0) << originOf(status) << " making " << printable(name);
  return item;
}

IksvObjectEZPtr objectOf(tTrelConfiguration& session, const _GUID& id) {
  tStatus2 status;
  return IksvStorageEZPtr(session.getPrimaryStorage(status)).open(id, status);
}

// The channel items, then the task items.
std::vector<_GUID> allItems(tTrelConfiguration& session) {
  tStatus2 status;
  std::vector<_GUID> items;
  itemsOf(session).getAllChannelUIItems(items, status);
  itemsOf(session).getAllTaskUIItems(items, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  return items;
}

u64 changeNumberOf(tTrelConfiguration& session) {
  tStatus2 status;
  const IksvStorageEZPtr storage(session.getPrimaryStorage(status));
  const nQZPlatform::tObjectList counters = storage.runObjectQuery(kChangeCounterCLSID, {}, status);
  if (counters.empty()) return 0;
  u64 number = 0;
  const nQZPlatform::tBytes bytes = counters.front().get(kChangeNumber, status);
  for (size_t i = 0; i < bytes.size(); ++i) number |= u64{bytes[i]} << 8 * i;
  return number;
}

// The text of the report item, when the status has one.
std::vector<std::u16string> reported(const tStatus2& status, i32 item) {
  const nQZWELM100::tStatus2Description* description = status.description();
  if (description == nullptr) return {};
  const auto* found = description->findReportItem<nQZWELM100::tWStringReportable>(item);
  return found != nullptr ? found->getValues() : std::vector<std::u16string>{};
}

TEST(ChannelTaskItems, AreMadeWithTheirKindAndNameAndFoundByNameWithoutRegardToCase) {
  const tSession session = openLocal();
  tChannelTaskUIConfiguration& items = itemsOf(*session);
  const _GUID channel = make(*session, kChannel, u"Voltage In");
  const _GUID task = make(*session, kTask, u"Acquire");

  tStatus2 status;
  const struct {
    _GUID item;
    _GUID classID;
    _GUID kind;
    std::u16string name;
  } made[] = {{channel, kChannelUIItemCLSID, kChannelKind, u"Voltage In"},
              {task, kTaskUIItemCLSID, kTaskKind, u"Acquire"}};
  for (const auto& m : made) {
    const IksvObjectEZPtr object = objectOf(*session, m.item);
    EXPECT_EQ(object.classGUID(status), m.classID);
    EXPECT_EQ(object.get(kStoredKind, status), m.kind);
    EXPECT_EQ(object.get(kStoredName, status), m.name);
    EXPECT_EQ(object.get(kStoredDisplayName, status), m.name);
    tName name;
    items.getUIItemName(m.item, name, status);
    EXPECT_EQ(name, m.name);
  }
  EXPECT_EQ(status.code(), 0) << originOf(status);

  const struct {
    bool channelKind;
    std::u16string name;
    _GUID found;
    std::string outcome;
  } lookups[] = {
      {true, u"VOLTAGE IN", channel, "0"},
      {false, u"acquire", task, "0"},
      {true, u"Acquire", kNullGUID, "-223807 tChannelTaskUIConfiguration:171"},
      {false, u"Voltage In", kNullGUID, "-223807 tChannelTaskUIConfiguration:187"},
  };
  for (const auto& l : lookups) {
    tStatus2 lookup;
    _GUID found = kNullGUID;
    if (l.channelKind) {
      items.getChannelUIItemFromName(l.name, found, lookup);
    } else {
      items.getTaskUIItemFromName(l.name, found, lookup);
    }
    EXPECT_EQ(originOf(lookup), l.outcome) << printable(l.name);
    EXPECT_EQ(found, l.found) << printable(l.name);
  }

  const _GUID second = make(*session, kChannel, u"Current In");
  std::vector<_GUID> listed{kNullGUID};
  items.getAllChannelUIItems(listed, status);
  EXPECT_EQ(listed, (std::vector<_GUID>{kNullGUID, channel, second})) << "appended, in order of creation";
  EXPECT_EQ(allItems(*session), (std::vector<_GUID>{channel, second, task}));
}

TEST(ChannelTaskItems, ARefusedItemLeavesNoObjectBehind) {
  const tSession session = openLocal();
  make(*session, kChannel, u"Voltage In");
  make(*session, kTask, u"Acquire");
  const std::vector<_GUID> before = allItems(*session);
  const struct {
    tMake kind;
    std::u16string name;
    std::string outcome;
    i32 reportItem;
  } cases[] = {
      {kChannel, u"ACQUIRE", "-200918 tChannelTaskUIConfiguration:59", 0},
      {kTask, u"voltage in", "-200919 tChannelTaskUIConfiguration:96", 178},
      {kChannel, u"voltage IN", "-223831 tChannelTaskUIConfiguration:113", -1},
      {kTask, u"Acquire", "-223830 tChannelTaskUIConfiguration:119", -1},
      {kChannel, u"", "-200467", -1},
      {kTask, u"", "-200467", -1},
      {kTask, u"a.b", "-200552", -1},
  };
  for (const auto& c : cases) {
    tStatus2 status;
    _GUID item = kNullGUID;
    (itemsOf(*session).*c.kind)(c.name, item, status);
    EXPECT_THAT(originOf(status), testing::StartsWith(c.outcome)) << printable(c.name);
    if (c.reportItem >= 0) {
      EXPECT_EQ(reported(status, c.reportItem), std::vector<std::u16string>{c.name});
    }
    EXPECT_NE(item, kNullGUID) << "the GUID of the object that was made and deleted";
    tStatus2 check;
    EXPECT_FALSE(holds(session->getPrimaryStorage(check), item)) << printable(c.name);
    EXPECT_EQ(allItems(*session), before) << printable(c.name);
  }

  // A name is free again once its refused holder is gone.
  const _GUID made = make(*session, kTask, u"a b");
  EXPECT_NE(made, kNullGUID);
}

TEST(ChannelTaskItems, ARenameChecksBothKindsThenTheClassThenTheRulesOfNames) {
  const tSession session = openLocal();
  tChannelTaskUIConfiguration& items = itemsOf(*session);
  const _GUID alpha = make(*session, kChannel, u"Alpha");
  make(*session, kChannel, u"Beta");
  const _GUID gamma = make(*session, kTask, u"Gamma");
  tStatus2 status;
  const _GUID scale = createIn(session->getPrimaryStorage(status), kPolynomialScaleCLSID);

  const struct {
    _GUID item;
    std::u16string name;
    std::string outcome;
  } cases[] = {
      {alpha, u"alpha", "0"},  // the name that it has
      {gamma, u"BETA", "-223831 tChannelTaskUIConfiguration:113"},
      {alpha, u"gamma", "-223830 tChannelTaskUIConfiguration:119"},
      {scale, u"Delta", "-223805 tChannelTaskUIConfiguration:130"},
      {scale, u"Beta", "-223831 tChannelTaskUIConfiguration:113"},
      {alpha, u"", "-200467"},
      {gamma, u"x,y", "-200552"},
      {guid("00000001-0000-0000-0000-000000000000"), u"Delta", "-50401"},
  };
  for (const auto& c : cases) {
    tStatus2 rename;
    items.setUIItemName(c.item, c.name, rename);
    EXPECT_THAT(originOf(rename), testing::StartsWith(c.outcome)) << printable(c.name);
  }
  EXPECT_EQ(objectOf(*session, alpha).get(kStoredName, status), u"alpha");
  EXPECT_EQ(objectOf(*session, alpha).get(kStoredDisplayName, status), u"alpha");
  EXPECT_EQ(objectOf(*session, gamma).get(kStoredName, status), u"Gamma");

  items.setUIItemName(gamma, u"Delta", status);
  _GUID found = kNullGUID;
  items.getTaskUIItemFromName(u"delta", found, status);
  EXPECT_EQ(found, gamma);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST(ChannelTaskItems, ANameThatCannotBeLookedUpIsNotTaken) {
  tWriteFault fault;
  const tSession session = openFaulty(fault);
  ASSERT_TRUE(session);
  tStatus2 status;
  const _GUID item = make(*session, kChannel, u"Alpha");

  fault.queries = true;
  tStatus2 rename;
  itemsOf(*session).setUIItemName(item, u"Beta", rename);
  EXPECT_EQ(rename.code(), E_FAIL);
  tStatus2 create;
  _GUID refused = kNullGUID;
  itemsOf(*session).createTaskUIItem(u"Gamma", refused, create);
  EXPECT_EQ(create.code(), E_FAIL);
  fault.queries = false;

  EXPECT_EQ(objectOf(*session, item).get(kStoredName, status), u"Alpha");
  EXPECT_FALSE(holds(session->getPrimaryStorage(status), refused));
  EXPECT_EQ(allItems(*session), std::vector<_GUID>{item});
}

TEST(ChannelTaskItems, AssistantInformationAndTheBlobAreKeptOnAnyObject) {
  const tSession session = openLocal();
  tChannelTaskUIConfiguration& items = itemsOf(*session);
  const _GUID item = make(*session, kTask, u"Acquire");
  tStatus2 status;
  const _GUID scale = createIn(session->getPrimaryStorage(status), kPolynomialScaleCLSID);

  std::u16string text = u"untouched";
  items.getUIItemAssistantInformation(item, text, status);
  EXPECT_EQ(text, u"") << "a text never written reads as empty";
  tName name{u"untouched"};
  items.getUIItemName(scale, name, status);
  EXPECT_EQ(name, u"");

  for (const _GUID& object : {item, scale}) {
    items.setUIItemAssistantInformation(object, u"first: wire, then: scale!", status);
    items.getUIItemAssistantInformation(object, text, status);
    EXPECT_EQ(text, u"first: wire, then: scale!");
    objectOf(*session, object).set(kStoredBlob, {1, 2, 3}, status);
    items.clearAssistantUIBlob(object, status);
    EXPECT_EQ(objectOf(*session, object).get(kStoredBlob, status), nQZPlatform::tBytes{0});
  }
  EXPECT_EQ(status.code(), 0) << originOf(status);

  tStatus2 missing;
  items.clearAssistantUIBlob(guid("00000001-0000-0000-0000-000000000000"), missing);
  EXPECT_EQ(missing.code(), kErrorObjectMissing);
}

TEST(ChannelTaskItems, EveryChangeMovesTheChangeNumberAndAnIncomingErrorChangesNothing) {
  const tSession session = openLocal();
  tChannelTaskUIConfiguration& items = itemsOf(*session);
  _GUID item = kNullGUID;
  const std::function<void(tStatus2&)> changes[] = {
      [&](tStatus2& status) { items.createChannelUIItem(u"Voltage In", item, status); },
      [&](tStatus2& status) { items.setUIItemName(item, u"Voltage Out", status); },
      [&](tStatus2& status) { items.setUIItemAssistantInformation(item, u"text", status); },
      [&](tStatus2& status) { items.clearAssistantUIBlob(item, status); },
  };
  for (const auto& change : changes) {
    const u64 before = changeNumberOf(*session);
    tStatus2 status;
    change(status);
    EXPECT_EQ(status.code(), 0) << originOf(status);
    EXPECT_GT(changeNumberOf(*session), before);
  }
  tStatus2 read;
  EXPECT_EQ(objectOf(*session, item).get(kStoredName, read), u"Voltage Out");

  const u64 before = changeNumberOf(*session);
  for (const auto& change : changes) {
    tStatus2 status;
    status.setCode(kErrorUnsupported);
    change(status);
    EXPECT_EQ(status.code(), kErrorUnsupported);
  }
  EXPECT_EQ(changeNumberOf(*session), before);
  EXPECT_EQ(allItems(*session), std::vector<_GUID>{item});
}

TEST(ChannelTaskItems, LiveInThePrimaryStorageOfAnOfflineSession) {
  const tSession session = openOffline();
  tStatus2 status;
  u32 changed = 0;
  session->setOfflineStorageComputingDeviceHostname(u"127.0.0.1", changed, status);
  const _GUID item = make(*session, kChannel, u"Voltage In");
  EXPECT_TRUE(holds(session->getPrimaryStorage(status), item));
  EXPECT_FALSE(holds(session->getStorage(status), item));
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

}  // namespace
}  // namespace nQZTest
