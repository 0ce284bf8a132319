// A parameter block: a small command record that one side serialises and another reads back. It holds a command and
// an ordered list of u32 words, into which GUIDs are packed as four words each. Chassis and carriers hand such blocks
// to the store side, whose device loader makes their device-tree nodes.
//
// Blocks are made and destroyed through the object library by the class name kPLOVParamBlockClassName (see
// createPLOVParamBlock in tBexDeviceCreator.h). One block belongs to one thread at a time.
//
// The serialised form is the object library's framing with the class name, the tag kPLOVParamBlockTag, then the
// command, the word count and the words, each integer as four big-endian bytes.
#pragma once

#include <qzorvex/common.h>
#include <qzplatform/objects.h>

namespace nQZORVEX100 {

inline constexpr char kPLOVParamBlockClassName[] = "nQZORVEX100::tPLOVParamBlock";
inline constexpr _GUID kPLOVParamBlockTag = nQZPlatform::guid("7379266B-4818-4229-B9A1-E208B8F366AD");

// The commands that the device loader takes.
inline constexpr u32 kPLOVCommandVELDChassis = 5;
inline constexpr u32 kPLOVCommandCarrier = 7;

class QZ_EXPORT iPLOVParamBlock : public virtual nQZQOB100::iExternalizable {
 public:
  virtual u32 getField() const noexcept = 0;
  // The next four words as a GUID, and the next word. Past the last word they give the null GUID and 0, and report
  // nothing. Reading starts at the first word after deserialize, and after each append it starts past the new words.
  virtual void readGUID(_GUID& value, tStatus2& status) noexcept = 0;
  virtual u32 readU32(tStatus2& status) noexcept = 0;
  virtual void setField(u32 field) noexcept = 0;
  // Data1, Data2 + Data3 * 65536, then Data4 as two little-endian words. An append that runs out of memory is
  // reported, as kErrorOutOfMemory, by every later serialize and deserialize.
  virtual void appendGUID(const _GUID& value) noexcept = 0;
  virtual void appendU32(u32 value) noexcept = 0;
  // Appends the serialised block to the block's output bytes and gives all of them: a second call gives both images,
  // one after the other. The bytes stay the block's, valid until it changes or goes.
  virtual void serialize(const u8*& data, u32& size, tStatus2& status) noexcept = 0;
  // Reads a block from the bytes into this one. Bytes framed with another class name, with another tag, or with a
  // word count beyond the bytes that follow give kErrorUnsupported and leave the block as it was.
  virtual void deserialize(const u8* data, u32 size, tStatus2& status) noexcept = 0;

  static const nQZQOB100::tClass& staticGetClass();
  void* ___CPPZOVCast(nQZQOB100::tClassKey key) noexcept {
    return nQZQOB100::castTo<iPLOVParamBlock, nQZQOB100::iExternalizable>(this, key);
  }
  void* ___CPPZOVDynamicCast(nQZQOB100::tClassKey key) noexcept override { return ___CPPZOVCast(key); }
};

}  // namespace nQZORVEX100
