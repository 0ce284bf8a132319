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
