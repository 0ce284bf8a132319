/*
 * Helpers that print statuses and text, prepare files in the scratch folder and poll for a
 * condition. File errors surface in different ways: a failed write is a test failure, an
 * unreadable file gives empty text, and the directory calls throw.
 */
#include "support/testing.h"

#include <qzplatform/home.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace nQZTest {

std::string originOf(const tStatus2& status) {
  std::ostringstream origin;
  origin << status.code();
  if (!status.file().empty()) origin << ' ' << status.file() << ':' << status.line();
  return origin.str();
}

std::string printable(std::u16string_view text) { return testing::PrintToString(std::u16string(text)); }

std::filesystem::path scratchDirectory() { return std::getenv("QZ_SANDBOX"); }

std::filesystem::path libraryTreeWithout(std::initializer_list<std::string_view> modules) {
  namespace fs = std::filesystem;
  const fs::path built = nQZPlatform::moduleDirectory().parent_path();
  const fs::path tree = scratchDirectory() / "libraryTree";
  // Makes the tree and its qzarin folder in one call. The copy below does not overwrite, so a
  // second call with the same scratch folder throws.
  fs::create_directories(tree / "qzarin");
  // The platform finds its modules from its own file, so it must be a file of this tree and not a link.
  fs::copy_file(built / "libqzplatform.so", tree / "libqzplatform.so");
  fs::create_symlink(built / "libqzorvexu.so", tree / "libqzorvexu.so");
  for (const fs::directory_entry& entry : fs::directory_iterator(built / "qzarin")) {
    const std::string name = entry.path().filename().string();
    // Compares whole file names, so a module must be given with its extension.
    if (std::ranges::find(modules, name) == modules.end()) fs::create_symlink(entry.path(), tree / "qzarin" / name);
  }
  return tree;
}

void writeFile(const std::filesystem::path& file, std::string_view content) {
  std::filesystem::create_directories(file.parent_path());
  // The flush brings a write error out before the stream is tested.
  EXPECT_TRUE(std::ofstream(file, std::ios::binary) << content << std::flush) << file;
}

std::string readFile(const std::filesystem::path& file) {
  std::ostringstream content;
  // A missing file gives an empty string, just as an empty one does.
  content << std::ifstream(file, std::ios::binary).rdbuf();
  return content.str();
}

testing::AssertionResult eventually(const std::function<bool()>& condition) {
  using namespace std::chrono_literals;
  // A steady clock keeps the limit right when the system time is changed.
  const auto limit = std::chrono::steady_clock::now() + 60s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > limit) return testing::AssertionFailure() << "it did not happen in a minute";
    std::this_thread::sleep_for(1ms);
  }
  return testing::AssertionSuccess();
}

}  // namespace nQZTest
