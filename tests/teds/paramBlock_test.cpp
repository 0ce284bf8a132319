#include <qzorvex/tBexDeviceCreator.h>

#include "support/allocations.h"
#include "support/testing.h"

namespace nQZTest {
namespace {

using nQZORVEX100::iPLOVParamBlock;

// A parameter block made by its class name, as the library and the device loader make one.
class ParamBlock : public testing::Test {
 protected:
  ParamBlock() {
    i32 code = 0;
    const nQZQOB100::tClass* blockClass = nQZQOB100::tClass::forName(nQZORVEX100::kPLOVParamBlockClassName, code);
    tStatus2 status;
    if (blockClass != nullptr) {
      _block = nQZORVEX100::createPLOVParamBlock(*blockClass, status);
      _reader = nQZORVEX100::createPLOVParamBlock(*blockClass, status);
    }
    EXPECT_EQ(status.code(), 0) << originOf(status);
  }
  ~ParamBlock() override {
    tStatus2 status;
    nQZORVEX100::destroyPLOVParamBlock(_block, status);
    nQZORVEX100::destroyPLOVParamBlock(_reader, status);
  }
  ParamBlock(const ParamBlock&) = delete;
  ParamBlock& operator=(const ParamBlock&) = delete;

  std::vector<u8> serialized(iPLOVParamBlock& block) {
    tStatus2 status;
    const u8* data = nullptr;
    u32 size = 0;
    block.serialize(data, size, status);
    EXPECT_EQ(status.code(), 0) << originOf(status);
    return {data, data + size};
  }

  iPLOVParamBlock* _block = nullptr;
  iPLOVParamBlock* _reader = nullptr;
};

constexpr _GUID kSome = nQZPlatform::guid("01020304-0506-0708-090A-0B0C0D0E0F10");

std::vector<u8> bigEndian(std::initializer_list<u32> words) {
  std::vector<u8> bytes;
  for (const u32 word : words) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<u8>(word >> shift));
  }
  return bytes;
}

TEST_F(ParamBlock, SerializesTheCommandAndItsWordsAfterTheTag) {
  ASSERT_NE(_block, nullptr);
  _block->setField(7);
  _block->appendGUID(kSome);
  _block->appendU32(42);
  const std::vector<u8> bytes = serialized(*_block);
  const std::vector<u8> tail = bigEndian({7, 5, 0x01020304, 0x07080506, 0x0C0B0A09, 0x100F0E0D, 42});
  ASSERT_GT(bytes.size(), tail.size() + 16);
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - static_cast<std::ptrdiff_t>(tail.size())));
  // The tag, as the object library writes a GUID: Data1, Data2, Data3, then the bytes of Data4.
  const std::vector<u8> tag = {0x73, 0x79, 0x26, 0x6B, 0x48, 0x18, 0x42, 0x29,
                               0xB9, 0xA1, 0xE2, 0x08, 0xB8, 0xF3, 0x66, 0xAD};
  EXPECT_TRUE(std::equal(tag.begin(), tag.end(), bytes.end() - static_cast<std::ptrdiff_t>(tail.size() + tag.size())));
  const std::string name = nQZORVEX100::kPLOVParamBlockClassName;
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), name.begin(), name.end()), bytes.end()) << "framed by the class";

  tStatus2 status;
  ASSERT_NE(_reader, nullptr);
  _reader->deserialize(bytes.data(), static_cast<u32>(bytes.size()), status);
  EXPECT_EQ(_reader->getField(), 7U);
  _GUID read{};
  _reader->readGUID(read, status);
  EXPECT_EQ(read, kSome) << "reading starts at the first word";
  EXPECT_EQ(_reader->readU32(status), 42U);
  EXPECT_EQ(_reader->readU32(status), 0U) << "past the last word";
  EXPECT_EQ(status.code(), 0) << originOf(status);
}

TEST_F(ParamBlock, RefusesBytesOfAnotherKindAndLeavesItsWords) {
  ASSERT_NE(_block, nullptr);
  ASSERT_NE(_reader, nullptr);
  _reader->setField(3);
  _reader->appendU32(11);
  _block->setField(7);
  _block->appendU32(1);
  _block->appendU32(2);
  const std::vector<u8> good = serialized(*_block);
  const size_t countAt = good.size() - 12;

  std::vector<u8> otherClass = good;
  otherClass[8] ^= 0x20;  // a letter of the class name, in other case
  std::vector<u8> otherTag = good;
  otherTag[countAt - 8] ^= 1;
  std::vector<u8> countBeyond = good;
  countBeyond[countAt + 3] = 3;
  std::vector<u8> hugeCount = good;
  hugeCount[countAt] = 0xFF;
  const std::vector<u8> cut(good.begin(), good.end() - 4);
  for (const auto& bytes : {otherClass, otherTag, countBeyond, hugeCount, cut}) {
    tStatus2 status;
    _reader->deserialize(bytes.data(), static_cast<u32>(bytes.size()), status);
    EXPECT_EQ(status.code(), -50150);
    EXPECT_EQ(_reader->getField(), 3U);
    tStatus2 reading;
    EXPECT_EQ(_reader->readU32(reading), 0U) << "the cursor stays past the word";
  }
  // A count that the bytes cannot hold is refused before anything is set aside for it: it costs what bytes that are
  // refused at their tag cost.
  const auto allocationsOf = [&](const std::vector<u8>& bytes) {
    tStatus2 refused;
    const u64 before = allocationsOfThisThread();
    _reader->deserialize(bytes.data(), static_cast<u32>(bytes.size()), refused);
    return allocationsOfThisThread() - before;
  };
  EXPECT_EQ(allocationsOf(hugeCount), allocationsOf(otherTag));

  tStatus2 status;
  _reader->deserialize(good.data(), static_cast<u32>(good.size()), status);
  EXPECT_EQ(_reader->readU32(status), 1U);
  EXPECT_EQ(_reader->readU32(status), 2U);
}

}  // namespace
}  // namespace nQZTest
