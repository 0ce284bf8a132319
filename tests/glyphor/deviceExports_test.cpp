#include <cstring>

#include "glyphor/flatFixture.h"

namespace nQZTest {
namespace {

constexpr _GUID kKetra16 = nQZPlatform::guid("AF8FA9EB-77DC-50B2-B37A-70874B86BA19");
constexpr char kKetra16Text[] = "af8fa9eb-77dc-50b2-b37a-70874b86ba19";
constexpr char kNullText[] = "00000000-0000-0000-0000-000000000000";

std::string createKetra16(tConfigHandle session) { return createObject(session, kKetra16); }

// A text pair as a caller uses it: the length, then a buffer of that length.
template <typename Length, typename Text>
std::pair<std::string, i32> textPair(Length length, Text text) {
  u32 size = 0;
  i32 status = 0;
  length(&size, &status);
  std::vector<char> buffer(size + 1, 'x');
  i32 second = 0;
  text(buffer.data(), &second);
  EXPECT_EQ(buffer[size], 'x') << "the getter wrote beyond the length";
  EXPECT_EQ(second, status) << "the two calls of a pair answer alike";
  EXPECT_EQ(std::strlen(buffer.data()) + 1, size);
  return {buffer.data(), status};
}

std::pair<std::string, i32> identifierOf(tConfigHandle session, const std::string& device) {
  return textPair([&](u32* l, i32* s) { gxGetDeviceIdentifierStringLength(session, device.c_str(), l, s); },
                  [&](char* t, i32* s) { gxGetDeviceIdentifier(session, device.c_str(), t, s); });
}

std::vector<std::string> devicesOf(tConfigHandle session, u32 filter) {
  u32 length = 0;
  i32 status = 0;
  gxGetDevicesStringLength(session, filter, &length, &status);
  std::vector<char> list(length, 'x');
  gxGetDevices(session, filter, list.data(), &status);
  EXPECT_EQ(status, 0);
  std::vector<std::string> devices;
  for (std::string_view rest(list.data()); !rest.empty();) {
    devices.emplace_back(rest.substr(0, 36));
    rest.remove_prefix(std::min(rest.size(), size_t{37}));
  }
  EXPECT_EQ(length, 40 * devices.size() + 1);
  return devices;
}

TEST(FlatDevices, AreNamedAndFoundByTheirNames) {
  const tHandle session(openFlat());
  const std::string device = createKetra16(session);
  const std::string other = createKetra16(session);
  i32 status = 0;
  gxSetDeviceIdentifier(session, device.c_str(), "bench", &status);
  gxSetDevicePandrelDisplayName(session, device.c_str(), "The bench board", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(identifierOf(session, device), std::pair(std::string("bench"), 0));

  const std::pair<std::string, i32> display =
      textPair([&](u32* l, i32* s) { gxGetDevicePandrelDisplayNameStringLength(session, device.c_str(), l, s); },
               [&](char* t, i32* s) { gxGetDevicePandrelDisplayName(session, device.c_str(), t, s); });
  EXPECT_EQ(display, std::pair(std::string("The bench board"), 0));
  char found[kLargeBuffer];
  gxGetDeviceGuidFromPandrelDisplayName(session, "the bench BOARD", found, &status);
  EXPECT_EQ(written(found), device);
  gxGetDeviceGuidFromPandrelDisplayName(session, "nobody", found, &status);
  EXPECT_EQ(status, kErrorNotFound);
  EXPECT_EQ(written(found), kNullText);

  const struct {
    const char* name;
    i32 code;
  } cases[] = {{"BENCH", kErrorNameTaken}, {"", kErrorEmptyName}, {"a b", kErrorForbiddenCharacter}, {"rig", 0}};
  for (const auto& c : cases) {
    status = 0;
    gxSetDeviceIdentifier(session, other.c_str(), c.name, &status);
    EXPECT_EQ(status, c.code) << c.name;
  }
  EXPECT_EQ(identifierOf(session, other), std::pair(std::string("rig"), 0));
}

TEST(FlatDevices, TellTheirProduct) {
  const tHandle session(openFlat());
  const std::string device = createKetra16(session);
  for (const std::string& of : {device, std::string(kKetra16Text)}) {
    u32 number = 0;
    i32 status = 0;
    gxGetProductNumber(session, of.c_str(), &number, &status);
    EXPECT_EQ(number, 0x7101U) << of;
    const std::pair<std::string, i32> product =
        textPair([&](u32* l, i32* s) { gxGetDeviceProductDisplayNameStringLength(session, of.c_str(), l, s); },
                 [&](char* t, i32* s) { gxGetDeviceProductDisplayName(session, of.c_str(), t, s); });
    EXPECT_EQ(product, std::pair(std::string("Ketra-16"), 0)) << of;
  }
  EXPECT_EQ(identifierOf(session, kNullText), std::pair(std::string(""), i32{kErrorObjectMissing}))
      << "a failed member gives the length 1 and the empty text";
}

TEST(FlatDevices, AreListedInOrderOfCreation) {
  const tHandle session(openFlat());
  EXPECT_TRUE(devicesOf(session, 0).empty());
  const std::vector<std::string> made = {createKetra16(session), createKetra16(session), createKetra16(session)};
  EXPECT_EQ(devicesOf(session, 0), made);
  EXPECT_TRUE(devicesOf(session, 3).empty()) << "present and absent at once";

  u32 length = 0;
  i32 status = 0;
  gxGetConfiguredDevicesStringLength(session, &length, &status);
  std::vector<char> list(length, 'x');
  gxGetConfiguredDevices(session, list.data(), &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(std::strlen(list.data()) + 1, length == 1 ? 1 : (length - 1) / 40 * 37);
}

TEST(FlatDevices, ListThatOutgrewItsLengthIsRefused) {
  const tHandle session(openFlat());
  createKetra16(session);
  u32 length = 0;
  i32 status = 0;
  gxGetDevicesStringLength(session, 0, &length, &status);
  EXPECT_EQ(length, 41U);
  createKetra16(session);
  createKetra16(session);
  std::vector<char> list(length, 'x');
  gxGetDevices(session, 0, list.data(), &status);
  EXPECT_EQ(status, kErrorBufferTooSmall);
  EXPECT_EQ(list[0], '\0');
  EXPECT_EQ(list[1], 'x');
}

TEST(FlatDevices, GiveNoResourcesOfADeviceWithoutANode) {
  const tHandle session(openFlat());
  const std::string device = createKetra16(session);
  u32 count = 77;
  i32 status = 0;
  EXPECT_EQ(gxGetDeviceResourcesLength(session, device.c_str(), 1, &count, &status), 0U);
  EXPECT_EQ(count, 0U);
  EXPECT_EQ(gxGetDeviceResources(session, device.c_str(), 1, nullptr, &status), 0U) << "nothing to copy";
  EXPECT_EQ(status, 0);
  EXPECT_EQ(gxGetDeviceResourcesLength(0, device.c_str(), 1, &count, &status), 0U);
  EXPECT_EQ(status, kErrorInvalidHandle);
}

TEST(FlatDevices, RemoteStateIsTrueOnlyForAConfigurationThatListsItsDevices) {
  const struct {
    const char* url;
    i32 before;
    u8 answer;
    bool clean;
  } cases[] = {{"", 0, 1, true}, {nullptr, 0, 1, true}, {"", 5, 0, false}, {"127.0.0.2", 0, 0, false}};
  for (const auto& c : cases) {
    i32 status = c.before;
    EXPECT_EQ(gxCheckRemoteDAQState(c.url, &status), c.answer) << (c.url ? c.url : "null");
    EXPECT_EQ(status == 0, c.clean) << status;
  }
}

}  // namespace
}  // namespace nQZTest
