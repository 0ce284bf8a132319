#include "session/processState.h"
#include "session/sessionFixture.h"
#include "session/tTrelConfigurationImpl.h"
#include "store/attributes.h"
#include "store/classes.h"
#include "support/process.h"

namespace nQZORVEX100 {
namespace {

using nQZTest::openLocal;
using nQZTest::tSession;

constexpr _GUID kKetra16 = guid("AF8FA9EB-77DC-50B2-B37A-70874B86BA19");
constexpr tTextAttribute kScaleName{0xB8C00019};
constexpr tTextAttribute kScaleText{0xB8C0001A};
constexpr tAttribute<u32> kScaleTemporary{0x58C0001F};
constexpr tAttribute<_GUID> kScaleCreator{0xE0C10020};

IksvObjectEZPtr makeDevice(tTrelConfigurationImpl& session, std::u16string identifier, tStatus2& status) {
  const IksvObjectEZPtr device = session.primaryStorage().create(kKetra16, status);
  device.set(kDeviceIdentifierAttribute, identifier, status);
  return device;
}

TEST(DeviceIdentifierCache, FindsTheFirstDeviceOfAnIdentifierWithoutRegardToCase) {
  const tSession session = openLocal();
  tTrelConfigurationImpl& impl = session->impl();
  tStatus2 status;
  const IksvObjectEZPtr first = makeDevice(impl, u"Dev1", status);
  makeDevice(impl, u"DEV1", status);
  const IksvObjectEZPtr other = makeDevice(impl, u"Dev2", status);
  makeDevice(impl, u"", status);

  _GUID found{};
  EXPECT_EQ(impl.lookupDeviceGuidByIdentifier(u"dev1", found, status), 0U) << "not yet built";
  impl.rebuildDeviceIdentifierCache(status);
  const struct {
    std::u16string identifier;
    u32 found;
    _GUID device;
  } cases[] = {
      {u"dev1", 1, first.guid(status)}, {u"Dev2", 1, other.guid(status)}, {u"Dev3", 0, kNullGUID}, {u"", 0, kNullGUID}};
  for (const auto& c : cases) {
    found = kNullGUID;
    EXPECT_EQ(impl.lookupDeviceGuidByIdentifier(c.identifier, found, status), c.found)
        << nQZTest::printable(c.identifier);
    EXPECT_EQ(found, c.device) << nQZTest::printable(c.identifier);
  }
  EXPECT_EQ(status.code(), 0) << nQZTest::originOf(status);
}

TEST(DeviceIdentifierCache, KeepsAnOfflineStoragesDevicesApartFromThisComputers) {
  const tSession local = openLocal();
  const tSession offline = nQZTest::openOffline();
  tStatus2 status;
  makeDevice(offline->impl(), u"OnlyOffline", status);
  local->impl().rebuildDeviceIdentifierCache(status);
  // Without a computing device the offline session works on its own storage, which is not this computer's.
  offline->impl().rebuildDeviceIdentifierCache(status);

  _GUID found{};
  EXPECT_EQ(offline->impl().lookupDeviceGuidByIdentifier(u"OnlyOffline", found, status), 1U);
  EXPECT_EQ(local->impl().lookupDeviceGuidByIdentifier(u"OnlyOffline", found, status), 0U);
  EXPECT_EQ(status.code(), 0) << nQZTest::originOf(status);
}

TEST(TargetHost, OfAnOfflineSessionIsItsComputingDeviceWhileItsConfigurationIsOpen) {
  const tSession local = openLocal();
  const tSession offline = nQZTest::openOffline();
  tTrelConfigurationImpl& impl = offline->impl();
  std::u16string offlineURL;
  offline->getHostname(offlineURL);
  const std::optional<tName> none;

  const struct {
    const char16_t* computingDevice;  // null: none was ever named
    std::optional<tName> target;
    bool secondary;
  } cases[] = {
      {nullptr, none, false},
      {u"0.0.0.0", none, false},
      {u"", tName(u""), true},
      {u"127.0.0.1", tName(u"127.0.0.1"), true},
  };
  for (const auto& c : cases) {
    tStatus2 status;
    u32 changed = 0;
    if (c.computingDevice != nullptr)
      offline->setOfflineStorageComputingDeviceHostname(c.computingDevice, changed, status);
    const char16_t* what = c.computingDevice != nullptr ? c.computingDevice : u"(none)";
    EXPECT_EQ(impl.getTargetHostname(tStorageMode::kCurrent), c.target) << nQZTest::printable(what);
    EXPECT_EQ(impl.getTargetHostname(tStorageMode::kPrimary), c.target) << nQZTest::printable(what);
    EXPECT_EQ(impl.getTargetHostname(tStorageMode::kSession), tName(offlineURL)) << nQZTest::printable(what);

    EXPECT_EQ(impl.getStorageForMode(tStorageMode::kCurrent).raw() != impl.primaryStorage().raw(), c.secondary)
        << nQZTest::printable(what);
    EXPECT_EQ(impl.getStorageForMode(tStorageMode::kPrimary).raw(), impl.primaryStorage().raw());
    EXPECT_EQ(impl.getStorageForMode(tStorageMode::kSession).raw(), impl.primaryStorage().raw());
    EXPECT_EQ(status.code(), 0) << nQZTest::originOf(status);
  }
  for (const tStorageMode mode : {tStorageMode::kPrimary, tStorageMode::kCurrent, tStorageMode::kSession}) {
    EXPECT_EQ(local->impl().getTargetHostname(mode), tName(u""));
    EXPECT_EQ(local->impl().getStorageForMode(mode).raw(), local->impl().primaryStorage().raw());
  }
}

IksvObjectEZPtr makeScale(const IksvStorageEZPtr& storage, std::u16string name, u32 temporary, const _GUID& creator,
                          tStatus2& status) {
  const IksvObjectEZPtr scale = storage.create(kCustomScaleCLSID, status);
  scale.set(kScaleName, name, status);
  scale.set(kScaleText, u"x\u00e9\u0141", status);
  scale.set(kScaleTemporary, temporary, status);
  scale.set(kScaleCreator, creator, status);
  return scale;
}

TEST(ScaleNameCache, HoldsTheSavedScalesAndOnlyThisProcesssTemporaryOnes) {
  const tSession session = openLocal();
  tTrelConfigurationImpl& impl = session->impl();
  tStatus2 status;
  const IksvStorageEZPtr& storage = impl.primaryStorage();
  const _GUID saved = makeScale(storage, u"Saved", 0, kNullGUID, status).guid(status);
  const _GUID mine = makeScale(storage, u"Mine", 1, processGUID(), status).guid(status);
  makeScale(storage, u"Theirs", 1, guid("0123ABCD-0000-0000-0000-000000000001"), status);
  makeScale(storage, u"", 0, kNullGUID, status);
  impl.rebuildScaleNameCache(status);
  ASSERT_NE(processGUID(), kNullGUID);

  const struct {
    std::u16string name;
    u32 found;
    _GUID scale;
  } cases[] = {{u"saved", 1, saved}, {u"MINE", 1, mine}, {u"Theirs", 0, kNullGUID}, {u"", 0, kNullGUID}};
  for (const auto& c : cases) {
    _GUID found{};
    std::string text;
    EXPECT_EQ(impl.lookupScaleGuidByName(c.name, found, text, status), c.found) << nQZTest::printable(c.name);
    EXPECT_EQ(found, c.scale) << nQZTest::printable(c.name);
    if (c.found != 0) {
      EXPECT_EQ(text, "x\xe9\x41") << "each unit keeps its low byte";
    }
  }
  EXPECT_EQ(status.code(), 0) << nQZTest::originOf(status);
}

}  // namespace
}  // namespace nQZORVEX100
