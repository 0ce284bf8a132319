#include <fcntl.h>
#include <qzplatform/catalogue.h>
#include <qzplatform/home.h>
#include <unistd.h>

#include <algorithm>

#include "support/testing.h"

namespace nQZPlatform {
namespace {

using namespace nQZTest;
namespace fs = std::filesystem;

// What the reader wrote to the trace while it read the folder.
struct tRead {
  std::vector<tCatalogueFile> files;
  std::string trace;
};

tRead readWithTrace(const fs::path& folder) {
  const fs::path traceFile = scratchDirectory() / "trace.txt";
  const int saved = dup(STDERR_FILENO);
  const int descriptor = open(traceFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(descriptor, STDERR_FILENO);
  close(descriptor);
  tRead read{readCatalogue(folder), {}};
  dup2(saved, STDERR_FILENO);
  close(saved);
  read.trace = readFile(traceFile);
  return read;
}

const tCatalogueClass* classNamed(const std::vector<tCatalogueFile>& files, std::string_view name) {
  for (const tCatalogueFile& file : files)
    for (const tCatalogueClass& entry : file.classes)
      if (entry.name == name) return &entry;
  return nullptr;
}

const fs::path kInstalled = moduleDirectory() / "Caps";

// Two files: the names of one serve the other, whichever comes first.
constexpr std::string_view kBase = R"(
version = "1.0"
[class-attributes]
DisplayName = { id = 10690, type = "string" }
Gains = { id = 20001, type = "f64[]" }
[attributes]
Count = 0x58C00010
Name = 0xB8C0000A
Parts = 0xEEC00014
Bus = 0x20C00012
Weights = 0xE2C06015
[[class]]
name = "base"
id = "00000000-0000-0000-0000-0000000000B0"
owns = ["Bus"]
)";

constexpr std::string_view kProducts = R"(
[[class]]
name = "product"
id = "00000000-0000-0000-0000-0000000000B1"
parent = "base"
attributes = { DisplayName = "Prö", Gains = [1, 10.5] }
defaults = { Count = 7, Weights = [0.5, 2] }
[[class.parts.Parts]]
class = "base"
count = 3
values = { Name = "ch{n}" }
[[class.parts.Bus]]
class = "00000000-0000-0000-0000-0000000000B0"
)";

TEST(Catalogue, ReadsClassesWithTheirAttributesDefaultsAndParts) {
  const fs::path folder = scratchDirectory() / "Caps";
  writeFile(folder / "a-products.toml", kProducts);
  writeFile(folder / "b-base.toml", kBase);
  const tRead read = readWithTrace(folder);
  EXPECT_EQ(read.trace, "");
  ASSERT_EQ(read.files.size(), 2U);
  EXPECT_EQ(read.files[1].version, u"1.0");

  const tCatalogueClass* product = classNamed(read.files, "product");
  ASSERT_NE(product, nullptr);
  EXPECT_EQ(product->parent, guid("00000000-0000-0000-0000-0000000000B0"));
  EXPECT_EQ(product->classAttributes.at(10690), tClassValue(std::u16string(u"Prö")));
  EXPECT_EQ(product->classAttributes.at(20001), tClassValue(std::vector<f64>{1, 10.5}));
  EXPECT_EQ(product->classObject.classID, product->id);
  EXPECT_EQ(product->classObject.values.at(0x58C00010), tStoredValue(u32{7}));
  EXPECT_EQ(product->classObject.values.at(0xE2C06015), tStoredValue(std::vector<f64>{0.5, 2}));

  const auto& parts = product->classObject.parts.at(0xEEC00014);
  ASSERT_EQ(parts.size(), 3U);
  EXPECT_EQ(parts[2].values.at(0xB8C0000A), tStoredValue(std::u16string(u"ch2")));
  EXPECT_EQ(product->classObject.parts.at(0x20C00012).size(), 1U);
  EXPECT_EQ(product->references, (std::map<u32, bool>{{0xEEC00014, true}, {0x20C00012, true}}))
      << "what a class holds parts under, it owns";
  EXPECT_EQ(classNamed(read.files, "base")->references, (std::map<u32, bool>{{0x20C00012, true}}));
}

TEST(Catalogue, LeavesOutAFileWithAMistakeAndNamesItsLine) {
  const struct {
    std::string_view text;
    std::string_view reason;
    int line;
  } cases[] = {
      {"[[class]]\nname = \"x\"\nid = \"nonsense\"\n", "the id is no GUID", 3},
      {"[[class]]\nname = \"x\"\nid = \"00000000-0000-0000-0000-000000000001\"\nparent = \"nobody\"\n",
       "neither a GUID nor the name of a class", 4},
      {"[[class]]\nname = \"x\"\nid = \"00000000-0000-0000-0000-000000000001\"\n\ndefaults = { Missing = 1 }\n",
       "no file declares the attribute 'Missing'", 5},
      {"[[class]]\nname = \"x\"\nid = \"00000000-0000-0000-0000-000000000001\"\ndefaults = { Count = -1 }\n",
       "out of range", 4},
      {"[[class]]\nname = \"x\"\nid = \"00000000-0000-0000-0000-000000000001\"\ndefaults = { Parts = 1 }\n",
       "a reference holds parts, not a value", 4},
      {"[[class]]\nname = \"x\"\nid = \"00000000-0000-0000-0000-000000000001\"\n"
       "[[class.parts.Bus]]\nclass = \"base\"\n[[class.parts.Bus]]\nclass = \"base\"\n",
       "more than one part", 4},
      {"[[class]]\nname = \"x\"\nid = \"00000000-0000-0000-0000-000000000001\"\ncolour = 1\n", "no key 'colour'", 4},
      {"[class-attributes]\nDisplayName = { id = 10691, type = \"string\" }\n", "means something else", 1},
      {"[[class]]\nname = \"x\"\nid = \"00000000-0000-0000-0000-000000000001\"\nparent = [\n", "", 4},
  };
  for (const auto& c : cases) {
    const fs::path folder = scratchDirectory() / "Caps";
    fs::remove_all(folder);
    writeFile(folder / "base.toml", kBase);
    writeFile(folder / "broken.toml", c.text);
    const tRead read = readWithTrace(folder);
    ASSERT_EQ(read.files.size(), 1U) << c.text;
    EXPECT_EQ(read.files[0].path.filename(), "base.toml");
    const std::string where = (folder / "broken.toml").string() + ":" + std::to_string(c.line) + ": ";
    EXPECT_THAT(read.trace, testing::StartsWith("catalogue: " + where)) << c.text;
    EXPECT_THAT(read.trace, testing::HasSubstr(std::string(c.reason)));
    EXPECT_EQ(std::count(read.trace.begin(), read.trace.end(), '\n'), 1) << read.trace;
  }
}

TEST(Catalogue, TakesACompatibilityFileOnlyWhenNoFileOfItsNameCameFirst) {
  const fs::path folder = scratchDirectory() / "Caps";
  writeFile(folder / "base.toml", kBase);
  writeFile(folder / "Compat" / "BASE.toml", "version = \"old\"\n");
  writeFile(folder / "Compat" / "old.toml", "version = \"old\"\ncompatibility = true\n");
  const tRead read = readWithTrace(folder);
  ASSERT_EQ(read.files.size(), 2U);
  EXPECT_EQ(read.files[0].version, u"1.0");
  EXPECT_EQ(read.files[1].path, folder / "Compat" / "old.toml");
  EXPECT_TRUE(read.files[1].isCompatibility);
}

TEST(Catalogue, InstalledFilesHoldEverySampleProductWithoutAMistake) {
  const tRead read = readWithTrace(kInstalled);
  EXPECT_EQ(read.trace, "");
  ASSERT_EQ(read.files.size(), 3U);
  EXPECT_EQ(read.files[2].path.filename(), "legacy.toml");
  EXPECT_TRUE(read.files[2].isCompatibility);
  ASSERT_EQ(installedCatalogue().size(), 3U) << "the shared folder is the installed one";
  EXPECT_TRUE(fs::equivalent(installedCatalogue()[1].path, read.files[1].path));

  const struct {
    std::string_view name;
    u32 number;
    size_t parts;
  } products[] = {
      {"Ketra-16", 0x7101, 28}, {"Ketra-64X", 0x7102, 64}, {"Pelta-8U", 0x7201, 8},  {"Lumio-N4", 0x7301, 4},
      {"Zarvo-1", 0x7401, 0},   {"SW-32", 0x7501, 0},      {"RQ-6", 0x7601, 0},      {"TN-3", 0x7602, 0},
      {"KVOR-4", 0x7701, 0},    {"KVOR-AI4", 0x7711, 4},   {"KVOR-DIO8", 0x7712, 2}, {"VELD-C5A", 0x7801, 0},
      {"VELD-C5B", 0x7802, 0},  {"VELD-M7A", 0x7811, 0},   {"VELD-M7B", 0x7812, 0},  {"VELD-M7C", 0x7813, 0},
      {"VELD-M7D", 0x7814, 0},  {"VELD-M7E", 0x7815, 0},   {"VELD-D16", 0x7820, 8},  {"ZEB-C17", 0x7901, 0},
      {"ZEB-AI1", 0x7911, 0},   {"ZEB-AI2", 0x7912, 0},    {"ZEB-AI3", 0x7913, 0},   {"ZEB-AO1", 0x7914, 0},
      {"ZEB-DIO1", 0x7915, 0},  {"ZEB-CTR1", 0x7916, 0},   {"ZEB-FT1", 0x7917, 0},   {"ZEB-PS9", 0x7920, 0},
      {"TEDS-C8", 0x7A01, 0}};
  // The accessories have no product number.
  for (const std::string_view name : {"TB-68", "TB-TEDS", "VELD-TB1"}) EXPECT_NE(classNamed(read.files, name), nullptr);
  for (const auto& p : products) {
    const tCatalogueClass* product = classNamed(read.files, p.name);
    ASSERT_NE(product, nullptr) << p.name;
    EXPECT_EQ(product->classAttributes.at(8989), tClassValue(p.number)) << p.name;
    EXPECT_EQ(product->classAttributes.at(10690), tClassValue(std::u16string(p.name.begin(), p.name.end()))) << p.name;
    EXPECT_EQ(product->classObject.values.at(0x58C00010), tStoredValue(p.number)) << p.name;
    const auto channels = product->classObject.parts.find(0xEEC00033);
    EXPECT_EQ(channels == product->classObject.parts.end() ? 0 : channels->second.size(), p.parts) << p.name;
  }
  EXPECT_TRUE(classNamed(read.files, "TEDS-C8")->classObject.parts.empty()) << "it is deleted without a cascade";

  const auto& connectionPoints = classNamed(read.files, "TB-68")->classObject.parts.at(0xEEC00033);
  ASSERT_EQ(connectionPoints.size(), 2U);
  EXPECT_EQ(connectionPoints[1].values.at(0xE2C06015), tStoredValue(std::vector<f64>{1, 10, 100}));
}

}  // namespace
}  // namespace nQZPlatform
