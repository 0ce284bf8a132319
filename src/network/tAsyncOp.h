// Asynchronous operations: each network exchange runs on a worker thread of its own, hands its results over one at a
// time and is joined before it is deleted.
//
// The caller starts an operation, polls its state, takes each result while the state reads kAsyncOpResultReady, and
// finally cancels and waits for it. A worker that holds a result waits until the caller has taken it, so a slow
// caller slows the worker down instead of queueing results. One consumer thread drives an operation; the worker is the
// only other thread that touches it.
#pragma once

#include <qzorvex/tINIString.h>
#include <qzorvex/tNetworkConfiguration.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/operation.h"

namespace nQZORVEX100 {

class iAsyncOp {
 public:
  virtual ~iAsyncOp() = default;
  // Starts the worker; nothing for an operation that runs already or was cancelled.
  virtual void start(tStatus2& status) = 0;
  virtual tAsyncOpStatus getState(tStatus2& status) = 0;
  // Stops the work soon and releases a worker that waits to hand over a result. Runs whatever the status holds.
  virtual void cancel(tStatus2& status) = 0;
  // Joins the worker, then merges the operation's own status into this one. Joins whatever the status holds.
  virtual void wait(tStatus2& status) = 0;
};

class iDiscoveryAsyncOp : public iAsyncOp {
 public:
  // Takes the pending result, a record of one device, and lets the worker go on. What an operation gives when none is
  // pending is its own.
  virtual std::unique_ptr<tINIString> getResult(tStatus2& status) = 0;
  // Whether a device answered that was left out because it is configured already.
  virtual u32 hasSeenConfiguredDevice() = 0;
};

// The thread-backed base of the concrete operations. A derived class gives the work (run) and the way to break it off
// from the consumer's thread (abort); a derived class's destructor may rely on the worker having been joined.
class tAsyncOp : public iAsyncOp {
 public:
  explicit tAsyncOp(tStatus2& status);
  ~tAsyncOp() override;

  // A worker that could not be started gives kErrorSystemResource, and the operation reads as finished.
  void start(tStatus2& status) override;
  tAsyncOpStatus getState(tStatus2& status) override;
  void cancel(tStatus2& status) override;
  void wait(tStatus2& status) override;

 protected:
  // On the worker after run, unless the operation was cancelled.
  virtual void onComplete(tStatus2& status);
  // The work, on the worker, writing into the operation's own status.
  virtual void run(tStatus2& status) = 0;
  // Makes run return soon. On the consumer's thread, with the status of the cancel call.
  virtual void abort(tStatus2& status) = 0;

  // The worker's side of a hand-over: offers the result and waits until it was taken or the operation cancelled.
  void handOverResult();
  // The consumer's side: the result was taken, the worker may go on.
  void resumeAfterResult();
  bool stopped() const;

 private:
  void workerMain();

  tStatus2 _status;
  std::atomic<u32> _state{kAsyncOpFinished};
  std::thread _thread;
  mutable std::mutex _lock;
  std::condition_variable _resultTaken;
  bool _released = false;
  bool _stopped = true;
};

// Several discovery operations side by side, with no thread of its own: it asks its children, in order.
class tCompositeDiscoveryAsyncOp final : public iDiscoveryAsyncOp {
 public:
  ~tCompositeDiscoveryAsyncOp() override;

  // Takes ownership of the child. With an error in the status, or without memory, the child is deleted.
  void addOp(std::unique_ptr<iDiscoveryAsyncOp> child, tStatus2& status);

  void start(tStatus2& status) override;
  // The highest state of the children; kAsyncOpFinished without children.
  tAsyncOpStatus getState(tStatus2& status) override;
  void cancel(tStatus2& status) override;
  // When a child has seen a configured device, the children's errors are dropped.
  void wait(tStatus2& status) override;
  // The result of the first child that offers one; kErrorNoResult when none does.
  std::unique_ptr<tINIString> getResult(tStatus2& status) override;
  u32 hasSeenConfiguredDevice() override;

 private:
  std::vector<std::unique_ptr<iDiscoveryAsyncOp>> _children;
};

// A discovery operation whose worker part is a tAsyncOp of its own: the interface's first slots go to it.
template <typename Impl>
class tForwardingDiscoveryOp : public iDiscoveryAsyncOp {
 public:
  void start(tStatus2& status) override { impl().start(status); }
  tAsyncOpStatus getState(tStatus2& status) override { return impl().getState(status); }
  void cancel(tStatus2& status) override { impl().cancel(status); }
  void wait(tStatus2& status) override { impl().wait(status); }

 protected:
  virtual Impl& impl() = 0;
};

}  // namespace nQZORVEX100
