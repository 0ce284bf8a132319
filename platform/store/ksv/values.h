// Attribute values as the store keeps them, in memory and on disk. The identifier of an attribute gives its kind.
#pragma once

#include <qzplatform/catalogue.h>
#include <qzplatform/ksv.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace nQZStore {

// In the order of the alternatives of tValue.
enum class tKind : u8 {
  kI32,
  kU32,
  kBytes16,
  kText,
  kReference,
  kList,
  kBytes,
  kI32Array,
  kU32Array,
  kF64Array,
  kTextArray,
  kInvalid,
};

// One object reference; the null GUID for none.
struct tReference {
  _GUID id{};
  bool operator==(const tReference&) const = default;
};

using tList = std::vector<_GUID>;

using tValueVariant = std::variant<i32, u32, _GUID, std::u16string, tReference, tList, std::vector<u8>,
                                   std::vector<i32>, std::vector<u32>, std::vector<f64>, std::vector<std::u16string>>;

// A stored value. A copy makes the alternative first and the variant from it after: when copying the alternative
// throws, as when memory runs out, the variant copy of GCC 12's standard library goes on to destroy a value that it
// never made, and the process crashes.
struct tValue : tValueVariant {
  using tValueVariant::tValueVariant;
  using tValueVariant::operator=;
  tValue() = default;
  tValue(const tValue& other);
  tValue(tValue&&) noexcept = default;
  tValue& operator=(const tValue& other);
  tValue& operator=(tValue&&) noexcept = default;
  ~tValue() = default;
};

// The kind of the attribute's values, as the identifier names it (valueKindOf), in the order of tValue's alternatives.
constexpr tKind kindOf(tKSVAttributeID id) {
  const std::optional<tKSVValueKind> kind = valueKindOf(id);
  if (!kind) return tKind::kInvalid;
  switch (*kind) {
    case tKSVValueKind::kI32:
      return tKind::kI32;
    case tKSVValueKind::kU32:
      return tKind::kU32;
    case tKSVValueKind::kText:
      return tKind::kText;
    case tKSVValueKind::kGUID:
      return tKind::kBytes16;
    case tKSVValueKind::kBytes:
      return tKind::kBytes;
    case tKSVValueKind::kI32s:
      return tKind::kI32Array;
    case tKSVValueKind::kU32s:
      return tKind::kU32Array;
    case tKSVValueKind::kF64s:
      return tKind::kF64Array;
    case tKSVValueKind::kTexts:
      return tKind::kTextArray;
    case tKSVValueKind::kReference:
      return tKind::kReference;
    case tKSVValueKind::kList:
      return tKind::kList;
  }
  return tKind::kInvalid;
}

constexpr tKind kindOf(const tValue& value) { return static_cast<tKind>(value.index()); }

// What an attribute that was never written holds when its class gives no default.
tValue emptyValue(tKind kind);

// A catalogue value as a store value, if it is of the attribute's kind.
bool toValue(const nQZPlatform::tStoredValue& stored, tKind kind, tValue& value);

// The GUIDs that a reference or a list holds; none for other kinds.
tList referencesIn(const tValue& value);

// The form on disk, and back. A blob that does not decode as the kind gives false.
std::vector<u8> encode(const tValue& value);
bool decode(tKind kind, const u8* bytes, size_t size, tValue& value);

}  // namespace nQZStore
