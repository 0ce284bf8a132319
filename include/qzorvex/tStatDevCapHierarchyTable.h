// The capability class table: what each class of the store is, as the capability files of the machine say. It tells
// whether one class is a kind of another, and gives the class attributes of a class (its display name, its product
// number, the plug-ins that serve it...), taken from the nearest class above it that has them.
//
// A capability file is a shared object named *.sdc in Caps/ under the shared folder, or in Caps/Compat/ when no file
// of that name comes before it. It exports three functions:
//
//   void getAllClasses(i32* count, _GUID* classes);
//     with a null array, gives the number of classes that the file declares; then fills an array of that many.
//   const void* getClassAttribute(const _GUID* classID, const char16_t* context, u32 attribute, u32* type, u32* size);
//   const void* getFileAttribute(const char16_t* context, u32 attribute, u32* type, u32* size);
//     the attribute of a class declared by the file, or of the file itself, or null when it has none. `type` is one of
//     the kClass...Type codes below, `size` is kScalarSize for a scalar and the number of elements for an array. Texts
//     are NUL-terminated wide text, and an array of texts is an array of pointers to them. The context is empty.
//
// The table is built once per process on first use, and never changes afterwards: any thread may ask it at any time,
// until clearCaches() destroys it. Each question takes a status last and does nothing when it already holds an error.
#pragma once

#include <qzorvex/common.h>

#include <memory>
#include <vector>

namespace nQZJURN100 {

// The identifier of a class attribute.
using tAttributeID = u32;

}  // namespace nQZJURN100

namespace nQZORVEX100 {

using nQZJURN100::tAttributeID;

// A class attribute whose value is read as T: u32 for the booleans, tName for texts, std::vector for arrays.
template <typename T>
struct tClassAttribute {
  constexpr explicit tClassAttribute(tAttributeID identifier) : id(identifier) {}
  constexpr operator tAttributeID() const { return id; }  // NOLINT(*-explicit-*): it is an identifier
  tAttributeID id;
};

// The type codes of capability files' answers.
inline constexpr u32 kClassBoolType = 1;
inline constexpr u32 kClassI32Type = 2;
inline constexpr u32 kClassU32Type = 3;
inline constexpr u32 kClassF64Type = 6;
inline constexpr u32 kClassStringType = 7;
inline constexpr u32 kClassGUIDType = 8;
inline constexpr u32 kClassBoolArrayType = 9;
inline constexpr u32 kClassI32ArrayType = 10;
inline constexpr u32 kClassU32ArrayType = 11;
inline constexpr u32 kClassF64ArrayType = 14;
inline constexpr u32 kClassStringArrayType = 15;
inline constexpr u32 kScalarSize = 0xFFFFFFFF;

// The attributes that the table reads itself.
inline constexpr tClassAttribute<_GUID> kParentClassAttribute{10689};
inline constexpr tClassAttribute<tName> kFileVersionAttribute{10788};
inline constexpr tClassAttribute<u32> kFileIsCompatibilityAttribute{10789};

using tGetAllClasses = void(i32* count, _GUID* classes);
using tGetClassAttribute = const void*(const _GUID* classID, const char16_t* context, u32 attribute, u32* type,
                                       u32* size);
using tGetFileAttribute = const void*(const char16_t* context, u32 attribute, u32* type, u32* size);

class QZ_EXPORT tStatDevCapHierarchyTable {
 public:
  // Loads the capability files. A file that cannot be loaded is left out, and only a folder that cannot be listed
  // reaches the status.
  explicit tStatDevCapHierarchyTable(tStatus2& status);
  tStatDevCapHierarchyTable(const tStatDevCapHierarchyTable&) = delete;
  tStatDevCapHierarchyTable& operator=(const tStatDevCapHierarchyTable&) = delete;
  // Unloads the capability files; a failure goes to the status. What they handed out is gone afterwards.
  void destroy(tStatus2& status) noexcept;
  ~tStatDevCapHierarchyTable();

  // 1 when class a is class b or lies below it. Only the null GUID is the null GUID.
  u32 isDerivedFrom(const _GUID& a, const _GUID& b, tStatus2& status) const noexcept;

  // The attribute functions of the file that declared the class first. kErrorUnknownClass for a class that no file
  // declares.
  void findClassAttributeEntry(const _GUID& classID, tGetClassAttribute*& function, tStatus2& status) const noexcept;
  void findFileAttributeEntry(const _GUID& classID, tGetFileAttribute*& function, tStatus2& status) const noexcept;

  // The class's attribute, else that of the nearest class above it that has it, up to but not including the root.
  // kErrorClassAttributeMissing when none has it; kErrorInconsistent when it is of another type, or a scalar where an
  // array is asked for or the other way round; kErrorUnknownClass. On failure the value is left alone, except that an
  // array is always emptied first.
  void getClassBoolAttribute(const _GUID& classID, tAttributeID attribute, u32& value, tStatus2& status) const noexcept;
  void getClassI32Attribute(const _GUID& classID, tAttributeID attribute, i32& value, tStatus2& status) const noexcept;
  void getClassU32Attribute(const _GUID& classID, tAttributeID attribute, u32& value, tStatus2& status) const noexcept;
  void getClassF64Attribute(const _GUID& classID, tAttributeID attribute, f64& value, tStatus2& status) const noexcept;
  void getClassStringAttribute(const _GUID& classID, tAttributeID attribute, tName& value,
                               tStatus2& status) const noexcept;
  void getClassGUIDAttribute(const _GUID& classID, tAttributeID attribute, _GUID& value,
                             tStatus2& status) const noexcept;
  void getClassBoolVtrAttribute(const _GUID& classID, tAttributeID attribute, std::vector<u32>& values,
                                tStatus2& status) const noexcept;
  void getClassI32VtrAttribute(const _GUID& classID, tAttributeID attribute, std::vector<i32>& values,
                               tStatus2& status) const noexcept;
  void getClassU32VtrAttribute(const _GUID& classID, tAttributeID attribute, std::vector<u32>& values,
                               tStatus2& status) const noexcept;
  void getClassF64VtrAttribute(const _GUID& classID, tAttributeID attribute, std::vector<f64>& values,
                               tStatus2& status) const noexcept;
  void getClassStringVtrAttribute(const _GUID& classID, tAttributeID attribute, std::vector<tName>& values,
                                  tStatus2& status) const noexcept;

  // The engine of the getters: the address of the value, and its size, as the capability file gives them. An array
  // that a file reports with no address and size 0 is an empty one: null with size 0 and no error.
  const void* lookupClassAttribute(const _GUID& classID, tAttributeID attribute, u32 type, bool isArray, bool inherit,
                                   u32& size, tStatus2& status) const noexcept;

  // Append the classes below the base (every class for the null GUID) whose attribute has the value, texts compared
  // without case, and set `count` to how many were appended. A class without the attribute is passed over.
  void getClassGUIDsForStringAttribute(const _GUID& base, tAttributeID attribute, const tName& value,
                                       std::vector<_GUID>& classes, u32& count, tStatus2& status) const noexcept;
  void getClassGUIDsForU32Attribute(const _GUID& base, tAttributeID attribute, u32 value, std::vector<_GUID>& classes,
                                    u32& count, tStatus2& status) const noexcept;
  void getClassGUIDsForI32Attribute(const _GUID& base, tAttributeID attribute, i32 value, std::vector<_GUID>& classes,
                                    u32& count, tStatus2& status) const noexcept;

  // Appends every class below the base, without the base: the children of each class before those of the class found
  // before it (for B with children C1 and C2, which have D1 and D2: C1, C2, D2, D1). Nothing for the null GUID.
  void getSubClassGUIDsFromBaseClass(const _GUID& base, std::vector<_GUID>& classes, tStatus2& status) const noexcept;
  // Replaces the list by every class in the order of loading; a class that two files declare comes twice.
  void getAllClassGUIDs(std::vector<_GUID>& classes, tStatus2& status) const noexcept;

  // The version text, and the compatibility flag, of the capability file that declared the class first.
  void getSDCVersionStrFromClass(const _GUID& classID, tName& version, tStatus2& status) const noexcept;
  void getSDCIsCompatibilityFromClass(const _GUID& classID, u32& isCompatibility, tStatus2& status) const noexcept;

 private:
  struct QZ_HIDDEN tData;
  std::unique_ptr<tData> _data;
};

// The table of the process, built on first use. Null when the status holds an error, or when building failed; a later
// call tries again.
QZ_EXPORT tStatDevCapHierarchyTable* getStatDevCapHierarchyTableInstance(tStatus2& status) noexcept;

// isDerivedFrom() of the process's table; 0 when there is none.
QZ_EXPORT u32 isType(const _GUID& a, const _GUID& b, tStatus2& status) noexcept;

}  // namespace nQZORVEX100

extern "C" {
// Destroys the process's table, so that the next use loads the capability files anew. Gives the first failure of
// unloading them, else 0. No thread may use the table meanwhile, and pointers to it are invalid afterwards.
QZ_EXPORT i32 clearCaches(void);
}
