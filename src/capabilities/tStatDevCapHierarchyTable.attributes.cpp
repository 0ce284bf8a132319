// The typed questions that callers ask of the capability class table: a class attribute of each type, the classes
// whose attribute has a value, and the attributes of the file that describes a class. Each reads the table through
// lookupClassAttribute or the file's entry point of the class.
#include <qzorvex/tStatDevCapHierarchyTable.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/operation.h"

namespace nQZORVEX100 {
namespace {

constexpr tErrorUnit kUnit{"tStatDevCapHierarchyTable"};
constexpr char16_t kNoContext[] = u"";

template <typename T>
void copyScalar(const void* value, T& out) {
  std::memcpy(&out, value, sizeof out);
}

template <typename T>
void appendElements(const void* value, u32 size, std::vector<T>& out) {
  const auto* elements = static_cast<const T*>(value);
  out.insert(out.end(), elements, elements + size);
}

}  // namespace

void tStatDevCapHierarchyTable::getClassBoolAttribute(const _GUID& classID, tAttributeID attribute, u32& value,
                                                      tStatus2& status) const noexcept {
  u32 size = 0;
  const void* found = lookupClassAttribute(classID, attribute, kClassBoolType, false, true, size, status);
  if (status.ok()) copyScalar(found, value);
}

void tStatDevCapHierarchyTable::getClassI32Attribute(const _GUID& classID, tAttributeID attribute, i32& value,
                                                     tStatus2& status) const noexcept {
  u32 size = 0;
  const void* found = lookupClassAttribute(classID, attribute, kClassI32Type, false, true, size, status);
  if (status.ok()) copyScalar(found, value);
}

void tStatDevCapHierarchyTable::getClassU32Attribute(const _GUID& classID, tAttributeID attribute, u32& value,
                                                     tStatus2& status) const noexcept {
  u32 size = 0;
  const void* found = lookupClassAttribute(classID, attribute, kClassU32Type, false, true, size, status);
  if (status.ok()) copyScalar(found, value);
}

void tStatDevCapHierarchyTable::getClassF64Attribute(const _GUID& classID, tAttributeID attribute, f64& value,
                                                     tStatus2& status) const noexcept {
  u32 size = 0;
  const void* found = lookupClassAttribute(classID, attribute, kClassF64Type, false, true, size, status);
  if (status.ok()) copyScalar(found, value);
}

void tStatDevCapHierarchyTable::getClassStringAttribute(const _GUID& classID, tAttributeID attribute, tName& value,
                                                        tStatus2& status) const noexcept {
  u32 size = 0;
  const void* found = lookupClassAttribute(classID, attribute, kClassStringType, false, true, size, status);
  guarded(status, [&] { value = std::u16string(static_cast<const char16_t*>(found)); });
}

void tStatDevCapHierarchyTable::getClassGUIDAttribute(const _GUID& classID, tAttributeID attribute, _GUID& value,
                                                      tStatus2& status) const noexcept {
  u32 size = 0;
  const void* found = lookupClassAttribute(classID, attribute, kClassGUIDType, false, true, size, status);
  if (status.ok()) copyScalar(found, value);
}

void tStatDevCapHierarchyTable::getClassBoolVtrAttribute(const _GUID& classID, tAttributeID attribute,
                                                         std::vector<u32>& values, tStatus2& status) const noexcept {
  values.clear();
  u32 size = 0;
  const void* found = lookupClassAttribute(classID, attribute, kClassBoolArrayType, true, true, size, status);
  guarded(status, [&] { appendElements(found, size, values); });
}

void tStatDevCapHierarchyTable::getClassI32VtrAttribute(const _GUID& classID, tAttributeID attribute,
                                                        std::vector<i32>& values, tStatus2& status) const noexcept {
  values.clear();
  u32 size = 0;
  const void* found = lookupClassAttribute(classID, attribute, kClassI32ArrayType, true, true, size, status);
  guarded(status, [&] { appendElements(found, size, values); });
}

void tStatDevCapHierarchyTable::getClassU32VtrAttribute(const _GUID& classID, tAttributeID attribute,
                                                        std::vector<u32>& values, tStatus2& status) const noexcept {
  values.clear();
  u32 size = 0;
  const void* found = lookupClassAttribute(classID, attribute, kClassU32ArrayType, true, true, size, status);
  guarded(status, [&] { appendElements(found, size, values); });
}

void tStatDevCapHierarchyTable::getClassF64VtrAttribute(const _GUID& classID, tAttributeID attribute,
                                                        std::vector<f64>& values, tStatus2& status) const noexcept {
  values.clear();
  u32 size = 0;
  const void* found = lookupClassAttribute(classID, attribute, kClassF64ArrayType, true, true, size, status);
  guarded(status, [&] { appendElements(found, size, values); });
}

void tStatDevCapHierarchyTable::getClassStringVtrAttribute(const _GUID& classID, tAttributeID attribute,
                                                           std::vector<tName>& values,
                                                           tStatus2& status) const noexcept {
  values.clear();
  u32 size = 0;
  const void* found = lookupClassAttribute(classID, attribute, kClassStringArrayType, true, true, size, status);
  guarded(status, [&] {
    const auto* texts = static_cast<const char16_t* const*>(found);
    for (u32 i = 0; i < size; ++i) values.emplace_back(std::u16string(texts[i]));
  });
}

namespace {

// The classes that a search goes through: all of them, or those below the base.
std::vector<_GUID> candidatesBelow(const tStatDevCapHierarchyTable& table, const _GUID& base, tStatus2& status) {
  std::vector<_GUID> candidates;
  if (base == kNullGUID) {
    table.getAllClassGUIDs(candidates, status);
  } else {
    table.getSubClassGUIDsFromBaseClass(base, candidates, status);
  }
  return candidates;
}

// Appends the candidates whose scalar attribute of that type matches, and counts them.
template <typename Matches>
void searchClasses(const tStatDevCapHierarchyTable& table, const _GUID& base, tAttributeID attribute, u32 type,
                   std::vector<_GUID>& classes, u32& count, tStatus2& status, Matches&& matches) {
  if (status.failed()) return;
  count = 0;
  guarded(status, [&] {
    for (const _GUID& candidate : candidatesBelow(table, base, status)) {
      // A class without the attribute is no match, and no error.
      tStatus2 lookup;
      u32 size = 0;
      const void* value = table.lookupClassAttribute(candidate, attribute, type, false, true, size, lookup);
      if (lookup.code() == kErrorClassAttributeMissing) continue;
      status.merge(lookup);
      if (status.failed()) return;
      if (matches(value)) {
        classes.push_back(candidate);
        ++count;
      }
    }
  });
}

}  // namespace

void tStatDevCapHierarchyTable::getClassGUIDsForStringAttribute(const _GUID& base, tAttributeID attribute,
                                                                const tName& value, std::vector<_GUID>& classes,
                                                                u32& count, tStatus2& status) const noexcept {
  searchClasses(*this, base, attribute, kClassStringType, classes, count, status,
                [&](const void* found) { return value == std::u16string_view(static_cast<const char16_t*>(found)); });
}

void tStatDevCapHierarchyTable::getClassGUIDsForU32Attribute(const _GUID& base, tAttributeID attribute, u32 value,
                                                             std::vector<_GUID>& classes, u32& count,
                                                             tStatus2& status) const noexcept {
  searchClasses(*this, base, attribute, kClassU32Type, classes, count, status, [&](const void* found) {
    u32 held = 0;
    copyScalar(found, held);
    return held == value;
  });
}

void tStatDevCapHierarchyTable::getClassGUIDsForI32Attribute(const _GUID& base, tAttributeID attribute, i32 value,
                                                             std::vector<_GUID>& classes, u32& count,
                                                             tStatus2& status) const noexcept {
  searchClasses(*this, base, attribute, kClassI32Type, classes, count, status, [&](const void* found) {
    i32 held = 0;
    copyScalar(found, held);
    return held == value;
  });
}

namespace {

// The file's attribute of that type, or null with the reason in the status.
const void* fileAttribute(const tStatDevCapHierarchyTable& table, const _GUID& classID, tAttributeID attribute,
                          u32 type, tStatus2& status) {
  tGetFileAttribute* getFileAttribute = nullptr;
  table.findFileAttributeEntry(classID, getFileAttribute, status);
  if (status.failed()) return nullptr;
  u32 foundType = 0;
  u32 foundSize = kScalarSize;
  // A class without an attribute function has none of the file's attributes.
  const void* value =
      getFileAttribute != nullptr ? getFileAttribute(kNoContext, attribute, &foundType, &foundSize) : nullptr;
  if (value == nullptr) return kUnit.raise(status, kErrorClassAttributeMissing, 648), nullptr;
  if (foundSize != kScalarSize) return kUnit.raise(status, kErrorInconsistent, 627), nullptr;
  if (foundType != type) return kUnit.raise(status, kErrorInconsistent, 632), nullptr;
  return value;
}

}  // namespace

void tStatDevCapHierarchyTable::getSDCVersionStrFromClass(const _GUID& classID, tName& version,
                                                          tStatus2& status) const noexcept {
  const void* value = fileAttribute(*this, classID, kFileVersionAttribute, kClassStringType, status);
  guarded(status, [&] { version = std::u16string(static_cast<const char16_t*>(value)); });
}

void tStatDevCapHierarchyTable::getSDCIsCompatibilityFromClass(const _GUID& classID, u32& isCompatibility,
                                                               tStatus2& status) const noexcept {
  const void* value = fileAttribute(*this, classID, kFileIsCompatibilityAttribute, kClassBoolType, status);
  if (status.ok()) copyScalar(value, isCompatibility);
}

}  // namespace nQZORVEX100
