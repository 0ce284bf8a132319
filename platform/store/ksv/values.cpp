#include "values.h"

#include <cstring>

namespace nQZStore {
namespace {

void put(std::vector<u8>& out, const void* bytes, size_t size) {
  const auto* first = static_cast<const u8*>(bytes);
  out.insert(out.end(), first, first + size);
}

void putU32(std::vector<u8>& out, u32 value) { put(out, &value, sizeof value); }

// Reads what encode wrote: the platform is little-endian, and so are the files.
class tReader {
 public:
  tReader(const u8* bytes, size_t size) : _bytes(bytes), _left(size) {}

  bool take(void* target, size_t size) {
    if (size > _left) return false;
    if (size != 0) std::memcpy(target, _bytes, size);
    _bytes += size;
    _left -= size;
    return true;
  }
  bool done() const { return _left == 0; }
  size_t left() const { return _left; }

 private:
  const u8* _bytes;
  size_t _left;
};

template <typename Element>
bool takeAll(tReader& reader, std::vector<Element>& elements) {
  if (reader.left() % sizeof(Element) != 0) return false;
  elements.resize(reader.left() / sizeof(Element));
  return reader.take(elements.data(), elements.size() * sizeof(Element));
}

bool takeText(tReader& reader, std::u16string& text) {
  u32 length = 0;
  if (!reader.take(&length, sizeof length) || length > reader.left() / 2) return false;
  text.resize(length);
  return reader.take(text.data(), size_t{length} * 2);
}

}  // namespace

tValue::tValue(const tValue& other)
    : tValueVariant(
          std::visit([](const auto& held) { return tValueVariant(held); }, static_cast<const tValueVariant&>(other))) {}

tValue& tValue::operator=(const tValue& other) {
  tValue copy(other);
  static_cast<tValueVariant&>(*this) = std::move(static_cast<tValueVariant&>(copy));
  return *this;
}

tValue emptyValue(tKind kind) {
  switch (kind) {
    case tKind::kI32:
      return i32{0};
    case tKind::kU32:
      return u32{0};
    case tKind::kBytes16:
      return _GUID{};
    case tKind::kText:
      return std::u16string{};
    case tKind::kReference:
      return tReference{};
    case tKind::kList:
      return tList{};
    case tKind::kBytes:
      return std::vector<u8>{};
    case tKind::kI32Array:
      return std::vector<i32>{};
    case tKind::kU32Array:
      return std::vector<u32>{};
    case tKind::kF64Array:
      return std::vector<f64>{};
    default:
      return std::vector<std::u16string>{};
  }
}

bool toValue(const nQZPlatform::tStoredValue& stored, tKind kind, tValue& value) {
  return std::visit(
      [&](const auto& given) {
        using T = std::decay_t<decltype(given)>;
        tValue converted = given;
        if (kindOf(converted) != kind) {
          // A number in a catalogue file may stand for either kind of integer.
          if constexpr (std::is_same_v<T, i32> || std::is_same_v<T, u32>) {
            if (kind == tKind::kI32) converted = static_cast<i32>(given);
            if (kind == tKind::kU32) converted = static_cast<u32>(given);
          }
          if (kindOf(converted) != kind) return false;
        }
        value = std::move(converted);
        return true;
      },
      stored);
}

tList referencesIn(const tValue& value) {
  if (const auto* reference = std::get_if<tReference>(&value)) {
    return reference->id == _GUID{} ? tList{} : tList{reference->id};
  }
  if (const auto* list = std::get_if<tList>(&value)) return *list;
  return {};
}

std::vector<u8> encode(const tValue& value) {
  std::vector<u8> out;
  std::visit(
      [&](const auto& given) {
        using T = std::decay_t<decltype(given)>;
        if constexpr (std::is_same_v<T, i32> || std::is_same_v<T, u32> || std::is_same_v<T, _GUID>) {
          put(out, &given, sizeof given);
        } else if constexpr (std::is_same_v<T, tReference>) {
          if (given.id != _GUID{}) put(out, &given.id, sizeof given.id);
        } else if constexpr (std::is_same_v<T, std::u16string>) {
          put(out, given.data(), given.size() * 2);
        } else if constexpr (std::is_same_v<T, std::vector<std::u16string>>) {
          for (const std::u16string& text : given) {
            putU32(out, static_cast<u32>(text.size()));
            put(out, text.data(), text.size() * 2);
          }
        } else {
          put(out, given.data(), given.size() * sizeof(typename T::value_type));
        }
      },
      value);
  return out;
}

bool decode(tKind kind, const u8* bytes, size_t size, tValue& value) {
  tReader reader(bytes, size);
  switch (kind) {
    case tKind::kI32: {
      i32 number = 0;
      if (!reader.take(&number, sizeof number)) return false;
      value = number;
      break;
    }
    case tKind::kU32: {
      u32 number = 0;
      if (!reader.take(&number, sizeof number)) return false;
      value = number;
      break;
    }
    case tKind::kBytes16: {
      _GUID id{};
      if (!reader.take(&id, sizeof id)) return false;
      value = id;
      break;
    }
    case tKind::kReference: {
      tReference reference;
      if (!reader.done() && !reader.take(&reference.id, sizeof reference.id)) return false;
      value = reference;
      break;
    }
    case tKind::kText: {
      std::u16string text;
      if (size % 2 != 0) return false;
      text.resize(size / 2);
      reader.take(text.data(), size);
      value = std::move(text);
      break;
    }
    case tKind::kTextArray: {
      std::vector<std::u16string> texts;
      while (!reader.done()) {
        if (!takeText(reader, texts.emplace_back())) return false;
      }
      value = std::move(texts);
      break;
    }
    case tKind::kList:
      return takeAll(reader, value.emplace<tList>());
    case tKind::kBytes:
      return takeAll(reader, value.emplace<std::vector<u8>>());
    case tKind::kI32Array:
      return takeAll(reader, value.emplace<std::vector<i32>>());
    case tKind::kU32Array:
      return takeAll(reader, value.emplace<std::vector<u32>>());
    case tKind::kF64Array:
      return takeAll(reader, value.emplace<std::vector<f64>>());
    default:
      return false;
  }
  return reader.done();
}

}  // namespace nQZStore
