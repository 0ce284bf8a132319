#include <fcntl.h>
#include <qzplatform/home.h>
#include <qzplatform/registry.h>
#include <unistd.h>

#include "support/process.h"
#include "support/testing.h"

namespace nQZPlatform {
namespace {

using namespace nQZTest;

// The registry is read once in a process, so each case writes the home's file first and reads it in a new process.
// That process sends its trace to a file, which it reports line by line.
void sendTraceTo(const std::filesystem::path& file) {
  const int descriptor = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(descriptor, 0);
  ASSERT_EQ(dup2(descriptor, STDERR_FILENO), STDERR_FILENO);
  close(descriptor);
}

QZ_PROCESS(ReadsTheSettings) {
  EXPECT_EQ(registryNumber(kPlatformKey, "AnsiCodePage"), 1252);
  EXPECT_EQ(registryNumber(kPlatformKey, "NetworkTimeoutMs"), 10000) << "a value that the home leaves keeps its own";
  EXPECT_EQ(registryText(R"(SOFTWARE\qzarin\PLATFORM)", "ansicodepage"), std::nullopt) << "a number is no text";
  EXPECT_EQ(registryNumber(kPlatformKey, "HostKey"), std::nullopt) << "a text is no number";
  EXPECT_EQ(registryNumber(R"(software\qzarin\platform)", "ANSICODEPAGE"), 1252);
  EXPECT_TRUE(registryHasKey(R"(Software\Qzarin\Extra)"));
  EXPECT_TRUE(registryHasKey(R"(Software\Qzarin\Extra\Below)"));
  EXPECT_FALSE(registryHasKey(R"(Software\Qzarin\Missing)"));
  EXPECT_EQ(registryText(R"(Software\Qzarin\Extra\Below)", "Name"), "deep");
  EXPECT_EQ(registryText(R"(Software\Qzarin\Extra)", "Missing"), std::nullopt);

  // A relative path starts at the folder of the file that holds it.
  EXPECT_EQ(registryPath(kPlatformKey, "HostKey"), homeDirectory() / "keys" / "host.key");
  EXPECT_EQ(registryPath(R"(Software\Qzarin\Extra)", "Folder"), homeDirectory() / "store" / "");
  EXPECT_EQ(registryPath(R"(Software\Qzarin\Extra)", "Absolute"), "/var/x");
  EXPECT_EQ(registryPath(R"(Software\Qzarin\Extra)", "Empty"), std::filesystem::path());
  EXPECT_EQ(sharedDirectory(), moduleDirectory() / "") << "installed as the folder of the installed file";
}

TEST(Registry, LaysTheHomeFileOverTheInstalledOne) {
  writeFile(homeDirectory() / "registry.toml", R"(
['Software\Qzarin\Platform']
ansicodepage = 1252
HostKey = "keys/host.key"

['Software\Qzarin\Extra']
Folder = "store/"
Absolute = "/var/x"
Empty = ""
Below = { Name = "deep" }
)");
  EXPECT_TRUE(succeedsInNewProcess(ReadsTheSettings));
}

QZ_PROCESS(KeepsTheInstalledSettings) {
  const std::filesystem::path trace = scratchDirectory() / "trace";
  sendTraceTo(trace);
  EXPECT_EQ(registryNumber(kPlatformKey, "AnsiCodePage"), 65001);
  EXPECT_EQ(registryNumber(kPlatformKey, "NetworkTimeoutMs"), 10000);
  EXPECT_FALSE(registryHasKey(R"(Software\Qzarin\Extra)")) << "nothing of a broken file is read";
  const std::string line = readFile(trace);
  EXPECT_THAT(line, testing::StartsWith("registry: " + (homeDirectory() / "registry.toml:5").string()));
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
}

TEST(Registry, IgnoresAHomeFileThatDoesNotParseAndSaysWhere) {
  writeFile(homeDirectory() / "registry.toml",
            "['Software\\Qzarin\\Extra']\nName = 1\n\n"
            "['Software\\Qzarin\\Platform']\nAnsiCodePage = = 1252\n");
  EXPECT_TRUE(succeedsInNewProcess(KeepsTheInstalledSettings));
}

}  // namespace
}  // namespace nQZPlatform
