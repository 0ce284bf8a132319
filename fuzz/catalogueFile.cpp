// Catalogue files, which anyone who adds a product writes by hand. The input is one more file beside the base classes:
// a file with a mistake is left out whole, and takes no other file down with it.
#include <qzplatform/catalogue.h>
#include <qzplatform/home.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "fuzzing.h"

namespace fs = std::filesystem;

namespace {

// A capability folder of this process's own in the temporary folder, with the installed base classes.
const fs::path& folder() {
  static const fs::path made = [] {
    fs::path path = fs::temp_directory_path() / ("qzorvex-fuzz-catalogue-" + std::to_string(getpid()));
    fs::create_directories(path);
    fs::copy_file(nQZPlatform::sharedDirectory() / "Caps" / "core.toml", path / "core.toml",
                  fs::copy_options::overwrite_existing);
    return path;
  }();
  return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    std::ofstream file(folder() / "fuzz.toml", std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::vector<nQZPlatform::tCatalogueFile> files = nQZPlatform::readCatalogue(folder());
  nQZFuzz::require(std::ranges::any_of(files, [](const auto& file) { return file.path.stem() == "core"; }),
                   "the base classes read whatever a file beside them holds");
  for (const auto& file : files) {
    for (const auto& each : file.classes) nQZFuzz::require(!each.name.empty(), "a class has a name");
  }
  return 0;
}
