#include "session/sessionFixture.h"

#include <qzplatform/home.h>
#include <qzplatform/taskMemory.h>

namespace nQZTest {

namespace {

std::vector<std::function<std::string()>>& registryAdditions() {
  static std::vector<std::function<std::string()>> additions;
  return additions;
}

// The store of this build, whatever the installed registry says, and what the test program adds.
class tInstalledStore : public testing::Environment {
 public:
  void SetUp() override {
    std::string text =
        "['Software\\Qzarin\\Pandrel']\nSelfRegisteredKsvPath = \"" + nQZPlatform::moduleDirectory().string() + "/\"\n";
    for (const auto& make : registryAdditions()) text += make();
    writeFile(nQZPlatform::homeDirectory() / "registry.toml", text);
  }
};

[[maybe_unused]] testing::Environment* const gInstalledStore = testing::AddGlobalTestEnvironment(new tInstalledStore);

}  // namespace

using nQZORVEX100::tTrelConfiguration;

bool addToRegistry(std::function<std::string()> make) {
  registryAdditions().push_back(std::move(make));
  return true;
}

tSession openLocal() {
  tStatus2 status;
  tSession session(tTrelConfiguration::initialize(u"", 0, status));
  EXPECT_EQ(status.code(), 0) << originOf(status);
  return session;
}

std::u16string offlineURL(const std::string& name) {
  const std::string path = (scratchDirectory() / name).string();
  return u"KSVOFFLINESTORAGE=" + std::u16string(path.begin(), path.end());
}

tSession openOffline(const std::string& name) {
  tStatus2 status;
  tSession session(tTrelConfiguration::initialize(offlineURL(name).c_str(), 0, status));
  EXPECT_EQ(status.code(), 0) << originOf(status);
  return session;
}

std::u16string urlOf(IksvStorage* storage) {
  char16_t* text = nullptr;
  if (storage == nullptr || storage->getURL(&text) < 0) return u"(none)";
  const nQZPlatform::tTaskText owned(text);
  return text;
}

_GUID createIn(IksvStorage* storage, const _GUID& classID) {
  IksvObject* object = nullptr;
  _GUID id{};
  if (storage->createObject(classID, 1, &object) >= 0) {
    object->getGUID(&id);
    object->Release();
  }
  return id;
}

bool holds(IksvStorage* storage, const _GUID& object) {
  IksvObject* opened = nullptr;
  if (storage->openObject(object, &opened) < 0) return false;
  opened->Release();
  return true;
}

}  // namespace nQZTest
