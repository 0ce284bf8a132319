// The object library's class of parameter blocks. Its objects are made and destroyed only through their class.
#pragma once

#include <qzorvex/iPLOVParamBlock.h>

#include <vector>

#include "foundation/qztruv/tArrayReader.h"
#include "foundation/qztruv/tGrowableArrayWriter.h"
#include "foundation/qztruv/tVirtualDataReader.h"
#include "foundation/qztruv/tVirtualDataWriter.h"

namespace nQZORVEX100 {

class tPLOVParamBlock final : public iPLOVParamBlock {
 public:
  // Without memory for the output bytes the block keeps kErrorOutOfMemory in a status of its own, which its next
  // serialize or deserialize hands on.
  tPLOVParamBlock();
  tPLOVParamBlock(const tPLOVParamBlock&) = delete;
  tPLOVParamBlock& operator=(const tPLOVParamBlock&) = delete;

  u32 getField() const noexcept override { return _field; }
  void readGUID(_GUID& value, tStatus2& status) noexcept override;
  u32 readU32(tStatus2& status) noexcept override;
  void setField(u32 field) noexcept override { _field = field; }
  void appendGUID(const _GUID& value) noexcept override;
  void appendU32(u32 value) noexcept override;
  void serialize(const u8*& data, u32& size, tStatus2& status) noexcept override;
  void deserialize(const u8* data, u32 size, tStatus2& status) noexcept override;

  void writeExternal(nQZQOB100::tObjectWriter& writer, i32& status) const noexcept override;
  void readExternal(nQZQOB100::tObjectReader& reader, i32& status) noexcept override;

  static const nQZQOB100::tClass& staticGetClass();
  const nQZQOB100::tClass* getClass(i32& status) const noexcept override { return nQZQOB100::classIf(*this, status); }
  void* ___CPPZOVCast(nQZQOB100::tClassKey key) noexcept {
    return nQZQOB100::castTo<tPLOVParamBlock, iPLOVParamBlock>(this, key);
  }
  void* ___CPPZOVDynamicCast(nQZQOB100::tClassKey key) noexcept override { return ___CPPZOVCast(key); }

 private:
  u32 _field = 0;
  std::vector<u32> _words;
  u32 _cursor = 0;
  tStatus2 _own;
  nQZTRUV100::tGrowableArrayWriter _output;
  nQZTRUV100::tVirtualDataWriter _writer{_output};
  nQZTRUV100::tArrayReader _input;
  nQZTRUV100::tVirtualDataReader _reader{_input};
};

}  // namespace nQZORVEX100
