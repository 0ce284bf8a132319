#include "session/tSessionTokenManager.h"

#include <qzorvex/tTrelConfiguration.h>

#include <thread>
#include <vector>

#include "support/testing.h"

namespace nQZORVEX100 {
namespace {

int gFirst;
int gSecond;

TEST(SessionTokens, AreIssuedUpwardAndNeverReusedBeforeTheNumberingWraps) {
  tSessionTokenManager registry;
  tStatus2 status;
  EXPECT_EQ(registry.issue(&gFirst, status), 0xC0000000);
  EXPECT_EQ(registry.issue(&gSecond, status), 0xC0000001);
  EXPECT_EQ(registry.release<int>(0xC0000000, status), &gFirst);
  EXPECT_EQ(registry.issue(&gFirst, status), 0xC0000002);
  EXPECT_EQ(status.code(), 0);
}

TEST(SessionTokens, WrapAfterTheLast) {
  tSessionTokenManager registry(kLastToken - 1);
  tStatus2 status;
  EXPECT_EQ(registry.issue(&gFirst, status), kLastToken - 1);
  EXPECT_EQ(registry.issue(&gFirst, status), kLastToken);
  EXPECT_EQ(registry.issue(&gFirst, status), kFirstToken);
  EXPECT_EQ(registry.issue(&gFirst, status), kFirstToken + 1);

  EXPECT_EQ(status.code(), 0);
}

TEST(SessionTokens, AreRedeemedOnceAndOnlyAsTheirOwnKind) {
  tSessionTokenManager registry;
  tStatus2 status;
  const u32 token = registry.issue(&gFirst, status);

  EXPECT_EQ(registry.lookup<double>(token, status), nullptr);
  EXPECT_EQ(status.code(), kErrorUnknownToken);
  EXPECT_TRUE(status.file().empty()) << "the code is bare";

  status.clear();
  EXPECT_EQ(registry.lookup<int>(token, status), &gFirst) << "a lookup of another kind left it registered";
  EXPECT_EQ(registry.release<int>(token, status), &gFirst);
  EXPECT_EQ(registry.release<int>(token, status), nullptr);
  EXPECT_EQ(status.code(), kErrorUnknownToken);
}

TEST(SessionTokens, AreFoundThroughTheClassInterfaceWhateverTheirKind) {
  tStatus2 status;
  const u32 typed = tSessionTokenManager::instance().issue(&gFirst, status);
  EXPECT_EQ(tTrelConfiguration::peekToken(typed, status), &gFirst);
  EXPECT_EQ(tSessionTokenManager::instance().lookup<int>(typed, status), &gFirst) << "a peek leaves it registered";
  EXPECT_EQ(tTrelConfiguration::redeemToken(typed, status), &gFirst);
  EXPECT_EQ(status.code(), 0);
  EXPECT_EQ(tSessionTokenManager::instance().lookup<int>(typed, status), nullptr) << "a redeem removes it";
  EXPECT_EQ(status.code(), kErrorUnknownToken);

  status.clear();
  const u32 untyped = tTrelConfiguration::requestToken(&gSecond, status);
  EXPECT_EQ(tSessionTokenManager::instance().lookup<int>(untyped, status), nullptr) << "still only as its own kind";
  EXPECT_EQ(status.code(), kErrorUnknownToken);
  status.clear();
  EXPECT_EQ(tTrelConfiguration::redeemToken(untyped, status), &gSecond);
}

TEST(SessionTokens, DoNothingAfterAnErrorAndReplaceAWarning) {
  tSessionTokenManager registry;
  tStatus2 failed;
  failed.setCode(-1);
  EXPECT_EQ(registry.issue(&gFirst, failed), kNoToken);
  EXPECT_EQ(registry.lookup<int>(kFirstToken, failed), nullptr);
  EXPECT_EQ(failed.code(), -1);

  tStatus2 warned;
  EXPECT_EQ(registry.issue(&gFirst, warned), kFirstToken) << "nothing was registered after the error";
  warned.setCode(5);
  EXPECT_EQ(registry.lookup<int>(0, warned), nullptr);
  EXPECT_EQ(warned.code(), kErrorUnknownToken);
}

TEST(SessionTokens, AreRedeemedByOneThreadOnly) {
  tSessionTokenManager registry;
  tStatus2 status;
  std::vector<u32> tokens;
  for (int i = 0; i < 1000; ++i) tokens.push_back(registry.issue(&gFirst, status));

  std::atomic<int> redeemed = 0;
  std::vector<std::jthread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (const u32 token : tokens) {
        tStatus2 own;
        if (registry.release<int>(token, own) != nullptr) ++redeemed;
      }
    });
  }
  threads.clear();
  EXPECT_EQ(redeemed, 1000);
}

TEST(SessionTokens, AreLookedUpAsTheyAreNowAfterAReleaseOrInAnotherRegistry) {
  tStatus2 status;
  {
    tSessionTokenManager registry;
    const u32 token = registry.issue(&gFirst, status);
    EXPECT_EQ(registry.lookup<int>(token, status), &gFirst);
    EXPECT_EQ(registry.lookup<int>(token, status), &gFirst);
    registry.release<int>(token, status);
    EXPECT_EQ(registry.lookup<int>(token, status), nullptr) << "a released token names nothing";
    EXPECT_EQ(status.code(), kErrorUnknownToken);
  }
  // Registries that follow one another tend to take the same place and give the same first token.
  for (int* pointer : {&gFirst, &gSecond}) {
    tStatus2 own;
    tSessionTokenManager registry;
    const u32 token = registry.issue(pointer, own);
    EXPECT_EQ(registry.lookup<int>(token, own), pointer);
    EXPECT_EQ(own.code(), 0);
  }
}

}  // namespace
}  // namespace nQZORVEX100
