// The module models of a catalogue in which one model cannot be read: a search that failed is not kept, so the next
// one asks the catalogue again and fails again rather than answer with the models found before the failure.
#include <qzorvex/tKVORConfiguration.h>

#include "device/deviceFixture.h"

namespace nQZTest {
namespace {

[[maybe_unused]] const bool gCatalogue =
    addToRegistry([] { return sharedFolderWith(QZ_TEST_SOURCE, {"brokenModel"}); });

TEST(KVORModels, ASearchThatFailedIsAskedAgain) {
  const tSession session = openLocal();
  for (int call = 0; call < 2; ++call) {
    std::vector<_GUID> found;
    tStatus2 searching;
    session->getKVORConfiguration().getInstalledKVORModuleCLSIDs(found, searching);
    EXPECT_EQ(originOf(searching), "-223805 tStatDevCapHierarchyTable:539") << "call " << call;
  }
}

}  // namespace
}  // namespace nQZTest
