// The hand-over between an operation's worker and its consumer, the composite, and the tokens.
#include <qzplatform/network.h>

#include <atomic>

#include "network/tAsyncTokenManager.h"
#include "support/testing.h"

namespace nQZTest {
namespace {

using namespace nQZORVEX100;

// Offers `results` records one after the other, then blocks until it is cancelled when `block` is set; ends with
// `failure`.
class tScriptedOp final : public tAsyncOp {
 public:
  tScriptedOp(int results, bool block, i32 failure, std::atomic<int>* deleted = nullptr)
      : tAsyncOp(_constructed), _results(results), _block(block), _failure(failure), _deleted(deleted) {}
  ~tScriptedOp() override {
    if (_deleted != nullptr) ++*_deleted;
  }

  int taken() const { return _taken; }
  void take() {
    ++_taken;
    resumeAfterResult();
  }

 private:
  void run(tStatus2& status) override {
    for (int result = 0; result < _results && !_wakeup.signalled(); ++result) handOverResult();
    if (_block) nQZPlatform::waitReadable(-1, 1'000'000'000, &_wakeup);
    if (_failure != 0) status.setCode(_failure);
  }
  void abort(tStatus2&) override { _wakeup.signal(); }

  tStatus2 _constructed;
  nQZPlatform::tWakeup _wakeup;
  int _results;
  bool _block;
  i32 _failure;
  std::atomic<int>* _deleted;
  int _taken = 0;
};

// A discovery operation made of a scripted one.
class tScriptedDiscovery final : public tForwardingDiscoveryOp<tScriptedOp> {
 public:
  tScriptedDiscovery(int results, bool block, i32 failure, u32 seenConfigured = 0)
      : _op(results, block, failure), _seen(seenConfigured) {}
  std::unique_ptr<tINIString> getResult(tStatus2& status) override {
    auto record = std::make_unique<tINIString>(status);
    record->putItem("DEVICE", "from", _seen != 0 ? "seen" : "plain", status);
    _op.take();
    return record;
  }
  u32 hasSeenConfiguredDevice() override { return _seen; }

 private:
  tScriptedOp& impl() override { return _op; }
  tScriptedOp _op;
  u32 _seen;
};

tAsyncOpStatus stateOf(iAsyncOp& op) {
  tStatus2 status;
  return op.getState(status);
}

TEST(AsyncOp, HoldsEachResultUntilItIsTakenAndEndsFinished) {
  tScriptedOp op(2, false, -50803);
  tStatus2 status;
  op.start(status);
  ASSERT_TRUE(eventually([&] { return stateOf(op) == kAsyncOpResultReady; }));
  op.take();
  ASSERT_TRUE(eventually([&] { return stateOf(op) == kAsyncOpResultReady; }));
  op.take();
  ASSERT_TRUE(eventually([&] { return stateOf(op) == kAsyncOpFinished; }));
  op.wait(status);
  EXPECT_EQ(status.code(), -50803);
  EXPECT_EQ(op.taken(), 2);
}

TEST(AsyncOp, CancellingReleasesAWorkerThatOffersAResult) {
  tScriptedOp op(5, true, 0);
  tStatus2 status;
  op.start(status);
  ASSERT_TRUE(eventually([&] { return stateOf(op) == kAsyncOpResultReady; }));
  op.cancel(status);
  EXPECT_NE(stateOf(op), kAsyncOpResultReady);
  op.wait(status);
  EXPECT_EQ(stateOf(op), kAsyncOpFinished);
  EXPECT_EQ(status.code(), 0);
}

TEST(AsyncOp, ANeverStartedOperationCancelsAndWaitsAtOnce) {
  tScriptedOp op(1, true, -1);
  tStatus2 status;
  op.cancel(status);
  op.wait(status);
  EXPECT_EQ(stateOf(op), kAsyncOpFinished);
  EXPECT_EQ(status.code(), 0);
  // An error in the status keeps it from starting.
  status.setCode(-5);
  op.start(status);
  EXPECT_EQ(stateOf(op), kAsyncOpFinished);
}

TEST(CompositeDiscovery, OffersTheFirstChildWithAResult) {
  tCompositeDiscoveryAsyncOp empty;
  tStatus2 status;
  EXPECT_EQ(empty.getState(status), kAsyncOpFinished);
  EXPECT_EQ(empty.getResult(status), nullptr);
  EXPECT_EQ(status.code(), kErrorNoResult);

  tCompositeDiscoveryAsyncOp composite;
  status.clear();
  composite.addOp(std::make_unique<tScriptedDiscovery>(0, true, 0), status);
  composite.addOp(std::make_unique<tScriptedDiscovery>(1, true, 0, 1), status);
  composite.start(status);
  ASSERT_TRUE(eventually([&] { return composite.getState(status) == kAsyncOpResultReady; }));
  const auto record = composite.getResult(status);
  ASSERT_NE(record, nullptr);
  std::string from;
  record->getItem("DEVICE", "from", from, status);
  EXPECT_EQ(from, "seen");
  EXPECT_EQ(composite.getState(status), kAsyncOpRunning);
  composite.cancel(status);
  composite.wait(status);
  EXPECT_EQ(composite.getState(status), kAsyncOpFinished);
}

TEST(CompositeDiscovery, DropsTheChildrensErrorsOnlyWhenAConfiguredDeviceWasSeen) {
  for (const u32 seen : {0u, 1u}) {
    tCompositeDiscoveryAsyncOp composite;
    tStatus2 status;
    composite.addOp(std::make_unique<tScriptedDiscovery>(0, false, -50400), status);
    composite.addOp(std::make_unique<tScriptedDiscovery>(0, false, 0, seen), status);
    composite.start(status);
    composite.wait(status);
    EXPECT_EQ(status.code(), seen != 0 ? 0 : -50400) << seen;
  }
}

TEST(AsyncTokenManager, IssuesTokensFrom1024AndSkipsZero) {
  tStatus2 status;
  tAsyncTokenManager tokens(status);
  EXPECT_EQ(tokens.addOp(new tScriptedOp(0, false, 0), status), 1024u);
  EXPECT_EQ(tokens.addOp(new tScriptedOp(0, false, 0), status), 1025u);
  tokens.setNextToken(0xFFFFFFFF);
  EXPECT_EQ(tokens.addOp(new tScriptedOp(0, false, 0), status), 0xFFFFFFFFu);
  EXPECT_EQ(tokens.addOp(new tScriptedOp(0, false, 0), status), 1u);
  EXPECT_EQ(tokens.addOp(new tScriptedOp(0, false, 0), status), 2u);
  EXPECT_EQ(status.code(), 0);
  // A token that is still registered is not issued again.
  tokens.setNextToken(1024);
  auto* clash = new tScriptedOp(0, false, 0);
  EXPECT_EQ(tokens.addOp(clash, status), 0u);
  EXPECT_EQ(status.code(), kErrorDuplicateToken);
  delete clash;
}

TEST(AsyncTokenManager, RemovingCancelsJoinsAndReportsTheOperationsError) {
  std::atomic<int> deleted = 0;
  tStatus2 status;
  tAsyncTokenManager tokens(status);
  const auto token = tokens.addOp(new tScriptedOp(0, true, -50802, &deleted), status);
  tokens.getOp(token, status)->start(status);
  EXPECT_EQ(tokens.getOp(token + 1, status), nullptr);
  EXPECT_EQ(status.code(), kErrorUnknownToken);

  tStatus2 removal;
  tokens.removeOp(token, removal);
  EXPECT_EQ(removal.code(), -50802);
  EXPECT_EQ(deleted, 1);
  tStatus2 again;
  tokens.removeOp(token, again);
  EXPECT_EQ(again.code(), 0);
}

TEST(AsyncTokenManager, EndsEveryOperationWhenItGoes) {
  std::atomic<int> deleted = 0;
  {
    tStatus2 status;
    tAsyncTokenManager tokens(status);
    for (int count = 0; count < 3; ++count) {
      const auto token = tokens.addOp(new tScriptedOp(1, true, 0, &deleted), status);
      tokens.getOp(token, status)->start(status);
    }
  }
  EXPECT_EQ(deleted, 3);
}

}  // namespace
}  // namespace nQZTest
