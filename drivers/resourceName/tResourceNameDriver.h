// What the drivers that keep a resource name on their devices share: the keeping itself, the class of the objects that
// callers make by name, and the work of the three entry points. A driver module defines kDriverKind and driverClass(),
// and its entry points under their own names.
#pragma once

#include <qzorvex/iKSVResourceName.h>
#include <qzplatform/guarded.h>
#include <qzplatform/ksvEZPtr.h>

#include <span>

namespace nQZDRASK100 {

using nQZWELM100::tStatus2;

// What sets one such driver apart.
struct tResourceNameKind {
  // Where the name is kept on the device's object.
  nQZPlatform::tTextAttribute attribute;
  // The product numbers of the devices that it drives.
  std::span<const u32> products;
  // What its errors name.
  nQZPlatform::tErrorUnit unit;
};

// Of the module.
extern const tResourceNameKind kDriverKind;
const nQZQOB100::tClass& driverClass();

class tResourceNameDriver final : public nQZORVEX100::iKSVResourceName {
 public:
  void attach(const IksvObjectEZPtr& device, tStatus2& status) override;
  void getResourceName(std::u16string& name, tStatus2& status) override;
  void setResourceName(std::u16string_view name, tStatus2& status) override;

  // The name as narrow text in the machine's code page: its length in bytes with the NUL, the text with its NUL into a
  // buffer of that length, and setting it from such text.
  void getNarrowLength(u32* length, tStatus2& status);
  void getNarrowName(char* name, tStatus2& status);
  void setNarrowName(const char* name, tStatus2& status);

  const nQZQOB100::tClass* getClass(i32& status) const noexcept override { return nQZQOB100::classIf(*this, status); }
  static const nQZQOB100::tClass& staticGetClass() { return driverClass(); }
  void* ___CPPZOVCast(nQZQOB100::tClassKey key) noexcept {
    return nQZQOB100::castTo<tResourceNameDriver, iKSVResourceName>(this, key);
  }
  void* ___CPPZOVDynamicCast(nQZQOB100::tClassKey key) noexcept override { return ___CPPZOVCast(key); }

 private:
  // The attached device; none, with kErrorWrongState, before attach.
  const IksvObjectEZPtr& device(tStatus2& status) const;
  std::string narrowName(tStatus2& status);

  IksvObjectEZPtr _device;
};

// The entry points' work: attach a driver to the device, and get or set the name through it.
void lengthEntry(const IksvObjectEZPtr* device, u32* length, tStatus2& status);
void getEntry(const IksvObjectEZPtr* device, char* name, tStatus2& status);
void setEntry(const IksvObjectEZPtr* device, const char* name, tStatus2& status);

}  // namespace nQZDRASK100
