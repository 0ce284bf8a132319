// The module models of a catalogue in which one model cannot be read: a search that failed is not kept, so the next
// one asks the catalogue again and fails again rather than answer with the models found before the failure.
#include "zeb/zebFixture.h"

namespace nQZTest {
namespace {

[[maybe_unused]] const bool gCatalogue =
    addToRegistry([] { return sharedFolderWith(QZ_TEST_SOURCE, {"brokenModel"}); });

TEST_F(ZEB, AModelSearchThatFailedIsAskedAgain) {
  for (int call = 0; call < 2; ++call) {
    std::vector<_GUID> found;
    tStatus2 searching;
    zeb().getZEBModuleTypes(found, searching);
    EXPECT_EQ(originOf(searching), "-223805 tStatDevCapHierarchyTable:539") << "call " << call;
  }
}

}  // namespace
}  // namespace nQZTest
