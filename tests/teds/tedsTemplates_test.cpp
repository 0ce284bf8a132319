#include <random>

#include "support/testing.h"
#include "teds/tedsTemplates.h"

namespace nQZTest {
namespace {

using nQZORVEX100::nextTedsTemplatePosition;
using nQZORVEX100::readTedsBits;
using nQZORVEX100::tedsTemplateListContains;
using nQZORVEX100::tTedsBits;
using nQZORVEX100::tTedsTemplateEntry;
using nQZORVEX100::walkTedsTemplates;

constexpr i32 kMalformed = -200753;
// Where the ID field of a first template lies: after the 64 bits of basic data and its selector.
constexpr u32 kFirstID = 66;

// Writes bit fields, least significant bit first, growing the stream as it goes.
class tBitWriter {
 public:
  void put(u32 position, u32 value, u32 count) {
    for (u32 i = 0; i < count; ++i) {
      const u32 at = position + i;
      if (bits.size() <= at / 8) bits.resize(at / 8 + 1);
      const u8 mask = static_cast<u8>(1U << (at % 8));
      bits[at / 8] = static_cast<u8>(i < 32 && ((value >> i) & 1U) != 0 ? bits[at / 8] | mask : bits[at / 8] & ~mask);
    }
  }
  // A stream of the basic data and the first template's selector and ID.
  static tBitWriter startingWith(u8 id) {
    tBitWriter writer;
    writer.put(0, 0, 64);
    writer.put(64, 0, 2);
    writer.put(kFirstID, id, 8);
    return writer;
  }

  tTedsBits bits;
};

struct tField {
  u32 offset;  // from the ID field
  u32 value;
  u32 count;
};

struct tLayout {
  u8 id;
  std::vector<tField> fields;
  // Where the next selector lies, with the ID field at 66; 0 for a template that is refused.
  u32 end;
};

// Every template, through each of its layouts, with the ID field at 66.
const tLayout kLayouts[] = {
    {0, {}, 144},
    {1, {}, 192},
    {12, {}, 120},
    {24, {}, 189},
    {29, {}, 188},
    {35, {}, 303},
    {36, {}, 187},
    {38, {}, 329},
    {40, {{9, 3, 7}}, 193},
    {42, {{8, 2, 7}}, 153},
    {25, {{8, 0, 1}, {9, 0, 1}, {43, 0, 1}}, 177},
    {25, {{8, 0, 1}, {9, 1, 1}, {70, 1, 1}}, 242},
    {25, {{8, 1, 1}, {9, 0, 1}, {55, 0, 1}}, 189},
    {25, {{8, 1, 1}, {9, 1, 1}, {88, 1, 1}}, 260},
    {26, {{8, 0, 1}, {9, 0, 1}}, 178},
    {26, {{8, 0, 1}, {9, 1, 1}}, 202},
    {26, {{8, 1, 1}, {73, 0, 1}, {107, 0, 1}}, 248},
    {26, {{8, 1, 1}, {73, 0, 1}, {107, 1, 1}}, 279},
    {26, {{8, 1, 1}, {73, 1, 1}, {134, 0, 1}}, 275},
    {27, {{8, 0, 1}, {35, 0, 1}, {48, 0, 1}}, 170},
    {27, {{8, 1, 1}, {54, 1, 1}, {77, 1, 1}}, 259},
    {28, {{8, 0, 2}, {43, 0, 1}, {56, 0, 1}}, 197},
    {28, {{8, 0, 2}, {43, 1, 1}, {71, 1, 1}, {141, 3, 5}}, 296},
    {28, {{8, 1, 2}, {10, 0, 1}, {94, 0, 1}, {107, 0, 1}}, 248},
    {28, {{8, 1, 2}, {10, 1, 1}, {113, 1, 1}, {136, 1, 1}}, 337},
    {28, {{8, 2, 2}, {43, 0, 1}}, 374},
    {28, {{8, 2, 2}, {43, 1, 1}}, 389},
    {28, {{8, 3, 2}}, 0},
    {30, {{8, 45, 6}, {78, 0, 2}, {99, 0, 1}}, 220},
    {30, {{8, 0, 6}, {78, 1, 2}, {99, 1, 1}}, 255},
    {30, {{8, 0, 6}, {78, 2, 2}, {121, 1, 1}}, 277},
    {30, {{8, 0, 6}, {78, 3, 2}, {163, 0, 1}}, 284},
    {30, {{8, 46, 6}}, 0},
    {31, {{8, 0, 6}, {78, 0, 1}, {85, 0, 1}}, 224},
    {31, {{8, 0, 6}, {78, 1, 1}, {149, 1, 1}}, 304},
    {31, {{8, 63, 6}}, 0},
    {32, {{8, 0, 6}, {78, 0, 2}}, 238},
    {32, {{8, 0, 6}, {78, 1, 2}}, 244},
    {32, {{8, 0, 6}, {78, 2, 2}}, 256},
    {32, {{8, 0, 6}, {78, 3, 2}}, 288},
    {33, {{8, 0, 6}, {78, 0, 2}}, 275},
    {33, {{8, 0, 6}, {78, 1, 2}}, 291},
    {33, {{8, 0, 6}, {78, 2, 2}}, 317},
    {33, {{8, 0, 6}, {78, 3, 2}}, 0},
    {34, {{8, 4, 3}, {75, 0, 1}}, 283},
    {34, {{8, 0, 3}, {75, 1, 1}}, 325},
    {34, {{8, 5, 3}}, 0},
    {37, {{54, 0, 2}, {56, 5, 3}}, 201},
    {37, {{54, 2, 2}, {56, 6, 3}}, 231},
    {37, {{54, 3, 2}, {76, 7, 3}}, 317},
    {39, {{8, 45, 6}, {78, 0, 1}}, 246},
    {39, {{8, 0, 6}, {78, 1, 1}}, 286},
    {39, {{8, 50, 6}}, 0},
    {41, {{9, 0, 8}}, 83},
    {41, {{9, 2, 8}, {30, 1, 7}, {89, 2, 7}}, 240},
    {43, {{8, 0, 1}, {9, 0, 1}}, 177},
    {43, {{8, 0, 1}, {9, 1, 1}}, 200},
    {43, {{8, 1, 1}, {73, 0, 1}, {107, 1, 1}}, 291},
    {43, {{8, 1, 1}, {73, 1, 1}, {134, 0, 1}}, 275},
    {2, {}, 0},
    {44, {}, 0},
};

std::string describe(const tLayout& layout) {
  std::string text = "template " + std::to_string(layout.id);
  for (const tField& field : layout.fields) {
    text += " [" + std::to_string(field.offset) + "]=" + std::to_string(field.value);
  }
  return text;
}

TEST(TedsTemplates, MeasuresEveryTemplateThroughEachOfItsLayouts) {
  for (const tLayout& layout : kLayouts) {
    tBitWriter writer = tBitWriter::startingWith(layout.id);
    for (const tField& field : layout.fields) writer.put(kFirstID + field.offset, field.value, field.count);
    const bool refused = layout.end == 0;
    // The chain ends right after the template, so that the walk sees exactly what the template takes.
    if (!refused) writer.put(layout.end, 3, 2);
    writer.put(static_cast<u32>(writer.bits.size() * 8), 0, 400);

    i32 status = 0;
    const u32 next = nextTedsTemplatePosition(writer.bits, {layout.id, kFirstID}, status);
    EXPECT_EQ(status, refused ? kMalformed : 0) << describe(layout);
    EXPECT_EQ(next, refused ? kFirstID : layout.end) << describe(layout);

    std::vector<tTedsTemplateEntry> entries;
    status = 0;
    walkTedsTemplates(writer.bits, entries, status);
    EXPECT_EQ(status, refused ? kMalformed : 0) << describe(layout);
    ASSERT_EQ(entries.size(), 1U) << describe(layout);
    EXPECT_EQ(entries[0].id, layout.id);
    EXPECT_EQ(entries[0].position, kFirstID);
  }
}

TEST(TedsTemplates, FollowsTheChainInStreamOrder) {
  // A voltage template, then a calibration table with no entries, then the end.
  tBitWriter writer = tBitWriter::startingWith(30);
  writer.put(kFirstID + 78, 0, 2);
  writer.put(220, 0, 2);
  writer.put(222, 41, 8);
  writer.put(222 + 9, 0, 8);
  writer.put(222 + 17, 3, 2);
  i32 status = 0;
  std::vector<tTedsTemplateEntry> entries = {{7, 1}};
  walkTedsTemplates(writer.bits, entries, status);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(entries.size(), 3U) << "the entries that were there stay";
  EXPECT_EQ(entries[1].id, 30);
  EXPECT_EQ(entries[2].id, 41);
  EXPECT_EQ(entries[2].position, 222U);
  EXPECT_EQ(tedsTemplateListContains(entries, 41, status), 1U);
  EXPECT_EQ(tedsTemplateListContains(entries, 42, status), 0U);
}

TEST(TedsTemplates, JudgesTheEndsOfAStream) {
  const auto walk = [](const tTedsBits& bits, size_t& count) {
    std::vector<tTedsTemplateEntry> entries;
    i32 status = 0;
    walkTedsTemplates(bits, entries, status);
    count = entries.size();
    return status;
  };
  // Templates 24 and 0 whose fixed sizes run past the stream: only one of the basic templates may be cut short.
  tBitWriter cutShort = tBitWriter::startingWith(24);
  tBitWriter basicCutShort = tBitWriter::startingWith(0);
  tBitWriter selectorOne = tBitWriter::startingWith(0);
  selectorOne.put(64, 1, 2);
  tBitWriter selectorTwo = tBitWriter::startingWith(0);
  selectorTwo.put(64, 2, 2);
  tBitWriter ended = tBitWriter::startingWith(0);
  ended.put(64, 3, 2);
  const struct {
    const char* what;
    tTedsBits bits;
    i32 code;
    size_t entries;
  } cases[] = {
      {"no bytes", {}, kMalformed, 0},
      {"one byte", tTedsBits(1), kMalformed, 0},
      {"seven bytes", tTedsBits(7), kMalformed, 0},
      {"the basic data alone", tTedsBits(8), 0, 0},
      {"a first selector of 3", ended.bits, 0, 0},
      {"a selector of 1", selectorOne.bits, kMalformed, 0},
      {"a selector of 2", selectorTwo.bits, kMalformed, 0},
      {"a template that runs past the end", cutShort.bits, kMalformed, 1},
      {"a basic template that runs past the end", basicCutShort.bits, 0, 1},
  };
  for (const auto& c : cases) {
    size_t count = 0;
    EXPECT_EQ(walk(c.bits, count), c.code) << c.what;
    EXPECT_EQ(count, c.entries) << c.what;
  }
}

TEST(TedsTemplates, ReadsFieldsAcrossBytesAndNeverPastTheEnd) {
  const tTedsBits bits = {0xAB, 0xCD};
  const struct {
    u32 position;
    u8 count;
    u32 value;
    i32 code;
  } cases[] = {
      {4, 8, 0xDA, 0},  // the high half of one byte, then the low half of the next
      {0, 16, 0xCDAB, 0},     {15, 1, 1, 0},          {12, 8, 0xC, kMalformed},  // what was there before the end
      {16, 1, 0, kMalformed}, {0, 33, 0, kMalformed},
  };
  for (const auto& c : cases) {
    i32 status = 0;
    EXPECT_EQ(readTedsBits(bits, c.position, c.count, status), c.value) << c.position << "+" << int{c.count};
    EXPECT_EQ(status, c.code) << c.position << "+" << int{c.count};
  }
  i32 failed = kMalformed;
  EXPECT_EQ(readTedsBits(bits, 0, 8, failed), 0U) << "an error in the status reads nothing";
}

// Any bytes at all: the walk ends, reads nothing outside them (AddressSanitizer watches), and gives entries in order.
TEST(TedsTemplates, WalksAnyBytesSafely) {
  std::mt19937 random(20261229);
  std::uniform_int_distribution<size_t> length(0, 96);
  std::uniform_int_distribution<u32> byte(0, 255);
  for (int run = 0; run < 20000; ++run) {
    tTedsBits bits(length(random));
    for (u8& value : bits) value = static_cast<u8>(byte(random));
    // Mostly template selectors, so that the chains go on.
    if (bits.size() > 8) bits[8] &= 0xFC;
    std::vector<tTedsTemplateEntry> entries;
    i32 status = 0;
    walkTedsTemplates(bits, entries, status);
    ASSERT_TRUE(status == 0 || status == kMalformed) << status;
    u32 previous = 0;
    for (const tTedsTemplateEntry& entry : entries) {
      ASSERT_GT(entry.position, previous);
      ASSERT_LT(entry.position, bits.size() * 8);
      previous = entry.position;
    }
  }
}

}  // namespace
}  // namespace nQZTest
