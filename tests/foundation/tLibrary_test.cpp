#include <dlfcn.h>
#include <qzplatform/codes.h>
#include <qzplatform/taskMemory.h>

#include <string>

#include "foundation/qzabex/quarks/tLibrary.h"
#include "support/testing.h"

namespace nQZORVEX100::nQZABEX000 {
namespace {

// The platform's own file: a shared object that is sure to be there, and that exports plain C functions.
std::u16string platformFile() {
  Dl_info where{};
  EXPECT_NE(dladdr(reinterpret_cast<const void*>(&CoTaskMemAlloc), &where), 0);
  const std::string path = where.dli_fname;
  return {path.begin(), path.end()};
}

TEST(Library, LoadsByPathAndFindsEntryPoints) {
  tLibrary library;
  tStatus record;
  library.load(platformFile(), record);
  ASSERT_EQ(record.code, 0);
  EXPECT_TRUE(library.isLoaded());
  EXPECT_EQ(library.getSymbol("CoTaskMemAlloc", record), reinterpret_cast<void*>(&CoTaskMemAlloc));
  library.unload(record);
  EXPECT_EQ(record.code, 0);
  EXPECT_FALSE(library.isLoaded());
}

TEST(Library, ReportsEachFailureWithItsOwnLine) {
  const auto failure = [](auto&& operation) {
    tLibrary library;
    tStatus record;
    record.code = 7;  // an error replaces a warning
    operation(library, record);
    EXPECT_EQ(record.code, kErrorLibraryLoad);
    EXPECT_STREQ(record.component, "qzorvexu");
    EXPECT_STREQ(record.file, "library");
    return record.line;
  };
  const u32 missingFile = failure([](tLibrary& library, tStatus& record) {
    library.load(u"/nonexistent/module.so", record);
    EXPECT_FALSE(library.isLoaded());
  });
  // A NUL would cut the path short and load another file.
  const std::u16string cut = platformFile() + std::u16string(u"\0.bak", 5);
  const u32 cutPath = failure([&](tLibrary& library, tStatus& record) { library.load(cut, record); });
  const u32 notLoaded = failure(
      [](tLibrary& library, tStatus& record) { EXPECT_EQ(library.getSymbol("CoTaskMemAlloc", record), nullptr); });
  const u32 notExported = failure([](tLibrary& library, tStatus& record) {
    tStatus fine;
    library.load(platformFile(), fine);
    ASSERT_EQ(fine.code, 0);
    EXPECT_EQ(library.getSymbol("noSuchEntryPoint", record), nullptr);
  });
  EXPECT_NE(missingFile, 0u);
  EXPECT_NE(cutPath, missingFile);
  EXPECT_NE(notLoaded, notExported);
}

TEST(Library, DoesNothingOverAnError) {
  tLibrary library;
  tStatus record;
  library.load(platformFile(), record);
  ASSERT_EQ(record.code, 0);

  EXPECT_EQ(library.getSymbol("noSuchEntryPoint", record), nullptr);
  const u32 first = record.line;
  EXPECT_EQ(library.getSymbol("CoTaskMemAlloc", record), nullptr);  // even for a name that is there
  library.load(u"/nonexistent/module.so", record);
  library.unload(record);
  EXPECT_EQ(record.line, first);
  EXPECT_TRUE(library.isLoaded());
}

}  // namespace
}  // namespace nQZORVEX100::nQZABEX000
