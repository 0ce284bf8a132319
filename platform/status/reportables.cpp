#include <qzplatform/guid.h>
#include <qzplatform/reportables.h>

#include <source_location>

namespace nQZWELM100 {
namespace {

using nQZQOB100::iDataReader;
using nQZQOB100::iDataWriter;
using nQZQOB100::tClass;
using nQZQOB100::tObject;

constexpr std::string_view kFile = "tIntrinsicTypeReportable";

const tClass kVariantReportableClass("nQZWELM100::iVariantReportable", nQZQOB100::abstractClassCreate,
                                     nQZQOB100::abstractClassDelete);
const tClass kWStringReportableClass("nQZWELM100::tIntrinsicTypeReportable<std::u16string>",
                                     nQZQOB100::createObjectInstance<tWStringReportable>,
                                     nQZQOB100::deleteObjectInstance);
const tClass kU32ReportableClass("nQZWELM100::tIntrinsicTypeReportable<u32>",
                                 nQZQOB100::createObjectInstance<tU32Reportable>, nQZQOB100::deleteObjectInstance);
const tClass kGUIDReportableClass("nQZWELM100::tGUIDReportable", nQZQOB100::createObjectInstance<tGUIDReportable>,
                                  nQZQOB100::deleteObjectInstance);
const tClass kEnumPropertyReportableClass("nQZWELM100::tEnumPropertyReportable",
                                          nQZQOB100::createObjectInstance<tEnumPropertyReportable>,
                                          nQZQOB100::deleteObjectInstance);

// How each intrinsic type is written, and whose errors its items raise: wide-text items are the library's own, u32
// items those of the string utilities that make them.
template <typename Value>
struct tIntrinsic;

template <>
struct tIntrinsic<std::u16string> {
  static constexpr std::string_view kComponent = "qzorvexu";
  static void write(iDataWriter& data, const std::u16string& value, i32& status) { data.writeWString(value, status); }
  static std::u16string read(iDataReader& data, i32& status) { return data.readWString(status); }
};

template <>
struct tIntrinsic<u32> {
  static constexpr std::string_view kComponent = "qznesk2u";
  static void write(iDataWriter& data, u32 value, i32& status) { data.writeU32(value, status); }
  static u32 read(iDataReader& data, i32& status) { return data.readU32(status); }
};

void outOfMemory(tStatus2& status, std::string_view component,
                 u32 line = std::source_location::current().line()) noexcept {
  status.setCode(kErrorOutOfMemory, component, kFile, line);
}

// Whether both items are of one class. Classes are compared before any cast, so items of different classes are merely
// unequal.
bool sameClass(const iVariantReportable& item, const iVariantReportable& other, tStatus2& status) {
  if (status.failed()) return false;
  i32 code = 0;
  const tClass* mine = item.getClass(code);
  const tClass* theirs = other.getClass(code);
  return mine != nullptr && mine == theirs;
}

// The other item as one of this class; a failing cast is a bare kErrorWrongInterface.
template <typename Item>
const Item* asSameClass(const iVariantReportable& item, const iVariantReportable& other, tStatus2& status) {
  if (!sameClass(item, other, status)) return nullptr;
  const Item* cast = nQZQOB100::cast<Item>(static_cast<const tObject*>(&other));
  if (cast == nullptr) status.setCode(kErrorWrongInterface);
  return cast;
}

// A new item of the class of `item`, made through the object library, with `copy` filling it. Null on any error.
template <typename Item, typename Copy>
tObject* cloneThrough(const Item& item, i32& status, Copy&& copy) noexcept {
  if (status < 0) return nullptr;
  const tClass* itemClass = item.getClass(status);
  tObject* made = itemClass != nullptr ? itemClass->newInstance(status) : nullptr;
  if (made == nullptr) return nullptr;
  Item* clone = nQZQOB100::cast<Item>(made, status);
  if (clone != nullptr) {
    try {
      copy(*clone);
      return made;
    } catch (const std::exception&) {
      nQZWELM100::mergeCode(status, kErrorOutOfMemory);
    }
  }
  i32 ignored = 0;
  itemClass->deleteInstance(made, ignored);
  return nullptr;
}

// Reads a count and then as many values, stopping at the first value that the stream cannot give, so that a count that
// lies makes no more values than the stream holds.
template <typename Value, typename Read>
void readList(iDataReader& data, std::vector<Value>& values, i32& status, Read&& read) noexcept {
  if (status < 0) return;
  i32 local = 0;
  const u32 count = data.readU32(local);
  std::vector<Value> read_values;
  try {
    for (u32 i = 0; local == 0 && i < count; ++i) {
      Value value = read(data, local);
      if (local == 0) read_values.push_back(std::move(value));
    }
  } catch (const std::exception&) {
    local = kErrorOutOfMemory;
  }
  nQZWELM100::mergeCode(status, local);
  if (local == 0) values = std::move(read_values);
}

// Appends the translator's texts for an item's values. The caller catches a failed allocation.
template <typename Value>
void translateValues(const iVariantReportable& item, const std::vector<Value>& values,
                     iReportableTranslator& translator, std::u16string& output, tStatus2& status) {
  output += translator.openingText(item, status);
  translator.markItemStart(item, output.size(), status);
  for (size_t i = 0; i < values.size() && status.ok(); ++i) {
    if (i > 0) output += translator.separatorText(status);
    if (status.ok()) output += translator.valueText(values[i], status);
  }
  if (values.empty() && status.ok()) {
    if (auto* empty = dynamic_cast<iReportableTranslatorForEmptyContainers*>(&translator)) {
      output += empty->emptyContainerText(status);
    }
  }
}

}  // namespace

const tClass& iVariantReportable::staticGetClass() { return kVariantReportableClass; }

template <>
const tClass& tWStringReportable::staticGetClass() {
  return kWStringReportableClass;
}

template <>
const tClass& tU32Reportable::staticGetClass() {
  return kU32ReportableClass;
}

template <typename Value>
tIntrinsicTypeReportable<Value>::tIntrinsicTypeReportable(const Value& value, tStatus2& status) noexcept {
  try {
    _values.push_back(value);
  } catch (const std::exception&) {
    outOfMemory(status, tIntrinsic<Value>::kComponent);
  }
}

template <typename Value>
tIntrinsicTypeReportable<Value>::tIntrinsicTypeReportable(const std::vector<Value>& values, tStatus2& status) noexcept {
  try {
    _values = values;
  } catch (const std::exception&) {
    outOfMemory(status, tIntrinsic<Value>::kComponent);
  }
}

template <typename Value>
void tIntrinsicTypeReportable<Value>::translate(iReportableTranslator& translator, std::u16string& output,
                                                tStatus2& status) const noexcept {
  if (status.failed()) return;
  try {
    translateValues(*this, _values, translator, output, status);
  } catch (const std::exception&) {
    outOfMemory(status, tIntrinsic<Value>::kComponent);
  }
}

template <typename Value>
bool tIntrinsicTypeReportable<Value>::isEqual(const iVariantReportable& other, tStatus2& status) const noexcept {
  const auto* same = asSameClass<tIntrinsicTypeReportable>(*this, other, status);
  return same != nullptr && same->_values == _values;
}

template <typename Value>
tObject* tIntrinsicTypeReportable<Value>::clone(i32& status) const noexcept {
  return cloneThrough(*this, status, [&](tIntrinsicTypeReportable& copy) { copy._values = _values; });
}

template <typename Value>
void tIntrinsicTypeReportable<Value>::writeExternal(nQZQOB100::tObjectWriter& writer, i32& status) const noexcept {
  writer.data().writeU32(static_cast<u32>(_values.size()), status);
  for (const Value& value : _values) tIntrinsic<Value>::write(writer.data(), value, status);
}

template <typename Value>
void tIntrinsicTypeReportable<Value>::readExternal(nQZQOB100::tObjectReader& reader, i32& status) noexcept {
  readList(reader.data(), _values, status, tIntrinsic<Value>::read);
}

template class tIntrinsicTypeReportable<std::u16string>;
template class tIntrinsicTypeReportable<u32>;

const tClass& tGUIDReportable::staticGetClass() { return kGUIDReportableClass; }

void tGUIDReportable::translate(iReportableTranslator& translator, std::u16string& output,
                                tStatus2& status) const noexcept {
  if (status.failed()) return;
  try {
    translateValues(*this, std::vector<_GUID>{_value.value}, translator, output, status);
  } catch (const std::exception&) {
    status.setCode(kErrorOutOfMemory);
  }
}

bool tGUIDReportable::isEqual(const iVariantReportable& other, tStatus2& status) const noexcept {
  const auto* same = asSameClass<tGUIDReportable>(*this, other, status);
  return same != nullptr && same->_value.value == _value.value;
}

tObject* tGUIDReportable::clone(i32& status) const noexcept {
  return cloneThrough(*this, status, [&](tGUIDReportable& copy) { copy._value = _value; });
}

void tGUIDReportable::writeExternal(nQZQOB100::tObjectWriter& writer, i32& status) const noexcept {
  _value.writeExternal(writer.data(), status);
}

void tGUIDReportable::readExternal(nQZQOB100::tObjectReader& reader, i32& status) noexcept {
  _value.readExternal(reader.data(), status);
}

const tClass& tEnumPropertyReportable::staticGetClass() { return kEnumPropertyReportableClass; }

tEnumPropertyReportable::tEnumPropertyReportable(u32 property, const std::vector<i32>& values,
                                                 tStatus2& status) noexcept
    : _property(property) {
  try {
    _values = values;
  } catch (const std::exception&) {
    status.setCode(kErrorOutOfMemory);
  }
}

void tEnumPropertyReportable::translate(iReportableTranslator& translator, std::u16string& output,
                                        tStatus2& status) const noexcept {
  if (status.failed()) return;
  try {
    translateValues(*this, _values, translator, output, status);
  } catch (const std::exception&) {
    status.setCode(kErrorOutOfMemory);
  }
}

bool tEnumPropertyReportable::isEqual(const iVariantReportable& other, tStatus2& status) const noexcept {
  const auto* same = asSameClass<tEnumPropertyReportable>(*this, other, status);
  return same != nullptr && same->_property == _property && same->_values == _values;
}

tObject* tEnumPropertyReportable::clone(i32& status) const noexcept {
  return cloneThrough(*this, status, [&](tEnumPropertyReportable& copy) {
    copy._property = _property;
    copy._values = _values;
  });
}

void tEnumPropertyReportable::writeExternal(nQZQOB100::tObjectWriter& writer, i32& status) const noexcept {
  writer.data().writeU32(_property, status);
  writer.data().writeU32(static_cast<u32>(_values.size()), status);
  for (const i32 value : _values) writer.data().writeI32(value, status);
}

void tEnumPropertyReportable::readExternal(nQZQOB100::tObjectReader& reader, i32& status) noexcept {
  if (status < 0) return;
  i32 local = 0;
  const u32 property = reader.data().readU32(local);
  std::vector<i32> values;
  readList(reader.data(), values, local, [](iDataReader& data, i32& code) { return data.readI32(code); });
  nQZWELM100::mergeCode(status, local);
  if (local != 0) return;
  _property = property;
  _values = std::move(values);
}

const tClass* reportableClassNamed(std::string_view name) noexcept {
  for (const tClass* known :
       {&kWStringReportableClass, &kU32ReportableClass, &kGUIDReportableClass, &kEnumPropertyReportableClass}) {
    if (known->getName() == name) return known;
  }
  return nullptr;
}

std::u16string tPlainTextTranslator::openingText(const iVariantReportable&, tStatus2&) { return {}; }

void tPlainTextTranslator::markItemStart(const iVariantReportable&, size_t, tStatus2&) {}

std::u16string tPlainTextTranslator::separatorText(tStatus2&) { return u", "; }

std::u16string tPlainTextTranslator::valueText(std::u16string_view value, tStatus2&) { return std::u16string(value); }

std::u16string tPlainTextTranslator::valueText(u32 value, tStatus2&) {
  const std::string digits = std::to_string(value);
  return {digits.begin(), digits.end()};
}

std::u16string tPlainTextTranslator::valueText(i32 value, tStatus2&) {
  const std::string digits = std::to_string(value);
  return {digits.begin(), digits.end()};
}

std::u16string tPlainTextTranslator::valueText(const _GUID& value, tStatus2&) {
  const std::string text = nQZPlatform::toString(value);
  return {text.begin(), text.end()};
}

std::u16string tPlainTextTranslator::emptyContainerText(tStatus2&) { return u"(none)"; }

}  // namespace nQZWELM100
