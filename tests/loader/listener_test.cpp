#include <qzorvex/tRemoteORVEXListener.h>

#include <cstring>

#include "loader/loaderFixture.h"

namespace nQZTest {
namespace {

using nQZORVEX100::kRemoteListenerClassName;
using nQZORVEX100::tRemoteORVEXListener;

template <typename... Fields>
std::vector<u8> requestOf(const Fields&... fields) {
  std::vector<u8> bytes;
  const auto append = [&](const auto& field) {
    const auto* first = reinterpret_cast<const u8*>(&field);
    bytes.insert(bytes.end(), first, first + sizeof field);
  };
  (append(fields), ...);
  return bytes;
}

std::vector<u32> wordsOf(const std::vector<u8>& reply) {
  std::vector<u32> words(reply.size() / sizeof(u32));
  std::memcpy(words.data(), reply.data(), words.size() * sizeof(u32));
  return words;
}

class RemoteListener : public testing::Test {
 protected:
  void SetUp() override {
    i32 code = 0;
    const nQZQOB100::tClass* found = nQZQOB100::tClass::forName(kRemoteListenerClassName, code);
    ASSERT_NE(found, nullptr) << code;
    _object = found->newInstance(code);
    _listener = nQZQOB100::cast<tRemoteORVEXListener>(_object);
    ASSERT_NE(_listener, nullptr);
  }
  void TearDown() override {
    i32 code = 0;
    tRemoteORVEXListener::staticGetClass().deleteInstance(_object, code);
  }

  std::vector<u8> ask(u32 operation, u32 argument, const std::vector<u8>& request, i32 code = 0) {
    std::vector<u8> reply{1, 2, 3};
    tStatus2 status;
    _listener->invoke(operation, argument, request, reply, status);
    EXPECT_EQ(status.code(), code) << originOf(status);
    return reply;
  }

  _GUID simulate() {
    const std::vector<u32> handle = wordsOf(ask(1, 0, requestOf(kKetra16, kNullGUID, i32{0}, i32{0})));
    EXPECT_EQ(handle.size(), 1U);
    _GUID device{};
    tStatus2 status;
    if (!handle.empty()) tBexDeviceCreator::getDeviceGuidFromDeviceHandle(handle[0], device, status);
    return device;
  }

  nQZQOB100::tObject* _object = nullptr;
  tRemoteORVEXListener* _listener = nullptr;
};

TEST_F(RemoteListener, CreatesASimulatedDeviceThatTheCallersNextReadFinds) {
  const _GUID device = simulate();
  ASSERT_NE(device, kNullGUID);
  const tSession session = openLocal();
  tStatus2 status;
  EXPECT_TRUE(holds(session->getStorage(status), device));
  EXPECT_EQ(wordsOf(ask(0, 6, requestOf(device))), std::vector<u32>{15});
}

TEST_F(RemoteListener, DestroysOnlyTheNode) {
  const _GUID kept = simulate();
  tStatus2 status;
  EXPECT_TRUE(ask(3, 0, requestOf(kept, u32{1})).empty());
  EXPECT_EQ(tBexDeviceCreator::getDeviceNodeByGuid(kept, status), nullptr);
  const tSession session = openLocal();
  EXPECT_TRUE(holds(session->getStorage(status), kept));
}

TEST_F(RemoteListener, DeletesADeviceWithItsNodeAndSaves) {
  const _GUID deleted = simulate();
  EXPECT_TRUE(ask(2, 0, requestOf(deleted)).empty());
  tStatus2 status;
  const tSession session = openLocal();
  EXPECT_FALSE(holds(session->getStorage(status), deleted));
  EXPECT_EQ(tBexDeviceCreator::getDeviceNodeByGuid(deleted, status), nullptr);
}

TEST_F(RemoteListener, RefusesARequestOfTheWrongShape) {
  const struct {
    u32 operation;
    std::vector<u8> request;
  } cases[] = {{0, {}}, {1, requestOf(kKetra16)}, {3, requestOf(kKetra16)}, {4, requestOf(kKetra16)}};
  for (const auto& c : cases) EXPECT_TRUE(ask(c.operation, 0, c.request, -50003).empty()) << c.operation;
}

}  // namespace
}  // namespace nQZTest
