// A storage that hands every call on to a real one, and whose objects fail the writes of one attribute while armed:
// for a failure in the middle of writing an object, which a real store gives only by chance. Its queries fail while
// `queries` is set.
#pragma once

#include <qzplatform/ksvEZPtr.h>

#include <atomic>

#include "session/sessionFixture.h"

namespace nQZTest {

struct tWriteFault {
  // The attribute whose writes fail, 0 for none.
  std::atomic<tKSVAttributeID> attribute{0};
  std::atomic<u32> failures{0};
  std::atomic<bool> queries{false};
};

// The new storage takes a reference to `inner`. Objects that come back through its open and create calls are wrapped;
// other calls and interfaces are the inner storage's own.
IksvStorageEZPtr faultyStorage(IksvStorage* inner, tWriteFault& fault);

// A session on this computer's configuration through such a storage. Fails the test when it cannot be opened.
tSession openFaulty(tWriteFault& fault);

}  // namespace nQZTest
