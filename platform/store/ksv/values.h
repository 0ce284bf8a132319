// Attribute values as the store keeps them, in memory and on disk. The identifier of an attribute gives its kind.
#pragma once

#include <qzplatform/catalogue.h>
#include <qzplatform/ksv.h>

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

constexpr tKind kindOf(tKSVAttributeID id) {
  switch (id >> 16) {
    case 0x5AC0:
      return tKind::kI32;
    case 0x58C0:
      return tKind::kU32;
    case 0xE0C1:
      return tKind::kBytes16;
    case 0xB8C0:
      return tKind::kText;
    case 0x20C0:
      return tKind::kReference;
    case 0xEEC0:
      return tKind::kList;
    case 0xE2C0:
      switch ((id >> 12) & 0xF) {
        case 0:
          return tKind::kBytes;
        case 2:
          return tKind::kI32Array;
        case 4:
          return tKind::kU32Array;
        case 6:
          return tKind::kF64Array;
        case 8:
          return tKind::kTextArray;
        default:
          return tKind::kInvalid;
      }
    default:
      return tKind::kInvalid;
  }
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
