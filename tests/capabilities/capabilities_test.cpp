#include <fcntl.h>
#include <qzorvex/tStatDevCapHierarchyTable.h>
#include <qzplatform/home.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "store/classes.h"
#include "support/process.h"
#include "support/testing.h"

namespace nQZORVEX100 {
namespace {

using namespace nQZTest;
namespace fs = std::filesystem;

constexpr tClassAttribute<u32> kProductNumber{8989};
constexpr tClassAttribute<tName> kDisplayName{10690};
constexpr tClassAttribute<tName> kProductName{10692};
constexpr tClassAttribute<_GUID> kBusClass{10746};

// Classes of the fixture files.
constexpr _GUID kRoot = guid("0000F1C0-0000-0000-0000-000000000000");
constexpr _GUID kBase = guid("0000F1C0-0000-0000-0000-0000000000B0");
constexpr _GUID kC1 = guid("0000F1C0-0000-0000-0000-0000000000C1");
constexpr _GUID kC2 = guid("0000F1C0-0000-0000-0000-0000000000C2");
constexpr _GUID kD1 = guid("0000F1C0-0000-0000-0000-0000000000D1");
constexpr _GUID kD2 = guid("0000F1C0-0000-0000-0000-0000000000D2");
constexpr _GUID kLoopOne = guid("0000F1C0-0000-0000-0000-00000000100A");
constexpr _GUID kLoopTwo = guid("0000F1C0-0000-0000-0000-00000000100B");
constexpr _GUID kOwnParent = guid("0000F1C0-0000-0000-0000-000000000055");
constexpr _GUID kMistaken = guid("0000F1C0-0000-0000-0000-0000000000EE");
constexpr _GUID kFromCompat = guid("0000F1C0-0000-0000-0000-0000000000F0");
constexpr _GUID kBrokenInCompat = guid("0000F1C0-0000-0000-0000-0000000000F1");
constexpr _GUID kUnknown = guid("0000F1C0-0000-0000-0000-0000000000FF");
// The small capability files of partial/.
constexpr _GUID kWithoutAllClasses = guid("0000F11E-0000-0000-0000-000000000001");
constexpr _GUID kWithoutFileAttribute = guid("0000F11E-0000-0000-0000-000000000002");
constexpr _GUID kShadowedInCompat = guid("0000F11E-0000-0000-0000-000000000003");
constexpr _GUID kOnlyInCompat = guid("0000F11E-0000-0000-0000-000000000004");
// Sample products.
constexpr _GUID kKetra16 = guid("AF8FA9EB-77DC-50B2-B37A-70874B86BA19");
constexpr _GUID kLumioN4 = guid("B7E5B166-5145-53AC-9CBB-5E5816365915");
constexpr _GUID kZarvo1 = guid("98459D40-1165-5657-9ACF-C25344FC6F9C");

// A shared folder of this test's own: the installed product lines, the fixture files, and capability files that fail
// in each way. It is named in the home's registry before anything reads the registry.
class tSharedFolder : public testing::Environment {
 public:
  void SetUp() override {
    const fs::path shared = scratchDirectory() / "shared";
    const fs::path caps = shared / "Caps";
    const fs::path compat = caps / "Compat";
    const fs::path installed = nQZPlatform::moduleDirectory() / "Caps";
    const fs::path capabilityFile = nQZPlatform::moduleDirectory() / "capabilityFile.so";
    const fs::path source = QZ_TEST_SOURCE;
    const fs::path modules = QZ_TEST_MODULES;
    fs::create_directories(compat);
    for (const char* line : {"core", "samples"}) {
      fs::copy_file(installed / (std::string(line) + ".toml"), caps / (std::string(line) + ".toml"));
      fs::copy_file(capabilityFile, caps / (std::string(line) + ".sdc"));
    }
    fs::copy_file(installed / "Compat" / "legacy.toml", compat / "legacy.toml");
    fs::copy_file(capabilityFile, compat / "legacy.sdc");
    for (const char* fixture : {"fixture", "mistaken"}) {
      fs::copy_file(source / (std::string(fixture) + ".toml"), caps / (std::string(fixture) + ".toml"));
      fs::copy_file(capabilityFile, caps / (std::string(fixture) + ".sdc"));
    }
    writeFile(caps / "garbage.sdc", "this is no shared object");

    // Replaced by its namesake in Compat/ at once, though the namesake is spelt in other letters.
    fs::copy_file(modules / "without_file_attribute.sdc", caps / "old.sdc");
    fs::copy_file(source / "compat-old.toml", compat / "Old.toml");
    fs::copy_file(capabilityFile, compat / "Old.sdc");
    // Not replaced; its namesake in Compat/ comes only with the other files there.
    fs::copy_file(modules / "without_all_classes.sdc", caps / "broken.sdc");
    writeFile(compat / "broken.toml",
              "[[class]]\nname = \"broken\"\nid = \"" + nQZPlatform::toString(kBrokenInCompat) + "\"\n");
    fs::copy_file(capabilityFile, compat / "broken.sdc");
    // A name of Caps/ hides the same name in Compat/.
    fs::copy_file(modules / "whole_a.sdc", compat / "SAMPLES.sdc");
    fs::copy_file(modules / "whole_b.sdc", compat / "extra.sdc");

    writeFile(nQZPlatform::homeDirectory() / "registry.toml",
              "['Software\\Qzarin\\Platform']\nSharedDirectory = '" + shared.string() + "'\n");
  }
};

const auto* const kSharedFolder = testing::AddGlobalTestEnvironment(new tSharedFolder);

tStatDevCapHierarchyTable& table() {
  tStatus2 status;
  tStatDevCapHierarchyTable* instance = getStatDevCapHierarchyTableInstance(status);
  EXPECT_EQ(status.code(), 0);
  if (instance == nullptr) throw std::runtime_error("there is no table");
  return *instance;
}

std::vector<_GUID> allClasses() {
  std::vector<_GUID> classes;
  tStatus2 status;
  table().getAllClassGUIDs(classes, status);
  EXPECT_EQ(status.code(), 0);
  return classes;
}

// Whether a is b or lies below it.
u32 derives(const _GUID& a, const _GUID& b) {
  tStatus2 status;
  const u32 derived = isType(a, b, status);
  EXPECT_EQ(status.code(), 0);
  return derived;
}

size_t positionOf(const std::vector<_GUID>& classes, const _GUID& id) {
  return static_cast<size_t>(std::find(classes.begin(), classes.end(), id) - classes.begin());
}

QZ_PROCESS(BuildsTheTableWithItsTraceInAFile) {
  const int descriptor = open(arguments[0].c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(descriptor, 0);
  ASSERT_EQ(dup2(descriptor, STDERR_FILENO), STDERR_FILENO);
  close(descriptor);
  const std::vector<_GUID> classes = allClasses();
  EXPECT_EQ(std::count(classes.begin(), classes.end(), kMistaken), 0);
  EXPECT_EQ(std::count(classes.begin(), classes.end(), kKetra16), 1);
  EXPECT_EQ(std::count(classes.begin(), classes.end(), kC1), 1);
}

TEST(CapabilityFiles, AFileWithAMistakeIsNamedInTheTraceAndTheOthersLoad) {
  const fs::path trace = scratchDirectory() / "trace.txt";
  ASSERT_TRUE(succeedsInNewProcess(BuildsTheTableWithItsTraceInAFile, {trace.string()}));
  const std::string lines = readFile(trace);
  EXPECT_THAT(lines, testing::HasSubstr("Caps/mistaken.toml:5: parent 'nobody we know' is neither a GUID nor"));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
}

TEST(CapabilityFiles, LoadEachNameOnceAndFallBackOnlyForAMissingAttributeFunction) {
  const std::vector<_GUID> classes = allClasses();
  for (const _GUID& absent : {kWithoutAllClasses, kWithoutFileAttribute, kShadowedInCompat, kMistaken})
    EXPECT_EQ(std::count(classes.begin(), classes.end(), absent), 0) << nQZPlatform::toString(absent);
  for (const _GUID& present : {kFromCompat, kBrokenInCompat, kOnlyInCompat, kZarvo1, kKetra16})
    EXPECT_EQ(std::count(classes.begin(), classes.end(), present), 1) << nQZPlatform::toString(present);

  // The namesake of a file without getFileAttribute takes its place among the files of Caps/; that of a file without
  // getAllClasses comes only with the rest of Compat/.
  EXPECT_LT(positionOf(classes, kFromCompat), positionOf(classes, kKetra16));
  EXPECT_LT(positionOf(classes, kKetra16), positionOf(classes, kBrokenInCompat));
  EXPECT_LT(positionOf(classes, kBrokenInCompat), positionOf(classes, kOnlyInCompat));
  EXPECT_LT(positionOf(classes, kOnlyInCompat), positionOf(classes, kZarvo1));
}

TEST(CapabilityFiles, TheFirstFileToDeclareAClassHolds) {
  const std::vector<_GUID> classes = allClasses();
  EXPECT_EQ(std::count(classes.begin(), classes.end(), kLYNTBusCLSID), 2) << "each declaration is listed";
  EXPECT_EQ(derives(kLYNTBusCLSID, guid("BC977C97-1833-3D51-4EF6-D82E6838A8F3")), 1U) << "core's parent";
  EXPECT_EQ(derives(kLYNTBusCLSID, kDeviceCLSID), 0U) << "not the fixture's";
  tName version;
  tStatus2 status;
  table().getSDCVersionStrFromClass(kLYNTBusCLSID, version, status);
  EXPECT_EQ(version, u"9.5.0f1") << "core's, not the fixture's";
}

TEST(IsType, FollowsTheParentsAndEndsACircle) {
  const struct {
    _GUID a, b;
    u32 derived;
  } cases[] = {
      {kKetra16, kDeviceCLSID, 1},
      {kKetra16, kProductCLSID, 1},
      {kKetra16, kParentsDeclaringGUID, 1},
      {kZarvo1, kDeviceCLSID, 1},
      {kDeviceCLSID, kKetra16, 0},
      {kVELDChassisCLSID, kDeviceCLSID, 0},
      {kUnknown, kUnknown, 1},
      {kKetra16, kNullGUID, 0},
      {kNullGUID, kNullGUID, 1},
      {kUnknown, kDeviceCLSID, 0},
      {kD1, kRoot, 1},
      {kD1, kC2, 0},
      {kLoopOne, kLoopTwo, 1},
      {kLoopTwo, kLoopOne, 1},
      {kLoopOne, kDeviceCLSID, 0},
      {kOwnParent, kOwnParent, 1},
      {kOwnParent, kRoot, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(derives(c.a, c.b), c.derived) << nQZPlatform::toString(c.a) << " " << nQZPlatform::toString(c.b);
  }

  tStatus2 failed;
  failed.setCode(kErrorInvalidArgument);
  EXPECT_EQ(isType(kKetra16, kKetra16, failed), 0U);
}

TEST(ClassAttributes, ComeFromTheNearestClassBelowTheRoot) {
  u32 number = 0;
  tName name;
  _GUID bus{};
  EXPECT_EQ(codeOf(&tStatDevCapHierarchyTable::getClassU32Attribute, table(), kKetra16, kProductNumber, number), 0);
  EXPECT_EQ(number, 0x7101U);
  EXPECT_EQ(codeOf(&tStatDevCapHierarchyTable::getClassU32Attribute, table(), kEmptySlotCLSID, kProductNumber, number),
            0);
  EXPECT_EQ(number, 0U) << "the product's default";
  EXPECT_EQ(codeOf(&tStatDevCapHierarchyTable::getClassStringAttribute, table(), kZarvo1, kDisplayName, name), 0);
  EXPECT_EQ(name, u"zarvo-1");
  EXPECT_EQ(codeOf(&tStatDevCapHierarchyTable::getClassGUIDAttribute, table(), kLumioN4, kBusClass, bus), 0);
  EXPECT_EQ(derives(bus, kNetworkDeviceCLSID), 1U);

  i32 offset = 0;
  EXPECT_EQ(codeOf(&tStatDevCapHierarchyTable::getClassI32Attribute, table(), kD2, 30006, offset), 0);
  EXPECT_EQ(offset, -5) << "from the grandparent";
  EXPECT_EQ(codeOf(&tStatDevCapHierarchyTable::getClassI32Attribute, table(), kD1, 30006, offset), 0);
  EXPECT_EQ(offset, 3) << "its own";

  u32 enabled = 0;
  f64 weight = 0;
  tName label;
  _GUID partner{};
  EXPECT_EQ(codeOf(&tStatDevCapHierarchyTable::getClassBoolAttribute, table(), kD1, 30007, enabled), 0);
  EXPECT_EQ(enabled, 1U);
  EXPECT_EQ(codeOf(&tStatDevCapHierarchyTable::getClassF64Attribute, table(), kRoot, 30001, weight), 0);
  EXPECT_EQ(weight, 1.5) << "a root answers for itself";
  EXPECT_EQ(codeOf(&tStatDevCapHierarchyTable::getClassStringAttribute, table(), kD2, 30010, label), 0);
  EXPECT_EQ(label.exact(), u"TWIN");
  EXPECT_EQ(codeOf(&tStatDevCapHierarchyTable::getClassGUIDAttribute, table(), kC1, 30011, partner), 0);
  EXPECT_EQ(partner, kDeviceCLSID);
}

TEST(ClassAttributes, ArraysOfEachKind) {
  std::vector<u32> flags{9}, numbers;
  std::vector<i32> counts;
  std::vector<f64> weights{1, 2};
  std::vector<tName> labels;
  EXPECT_EQ(codeOf(&tStatDevCapHierarchyTable::getClassBoolVtrAttribute, table(), kD1, 30002, flags), 0);
  EXPECT_EQ(flags, (std::vector<u32>{1, 0, 1}));
  EXPECT_EQ(codeOf(&tStatDevCapHierarchyTable::getClassI32VtrAttribute, table(), kD1, 30003, counts), 0);
  EXPECT_EQ(counts, (std::vector<i32>{-1, 2}));
  EXPECT_EQ(codeOf(&tStatDevCapHierarchyTable::getClassU32VtrAttribute, table(), kC2, 30004, numbers), 0);
  EXPECT_EQ(numbers, (std::vector<u32>{7}));
  EXPECT_EQ(codeOf(&tStatDevCapHierarchyTable::getClassStringVtrAttribute, table(), kBase, 30005, labels), 0);
  ASSERT_EQ(labels.size(), 2U);
  EXPECT_EQ(labels[1].exact(), u"Why");
  EXPECT_EQ(codeOf(&tStatDevCapHierarchyTable::getClassF64VtrAttribute, table(), kD2, 30008, weights), 0);
  EXPECT_TRUE(weights.empty()) << "an empty array is no error";
  EXPECT_EQ(codeOf(&tStatDevCapHierarchyTable::getClassStringVtrAttribute, table(), kKetra16, 10824, labels), 0);
  EXPECT_EQ(labels, (std::vector<tName>{u"TB-68", u"TB-TEDS"}));
}

TEST(ClassAttributes, ReportWhatIsWrongWithTheirOrigin) {
  const auto u32Of = [](const _GUID& id, tAttributeID attribute) {
    u32 value = 12345;
    tStatus2 status;
    table().getClassU32Attribute(id, attribute, value, status);
    EXPECT_TRUE(status.ok() || value == 12345) << "a failure leaves the value alone";
    return originOf(status);
  };
  const auto i32Of = [](const _GUID& id, tAttributeID attribute) {
    i32 value = 0;
    tStatus2 status;
    table().getClassI32Attribute(id, attribute, value, status);
    return originOf(status);
  };
  const auto arrayOf = [](const _GUID& id, tAttributeID attribute) {
    std::vector<u32> values{1, 2};
    tStatus2 status;
    table().getClassU32VtrAttribute(id, attribute, values, status);
    EXPECT_TRUE(values.empty()) << "an array is emptied first";
    return originOf(status);
  };
  EXPECT_EQ(u32Of(kUnknown, kProductNumber), "-201274 tStatDevCapHierarchyTable:1074");
  EXPECT_EQ(u32Of(kD1, 30001), "-223835 tStatDevCapHierarchyTable:572") << "only the root has it";
  EXPECT_EQ(u32Of(kEmptySlotCLSID, kProductName), "-223835 tStatDevCapHierarchyTable:572") << "no default";
  EXPECT_EQ(u32Of(kLoopOne, 30001), "-223835 tStatDevCapHierarchyTable:572") << "the circle ends";
  EXPECT_EQ(i32Of(kKetra16, kProductNumber), "-223805 tStatDevCapHierarchyTable:539") << "a u32 is no i32";
  EXPECT_EQ(u32Of(kD1, 30004), "-223805 tStatDevCapHierarchyTable:534") << "an array is no scalar";
  EXPECT_EQ(arrayOf(kKetra16, kProductNumber), "-223805 tStatDevCapHierarchyTable:534") << "a scalar is no array";

  u32 size = 0;
  tStatus2 status;
  table().lookupClassAttribute(kD2, 30006, kClassI32Type, false, false, size, status);
  EXPECT_EQ(originOf(status), "-223835 tStatDevCapHierarchyTable:576") << "without inheritance";
}

TEST(ClassSearches, FindTheClassesBelowABaseWhoseAttributeMatches) {
  std::vector<_GUID> found{kRoot};
  u32 count = 99;
  EXPECT_EQ(codeOf(&tStatDevCapHierarchyTable::getClassGUIDsForU32Attribute, table(), kNullGUID, kProductNumber,
                   0x7101U, found, count),
            0);
  EXPECT_EQ(found, (std::vector<_GUID>{kRoot, kKetra16})) << "appended, and classes without it passed over";
  EXPECT_EQ(count, 1U);

  found.clear();
  EXPECT_EQ(codeOf(&tStatDevCapHierarchyTable::getClassGUIDsForStringAttribute, table(), kBase, 30010, tName(u"twin"),
                   found, count),
            0);
  EXPECT_EQ(found, (std::vector<_GUID>{kC1, kC2, kD2, kD1})) << "without case, in the order of the walk";
  EXPECT_EQ(count, 4U);

  found.clear();
  EXPECT_EQ(codeOf(&tStatDevCapHierarchyTable::getClassGUIDsForStringAttribute, table(), kDeviceCLSID, kDisplayName,
                   tName(u"KETRA-16"), found, count),
            0);
  EXPECT_EQ(found, std::vector<_GUID>{kKetra16});

  found.clear();
  EXPECT_EQ(codeOf(&tStatDevCapHierarchyTable::getClassGUIDsForI32Attribute, table(), kRoot, 30006, 3, found, count),
            0);
  EXPECT_EQ(found, std::vector<_GUID>{kD1});

  found.clear();
  EXPECT_EQ(
      codeOf(&tStatDevCapHierarchyTable::getClassGUIDsForU32Attribute, table(), kNullGUID, 30010, 1U, found, count),
      kErrorInconsistent)
      << "another type is an error, and not passed over";
}

TEST(ClassSearches, SubclassesComeInTheOrderOfTheWalkAndACircleEnds) {
  const struct {
    _GUID base;
    std::vector<_GUID> below;
  } cases[] = {{kBase, {kC1, kC2, kD2, kD1}}, {kD1, {}}, {kNullGUID, {}}, {kLoopOne, {kLoopTwo}}, {kOwnParent, {}}};
  for (const auto& c : cases) {
    std::vector<_GUID> below;
    EXPECT_EQ(codeOf(&tStatDevCapHierarchyTable::getSubClassGUIDsFromBaseClass, table(), c.base, below), 0);
    EXPECT_EQ(below, c.below) << nQZPlatform::toString(c.base);
  }

  std::vector<_GUID> modules;
  EXPECT_EQ(codeOf(&tStatDevCapHierarchyTable::getSubClassGUIDsFromBaseClass, table(), kVELDModuleCLSID, modules), 0);
  EXPECT_EQ(modules.size(), 6U);
}

TEST(FileAttributes, GiveTheDeclaringFilesVersionAndKind) {
  const struct {
    _GUID id;
    std::u16string version;
    u32 isCompatibility;
  } cases[] = {
      {kKetra16, u"9.5.0f1", 0}, {kZarvo1, u"9.5.0f1", 1}, {kD1, u"2.0-fixture", 0}, {kFromCompat, u"compat", 1}};
  for (const auto& c : cases) {
    tName version;
    u32 isCompatibility = 7;
    EXPECT_EQ(codeOf(&tStatDevCapHierarchyTable::getSDCVersionStrFromClass, table(), c.id, version), 0);
    EXPECT_EQ(version.exact(), c.version);
    EXPECT_EQ(codeOf(&tStatDevCapHierarchyTable::getSDCIsCompatibilityFromClass, table(), c.id, isCompatibility), 0);
    EXPECT_EQ(isCompatibility, c.isCompatibility);
  }

  tName version;
  tStatus2 status;
  table().getSDCVersionStrFromClass(kUnknown, version, status);
  EXPECT_EQ(originOf(status), "-201274 tStatDevCapHierarchyTable:1103");
}

TEST(ClearCaches, DestroysTheTableAndTheNextUseLoadsItAgain) {
  clearCaches();
  EXPECT_EQ(clearCaches(), 0) << "no table";
  const size_t classes = allClasses().size();
  EXPECT_GT(classes, 100U);
  EXPECT_EQ(clearCaches(), 0);
  EXPECT_EQ(clearCaches(), 0);
  EXPECT_EQ(allClasses().size(), classes);
  EXPECT_EQ(derives(kKetra16, kDeviceCLSID), 1U);
}

TEST(ClearCaches, ThreadsThatAskAtOnceShareOneTable) {
  clearCaches();
  std::vector<tStatDevCapHierarchyTable*> tables(8);
  std::vector<std::thread> threads;
  for (auto& instance : tables) {
    threads.emplace_back([&instance] {
      tStatus2 status;
      instance = getStatDevCapHierarchyTableInstance(status);
      EXPECT_EQ(status.code(), 0);
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_NE(tables[0], nullptr);
  EXPECT_EQ(std::count(tables.begin(), tables.end(), tables[0]), 8);
}

}  // namespace
}  // namespace nQZORVEX100
