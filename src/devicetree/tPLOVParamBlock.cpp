#include "devicetree/tPLOVParamBlock.h"

#include <cstring>

#include "foundation/operation.h"

namespace nQZORVEX100 {
namespace {

constexpr tErrorUnit kUnit{"tPLOVParamBlock"};
constexpr char kInterfaceName[] = "nQZORVEX100::iPLOVParamBlock";
constexpr u32 kWordsPerGUID = 4;
constexpr u32 kWordSize = 4;

// Blocks may still be made and read by threads that outlive main(), so the classes are never destroyed.
const nQZQOB100::tClass& blockClass() {
  static const tImmortal<nQZQOB100::tClass> registered(
      kPLOVParamBlockClassName, nQZQOB100::createObjectInstance<tPLOVParamBlock>, nQZQOB100::deleteObjectInstance);
  return *registered;
}

const nQZQOB100::tClass& interfaceClass() {
  static const tImmortal<nQZQOB100::tClass> registered(kInterfaceName, nQZQOB100::abstractClassCreate,
                                                       nQZQOB100::abstractClassDelete);
  return *registered;
}

// Registers both classes while the library is loaded.
[[maybe_unused]] const nQZQOB100::tClass& kBlockClass = blockClass();
[[maybe_unused]] const nQZQOB100::tClass& kInterfaceClass = interfaceClass();

u32 littleEndianWord(const u8* bytes) {
  return u32{bytes[0]} | u32{bytes[1]} << 8 | u32{bytes[2]} << 16 | u32{bytes[3]} << 24;
}

void putLittleEndianWord(u32 word, u8* bytes) {
  for (u32 i = 0; i < kWordSize; ++i) bytes[i] = static_cast<u8>(word >> (8 * i));
}

}  // namespace

const nQZQOB100::tClass& iPLOVParamBlock::staticGetClass() { return interfaceClass(); }
const nQZQOB100::tClass& tPLOVParamBlock::staticGetClass() { return blockClass(); }

tPLOVParamBlock::tPLOVParamBlock() {
  if (!nQZTRUV100::reserveByteArray(_output)) _own.setCode(kErrorOutOfMemory);
}

void tPLOVParamBlock::readGUID(_GUID& value, tStatus2& status) noexcept {
  if (status.failed()) return;
  if (_words.size() < kWordsPerGUID || _cursor > _words.size() - kWordsPerGUID) {
    value = kNullGUID;
    _cursor = static_cast<u32>(_words.size());
    return;
  }
  value.Data1 = _words[_cursor];
  value.Data2 = static_cast<u16>(_words[_cursor + 1]);
  value.Data3 = static_cast<u16>(_words[_cursor + 1] >> 16);
  putLittleEndianWord(_words[_cursor + 2], value.Data4);
  putLittleEndianWord(_words[_cursor + 3], value.Data4 + kWordSize);
  _cursor += kWordsPerGUID;
}

u32 tPLOVParamBlock::readU32(tStatus2& status) noexcept {
  if (status.failed() || _cursor >= _words.size()) return 0;
  return _words[_cursor++];
}

void tPLOVParamBlock::appendGUID(const _GUID& value) noexcept {
  guarded(_own, [&] {
    _words.push_back(value.Data1);
    _words.push_back(u32{value.Data2} | u32{value.Data3} << 16);
    _words.push_back(littleEndianWord(value.Data4));
    _words.push_back(littleEndianWord(value.Data4 + kWordSize));
    _cursor += kWordsPerGUID;
  });
}

void tPLOVParamBlock::appendU32(u32 value) noexcept {
  guarded(_own, [&] {
    _words.push_back(value);
    ++_cursor;
  });
}

void tPLOVParamBlock::serialize(const u8*& data, u32& size, tStatus2& status) noexcept {
  status.merge(_own);
  if (status.failed()) return;
  nQZQOB100::tObjectWriter writer(_writer);
  i32 code = 0;
  writer.writeObject(*this, code);
  if (code == 0 && _output.allocationFailed) code = kErrorOutOfMemory;
  status.setCode(code);
  data = _output.bytes.data();
  size = static_cast<u32>(_output.bytes.size());
}

void tPLOVParamBlock::writeExternal(nQZQOB100::tObjectWriter& writer, i32& status) const noexcept {
  if (status < 0) return;
  writer.writeGUID(kPLOVParamBlockTag, status);
  writer.data().writeI32(static_cast<i32>(_field), status);
  writer.data().writeU32(static_cast<u32>(_words.size()), status);
  for (const u32 word : _words) writer.data().writeU32(word, status);
}

void tPLOVParamBlock::deserialize(const u8* data, u32 size, tStatus2& status) noexcept {
  status.merge(_own);
  if (status.failed()) return;
  _input = {.data = data, .length = size, .position = 0};
  nQZQOB100::tObjectReader reader(_reader);
  i32 code = 0;
  if (reader.readClassName(code) != kPLOVParamBlockClassName) return kUnit.raise(status, kErrorUnsupported, 207);
  readExternal(reader, code);
  if (code == kErrorUnsupported) return kUnit.raise(status, code);
  status.setCode(code);
}

void tPLOVParamBlock::readExternal(nQZQOB100::tObjectReader& reader, i32& status) noexcept {
  if (status < 0) return;
  if (reader.readGUID(status) != kPLOVParamBlockTag) {
    status = kErrorUnsupported;
    return;
  }
  const auto field = static_cast<u32>(reader.data().readI32(status));
  const u32 count = reader.data().readU32(status);
  // A count that the bytes cannot hold comes from no writer, and must not make the block reserve or read for it.
  const bool ownBytes = &reader.data() == &_reader;
  if (status < 0 || (ownBytes && count > _input.remaining() / kWordSize)) {
    if (status >= 0) status = kErrorUnsupported;
    return;
  }
  std::vector<u32> words;
  try {
    if (ownBytes) words.reserve(count);
    for (u32 i = 0; i < count && status == 0; ++i) words.push_back(reader.data().readU32(status));
  } catch (const std::bad_alloc&) {
    status = kErrorOutOfMemory;
    return;
  }
  // Bytes that ended before the words did.
  if (status > 0) status = kErrorUnsupported;
  if (status < 0) return;
  _field = field;
  _words = std::move(words);
  _cursor = 0;
}

}  // namespace nQZORVEX100
