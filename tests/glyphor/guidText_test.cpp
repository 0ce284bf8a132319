#include "glyphor/guidText.h"

#include "support/testing.h"

namespace nQZORVEX100 {
namespace {

constexpr _GUID kDevice = guid("fd0cec60-8263-383f-d0af-c3369715499c");

TEST(GuidText, IsReadAtFixedPlacesWithoutEverFailing) {
  const struct {
    std::string_view text;
    _GUID id;
  } cases[] = {
      {"", kNullGUID},
      {"fd0cec60-8263-383f-d0af-c3369715499c", kDevice},
      {"FD0CEC60-8263-383F-D0AF-C3369715499C", kDevice},
      {"fd0cec60x8263y383fzd0af_c3369715499c", kDevice},
      {"fd0cec60-8263-383f-d0af-c3369715499c and more", kDevice},
      {"zz", kNullGUID},
      {"{fd0cec60-8263-383f-d0af-c3369715499c}", guid("0fd0cec6-0826-0383-0d0a-0c3369715499")},
      {"fd0cec60-82", guid("fd0cec60-8200-0000-0000-000000000000")},
  };
  for (const auto& c : cases) EXPECT_EQ(parseGuidText(c.text), c.id) << c.text;
}

TEST(GuidText, IsWrittenAsThirtySixLowercaseCharactersThatReadBack) {
  EXPECT_EQ(formatGuidText(kNullGUID), "00000000-0000-0000-0000-000000000000");
  EXPECT_EQ(formatGuidText(kDevice), "fd0cec60-8263-383f-d0af-c3369715499c");
  for (int i = 0; i < 100; ++i) {
    const _GUID id = nQZPlatform::generateGUID();
    EXPECT_EQ(parseGuidText(formatGuidText(id)), id);
  }
}

TEST(GuidList, DropsEmptyPiecesAndNullGuids) {
  const std::string device(formatGuidText(kDevice));
  const struct {
    std::string list;
    size_t count;
  } cases[] = {
      {"", 0},
      {"|", 0},
      {"00000000-0000-0000-0000-000000000000", 0},
      {device + "||" + device, 2},
      {"|" + device + "|", 1},
  };
  for (const auto& c : cases) {
    std::vector<_GUID> ids;
    splitGuidList(c.list, ids);
    EXPECT_EQ(ids, std::vector<_GUID>(c.count, kDevice)) << c.list;
  }
}

TEST(GuidList, TakesThirtySevenBytesForEachGuid) {
  std::vector<_GUID> ids(3, kDevice);
  std::string buffer(200, '#');
  joinGuidList(ids, buffer.data());
  EXPECT_EQ(buffer.find('\0'), 110u);
  EXPECT_EQ(buffer[111], '#') << "it wrote past its 111 bytes";

  joinGuidList({}, buffer.data());
  EXPECT_EQ(buffer[0], '\0');
}

TEST(NameList, JoinsWithBarsAndNoTrailingOne) {
  std::u16string joined = u"old";
  joinNameList({u"Dev1", u"Dev2"}, joined);
  EXPECT_EQ(joined, u"Dev1|Dev2");
  joinNameList({}, joined);
  EXPECT_EQ(joined, u"");
}

}  // namespace
}  // namespace nQZORVEX100
