/*
 * Tests when the plug-in cache and the component list cache are emptied. A plug-in that counts its
 * living instances shows whether cached objects are really deleted and not merely dropped from the
 * map. A notification marks the configuration as changed, the next call of
 * invalidateCachesIfChanged clears both caches, and the end of a session deletes the plug-ins that
 * it still holds.
 */
#include "session/componentListCache.h"
#include "session/processState.h"
#include "session/sessionFixture.h"
#include "session/tTrelConfigurationImpl.h"

namespace nQZORVEX100 {
namespace {

// A plug-in that counts how many of its kind are alive.
class tCountedPlugin : public nQZQOB100::tObject {
 public:
  static const nQZQOB100::tClass& staticGetClass();
  const nQZQOB100::tClass* getClass(i32& status) const noexcept override { return nQZQOB100::classIf(*this, status); }
  tCountedPlugin() { ++alive; }
  ~tCountedPlugin() override { --alive; }
  static inline int alive = 0;
};

const nQZQOB100::tClass kCountedPluginClass("nQZTEST100::tCountedPlugin",
                                            nQZQOB100::createObjectInstance<tCountedPlugin>,
                                            nQZQOB100::deleteObjectInstance);
const nQZQOB100::tClass& tCountedPlugin::staticGetClass() { return kCountedPluginClass; }

TEST(SessionCaches, AreEmptiedOnceWhenTheConfigurationChanged) {
  const nQZTest::tSession session = nQZTest::openLocal();
  tTrelConfigurationImpl& impl = session->impl();
  tStatus2 status;
  // The component list cache is reached without a session, so the process-wide mutex is held for
  // as long as the test works with it.
  const std::lock_guard hold(perProcessMutex().mutex());
  // Uses up any change left over from opening the session, so that the next answer must be 0.
  impl.invalidateCachesIfChanged(status);
  EXPECT_EQ(impl.invalidateCachesIfChanged(status), 0);

  i32 code = 0;
  // The cache takes over the new object: nothing here deletes it, yet the count has to fall to 0.
  impl.pluginCache()["nQZTEST100::tCountedPlugin"] = kCountedPluginClass.newInstance(code);
  const _tComponentInfo component{guid("00000001-0002-0003-0405-060708090A0B"), {u"ai0"}, ""};
  componentListCache()[component] = {component};
  ASSERT_EQ(tCountedPlugin::alive, 1);
  EXPECT_EQ(impl.invalidateCachesIfChanged(status), 0) << "nothing changed";
  EXPECT_EQ(tCountedPlugin::alive, 1);

  session->_notifyOfKSVChange(status);
  EXPECT_EQ(impl.invalidateCachesIfChanged(status), 1);
  EXPECT_EQ(tCountedPlugin::alive, 0);
  EXPECT_TRUE(impl.pluginCache().empty());
  EXPECT_TRUE(componentListCache().empty());
  EXPECT_EQ(impl.invalidateCachesIfChanged(status), 0);
  EXPECT_EQ(status.code(), 0) << nQZTest::originOf(status);

  impl.pluginCache()["nQZTEST100::tCountedPlugin"] = kCountedPluginClass.newInstance(code);
  ASSERT_EQ(tCountedPlugin::alive, 1);
  tStatus2 failed;
  failed.setCode(-1);
  // No notification has come since the last 0, but with an error already in the status the answer
  // is 1 and the plug-in stays alive.
  EXPECT_EQ(impl.invalidateCachesIfChanged(failed), 1);
  EXPECT_EQ(tCountedPlugin::alive, 1) << "an error in the status empties nothing";
}

TEST(SessionCaches, EndWithTheirSession) {
  nQZTest::tSession session = nQZTest::openLocal();
  i32 code = 0;
  session->impl().pluginCache()["nQZTEST100::tCountedPlugin"] = kCountedPluginClass.newInstance(code);
  ASSERT_EQ(tCountedPlugin::alive, 1);
  session.reset();
  EXPECT_EQ(tCountedPlugin::alive, 0);
}

}  // namespace
}  // namespace nQZORVEX100
