#include "network/tAsyncOp.h"

#include <system_error>

namespace nQZORVEX100 {
namespace {

constexpr tErrorUnit kUnit{"tAsyncOp"};

}  // namespace

tAsyncOp::tAsyncOp(tStatus2&) {}

tAsyncOp::~tAsyncOp() {
  // Owners join before they delete; this only keeps a forgotten worker from ending the process.
  if (_thread.joinable()) _thread.join();
}

void tAsyncOp::start(tStatus2& status) {
  if (status.failed()) return;
  {
    const std::lock_guard hold(_lock);
    if (!_stopped) return;
    _stopped = false;
    _state.store(kAsyncOpRunning);
  }
  try {
    _thread = std::thread([this] { workerMain(); });
  } catch (const std::system_error&) {
    // Nobody will end this state, so the operation reads as finished.
    _state.store(kAsyncOpFinished);
    kUnit.raise(status, kErrorSystemResource);
  }
}

tAsyncOpStatus tAsyncOp::getState(tStatus2&) { return static_cast<tAsyncOpStatus>(_state.load()); }

void tAsyncOp::cancel(tStatus2& status) {
  {
    const std::lock_guard hold(_lock);
    if (_stopped) return;
    _stopped = true;
  }
  abort(status);
  resumeAfterResult();
}

void tAsyncOp::wait(tStatus2& status) {
  if (_thread.joinable()) _thread.join();
  const std::lock_guard hold(_lock);
  status.merge(_status);
}

void tAsyncOp::onComplete(tStatus2&) {}

void tAsyncOp::handOverResult() {
  std::unique_lock hold(_lock);
  if (_stopped) return;
  _state.store(kAsyncOpResultReady);
  _resultTaken.wait(hold, [this] { return _released; });
  _released = false;
}

void tAsyncOp::resumeAfterResult() {
  {
    const std::lock_guard hold(_lock);
    if (_state.load() == kAsyncOpResultReady) _state.store(kAsyncOpRunning);
    _released = true;
  }
  _resultTaken.notify_one();
}

bool tAsyncOp::stopped() const {
  const std::lock_guard hold(_lock);
  return _stopped;
}

void tAsyncOp::workerMain() {
  tStatus2 status;
  run(status);
  if (!stopped()) onComplete(status);
  const std::lock_guard hold(_lock);
  _status = status;
  _state.store(kAsyncOpFinished);
}

}  // namespace nQZORVEX100
