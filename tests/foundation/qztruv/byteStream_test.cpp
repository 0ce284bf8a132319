/*
 * Tests the byte stream that carries values between a writer and a reader, both of which work
 * through an in-memory array. Numbers travel with their high byte first, and strings as a u32
 * count of units followed by the units. Each call takes a status: a negative one stops all further
 * work, while a positive one is a warning that lets reading go on. The later tests cover input
 * that ends early, counts that cannot be true, growth of the array and running out of memory.
 */
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <new>

#include "foundation/qztruv/tVirtualDataReader.h"
#include "foundation/qztruv/tVirtualDataWriter.h"
#include "support/allocations.h"
#include "support/testing.h"

namespace nQZTRUV100 {
namespace {

using tBytes = std::vector<u8>;

// Runs `action` with every allocation failing.
void withoutMemory(const std::function<void()>& action) {
  // The caller's function object is built before this guard exists, so only what the action itself
  // allocates can fail. Allocation works again once the function returns.
  const nQZTest::tFailingAllocations failing(~u64{0});
  action();
}

// Gives the bytes that `write` leaves in a fresh array, starting from status 0. The final status
// goes to `code` when the caller asks for it.
tBytes written(const std::function<void(tVirtualDataWriter&, i32&)>& write, i32* code = nullptr) {
  tGrowableArrayWriter array;
  tVirtualDataWriter writer(array);
  i32 status = 0;
  write(writer, status);
  if (code != nullptr) *code = status;
  return array.bytes;
}

TEST(ByteStream, WritesBigEndian) {
  using W = tVirtualDataWriter;
  // The expected bytes show sign and order together: -0x5433 is 0xABCD in two's complement and is
  // written AB CD. The wide string of two units has the count 2, not 4, though four bytes follow
  // it.
  const struct {
    const char* what;
    std::function<void(W&, i32&)> write;
    tBytes bytes;
  } cases[] = {
      {"u32", [](W& w, i32& s) { w.writeU32(0x01020304, s); }, {1, 2, 3, 4}},
      {"i32", [](W& w, i32& s) { w.writeI32(-2, s); }, {0xFF, 0xFF, 0xFF, 0xFE}},
      {"u16", [](W& w, i32& s) { w.writeU16(0xABCD, s); }, {0xAB, 0xCD}},
      {"i16", [](W& w, i32& s) { w.writeI16(-0x5433, s); }, {0xAB, 0xCD}},
      {"u8 i8", [](W& w, i32& s) { w.writeU8(0x80, s), w.writeI8(-1, s); }, {0x80, 0xFF}},
      {"u64", [](W& w, i32& s) { w.writeU64(0x0102030405060708, s); }, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"i64", [](W& w, i32& s) { w.writeI64(-1, s); }, tBytes(8, 0xFF)},
      {"f64", [](W& w, i32& s) { w.writeF64(1.0, s); }, {0x3F, 0xF0, 0, 0, 0, 0, 0, 0}},
      {"f32", [](W& w, i32& s) { w.writeF32(-2.5f, s); }, {0xC0, 0x20, 0, 0}},
      {"narrow", [](W& w, i32& s) { w.writeString("ab", s); }, {0, 0, 0, 2, 0x61, 0x62}},
      {"narrow high", [](W& w, i32& s) { w.writeString("\xE9", s); }, {0, 0, 0, 1, 0xE9}},
      {"wide", [](W& w, i32& s) { w.writeWString(u"A\u20AC", s); }, {0, 0, 0, 2, 0, 0x41, 0x20, 0xAC}},
      {"empty", [](W& w, i32& s) { w.writeString("", s), w.writeWString(u"", s); }, tBytes(8, 0)},
  };
  for (const auto& c : cases) {
    i32 code = -1;
    EXPECT_EQ(written(c.write, &code), c.bytes) << c.what;
    EXPECT_EQ(code, 0) << c.what;
  }
}

TEST(ByteStream, ReadsBackWhatWasWritten) {
  // The explicit length keeps the zero byte inside the text, which a plain literal would end at.
  const std::string narrow("a\0\xFF z", 5);
  const std::u16string wide = u"\xD83D\xDE00 \x0000\xFFFF";
  const tBytes bytes = written([&](tVirtualDataWriter& w, i32& s) {
    w.writeI8(-128, s), w.writeU8(255, s), w.writeI16(-32768, s), w.writeU16(65535, s);
    w.writeI32(std::numeric_limits<i32>::min(), s), w.writeU32(0xFFFFFFFF, s);
    w.writeI64(std::numeric_limits<i64>::min(), s), w.writeU64(0xFEDCBA9876543210, s);
    w.writeF32(-0.0f, s), w.writeF64(std::numeric_limits<f64>::denorm_min(), s), w.writeF64(-INFINITY, s);
    w.writeString(narrow, s), w.writeWString(wide, s), w.writeString("", s);
  });
  tArrayReader array{bytes.data(), static_cast<u32>(bytes.size())};
  tVirtualDataReader r(array);
  i32 s = 0;
  EXPECT_EQ(r.readI8(s), -128);
  EXPECT_EQ(r.readU8(s), 255);
  EXPECT_EQ(r.readI16(s), -32768);
  EXPECT_EQ(r.readU16(s), 65535);
  EXPECT_EQ(r.readI32(s), std::numeric_limits<i32>::min());
  EXPECT_EQ(r.readU32(s), 0xFFFFFFFF);
  EXPECT_EQ(r.readI64(s), std::numeric_limits<i64>::min());
  EXPECT_EQ(r.readU64(s), 0xFEDCBA9876543210);
  const f32 negativeZero = r.readF32(s);
  // Negative zero compares equal to zero, so the sign bit has to be looked at separately.
  EXPECT_TRUE(negativeZero == 0.0f && std::signbit(negativeZero));
  EXPECT_EQ(r.readF64(s), std::numeric_limits<f64>::denorm_min());
  EXPECT_EQ(r.readF64(s), -INFINITY);
  EXPECT_EQ(r.readString(s), narrow);
  EXPECT_EQ(r.readWString(s), wide);
  EXPECT_EQ(r.readString(s), "");
  EXPECT_EQ(s, 0);
  // Ending exactly at the last byte shows that the reads together took as many bytes as were
  // written.
  EXPECT_EQ(array.position, bytes.size());
}

// The object library writes its values through the stream.
TEST(ByteStream, CarriesTheValuesOfTheObjectLibrary) {
  const _GUID id = {0x7379266B, 0x4818, 0x4229, {0xB9, 0xA1, 0xE2, 0x08, 0xB8, 0xF3, 0x66, 0xAD}};
  const tBytes bytes = written([&](tVirtualDataWriter& w, i32& s) { nQZQOB100::tObjectWriter(w).writeGUID(id, s); });
  // The three leading fields are written as numbers, high byte first, and the last eight bytes
  // follow in their own order.
  EXPECT_EQ(bytes,
            tBytes({0x73, 0x79, 0x26, 0x6B, 0x48, 0x18, 0x42, 0x29, 0xB9, 0xA1, 0xE2, 0x08, 0xB8, 0xF3, 0x66, 0xAD}));
  tArrayReader array{bytes.data(), static_cast<u32>(bytes.size())};
  tVirtualDataReader reader(array);
  i32 status = 0;
  const _GUID back = nQZQOB100::tObjectReader(reader).readGUID(status);
  EXPECT_EQ(std::memcmp(&back, &id, sizeof id), 0);
  EXPECT_EQ(status, 0);
}

struct tSource {
  tBytes bytes;
  // Points into `bytes`, and the reader is built on this member. Members are initialized in the
  // order of declaration, so `bytes` has to stay first and the reader after the array.
  tArrayReader array{bytes.data(), static_cast<u32>(bytes.size())};
  tVirtualDataReader reader{array};
  i32 status = 0;
  explicit tSource(tBytes content) : bytes(std::move(content)) {}
};

TEST(ByteStream, ReadsZerosPastTheEndWithAWarning) {
  tSource source({0xAB, 0xCD});
  // The missing bytes are the low ones: AB CD is read as 0xABCD0000. The position stops at the end
  // of the data instead of moving on by four.
  EXPECT_EQ(source.reader.readU32(source.status), 0xABCD0000u);
  EXPECT_EQ(source.status, kWarningReadPastEnd);
  EXPECT_EQ(source.array.position, 2u);
  EXPECT_EQ(source.reader.readU16(source.status), 0);
  EXPECT_EQ(source.status, kWarningReadPastEnd);

  tSource other({0x01});
  other.status = 7;  // another warning stays, and does not stop the reading
  EXPECT_EQ(other.reader.readI16(other.status), 0x0100);
  EXPECT_EQ(other.status, 7);
}

TEST(ByteStream, PadsAStringThatRunsALittlePastTheEnd) {
  // The first row announces five characters and has two, so three zeros are added. In the second
  // row the count padded with zeros would be 0x500, or 1280, yet the string comes out empty: a
  // count that was cut short is not used.
  const struct {
    tBytes bytes;
    std::string narrow;
  } cases[] = {
      {{0, 0, 0, 5, 'a', 'b'}, std::string("ab\0\0\0", 5)},
      {{0, 0, 5}, ""},  // the count itself is cut short
      {{}, ""},
  };
  for (const auto& c : cases) {
    tSource source(c.bytes);
    EXPECT_EQ(source.reader.readString(source.status), c.narrow);
    EXPECT_EQ(source.status, kWarningReadPastEnd);
    EXPECT_EQ(source.array.position, c.bytes.size());
  }
  // The second unit has only its high byte, so 20 becomes 0x2000, and the third unit is all
  // padding.
  tSource wide({0, 0, 0, 3, 0, 'A', 0x20});
  EXPECT_EQ(wide.reader.readWString(wide.status), std::u16string(u"A\u2000\0", 3));
  EXPECT_EQ(wide.status, kWarningReadPastEnd);
}

// A count that no writer made must not make the reader fill memory.
TEST(ByteStream, RefusesAStringCountFarBeyondTheEnd) {
  const auto countThen = [](u32 count, size_t following) {
    tBytes bytes = {u8(count >> 24), u8(count >> 16), u8(count >> 8), u8(count)};
    bytes.resize(4 + following, 'x');
    return bytes;
  };
  // A count may exceed the whole units that remain by up to 65536. With 10 bytes left, 65546 is
  // padded and 65547 is refused with an empty result. In the wide rows 11 bytes hold five units,
  // so the limit is 65541; the odd byte does not count.
  const struct {
    u32 count;
    size_t following;
    bool wide;
    i32 code;
    size_t length;
  } cases[] = {
      {0xFFFFFFFF, 0, false, kErrorOutOfMemory, 0},
      {0xFFFFFFFF, 0, true, kErrorOutOfMemory, 0},
      {65536 + 10, 10, false, kWarningReadPastEnd, 65536 + 10},
      {65536 + 11, 10, false, kErrorOutOfMemory, 0},
      {65536 + 5, 11, true, kWarningReadPastEnd, 65536 + 5},  // five whole units remain
      {65536 + 6, 11, true, kErrorOutOfMemory, 0},
      {10, 10, false, 0, 10},
  };
  for (const auto& c : cases) {
    tSource source(countThen(c.count, c.following));
    // The read has to come before the checks, because it is what sets the status.
    const size_t length =
        c.wide ? source.reader.readWString(source.status).size() : source.reader.readString(source.status).size();
    EXPECT_EQ(source.status, c.code) << c.count << (c.wide ? " wide" : "");
    EXPECT_EQ(length, c.length) << c.count << (c.wide ? " wide" : "");
  }
}

TEST(ByteStream, DoesNothingOnceTheStatusHoldsAnError) {
  tSource source({0, 0, 0, 1, 'a'});
  source.status = -5;
  EXPECT_EQ(source.reader.readU32(source.status), 0u);
  EXPECT_EQ(source.reader.readString(source.status), "");
  EXPECT_EQ(source.reader.readF64(source.status), 0.0);
  EXPECT_EQ(source.array.position, 0u);
  EXPECT_EQ(source.status, -5);

  const tBytes bytes = written([](tVirtualDataWriter& w, i32& s) {
    // The error is set before the first write, so not even a string's count may reach the array.
    s = -5;
    w.writeU32(1, s), w.writeString("a", s), w.writeWString(u"a", s), w.writeU8(1, s), w.writeF32(1, s);
  });
  EXPECT_TRUE(bytes.empty());
}

TEST(ByteStream, DoublesTheCapacityAsItGrows) {
  tGrowableArrayWriter array;
  tVirtualDataWriter writer(array);
  i32 status = 0;
  std::vector<size_t> capacities;
  for (int i = 0; i < 9; ++i) {
    writer.writeU8(static_cast<u8>(i), status);
    capacities.push_back(array.bytes.capacity());
  }
  // Each time the array is full its capacity doubles: the fifth byte takes it from 4 to 8 and the
  // ninth from 8 to 16.
  EXPECT_THAT(capacities, testing::ElementsAre(1, 2, 4, 4, 8, 8, 8, 8, 16));

  // Reserving raises the capacity to 1024 and keeps the nine bytes. A capacity already above that,
  // such as 4000, is left alone.
  ASSERT_TRUE(reserveByteArray(array));
  EXPECT_EQ(array.bytes.capacity(), 1024u);
  EXPECT_EQ(array.bytes, tBytes({0, 1, 2, 3, 4, 5, 6, 7, 8}));
  array.bytes.reserve(4000);
  ASSERT_TRUE(reserveByteArray(array));
  EXPECT_EQ(array.bytes.capacity(), 4000u);
}

TEST(ByteStream, LosesNoByteSilentlyWhenMemoryRunsOut) {
  tGrowableArrayWriter array;
  tVirtualDataWriter writer(array);
  i32 status = 0;
  writer.writeU32(0x01020304, status);
  // The array must be exactly full here, or the next byte would fit without an allocation and
  // nothing would fail.
  ASSERT_EQ(array.bytes.capacity(), 4u);

  // An earlier warning must not hide the failure: the error replaces it.
  status = kWarningReadPastEnd;
  withoutMemory([&] { writer.writeU8(5, status); });
  EXPECT_EQ(status, kErrorOutOfMemory);
  EXPECT_TRUE(array.allocationFailed);

  // Memory is back, but the bytes already have a gap: every later byte is refused too.
  status = 0;
  writer.writeString("ab", status);
  EXPECT_EQ(status, kErrorOutOfMemory);
  EXPECT_EQ(array.bytes, tBytes({1, 2, 3, 4}));

  tGrowableArrayWriter fresh;
  bool reserved = true;
  withoutMemory([&] { reserved = reserveByteArray(fresh); });
  EXPECT_FALSE(reserved);
  // A reservation that fails has lost no byte, so the array is not marked as failed.
  EXPECT_FALSE(fresh.allocationFailed);

  tBytes longText = {0, 0, 0, 40};
  longText.resize(44, 'a');  // too long to be held without an allocation
  tSource source(longText);
  // The old text must give way to the empty string that the failed read returns.
  std::string text = "stale";
  withoutMemory([&] { text = source.reader.readString(source.status); });
  EXPECT_EQ(source.status, kErrorOutOfMemory);
  EXPECT_EQ(text, "");
}

}  // namespace
}  // namespace nQZTRUV100
