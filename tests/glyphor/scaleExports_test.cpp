/*
 * Checks the flat exports that list scales and give their names, against scales made through the
 * class interface in the same process. A maker session creates and saves them, and a flat session
 * opened beforehand reads them back, in a length call followed by a getter. The two helpers give
 * each of these calls its own status and require both to end alike.
 */
#include <qzorvex/tScaleConfiguration.h>

#include <cstring>

#include "glyphor/flatFixture.h"

namespace nQZTest {
namespace {

using nQZORVEX100::kScaleKindLinear;

struct tListed {
  u32 length;
  std::string list;
  i32 status;
};

tListed allScales(tConfigHandle session, u32 includeListed, i32 incoming = 0) {
  tListed result{0, {}, incoming};
  gxGetAllScalesStringLength(session, includeListed, &result.length, &result.status);
  std::vector<char> buffer(result.length, 'x');
  // Starts from the incoming status and not from the first call's result, so the getter has to
  // reach the same status by itself.
  i32 second = incoming;
  gxGetAllScales(session, includeListed, buffer.data(), &second);
  EXPECT_EQ(second, result.status);
  result.list = buffer.data();
  return result;
}

std::pair<std::string, i32> nameOf(tConfigHandle session, const std::string& scale) {
  u32 length = 0;
  i32 status = 0;
  gxGetScaleNameStringLength(session, scale.c_str(), &length, &status);
  std::vector<char> buffer(length + 1, 'x');
  i32 second = 0;
  gxGetScaleName(session, scale.c_str(), buffer.data(), &second);
  EXPECT_EQ(second, status);
  // This holds for a failed lookup too: the exports then give length 1 and write the empty text.
  EXPECT_EQ(std::strlen(buffer.data()) + 1, length);
  // For "Plain" the length is 6 and the buffer 7 bytes, so the byte at index 6 must remain x.
  EXPECT_EQ(buffer[length], 'x') << "the getter wrote beyond the length";
  return {buffer.data(), status};
}

// Scales that the flat session sees: this process's, saved to the store by a session of the class interface.
std::vector<std::string> makeScales(tTrelConfiguration& maker, std::initializer_list<const char16_t*> names) {
  std::vector<std::string> made;
  tStatus2 status;
  for (const char16_t* name : names) {
    _GUID scale{};
    maker.getScaleConfiguration().createCustomScale(name, kScaleKindLinear, scale, status);
    made.push_back(nQZPlatform::toString(scale));
  }
  // Without the save the flat session would not find the new scales in the store.
  maker.saveConfiguration(status);
  EXPECT_EQ(status.code(), 0) << originOf(status);
  return made;
}

TEST(FlatScales, ListTheScalesThatTheProcessSees) {
  const tHandle session(openFlat());
  const tListed none = allScales(session, 0);
  EXPECT_EQ(none.length, 1U);
  EXPECT_EQ(none.list, "");
  EXPECT_EQ(none.status, 0);

  const tSession maker = openLocal();
  const std::vector<std::string> made = makeScales(*maker, {u"One", u"Two", u"Three"});
  const tListed three = allScales(session, 0);
  // Here each GUID is reckoned at 40 bytes, with 1 more: 3 * 40 + 1 = 121. The text needs 3 * 36
  // characters, 2 separators and the NUL, which is 111.
  EXPECT_EQ(three.length, 121U);
  EXPECT_EQ(three.list.size() + 1, 111U);
  std::string expected = made[0] + "|" + made[1] + "|" + made[2];
  // The list is written in lower case, so the expected GUIDs are brought to it before comparing.
  for (char& c : expected) c = static_cast<char>(std::tolower(c));
  EXPECT_EQ(three.list, expected);

  const tListed listed = allScales(session, 1, 5);
  // By the same sum 201 stands for five entries, two more than before. The process's own three
  // come first, and just that part is compared.
  EXPECT_EQ(listed.length, 201U);
  EXPECT_EQ(listed.list.substr(0, expected.size()), expected);
  EXPECT_EQ(listed.status, 5) << "a warning is carried through";
}

TEST(FlatScales, NameAScaleAsItIsBeingEdited) {
  const tHandle session(openFlat());
  const tSession maker = openLocal();
  const std::string scale = makeScales(*maker, {u"Plain"})[0];
  EXPECT_EQ(nameOf(session, scale), std::pair(std::string("Plain"), 0));

  tStatus2 status;
  // Not saved afterwards, yet the flat session must give the new name at once.
  maker->getScaleConfiguration().setScaleName(nQZPlatform::parseGuid(scale).value(), u"Renamed", status);
  ASSERT_EQ(status.code(), 0) << originOf(status);
  EXPECT_EQ(nameOf(session, scale), std::pair(std::string("Renamed"), 0));

  EXPECT_EQ(nameOf(session, ""), std::pair(std::string(""), -50401));
  EXPECT_EQ(nameOf(session, "00000001-0000-0000-0000-000000000000"), std::pair(std::string(""), -50401));
  u32 length = 7;
  i32 unknown = 0;
  // An unknown session fails earlier than an unknown scale: the length keeps its 7 and is not set
  // to 1.
  gxGetScaleNameStringLength(0x12345, scale.c_str(), &length, &unknown);
  EXPECT_EQ(unknown, -50004);
  EXPECT_EQ(length, 7U);
}

}  // namespace
}  // namespace nQZTest
