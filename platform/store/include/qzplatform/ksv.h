// The interfaces of the configuration store. Most code uses them through ksvEZPtr.h.
//
// The store keeps objects. Each has a GUID, a class and typed attributes. An opened configuration lays its own pending
// changes over what is committed, and may be used from several threads at once.
//
// Texts are NUL-terminated. Those that the store hands out are in task memory, and the caller frees them. An array is
// read with a capacity: 0 asks only for its length, else `count` is how many elements were written.
#pragma once

#include <qzplatform/IUnknown.h>

#include <optional>

// The top byte gives the type of the value; see tAttribute.
using tKSVAttributeID = u32;

// The kinds of value that an identifier can give.
enum class tKSVValueKind { kI32, kU32, kText, kGUID, kBytes, kI32s, kU32s, kF64s, kTexts, kReference, kList };

// The kind of the attribute's values: its top 16 bits tell, and for an array of numbers or texts the next four tell
// the elements'. Nothing for an identifier that names no kind.
constexpr std::optional<tKSVValueKind> valueKindOf(tKSVAttributeID id) {
  switch (id >> 16) {
    case 0x5AC0:
      return tKSVValueKind::kI32;
    case 0x58C0:
      return tKSVValueKind::kU32;
    case 0xB8C0:
      return tKSVValueKind::kText;
    case 0xE0C1:
      return tKSVValueKind::kGUID;
    case 0x20C0:
      return tKSVValueKind::kReference;
    case 0xEEC0:
      return tKSVValueKind::kList;
    case 0xE2C0:
      switch (id >> 12 & 0xF) {
        case 0:
          return tKSVValueKind::kBytes;
        case 2:
          return tKSVValueKind::kI32s;
        case 4:
          return tKSVValueKind::kU32s;
        case 6:
          return tKSVValueKind::kF64s;
        case 8:
          return tKSVValueKind::kTexts;
        default:
          return std::nullopt;
      }
    default:
      return std::nullopt;
  }
}

inline constexpr HRESULT kKSVUnknownClass = static_cast<HRESULT>(0x80040301);
inline constexpr HRESULT kKSVNoSuchObject = static_cast<HRESULT>(0x80040309);
// A commit replaces a reference list that another commit has changed in the meantime. Revert and try again.
inline constexpr HRESULT kKSVListConflict = static_cast<HRESULT>(0x80040320);

struct IksvClass;

// Gives S_OK when it fetched all that was asked for, else S_FALSE.
template <typename Element>
struct IksvEnumerator : IUnknown {
  virtual HRESULT next(u32 count, Element* elements, u32* fetched) noexcept = 0;
};

// The content of a byte-array attribute.
struct IksvByteStream : IUnknown {
  // Makes these bytes the whole content.
  virtual HRESULT write(u32 size, const void* bytes) noexcept = 0;
  // Reads from the start. A size of 0 asks only how many bytes there are.
  virtual HRESULT read(u32 size, void* bytes, u32* count) noexcept = 0;
};

// Any attribute may be used on any object, with the calls of its type. One never written reads as the class's default,
// else as zero or empty.
struct IksvObject : IUnknown {
  static constexpr _GUID kIID = nQZPlatform::guid("5d0c7a52-3be4-4c0e-9a41-6f1b82d7c301");

  virtual HRESULT getGUID(_GUID* id) noexcept = 0;
  virtual HRESULT getClassObject(IksvClass** classObject) noexcept = 0;
  // `mismatch` is 0 when the object is of that class or, if `derived` is set, of one below it.
  virtual HRESULT testClass(u32 derived, const _GUID& classID, u32* mismatch) noexcept = 0;

  virtual HRESULT setI32(tKSVAttributeID attribute, i32 value) noexcept = 0;
  virtual HRESULT setU32(tKSVAttributeID attribute, u32 value) noexcept = 0;
  virtual HRESULT set16ByteValue(tKSVAttributeID attribute, const _GUID& value) noexcept = 0;
  virtual HRESULT setString(tKSVAttributeID attribute, const char16_t* text) noexcept = 0;
  virtual HRESULT setObjectReference(tKSVAttributeID attribute, IksvObject* objectOrNull) noexcept = 0;
  virtual HRESULT setI32Array(tKSVAttributeID attribute, u32 count, const i32* values) noexcept = 0;
  virtual HRESULT setU32Array(tKSVAttributeID attribute, u32 count, const u32* values) noexcept = 0;
  virtual HRESULT setF64Array(tKSVAttributeID attribute, u32 count, const f64* values) noexcept = 0;
  virtual HRESULT setStringArray(tKSVAttributeID attribute, u32 count, const char16_t* const* texts) noexcept = 0;
  virtual HRESULT setReferenceList(tKSVAttributeID attribute, u32 count, IksvObject* const* objects) noexcept = 0;

  virtual HRESULT getI32(tKSVAttributeID attribute, i32* value) noexcept = 0;
  virtual HRESULT getU32(tKSVAttributeID attribute, u32* value) noexcept = 0;
  virtual HRESULT get16ByteValue(tKSVAttributeID attribute, _GUID* value) noexcept = 0;
  virtual HRESULT getString(tKSVAttributeID attribute, char16_t** text) noexcept = 0;
  virtual HRESULT openByteStream(tKSVAttributeID attribute, IksvByteStream** stream) noexcept = 0;
  virtual HRESULT getObjectReference(tKSVAttributeID attribute, IksvObject** objectOrNull) noexcept = 0;
  virtual HRESULT getI32Array(tKSVAttributeID attribute, u32 capacity, i32* values, u32* count) noexcept = 0;
  virtual HRESULT getU32Array(tKSVAttributeID attribute, u32 capacity, u32* values, u32* count) noexcept = 0;
  virtual HRESULT getF64Array(tKSVAttributeID attribute, u32 capacity, f64* values, u32* count) noexcept = 0;
  virtual HRESULT getStringArray(tKSVAttributeID attribute, u32 capacity, char16_t** texts, u32* count) noexcept = 0;
  virtual HRESULT getReferenceList(tKSVAttributeID attribute, u32 capacity, IksvObject** objects,
                                   u32* count) noexcept = 0;

  // Unlike setReferenceList, these two merge with what other commits do to the list.
  virtual HRESULT addToReferenceList(tKSVAttributeID attribute, IksvObject* object) noexcept = 0;
  virtual HRESULT removeFromReferenceList(tKSVAttributeID attribute, IksvObject* object) noexcept = 0;

  // A new object with the same values and its own copy of everything that this one owns.
  virtual HRESULT copy(u32 flags, IksvObject** copy) noexcept = 0;
};

struct IksvAttributeDefinition : IUnknown {
  static constexpr u32 kReference = 5;
  static constexpr u32 kReferenceList = 12;
  static constexpr u32 kOwning = 0;

  virtual HRESULT getKind(u32* kind) noexcept = 0;
  virtual HRESULT getOwnership(u32* ownership) noexcept = 0;
};

// A class object. It is read-only, holds the class's defaults and parts, and its GUID and class are the class itself.
struct IksvClass : IksvObject {
  virtual HRESULT getClassGUID(_GUID* classID) noexcept = 0;
  // Null at the root.
  virtual HRESULT getBaseClass(IksvClass** base) noexcept = 0;
  virtual HRESULT getAttributeDefinition(tKSVAttributeID attribute, IksvAttributeDefinition** definition) noexcept = 0;
  // The reference attributes that this class itself declares.
  virtual HRESULT enumerateAttributes(IksvEnumerator<tKSVAttributeID>** attributes) noexcept = 0;
};

// Of an object: the members of one of its lists that are of a class or of one below it.
struct IksvRelationQuery : IUnknown {
  static constexpr _GUID kIID = nQZPlatform::guid("9524E331-1E94-48F9-9FD5-53ED34719F00");

  virtual HRESULT getRelatedObjects(tKSVAttributeID attribute, u32 capacity, const _GUID& classID, IksvObject** objects,
                                    u32* count) noexcept = 0;
};

// Finds, in order of creation, the objects of a class that meet all its conditions.
struct IksvQuery : IUnknown {
  virtual HRESULT addI32Condition(tKSVAttributeID attribute, i32 value) noexcept = 0;
  virtual HRESULT addU32Condition(tKSVAttributeID attribute, u32 value) noexcept = 0;
};

// Of a query. The comparison ignores case.
struct IksvStringConditionQuery : IUnknown {
  static constexpr _GUID kIID = nQZPlatform::guid("6A1E9879-A1D7-461A-8B9C-50E4E43CFB87");

  virtual HRESULT addStringCondition(tKSVAttributeID attribute, const char16_t* text) noexcept = 0;
};

// Hears, on a thread of the store, of every commit that touches an observed class or one below it: first of its
// objects, then that the commit has ended.
struct IksvStorageObserver : IUnknown {
  static constexpr _GUID kIID = nQZPlatform::guid("F43DF305-FF3D-11D2-BFF4-006097B78002");

  // The bits of an event mask.
  static constexpr u32 kCreated = 1;
  static constexpr u32 kDeleted = 2;
  static constexpr u32 kChanged = 8;

  virtual HRESULT onCommitBegin() noexcept = 0;
  virtual HRESULT onCommitEnd() noexcept = 0;
  virtual HRESULT onRevert() noexcept = 0;
  virtual HRESULT onObjectCreated(const _GUID& object) noexcept = 0;
  virtual HRESULT onObjectDeleted(const _GUID& object) noexcept = 0;
  virtual HRESULT onObjectChanged(const _GUID& object) noexcept = 0;
  virtual HRESULT onStorageClosed() noexcept = 0;
};

struct IksvStorage : IUnknown {
  virtual HRESULT getURL(char16_t** url) noexcept = 0;
  virtual HRESULT createQuery(const _GUID& classID, u32 derived, u32 flags, IksvQuery** query) noexcept = 0;
  virtual HRESULT getClassObject(const _GUID& classID, IksvClass** classObject) noexcept = 0;
  virtual HRESULT addObserver(u32 eventMask, const _GUID& classID, IksvStorageObserver* observer) noexcept = 0;
  // Atomic and durable. After a failure the pending changes are still there. `result` may be null.
  virtual HRESULT commit(u32 flags, IUnknown** result) noexcept = 0;
  virtual HRESULT revert() noexcept = 0;
  // The new object comes with its own copy of everything that its class object owns.
  virtual HRESULT createObject(const _GUID& classID, u32 flags, IksvObject** object) noexcept = 0;
  // Deletes that one object and takes it out of every reference and list. `result` may be null.
  virtual HRESULT deleteObject(const _GUID& id, IUnknown** result) noexcept = 0;
  virtual HRESULT openObject(const _GUID& id, IksvObject** object) noexcept = 0;
  virtual HRESULT executeQuery(IksvQuery* query, IksvEnumerator<_GUID>** matches) noexcept = 0;
};

// A storage as the store's entry points open it. Releasing it drops its pending changes.
struct IksvConfiguration : IksvStorage {
  static constexpr _GUID kIID = nQZPlatform::guid("9119CF1D-57B8-4B79-B7BB-6BEFB90DA970");
};

// Of a storage.
struct IksvObjectQueryRunner : IUnknown {
  static constexpr _GUID kIID = nQZPlatform::guid("B83F43E3-9303-11D4-AA5D-005004D131EE");

  virtual HRESULT run(IksvQuery* query, IksvEnumerator<IksvObject*>** matches) noexcept = 0;
};

// Of a storage: the commits of others that are still on their way.
struct IksvPendingChanges : IUnknown {
  static constexpr _GUID kIID = nQZPlatform::guid("D6DE0D39-16A8-47DA-848C-DD2DDA76D823");

  // Whether all commits so far have been seen and announced.
  virtual HRESULT isDone(u32* done) noexcept = 0;
  // Catches up with what the storage itself holds, the commits of other hosts' clients among them.
  virtual HRESULT complete() noexcept = 0;
};

// Of a storage.
struct IksvObserverRegistry : IUnknown {
  static constexpr _GUID kIID = nQZPlatform::guid("EC7418F8-7827-4C35-B930-6B9499A0315A");

  // Undoes `count` of the observer's registrations.
  virtual HRESULT removeObserver(IksvStorageObserver* observer, u32 count) noexcept = 0;
};

// Of a storage: what the configurations that this process has open on it have written and not yet committed.
struct IksvUnsavedValues : IUnknown {
  static constexpr _GUID kIID = nQZPlatform::guid("5d0c7a52-3be4-4c0e-9a41-6f1b82d7c302");

  virtual HRESULT getUnsavedStrings(tKSVAttributeID attribute, u32 capacity, char16_t** texts, u32* count) noexcept = 0;
};

// Of a storage: the way to its IksvStorageExtension.
struct IksvStorageServices : IUnknown {
  static constexpr _GUID kIID = nQZPlatform::guid("016A1C62-19F1-11D3-BFFD-006097B78002");
};

struct IksvStorageExtension : IUnknown {
  static constexpr _GUID kIID = nQZPlatform::guid("7009D105-D533-11D4-AA68-005004D131EE");
  static constexpr _GUID kDeviceLoader = nQZPlatform::guid("53521EC3-B5FF-41CA-BDDA-392E70C348AD");

  // Hands the bytes to the device loader of the storage's host, once the pending changes have been committed.
  virtual HRESULT post(u32 flags, const _GUID& receiver, u32 size, const void* bytes) noexcept = 0;
};

// Takes the blocks that callers post to a storage in this process, such as the device loader does.
struct IksvBlockReceiver : IUnknown {
  // Called on the poster's thread, once the poster's pending changes have been committed.
  virtual HRESULT receive(u32 flags, u32 size, const void* bytes) noexcept = 0;
};

// Of a storage: who takes the blocks posted to each receiver GUID in this process. A block for a receiver that none
// has taken is dropped.
struct IksvBlockReceivers : IUnknown {
  static constexpr _GUID kIID = nQZPlatform::guid("5d0c7a52-3be4-4c0e-9a41-6f1b82d7c303");

  // Null lets go of the receiver.
  virtual HRESULT setReceiver(const _GUID& receiver, IksvBlockReceiver* targetOrNull) noexcept = 0;
};

// What ksvGetConfigurationEx opens.
struct _ksvStartupOptions {
  // The bits of `fields`.
  static constexpr u32 kHasHost = 1;
  static constexpr u32 kHasFlags = 2;
  static constexpr u32 kHasLogName = 8;
  static constexpr u32 kHasClientName = 32;

  u32 size = 88;
  u32 fields = 0;
  const char16_t* hostOrURL = nullptr;
  u32 flags = 0;
  const char16_t* logName = nullptr;
  const void* reserved1 = nullptr;
  const char16_t* clientName = nullptr;
  const void* reserved2[5] = {};
};
static_assert(sizeof(_ksvStartupOptions) == 88);

// The entry points of ksv.dll that open a configuration. A null or empty URL names the local one.
using tKSVInitialize = HRESULT(u32 flags);
using tKSVGetConfiguration = HRESULT(const char16_t* url, u32 flags, IksvConfiguration** configuration);
using tKSVGetConfigurationEx = HRESULT(const _ksvStartupOptions* options, IksvConfiguration** configuration);
using tKSVFinalize = HRESULT();

// The entry points of ksvutils.dll. Texts come in task memory; ksvFree frees them.
using tKSVU32ToString = HRESULT(u32 value, char16_t** text);
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" in capitals.
using tKSVGuidToString = HRESULT(const _GUID* id, char16_t** text);
// Takes the form above, with or without braces, in either case.
using tKSVGuidFromString = HRESULT(const char16_t* text, _GUID* id);
using tKSVFree = void(void* block);
