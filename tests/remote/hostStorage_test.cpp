// The configuration of another host, reached through its daemon: commits that reach the host and come back from it,
// certificates that both sides check, and a daemon that dies under a commit.
#include <signal.h>

#include <thread>

#include "remote/hostDaemon.h"
#include "store/storeAccess.h"
#include "support/testing.h"

namespace nQZTest {
namespace {

using nQZPlatform::guid;
using nQZPlatform::parseGuid;
using nQZPlatform::toString;

constexpr i32 kTransportFailure = -88900;

// On the host, as its own programs see it: finds the object with that number, and then makes one numbered one more.
QZ_PROCESS(HostSeesTheClientsCommitAndAnswers) {
  const IksvStorageEZPtr storage = openStorage();
  tStatus2 status;
  const IksvObjectEZPtr found = storage.open(*parseGuid(arguments[0]), status);
  EXPECT_EQ(found.get(kNumber, status), 7u);
  EXPECT_EQ(found.get(kNumberText, status), u"seven");
  storage.create(kChangeCounterCLSID, status).set(kNumber, 8u, status);
  storage.commit(status);
  EXPECT_TRUE(status.ok()) << status.code();
}

std::vector<u32> numbersIn(const IksvStorageEZPtr& storage) {
  tStatus2 status;
  std::vector<u32> numbers;
  for (const auto& object : storage.runObjectQuery(kChangeCounterCLSID, {}, status)) {
    numbers.push_back(object.get(kNumber, status));
  }
  return numbers;
}

TEST(HostStorage, CommitsReachTheHostAndTheHostsOwnCommitsReachTheClient) {
  tHostDaemon host;
  const IksvStorageEZPtr storage = openStorage(kHostURL);
  tStatus2 status;
  const IksvObjectEZPtr made = storage.create(kChangeCounterCLSID, status);
  made.set(kNumber, 7u, status);
  made.set(kNumberText, u"seven", status);
  storage.commit(status);
  ASSERT_TRUE(status.ok()) << status.code();

  ASSERT_TRUE(succeedsWithHome(HostSeesTheClientsCommitAndAnswers, host.home(), {toString(made.guid(status))}));
  EXPECT_TRUE(eventually([&] { return numbersIn(storage) == std::vector<u32>{7, 8}; }));
}

}  // namespace
}  // namespace nQZTest
