// Report items: the values that explain an error, such as the offending name, the index of a bad character or a GUID.
// A status description holds them under ids that the caller chooses.
//
// Items are objects of the object library, so that they can be copied without knowing their class and sent to another
// process in their external form. An item belongs to one thread at a time. Each operation does nothing when its status
// holds an error.
#pragma once

#include <qzplatform/objects.h>
#include <qzplatform/tStatus2.h>

#include <string>
#include <string_view>
#include <vector>

namespace nQZWELM100 {

class iVariantReportable;

// Turns items into text for a person. An item appends what the translator gives it, in this order: the opening text,
// then the values with separators between them. A translator may set an error in the status to stop.
class QZ_EXPORT iReportableTranslator {
 public:
  virtual ~iReportableTranslator() = default;

  virtual std::u16string openingText(const iVariantReportable& item, tStatus2& status) = 0;
  // Where in the output the item's values begin.
  virtual void markItemStart(const iVariantReportable& item, size_t position, tStatus2& status) = 0;
  virtual std::u16string separatorText(tStatus2& status) = 0;
  virtual std::u16string valueText(std::u16string_view value, tStatus2& status) = 0;
  virtual std::u16string valueText(u32 value, tStatus2& status) = 0;
  virtual std::u16string valueText(i32 value, tStatus2& status) = 0;
  virtual std::u16string valueText(const _GUID& value, tStatus2& status) = 0;
};

// A translator that also has a text for an item without values. Without it such an item appends only its opening.
class QZ_EXPORT iReportableTranslatorForEmptyContainers {
 public:
  virtual ~iReportableTranslatorForEmptyContainers() = default;
  virtual std::u16string emptyContainerText(tStatus2& status) = 0;
};

// Values as plain text: "a, b", a GUID as 8-4-4-4-12 lowercase digits, and "(none)" for no values.
class QZ_EXPORT tPlainTextTranslator final : public iReportableTranslator,
                                             public iReportableTranslatorForEmptyContainers {
 public:
  std::u16string openingText(const iVariantReportable& item, tStatus2& status) override;
  void markItemStart(const iVariantReportable& item, size_t position, tStatus2& status) override;
  std::u16string separatorText(tStatus2& status) override;
  std::u16string valueText(std::u16string_view value, tStatus2& status) override;
  std::u16string valueText(u32 value, tStatus2& status) override;
  std::u16string valueText(i32 value, tStatus2& status) override;
  std::u16string valueText(const _GUID& value, tStatus2& status) override;
  std::u16string emptyContainerText(tStatus2& status) override;
};

// The base of every report item.
class QZ_EXPORT iVariantReportable : public virtual nQZQOB100::iCloneableExternalizable {
 public:
  // Appends the item's text to the output. Without memory: kErrorOutOfMemory.
  virtual void translate(iReportableTranslator& translator, std::u16string& output,
                         tStatus2& status) const noexcept = 0;
  // Whether the other item is of the same class and holds the same values, text compared with case.
  virtual bool isEqual(const iVariantReportable& other, tStatus2& status) const noexcept = 0;

  static const nQZQOB100::tClass& staticGetClass();
  void* ___CPPZOVCast(nQZQOB100::tClassKey key) noexcept {
    return nQZQOB100::castTo<iVariantReportable, nQZQOB100::iCloneableExternalizable>(this, key);
  }
  void* ___CPPZOVDynamicCast(nQZQOB100::tClassKey key) noexcept override { return ___CPPZOVCast(key); }
};

// Values of an intrinsic type, most often a single one. There are two: wide text and u32.
//
// Failures: kErrorOutOfMemory with the origin tIntrinsicTypeReportable; kErrorWrongInterface, bare, where another
// object is not of this class after all.
template <typename Value>
class QZ_EXPORT tIntrinsicTypeReportable final : public virtual iVariantReportable {
 public:
  // Empty, for the object library to make and fill.
  tIntrinsicTypeReportable() noexcept = default;
  tIntrinsicTypeReportable(const Value& value, tStatus2& status) noexcept;
  tIntrinsicTypeReportable(const std::vector<Value>& values, tStatus2& status) noexcept;

  const std::vector<Value>& getValues() const noexcept { return _values; }

  void translate(iReportableTranslator& translator, std::u16string& output, tStatus2& status) const noexcept override;
  bool isEqual(const iVariantReportable& other, tStatus2& status) const noexcept override;
  nQZQOB100::tObject* clone(i32& status) const noexcept override;
  // A count, then the values.
  void writeExternal(nQZQOB100::tObjectWriter& writer, i32& status) const noexcept override;
  void readExternal(nQZQOB100::tObjectReader& reader, i32& status) noexcept override;

  static const nQZQOB100::tClass& staticGetClass();
  const nQZQOB100::tClass* getClass(i32& status) const noexcept override { return nQZQOB100::classIf(*this, status); }
  void* ___CPPZOVCast(nQZQOB100::tClassKey key) noexcept {
    return nQZQOB100::castTo<tIntrinsicTypeReportable, iVariantReportable>(this, key);
  }
  void* ___CPPZOVDynamicCast(nQZQOB100::tClassKey key) noexcept override { return ___CPPZOVCast(key); }

 private:
  std::vector<Value> _values;
};

template <>
QZ_EXPORT const nQZQOB100::tClass& tIntrinsicTypeReportable<std::u16string>::staticGetClass();
template <>
QZ_EXPORT const nQZQOB100::tClass& tIntrinsicTypeReportable<u32>::staticGetClass();
extern template class tIntrinsicTypeReportable<std::u16string>;
extern template class tIntrinsicTypeReportable<u32>;

using tWStringReportable = tIntrinsicTypeReportable<std::u16string>;
using tU32Reportable = tIntrinsicTypeReportable<u32>;

// One GUID, such as that of the object that an error is about.
class QZ_EXPORT tGUIDReportable final : public virtual iVariantReportable {
 public:
  tGUIDReportable() noexcept = default;
  explicit tGUIDReportable(const _GUID& value) noexcept : _value{value} {}

  const _GUID& getValue() const noexcept { return _value.value; }

  void translate(iReportableTranslator& translator, std::u16string& output, tStatus2& status) const noexcept override;
  bool isEqual(const iVariantReportable& other, tStatus2& status) const noexcept override;
  nQZQOB100::tObject* clone(i32& status) const noexcept override;
  void writeExternal(nQZQOB100::tObjectWriter& writer, i32& status) const noexcept override;
  void readExternal(nQZQOB100::tObjectReader& reader, i32& status) noexcept override;

  static const nQZQOB100::tClass& staticGetClass();
  const nQZQOB100::tClass* getClass(i32& status) const noexcept override { return nQZQOB100::classIf(*this, status); }
  void* ___CPPZOVCast(nQZQOB100::tClassKey key) noexcept {
    return nQZQOB100::castTo<tGUIDReportable, iVariantReportable>(this, key);
  }
  void* ___CPPZOVDynamicCast(nQZQOB100::tClassKey key) noexcept override { return ___CPPZOVCast(key); }

 private:
  nQZQOB100::tGUID _value;
};

// The values of an enumerated property that would have been accepted: the property's id and a list of values.
class QZ_EXPORT tEnumPropertyReportable final : public virtual iVariantReportable {
 public:
  tEnumPropertyReportable() noexcept = default;
  tEnumPropertyReportable(u32 property, const std::vector<i32>& values, tStatus2& status) noexcept;

  u32 getProperty() const noexcept { return _property; }
  const std::vector<i32>& getValues() const noexcept { return _values; }

  void translate(iReportableTranslator& translator, std::u16string& output, tStatus2& status) const noexcept override;
  bool isEqual(const iVariantReportable& other, tStatus2& status) const noexcept override;
  nQZQOB100::tObject* clone(i32& status) const noexcept override;
  // The property, a count, then the values.
  void writeExternal(nQZQOB100::tObjectWriter& writer, i32& status) const noexcept override;
  void readExternal(nQZQOB100::tObjectReader& reader, i32& status) noexcept override;

  static const nQZQOB100::tClass& staticGetClass();
  const nQZQOB100::tClass* getClass(i32& status) const noexcept override { return nQZQOB100::classIf(*this, status); }
  void* ___CPPZOVCast(nQZQOB100::tClassKey key) noexcept {
    return nQZQOB100::castTo<tEnumPropertyReportable, iVariantReportable>(this, key);
  }
  void* ___CPPZOVDynamicCast(nQZQOB100::tClassKey key) noexcept override { return ___CPPZOVCast(key); }

 private:
  u32 _property = 0;
  std::vector<i32> _values;
};

// The classes whose items a description can be read back into, for a reader that must not let a stream choose what it
// creates. Null for any other name.
QZ_EXPORT const nQZQOB100::tClass* reportableClassNamed(std::string_view name) noexcept;

}  // namespace nQZWELM100
