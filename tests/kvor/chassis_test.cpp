// Compact chassis as a caller fills them: chassis, their slots and modules, the models, what goes when something is
// removed, and the nodes of simulated ones.
#include <qzorvex/tBexDeviceCreator.h>
#include <qzorvex/tKVORConfiguration.h>

#include "device/deviceFixture.h"

namespace nQZTest {
namespace {

using nQZORVEX100::tBexDeviceCreator;
using nQZORVEX100::tKVORConfiguration;
using testing::ElementsAre;

constexpr _GUID kKVORDIO8 = guid("8730EEEA-645C-5634-8945-56A6189269BC");
constexpr _GUID kLinkedPortsCapability = guid("C07ACCB2-5760-3BA3-E1CA-EFD7CF76D134");

constexpr nQZPlatform::tListAttribute kSlots{0xEEC00047};
constexpr nQZPlatform::tListAttribute kCapabilities{0xEEC00014};
constexpr nQZPlatform::tAttribute<u32> kModuleSlot{0x58C00046};
constexpr nQZPlatform::tAttribute<nQZPlatform::tTextList> kLinkedPorts{0xE2C08014};

class KVOR : public testing::Test {
 protected:
  tKVORConfiguration& kvor() { return session->getKVORConfiguration(); }
  IksvStorageEZPtr storage() { return storageOf(*session); }

  _GUID makeChassis(u32 offline = 0) {
    tStatus2 making;
    _GUID chassis = kNullGUID;
    kvor().createKVORChassis(kKVOR4, offline, chassis, making);
    EXPECT_EQ(making.code(), 0) << originOf(making);
    return chassis;
  }
  _GUID addModule(const _GUID& chassis, const _GUID& moduleClass, u32 slot) {
    tStatus2 adding;
    _GUID module = kNullGUID;
    kvor().addKVORModule(chassis, moduleClass, slot, module, adding);
    EXPECT_EQ(adding.code(), 0) << originOf(adding) << " in slot " << slot;
    return module;
  }
  // The slot list, after checking that the children list holds the same and that each entry names the chassis as
  // its only parent.
  std::vector<_GUID> slotsOf(const _GUID& chassis) {
    const IksvObjectEZPtr object = storage().open(chassis, status);
    const std::vector<_GUID> slots = guidsOf(object.get(kSlots, status), status);
    EXPECT_EQ(guidsOf(object.get(kChildren, status), status), slots);
    for (const _GUID& slot : slots)
      EXPECT_THAT(guidsOf(storage().open(slot, status).get(kParents, status), status), ElementsAre(chassis));
    return slots;
  }
  bool exists(const _GUID& object) { return static_cast<bool>(storage().tryOpen(object, status)); }
  bool isPlaceholder(const _GUID& object) { return storage().open(object, status).isA(kEmptySlotCLSID, status); }
  // The ports that the module's linked-ports capability lists.
  nQZPlatform::tTextList linksOf(const _GUID& module) {
    for (const IksvObjectEZPtr& capability : storage().open(module, status).get(kCapabilities, status)) {
      if (capability.isA(kLinkedPortsCapability, status)) return capability.get(kLinkedPorts, status);
    }
    ADD_FAILURE() << "no linked-ports capability";
    return {};
  }
  void link(const _GUID& module, const nQZPlatform::tTextList& links) {
    for (const IksvObjectEZPtr& capability : storage().open(module, status).get(kCapabilities, status)) {
      if (capability.isA(kLinkedPortsCapability, status)) capability.set(kLinkedPorts, links, status);
    }
  }

  const tSession session = openLocal();
  tStatus2 status;
};

TEST_F(KVOR, ANewChassisHasAPlaceholderInEachSlot) {
  const _GUID chassis = makeChassis();
  const std::vector<_GUID> slots = slotsOf(chassis);
  ASSERT_EQ(slots.size(), 4U);
  for (u32 slot = 0; slot < 4; ++slot) {
    EXPECT_TRUE(isPlaceholder(slots[slot]));
    EXPECT_EQ(storage().open(slots[slot], status).get(kDisplayName, status), std::u16string(1, u'1' + slot));
    _GUID entry = kNullGUID;
    kvor().getKVORModuleGUID(chassis, slot, entry, status);
    EXPECT_EQ(entry, slots[slot]);
  }
  u32 count = 0;
  kvor().getNumSlots(chassis, count, status);
  EXPECT_EQ(count, 4U);
  EXPECT_EQ(kvor().isOfflineKVORChassis(chassis, status), 0U);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  _GUID beyond = kNowhere;
  EXPECT_EQ(outcomeOf(kvor(), &tKVORConfiguration::getKVORModuleGUID, chassis, 4U, beyond),
            "-223815 tKVORConfiguration:415");
  EXPECT_EQ(beyond, kNowhere);

  std::vector<_GUID> saved{kNowhere};
  kvor().getSavedKVORChassis(saved, status);
  EXPECT_THAT(saved, ElementsAre(kNowhere, chassis));
  tName name;
  kvor().getNextAvailableKVORChassisName(name, status);
  EXPECT_EQ(name.exact(), u"kVOR1");
}

TEST_F(KVOR, AnOfflineChassisMakesEverythingInItAPhantom) {
  const _GUID chassis = makeChassis(1);
  const _GUID module = addModule(chassis, kKVORAI4, 2);
  kvor().removeKVORModule(chassis, 2, 0, status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  EXPECT_EQ(kvor().isOfflineKVORChassis(chassis, status), 1U);
  EXPECT_FALSE(exists(module));
  std::vector<_GUID> objects = slotsOf(chassis);
  objects.push_back(chassis);
  for (const _GUID& object : objects) {
    const IksvObjectEZPtr opened = storage().open(object, status);
    EXPECT_EQ(opened.get(kPhantom, status), 1U);
    EXPECT_EQ(opened.get(kTemporaryPhantom, status), 0U);
  }
}

TEST_F(KVOR, ModulesTakeTheirSlotsAndLeavePlaceholdersBehind) {
  const _GUID chassis = makeChassis();
  const std::vector<_GUID> empty = slotsOf(chassis);
  const _GUID first = addModule(chassis, kKVORAI4, 1);
  const _GUID second = addModule(chassis, kKVORDIO8, 3);
  EXPECT_FALSE(exists(empty[1]));
  EXPECT_THAT(slotsOf(chassis), ElementsAre(empty[0], first, empty[2], second));
  const IksvObjectEZPtr made = storage().open(first, status);
  EXPECT_EQ(made.get(kPresent, status), 1);
  EXPECT_EQ(made.get(kModuleSlot, status), 1U);

  // A module in an occupied slot replaces the one there.
  const _GUID replacement = addModule(chassis, kKVORDIO8, 1);
  EXPECT_FALSE(exists(first));
  u32 slot = 0;
  kvor().getKVORModuleSlot(chassis, replacement, slot, status);
  EXPECT_EQ(slot, 1U);
  _GUID owner = kNullGUID;
  kvor().getKVORChassisGUIDFromKVORModule(replacement, owner, status);
  EXPECT_EQ(owner, chassis);

  kvor().removeKVORModule(chassis, 3, status);
  const std::vector<_GUID> after = slotsOf(chassis);
  EXPECT_FALSE(exists(second));
  EXPECT_TRUE(isPlaceholder(after[3]));
  EXPECT_EQ(storage().open(after[3], status).get(kDisplayName, status), u"4");
  // An empty slot stays as it is.
  kvor().removeKVORModule(chassis, 0, status);
  EXPECT_EQ(slotsOf(chassis), after);
  EXPECT_EQ(status.code(), 0) << originOf(status);

  _GUID module = kNullGUID;
  EXPECT_EQ(outcomeOf(kvor(), &tKVORConfiguration::addKVORModule, chassis, kKVORAI4, 4U, module),
            "-223815 tKVORConfiguration:160");
  tStatus2 removing;
  kvor().removeKVORModule(chassis, 4, removing);
  EXPECT_EQ(originOf(removing), "-223815 tKVORConfiguration:226");
  EXPECT_EQ(slotsOf(chassis), after);
}

TEST_F(KVOR, AModuleOfUnknownSlotIsFoundByItsPlace) {
  const _GUID chassis = makeChassis();
  const _GUID module = addModule(chassis, kKVORAI4, 2);
  storage().open(module, status).set(kModuleSlot, 255U, status);
  u32 slot = 0;
  kvor().getKVORModuleSlot(chassis, module, slot, status);
  EXPECT_EQ(slot, 2U);
  EXPECT_EQ(status.code(), 0) << originOf(status);

  const _GUID elsewhere = makeDevice(*session, kKetra16);
  EXPECT_EQ(outcomeOf(kvor(), &tKVORConfiguration::getKVORModuleSlot, chassis, slotsOf(chassis)[0], slot), "0");
  EXPECT_EQ(slot, 0U);
  _GUID owner = kNowhere;
  EXPECT_EQ(outcomeOf(kvor(), &tKVORConfiguration::getKVORChassisGUIDFromKVORModule, elsewhere, owner),
            "-223805 tKVORConfiguration:519");
  EXPECT_EQ(owner, kNowhere);
}

TEST_F(KVOR, ATornDownModuleTakesItsLinksAndAccessoriesWithIt) {
  const _GUID chassis = makeChassis();
  const _GUID left = addModule(chassis, kKVORDIO8, 0);
  const _GUID right = addModule(chassis, kKVORDIO8, 1);
  session->getDeviceConfiguration().setDeviceIdentifier(left, u"Left", status);
  session->getDeviceConfiguration().setDeviceIdentifier(right, u"Right", status);
  link(left, {u"right/port1", u"Right/port7"});
  link(right, {u"NONE", u"Left/port0"});
  _GUID accessory = kNullGUID;
  _GUID configuration = kNullGUID;
  session->getDeviceConfiguration().connectAccessoryToDevice(left, kTB68, accessory, configuration, status);
  ASSERT_EQ(status.code(), 0) << originOf(status);

  kvor().removeKVORModule(chassis, 0, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  // Port 7 lies beyond the other module's list, which changes nothing there.
  EXPECT_THAT(linksOf(right), ElementsAre(u"NONE", u"None"));
  EXPECT_FALSE(exists(left));
  EXPECT_FALSE(exists(accessory));
  EXPECT_FALSE(exists(configuration));

  // A link to a device that is gone keeps nothing from going.
  link(right, {u"Gone/port0", u"None"});
  kvor().removeKVORModule(chassis, 1, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  EXPECT_FALSE(exists(right));
}

TEST_F(KVOR, RemovingAChassisLeavesWhatWasThereBefore) {
  const _GUID digitizer = makeDevice(*session, kKetra16, u"Dev1");
  const std::vector<_GUID> before = storage().runQuery(kParentsDeclaringGUID, {}, status);
  for (const u32 offline : {0U, 1U}) {
    const _GUID chassis = makeChassis(offline);
    addModule(chassis, kKVORAI4, 0);
    addModule(chassis, kKVORDIO8, 3);
    addModule(chassis, kKVORAI4, 3);
    kvor().removeKVORModule(chassis, 0, status);
    addModule(chassis, kKVORDIO8, 2);
    kvor().removeKVORChassis(chassis, status);
    EXPECT_EQ(status.code(), 0) << originOf(status);
  }
  EXPECT_EQ(storage().runQuery(kParentsDeclaringGUID, {}, status), before);
  EXPECT_TRUE(exists(digitizer));
}

TEST_F(KVOR, OnlyACompactChassisIsRemoved) {
  const _GUID device = makeDevice(*session, kKetra16, u"Dev1");
  const _GUID chassis = makeChassis();
  const _GUID module = addModule(chassis, kKVORAI4, 0);
  // A warning gives way; an error that the caller holds makes the call do nothing.
  const struct {
    _GUID chassis;
    i32 before;
    const char* outcome;
  } cases[] = {{device, 0, "-223807 tKVORConfiguration:106"},
               {kNowhere, 0, "-223807 tKVORConfiguration:106"},
               {kNowhere, 200, "-223807 tKVORConfiguration:106"},
               {kNowhere, -50401, "-50401"},
               {device, -50401, "-50401"},
               {module, 0, "-223807 tKVORConfiguration:106"},
               {slotsOf(chassis)[1], 0, "-223807 tKVORConfiguration:106"}};
  for (const auto& c : cases) {
    tStatus2 removing;
    removing.setCode(c.before);
    kvor().removeKVORChassis(c.chassis, removing);
    EXPECT_EQ(originOf(removing), c.outcome);
  }
  EXPECT_TRUE(exists(device));
  EXPECT_TRUE(exists(module));
  EXPECT_THAT(slotsOf(chassis), testing::SizeIs(4));
}

TEST_F(KVOR, ModelsComeFromTheCatalogue) {
  for (int call = 0; call < 2; ++call) {
    std::vector<_GUID> chassis{kNowhere};
    kvor().getInstalledKVORChassisCLSIDs(chassis, status);
    EXPECT_THAT(chassis, ElementsAre(kNowhere, kKVOR4));
    std::vector<_GUID> modules;
    kvor().getInstalledKVORModuleCLSIDs(modules, status);
    EXPECT_THAT(modules, ElementsAre(kKVORAI4, kKVORDIO8));
  }
  const struct {
    const char16_t* name;
    _GUID found;
  } cases[] = {{u"kvor-dio8", kKVORDIO8}, {u"KVOR-AI4", kKVORAI4}, {u"KVOR-4", kNowhere}, {u"", kNowhere}};
  for (const auto& c : cases) {
    _GUID classID = kNowhere;
    kvor().getKVORModuleCLSIDFromProductDisplayName(tName(c.name), classID, status);
    EXPECT_EQ(classID, c.found) << printable(c.name);
  }
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST_F(KVOR, DestroyingAModuleEmptiesItsSlot) {
  const _GUID chassis = makeChassis();
  const _GUID first = addModule(chassis, kKVORAI4, 1);
  const _GUID second = addModule(chassis, kKVORDIO8, 2);
  session->getDeviceConfiguration().destroyProductInstance(first, status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  const std::vector<_GUID> slots = slotsOf(chassis);
  ASSERT_EQ(slots.size(), 4U);
  EXPECT_TRUE(isPlaceholder(slots[1]));
  EXPECT_EQ(storage().open(slots[1], status).get(kDisplayName, status), u"2");
  EXPECT_EQ(slots[2], second);
  EXPECT_FALSE(exists(first));
}

TEST_F(KVOR, TemporaryPhantomChassisGoWithTheirModules) {
  const _GUID kept = makeChassis(1);
  const _GUID temporary = makeChassis(1);
  const _GUID module = addModule(temporary, kKVORAI4, 0);
  storage().open(temporary, status).set(kTemporaryPhantom, 1U, status);
  session->getDeviceConfiguration().destroyTemporaryPhantomDevices(status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  EXPECT_FALSE(exists(temporary));
  EXPECT_FALSE(exists(module));
  EXPECT_TRUE(exists(kept));
}

TEST(KVORNodes, GoOnlyIntoThisComputersConfiguration) {
  // An offline session works on this computer's configuration once its computing device is this computer.
  const struct {
    const char16_t* computingDevice;
    i32 code;
  } cases[] = {{nullptr, -50256}, {u"0.0.0.0", -50256}, {u"127.0.0.1", 0}};
  for (const auto& c : cases) {
    const tSession offline = openOffline();
    tStatus2 status;
    u32 changed = 0;
    if (c.computingDevice != nullptr)
      offline->setOfflineStorageComputingDeviceHostname(c.computingDevice, changed, status);
    tKVORConfiguration& kvor = offline->getKVORConfiguration();
    u32 chassis = 0;
    kvor.createAndInsertKVORChassisBEXDevObject(kKVOR4, 1, chassis, status);
    u32 module = 0;
    kvor.createAndInsertKVORModuleBEXDevObject(kKVORAI4, 0, chassis, module, status);
    EXPECT_EQ(status.code(), c.code) << originOf(status);
    EXPECT_EQ(chassis != 0 && module != 0, c.code == 0);
    tBexDeviceCreator::pingDeviceLoaderAndWait(status);
  }
  // The one chassis that went into the tree is made in this computer's configuration.
  const tSession local = openLocal();
  tStatus2 status;
  std::vector<_GUID> saved;
  local->getKVORConfiguration().getSavedKVORChassis(saved, status);
  EXPECT_THAT(saved, testing::SizeIs(1));
}

}  // namespace
}  // namespace nQZTest
