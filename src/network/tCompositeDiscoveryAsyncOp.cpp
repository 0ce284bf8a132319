#include "network/tAsyncOp.h"

namespace nQZORVEX100 {
namespace {

constexpr tErrorUnit kUnit{"tCompositeDiscoveryAsyncOp"};

}  // namespace

tCompositeDiscoveryAsyncOp::~tCompositeDiscoveryAsyncOp() = default;

void tCompositeDiscoveryAsyncOp::addOp(std::unique_ptr<iDiscoveryAsyncOp> child, tStatus2& status) {
  if (status.failed()) return;
  try {
    _children.push_back(std::move(child));
  } catch (const std::bad_alloc&) {
    kUnit.raise(status, kErrorOutOfMemory);
  }
}

void tCompositeDiscoveryAsyncOp::start(tStatus2& status) {
  for (const auto& child : _children) child->start(status);
}

tAsyncOpStatus tCompositeDiscoveryAsyncOp::getState(tStatus2& status) {
  i32 highest = kAsyncOpFinished;
  for (const auto& child : _children) highest = std::max(highest, static_cast<i32>(child->getState(status)));
  return static_cast<tAsyncOpStatus>(highest);
}

void tCompositeDiscoveryAsyncOp::cancel(tStatus2& status) {
  for (const auto& child : _children) child->cancel(status);
}

void tCompositeDiscoveryAsyncOp::wait(tStatus2& status) {
  tStatus2 children = status;
  for (const auto& child : _children) child->wait(children);
  if (hasSeenConfiguredDevice() == 0) status.merge(children);
}

std::unique_ptr<tINIString> tCompositeDiscoveryAsyncOp::getResult(tStatus2& status) {
  for (const auto& child : _children) {
    if (child->getState(status) == kAsyncOpResultReady) return child->getResult(status);
  }
  if (status.ok()) kUnit.raise(status, kErrorNoResult);
  return nullptr;
}

u32 tCompositeDiscoveryAsyncOp::hasSeenConfiguredDevice() {
  u32 seen = 0;
  for (const auto& child : _children) seen |= child->hasSeenConfiguredDevice();
  return seen;
}

}  // namespace nQZORVEX100
