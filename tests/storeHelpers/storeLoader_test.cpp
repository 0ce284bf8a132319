#include "store/storeLoader.h"

#include <qzplatform/home.h>
#include <qzplatform/ksvEZPtr.h>
#include <qzplatform/module.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "support/process.h"
#include "support/testing.h"

namespace nQZORVEX100 {
namespace {

using nQZTest::tArguments;
using testing::ElementsAre;

const std::string kProbeStores = QZ_PROBE_STORE_DIR;

// Makes the store's folder that of a probe store, which notes each call it gets. This must come before anything reads
// the registry.
void useStoreFolder(const std::string& folder) {
  nQZTest::writeFile(nQZPlatform::homeDirectory() / "registry.toml",
                     "['Software\\Qzarin\\Pandrel']\nSelfRegisteredKsvPath = \"" + folder + "\"\n");
}

// The probe that the loader loaded, as the same file loaded again.
struct tProbe {
  nQZPlatform::tModule module = nQZPlatform::tModule::load(kProbeStores + "/complete/ksv.dll");

  std::vector<std::string> calls() const {
    std::vector<std::string> lines;
    std::string all = module.find<const char*()>("probeCalls")();
    for (size_t end; (end = all.find('\n')) != std::string::npos; all.erase(0, end + 1))
      lines.push_back(all.substr(0, end));
    return lines;
  }
  int liveConfigurations() const { return module.find<int()>("probeLiveConfigurations")(); }
};

std::u16string urlOf(const tConfigurationHolder& holder) {
  tStatus2 status;
  return IksvStorageEZPtr(holder.raw()).url(status);
}

TEST(StoreLoader, ChoosesTheStoresOwnFolderFirst) {
  using tPath = std::optional<std::filesystem::path>;
  const tPath none;
  const struct {
    tStoreLocation location;
    std::filesystem::path folder;
  } cases[] = {
      {{"/c/", "/s/", "/p/", "/r/"}, "/s/"}, {{"/c/", none, "/p/", "/r/"}, "/c/"}, {{"", none, "/p/", "/r/"}, "/r/"},
      {{"", none, "/p/", none}, "/p/"},      {{none, "", none, "/r/"}, "/r/"},     {{none, none, none, none}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(chooseStoreFolder(c.location), c.folder) << c.folder;
}

TEST(StoreLoader, OpensTheLocalConfigurationOnceForEachKindOfOpen) {
  useStoreFolder(kProbeStores + "/complete/");
  tStatus2 status;
  tConfigurationHolder first;
  tConfigurationHolder second;
  openConfigurationByURL(first, u"10.1.2.3", 1, status);
  openConfigurationByURL(second, u"10.1.2.4", 0, status);

  _ksvStartupOptions options;
  options.fields = _ksvStartupOptions::kHasHost | _ksvStartupOptions::kHasFlags;
  options.hostOrURL = u"10.1.2.5";
  tConfigurationHolder third;
  openConfigurationByOptions(third, &options, status);
  openConfigurationByOptions(third, &options, status);

  ASSERT_EQ(status.code(), 0);
  EXPECT_EQ(urlOf(first), u"10.1.2.3");
  EXPECT_EQ(urlOf(third), u"10.1.2.5");
  EXPECT_EQ(options.flags, kLibraryOpenFlag);
  tProbe probe;
  EXPECT_THAT(probe.calls(),
              ElementsAre("initialize 0x0", "open 10.1.2.3 0x41", "open null 0x40", "open 10.1.2.4 0x40",
                          "openEx 10.1.2.5 0x3 0x40", "openEx null 0x2 0x40", "openEx 10.1.2.5 0x3 0x40"));
  // Three holders, and the two local configurations that the process keeps.
  EXPECT_EQ(probe.liveConfigurations(), 5);
  EXPECT_EQ(storeInitialize(), 0);
}

TEST(StoreLoader, GivesTheStoresFailureUnmappedAndKeepsNothing) {
  useStoreFolder(kProbeStores + "/complete/");
  const struct {
    const char16_t* url;
    i32 code;
  } cases[] = {
      {u"refused", static_cast<i32>(kKSVNoSuchObject)},
      {u"nothing", static_cast<i32>(E_FAIL)},
      // The first open that succeeds opens the local configuration too, and fails with it.
      {u"local refused", static_cast<i32>(E_ACCESSDENIED)},
      // That is not tried again.
      {u"10.1.2.3", 0},
  };
  tConfigurationHolder holder;
  for (const auto& c : cases) {
    tStatus2 status;
    openConfigurationByURL(holder, c.url, 0, status);
    EXPECT_EQ(status.code(), c.code) << nQZTest::printable(c.url);
    EXPECT_EQ(static_cast<bool>(holder), c.code == 0) << nQZTest::printable(c.url);
  }
  tProbe probe;
  EXPECT_EQ(probe.liveConfigurations(), 1);
  const std::vector<std::string> calls = probe.calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "open null 0x40"), 1);

  tStatus2 failed;
  failed.setCode(-1);
  openConfigurationByURL(holder, u"10.1.2.3", 0, failed);
  EXPECT_FALSE(holder);
  EXPECT_EQ(probe.liveConfigurations(), 0);

  HRESULT result = S_OK;
  EXPECT_EQ(ksvGetConfigurationExWrapped(nullptr, &result), nullptr);
  EXPECT_EQ(result, E_POINTER);
}

QZ_PROCESS(OpensNothing) {
  tStatus2 status;
  tConfigurationHolder holder;
  openConfigurationByURL(holder, u"10.1.2.3", 0, status);
  EXPECT_EQ(status.code(), static_cast<i32>(E_FAIL));
  EXPECT_FALSE(holder);
  HRESULT result = S_OK;
  EXPECT_EQ(ksvGetConfigurationWrapped(nullptr, 0, &result), nullptr);
  EXPECT_EQ(result, E_FAIL);
}

TEST(StoreLoader, FailsEveryOpenWithoutBothModules) {
  const std::string cases[] = {
      kProbeStores + "/storeOnly/",
      // The file names follow the folder's text directly.
      kProbeStores + "/complete",
      kProbeStores + "/nowhere/",
  };
  for (const std::string& folder : cases) {
    useStoreFolder(folder);
    EXPECT_TRUE(nQZTest::succeedsInNewProcess(OpensNothing)) << folder;
  }
}

TEST(StoreLoader, OpensTheLocalConfigurationOnceWhenThreadsRace) {
  useStoreFolder(kProbeStores + "/complete/");
  std::vector<tConfigurationHolder> holders(8);
  std::vector<std::thread> threads;
  for (tConfigurationHolder& holder : holders) {
    threads.emplace_back([&holder] {
      tStatus2 status;
      openConfigurationByURL(holder, u"10.1.2.3", 0, status);
      EXPECT_EQ(status.code(), 0);
    });
  }
  for (std::thread& thread : threads) thread.join();

  tProbe probe;
  const std::vector<std::string> calls = probe.calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "initialize 0x0"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "open null 0x40"), 1);
  EXPECT_EQ(probe.liveConfigurations(), 9);
}

}  // namespace
}  // namespace nQZORVEX100
