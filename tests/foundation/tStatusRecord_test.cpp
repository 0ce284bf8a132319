#include <qzplatform/codes.h>

#include <cstring>
#include <string>

#include "foundation/qzabex/quarks/tStatus.h"
#include "support/testing.h"

namespace nQZORVEX100::nQZABEX000 {
namespace {

std::string componentOf(const tStatus& record) { return record.component; }
std::string fileOf(const tStatus& record) { return record.file; }

TEST(StatusRecord, KeepsTheFirstError) {
  const struct {
    i32 stored;
    i32 code;
    bool applied;
  } cases[] = {{0, 0, false}, {0, 5, true},    {0, -5, true},  {5, 6, false},
               {5, -5, true}, {-5, -6, false}, {-5, 6, false}, {5, 0, false}};
  for (const auto& c : cases) {
    tStatus record;
    record.code = c.stored;
    EXPECT_EQ(setStatusRecord(record, c.code, "qzorvexu", "library", 12), c.applied) << c.stored << " " << c.code;
    EXPECT_EQ(record.code, c.applied ? c.code : c.stored);
    EXPECT_EQ(record.line, c.applied ? 12u : 0u);
  }
}

TEST(StatusRecord, CutsTheOriginToItsFields) {
  tStatus record;
  std::memset(record.extension, 0xAB, sizeof record.extension);
  const std::string longFile(130, 'f');
  ASSERT_TRUE(setStatusRecord(record, -1, "abcdefghijkl", longFile, 7));
  EXPECT_EQ(componentOf(record), "abcdefghi");
  EXPECT_EQ(fileOf(record), std::string(100, 'f'));
  EXPECT_EQ(record.file[100], '\0');
  EXPECT_EQ(record.extension[7], 0);  // cleared for the new origin
  EXPECT_EQ(record.extension[8], 0xAB);

  // A shorter origin leaves nothing of the longer one behind it.
  tStatus next;
  ASSERT_TRUE(setStatusRecord(next, 3, "abcdefghijkl", "x", 1));
  ASSERT_TRUE(setStatusRecord(next, -3, "ab", "y", 2));
  EXPECT_EQ(std::string(next.component, sizeof next.component), std::string("ab\0\0\0\0\0\0\0\0", 10));
}

TEST(StatusRecord, WritesOnlyTheCodeOfAShortRecord) {
  // Only the first 8 bytes belong to the caller; the guard bytes behind them must stay.
  unsigned char memory[sizeof(tStatus)];
  std::memset(memory, 0xEE, sizeof memory);
  auto& record = *reinterpret_cast<tStatus*>(memory);
  record.structSize = 8;
  record.code = 0;
  EXPECT_TRUE(setStatusRecord(record, -52005, "qzorvexu", "library", 40));
  EXPECT_EQ(record.code, -52005);
  for (size_t i = 8; i < sizeof memory; ++i) ASSERT_EQ(memory[i], 0xEE) << i;
}

TEST(StatusRecord, MergesCodeOriginAndExtension) {
  tStatus source;
  setStatusRecord(source, -7, "comp", "file.cpp", 99);
  std::memset(source.extension, 0x5A, sizeof source.extension);

  tStatus full;
  EXPECT_TRUE(mergeStatusRecord(full, source));
  EXPECT_EQ(full.code, -7);
  EXPECT_EQ(componentOf(full), "comp");
  EXPECT_EQ(fileOf(full), "file.cpp");
  EXPECT_EQ(full.line, 99u);
  EXPECT_EQ(full.extension[79], 0x5A);

  EXPECT_FALSE(mergeStatusRecord(full, tStatus{}));  // success merges nothing
  tStatus other;
  setStatusRecord(other, -8, "x", "y", 1);
  EXPECT_FALSE(mergeStatusRecord(full, other));  // the first error wins
  EXPECT_EQ(full.line, 99u);
}

TEST(StatusRecord, MergesAShortSourceAsABareCode) {
  // The short source is only 8 bytes long: anything read past them would be garbage or a fault.
  struct {
    u32 structSize = 8;
    i32 code = -4;
  } shortRecord;
  const auto& source = *reinterpret_cast<const tStatus*>(&shortRecord);

  tStatus destination;
  std::memset(destination.extension, 0x11, sizeof destination.extension);
  EXPECT_TRUE(mergeStatusRecord(destination, source));
  EXPECT_EQ(destination.code, -4);
  EXPECT_EQ(componentOf(destination), "");
  EXPECT_EQ(fileOf(destination), "");
  EXPECT_EQ(destination.line, 0u);
  EXPECT_EQ(destination.extension[8], 0x11);  // a short source has no extension to copy
}

}  // namespace
}  // namespace nQZORVEX100::nQZABEX000
