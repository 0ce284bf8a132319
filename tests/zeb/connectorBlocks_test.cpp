// Connector blocks: what a new one is made of, removing one, the models, the digitizer, the ID and the kept values.
#include <qzorvex/tTEDSConfiguration.h>

#include <algorithm>

#include "support/allocations.h"
#include "zeb/zebFixture.h"

namespace nQZTest {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

constexpr nQZPlatform::tReferenceAttribute kCarrier{0x20C0001F};
// A sensor record's carrier.
constexpr nQZPlatform::tReferenceAttribute kSensorCarrier{0x20C00036};

TEST_F(ZEB, NewConnectorBlockHasAPlaceholderInEverySlot) {
  for (const u32 offline : {0U, 1U}) {
    const _GUID block = makeBlock(offline);
    const IksvObjectEZPtr configuration = storage().open(block, status);
    const std::vector<_GUID> slots = slotsOf(block);
    ASSERT_EQ(slots.size(), 17U);
    EXPECT_EQ(guidsOf(configuration.get(kChildren, status), status), slots);
    for (const _GUID& slot : slots) {
      const IksvObjectEZPtr placeholder = storage().open(slot, status);
      EXPECT_EQ(placeholder.classGUID(status), kEmptySlotCLSID);
      EXPECT_THAT(guidsOf(placeholder.get(kParents, status), status), ElementsAre(block));
      EXPECT_EQ(placeholder.get(kInstanceInUse, status), 1);
      EXPECT_EQ(placeholder.get(kPhantom, status), offline);
    }
    _GUID carrier = kNullGUID;
    zeb().getConnectorBlockGUIDFromConfig(block, carrier, status);
    EXPECT_EQ(carrier, configuration.get(kCarrier, status).guid(status));
    EXPECT_EQ(storage().open(carrier, status).get(kPhantom, status), offline);
    EXPECT_EQ(storage().open(carrier, status).get(kInstanceInUse, status), 0);
    EXPECT_EQ(zeb().isCarrierSimulated(block, status), offline);
    _GUID found = kNullGUID;
    zeb().getConnectorBlockConfigGUIDFromConnectorBlock(carrier, found, status);
    EXPECT_EQ(found, block);

    u32 count = 0;
    zeb().getNumSlots(block, count, status);
    EXPECT_EQ(count, 17U);
    tName typeName;
    zeb().getZEBConnectorBlockTypeName(block, typeName, status);
    EXPECT_EQ(typeName, u"ZEB-C17");
    ASSERT_EQ(status.code(), 0) << originOf(status);
  }
  std::vector<_GUID> saved{kNowhere};
  zeb().getSavedZEBConnectorBlocks(saved, status);
  EXPECT_EQ(saved.size(), 2U);
  // A carrier or module of no connector block has none, and that is no error.
  for (const _GUID& loose : {makeDevice(*session, kZEBC17), makeDevice(*session, kZEBAI1)}) {
    _GUID found = kNowhere;
    zeb().getConnectorBlockConfigGUIDFromConnectorBlock(loose, found, status);
    zeb().getConnectorBlockConfigGUIDFromZEBModule(loose, found, status);
    EXPECT_EQ(found, kNowhere);
  }
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST_F(ZEB, RemovingAConnectorBlockLeavesNothingThatWentWithIt) {
  const _GUID digitizer = makeDevice(*session, kKetra16, u"Dev1");
  const std::vector<_GUID> before = storage().runQuery(kParentsDeclaringGUID, {}, status);

  const _GUID withDevice = makeBlock();
  addModule(withDevice, kZEBAI1, 0);
  addModule(withDevice, kZEBPS9, kPowerSlot);
  zeb().removeZEBModule(withDevice, 0, status);
  zeb().setZEBConnectorBlockDigitizer(withDevice, digitizer, status);
  const _GUID withNone = makeBlock(1);
  addModule(withNone, kZEBDIO1, 3);
  zeb().setZEBConnectorBlockDigitizer(withNone, kNullGUID, status);
  zeb().setZEBConnectorBlockID(withNone, u"Rear", status);
  // A sensor wired through a connector block is the digitizer's, and stays when the connector block goes.
  _GUID sensor = kNullGUID;
  session->getTEDSConfiguration().addTEDSSensorInfo(withDevice, u"Dev1/ai0", 0, sensor, status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  _GUID carrier = kNullGUID;
  zeb().getConnectorBlockGUIDFromConfig(withDevice, carrier, status);
  ASSERT_EQ(storage().open(sensor, status).get(kSensorCarrier, status).guid(status), carrier);

  zeb().removeZEBConnectorBlock(withDevice, status);
  zeb().removeZEBConnectorBlock(withNone, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  std::vector<_GUID> remaining = before;
  remaining.push_back(sensor);
  EXPECT_EQ(storage().runQuery(kParentsDeclaringGUID, {}, status), remaining);
  EXPECT_TRUE(exists(digitizer));
  EXPECT_FALSE(storage().open(sensor, status).get(kSensorCarrier, status));
}

TEST_F(ZEB, OnlyAConnectorBlockIsRemovedOrRenamed) {
  const _GUID device = makeDevice(*session, kKetra16, u"Dev1");
  const _GUID block = makeBlock();
  const struct {
    _GUID configuration;
    i32 before;
  } cases[] = {{device, 0}, {kNowhere, 0}, {kNowhere, 200}, {slotsOf(block)[0], 0}};
  for (const auto& c : cases) {
    tStatus2 removing;
    removing.setCode(c.before);
    zeb().removeZEBConnectorBlock(c.configuration, removing);
    EXPECT_EQ(originOf(removing), "-223807 tZEBConfiguration:454");
    EXPECT_EQ(outcomeOf(zeb(), &tZEBConfiguration::setZEBConnectorBlockID, c.configuration, tName(u"X")),
              "-223807 tZEBConfiguration:1048");
    tName id;
    EXPECT_EQ(outcomeOf(zeb(), &tZEBConfiguration::getZEBConnectorBlockID, c.configuration, id),
              "-223807 tZEBConfiguration:1033");
  }
  EXPECT_TRUE(exists(device));
  EXPECT_THAT(slotsOf(block), testing::SizeIs(17));
  EXPECT_EQ(storage().open(device, status).get(kDisplayName, status), u"");
}

TEST_F(ZEB, ModelsComeFromTheCatalogue) {
  std::vector<_GUID> carriers;
  zeb().getZEBConnectorBlockTypes(carriers, status);
  EXPECT_THAT(carriers, ElementsAre(kZEBC17));
  // A second call answers from what the first found, and appends.
  zeb().getZEBConnectorBlockTypes(carriers, status);
  EXPECT_THAT(carriers, ElementsAre(kZEBC17, kZEBC17));
  std::vector<_GUID> modules;
  zeb().getZEBModuleTypes(modules, status);
  EXPECT_THAT(modules, UnorderedElementsAre(kZEBAI1, kZEBAI2, kZEBAI3, kZEBAO1, kZEBDIO1, kZEBCTR1, kZEBFT1, kZEBPS9));
  std::vector<tName> names;
  zeb().getZEBCarrierNames(names, status);
  EXPECT_THAT(names, ElementsAre(u"ZEB-C17"));

  _GUID classID = kNowhere;
  zeb().getZEBCarrierClassGUIDFromDisplayName(u"zeb-c17", classID, status);
  EXPECT_EQ(classID, kZEBC17);
  zeb().getZEBModuleCLSIDFromProductDisplayName(u"ZEB-ps9", classID, status);
  EXPECT_EQ(classID, kZEBPS9);
  zeb().getZEBModuleCLSIDFromProductDisplayName(u"ZEB-C17", classID, status);
  EXPECT_EQ(classID, kZEBPS9);
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST_F(ZEB, AModelSearchThatFailedIsNotKept) {
  std::vector<_GUID> all;
  zeb().getZEBModuleTypes(all, status);
  ASSERT_EQ(all.size(), 8U);
  // Each allocation of the search fails in turn, in a session of its own, whose next search must find every model.
  for (u64 after = 0;; ++after) {
    const tSession fresh = openLocal();
    tZEBConfiguration& other = fresh->getZEBConfiguration();
    std::vector<_GUID> found;
    tStatus2 failing;
    {
      const tFailingAllocations failure(1, after);
      other.getZEBModuleTypes(found, failing);
    }
    std::vector<_GUID> again;
    other.getZEBModuleTypes(again, status);
    EXPECT_EQ(again, all) << "after " << after << " allocations";
    if (failing.ok()) break;
    EXPECT_EQ(failing.code(), kErrorOutOfMemory);
  }
}

TEST_F(ZEB, DigitizerIsADeviceOrAPlaceholderForNone) {
  const _GUID block = makeBlock();
  _GUID digitizer = kNowhere;
  zeb().getZEBConnectorBlockDigitizer(block, digitizer, status);
  EXPECT_EQ(digitizer, kNowhere);

  zeb().setZEBConnectorBlockDigitizer(block, kNullGUID, status);
  zeb().getZEBConnectorBlockDigitizer(block, digitizer, status);
  EXPECT_NE(digitizer, kNullGUID);
  EXPECT_EQ(classOf(digitizer), kEmptySlotCLSID);

  const _GUID device = makeDevice(*session, kKetra16, u"Dev1");
  makeDevice(*session, kPelta8U, u"Dev2");
  zeb().setZEBConnectorBlockDigitizer(block, device, status);
  zeb().getZEBConnectorBlockDigitizer(block, digitizer, status);
  EXPECT_EQ(digitizer, device);
  std::vector<_GUID> digitizing;
  zeb().getDAQDevicesThatCanDigitizeZEB(digitizing, status);
  EXPECT_THAT(digitizing, ElementsAre(device));
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST_F(ZEB, IDIsUniqueAndNamesTheConnectorBlock) {
  const _GUID first = makeBlock();
  const _GUID second = makeBlock();
  zeb().setZEBConnectorBlockID(first, u"Front", status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  tName id;
  zeb().getZEBConnectorBlockID(first, id, status);
  EXPECT_EQ(id, u"Front");
  EXPECT_EQ(storage().open(first, status).get(kDisplayName, status), u"ZEB-C17: \"Front\"");

  // The same ID again, on this connector block or another, is refused in place of a warning, and changes nothing.
  for (const _GUID& block : {first, second}) {
    tStatus2 setting;
    setting.setCode(200);
    zeb().setZEBConnectorBlockID(block, u"Front", setting);
    EXPECT_EQ(originOf(setting), "-223808 tZEBConfiguration:1065");
  }
  EXPECT_EQ(storage().open(first, status).get(kDisplayName, status), u"ZEB-C17: \"Front\"");
  EXPECT_EQ(storage().open(second, status).get(kDisplayName, status), u"");

  zeb().setZEBConnectorBlockID(first, u"ZEB1", status);
  zeb().setZEBConnectorBlockID(second, u"ZEB3", status);
  tName next;
  zeb().getNextAvailableZEBCarrierName(next, status);
  EXPECT_EQ(next, u"ZEB2");
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST_F(ZEB, KeepsTheCarrierTypeAndConnectorNumberAsGiven) {
  const _GUID block = makeBlock();
  zeb().setZEBCarrierType(block, -7, status);
  zeb().setZEBCarrierDigitizerConnectorNumber(block, 3, status);
  i32 type = 0;
  u32 number = 0;
  zeb().getZEBCarrierType(block, type, status);
  zeb().getZEBCarrierDigitizerConnectorNumber(block, number, status);
  EXPECT_EQ(type, -7);
  EXPECT_EQ(number, 3U);
  EXPECT_EQ(status.code(), 0) << originOf(status);

  EXPECT_EQ(outcomeOf(zeb(), &tZEBConfiguration::getZEBCarrierDigitizerConnectorNumber, kNowhere, number),
            "-223805 tZEBConfiguration:1216");
  EXPECT_EQ(outcomeOf(zeb(), &tZEBConfiguration::setZEBCarrierDigitizerConnectorNumber, kNowhere, 1U),
            "-223805 tZEBConfiguration:1201");
  EXPECT_EQ(outcomeOf(zeb(), &tZEBConfiguration::setZEBCarrierType, kNowhere, 1), "-50401");
}

}  // namespace
}  // namespace nQZTest
