// The object library: classes that code finds and creates by name, casts between the interfaces of an object that
// work across shared objects, and the external form of an object as a stream of values.
//
// The class registry may be used from any thread. An object, a writer and a reader belong to one thread at a time.
//
// Every operation that takes a status does nothing when it holds an error, and stores its own codes by the first-error
// rule (nQZWELM100::mergeCode). A class answers casts for the keys of itself and of its bases:
//
//   class iShape : public virtual nQZQOB100::tObject {
//    public:
//     static const nQZQOB100::tClass& staticGetClass();
//     void* ___CPPZOVCast(nQZQOB100::tClassKey key) noexcept { return nQZQOB100::castTo<iShape, tObject>(this, key); }
//     void* ___CPPZOVDynamicCast(nQZQOB100::tClassKey key) noexcept override { return ___CPPZOVCast(key); }
//   };
//
// A class with instances also answers getClass with `return nQZQOB100::classIf(*this, status);`.
//
// and its source file registers it while the shared object is loaded:
//
//   const nQZQOB100::tClass kShapeClass("nQZDEMO100::iShape", nQZQOB100::abstractClassCreate,
//                                       nQZQOB100::abstractClassDelete);
//   const nQZQOB100::tClass& iShape::staticGetClass() { return kShapeClass; }
//
// A shared object that is never unloaded keeps its classes in a tImmortal instead, so that threads which outlive main()
// can still cast.
#pragma once

#include <qzplatform/codes.h>
#include <qzplatform/types.h>

#include <string>
#include <string_view>

namespace nQZQOB100 {

class tObject;
class tObjectWriter;
class tObjectReader;

// Names a registered class within this process. Keys are never reused, and 0 names no class.
using tClassKey = u32;

// Makes an instance, or gives null and stores a code in the status.
using tCreateFunction = tObject* (*)(i32& status);
// Destroys an instance that the matching create function made.
using tDeleteFunction = void (*)(tObject* object, i32& status);

// A class of objects, registered under its name for as long as the tClass lives. Define it at namespace scope in the
// shared object that implements the class, so that loading the object registers it and unloading takes it back.
class QZ_EXPORT tClass {
 public:
  // A second class of a name that is taken stays unregistered (forName keeps finding the first), and says so in the
  // trace; so does a class that memory ran out for, silently. It still has a key of its own.
  tClass(std::string_view name, tCreateFunction create, tDeleteFunction destroy);
  ~tClass();
  tClass(const tClass&) = delete;
  tClass& operator=(const tClass&) = delete;

  const std::string& getName() const noexcept { return _name; }
  tClassKey getKey() const noexcept { return _key; }

  // The registered class of that name. A name that nothing has registered loads the driver that the registry names
  // for it (key kClassDriversKey: the class name, and the driver's file, relative to the registry's file) and looks
  // again. Null, with -50150 when no driver is named or the driver does not register the class, or -52005 when the
  // driver cannot be loaded.
  static const tClass* forName(std::string_view name, i32& status) noexcept;

  // The create function's instance; null with an error status.
  tObject* newInstance(i32& status) const noexcept;
  // Hands the object to the delete function. A null object is left alone.
  void deleteInstance(tObject* object, i32& status) const noexcept;

 private:
  std::string _name;
  tCreateFunction _create;
  tDeleteFunction _delete;
  tClassKey _key;
  bool _registered;
};

// The registry key whose values name the driver of each class that the process does not have yet.
inline constexpr std::string_view kClassDriversKey = R"(Software\Qzarin\Platform\Classes)";

// The create and delete functions of an interface, which has no instances: each stores -88306.
QZ_EXPORT tObject* abstractClassCreate(i32& status) noexcept;
QZ_EXPORT void abstractClassDelete(tObject* object, i32& status) noexcept;

// The create and delete functions of a class of this C++ type. Without memory the create function stores -50352.
template <typename Class>
tObject* createObjectInstance(i32& status) noexcept;
QZ_EXPORT void deleteObjectInstance(tObject* object, i32& status) noexcept;

// The base of every object of the library.
class QZ_EXPORT tObject {
 public:
  // The part of this object that is of the class with that key, or null when the object is of no such class.
  virtual void* ___CPPZOVDynamicCast(tClassKey key) noexcept;
  // The class of the object as a whole; null with an error status.
  virtual const tClass* getClass(i32& status) const noexcept;
  // The start of the object as a whole.
  virtual void* getMostDerivedObject() noexcept;
  virtual ~tObject();

  static const tClass& staticGetClass();
  void* ___CPPZOVCast(tClassKey key) noexcept;
};

// The answer of `object` of class Class to a cast for `key`: itself, else what the first of its Bases answers.
template <typename Class, typename... Bases>
void* castTo(Class* object, tClassKey key) noexcept {
  if (key == Class::staticGetClass().getKey()) return object;
  void* part = nullptr;
  ((part = part != nullptr ? part : static_cast<Bases*>(object)->___CPPZOVCast(key)), ...);
  return part;
}

// An object's class, unless the status holds an error.
template <typename Class>
const tClass* classIf(const Class&, i32& status) noexcept {
  return status < 0 ? nullptr : &Class::staticGetClass();
}

// The object as a Target, or null when it is null or of another class.
template <typename Target>
Target* cast(tObject* object) noexcept {
  if (object == nullptr) return nullptr;
  return static_cast<Target*>(object->___CPPZOVDynamicCast(Target::staticGetClass().getKey()));
}
template <typename Target>
const Target* cast(const tObject* object) noexcept {
  return cast<Target>(const_cast<tObject*>(object));
}

// The same, for an object that must be a Target: an object of another class stores -89000.
template <typename Target>
Target* cast(tObject* object, i32& status) noexcept;

// An object that can make a copy of itself, of the same class.
class QZ_EXPORT iCloneable : public virtual tObject {
 public:
  // The copy, or null with a code in the status.
  virtual tObject* clone(i32& status) const noexcept = 0;

  static const tClass& staticGetClass();
  void* ___CPPZOVCast(tClassKey key) noexcept { return castTo<iCloneable, tObject>(this, key); }
  void* ___CPPZOVDynamicCast(tClassKey key) noexcept override { return ___CPPZOVCast(key); }
};

// An object with an external form. tObjectWriter frames it with its class's name; the object writes the rest.
class QZ_EXPORT iExternalizable : public virtual tObject {
 public:
  virtual void writeExternal(tObjectWriter& writer, i32& status) const noexcept = 0;
  virtual void readExternal(tObjectReader& reader, i32& status) noexcept = 0;

  static const tClass& staticGetClass();
  void* ___CPPZOVCast(tClassKey key) noexcept { return castTo<iExternalizable, tObject>(this, key); }
  void* ___CPPZOVDynamicCast(tClassKey key) noexcept override { return ___CPPZOVCast(key); }
};

class QZ_EXPORT iCloneableExternalizable : public virtual iCloneable, public virtual iExternalizable {
 public:
  static const tClass& staticGetClass();
  void* ___CPPZOVCast(tClassKey key) noexcept {
    return castTo<iCloneableExternalizable, iCloneable, iExternalizable>(this, key);
  }
  void* ___CPPZOVDynamicCast(tClassKey key) noexcept override { return ___CPPZOVCast(key); }
};

// Where values go, in an encoding of the implementation's choosing. Each call does nothing when the status holds an
// error. The two calls of one width write alike.
class iDataWriter {
 public:
  virtual ~iDataWriter() = default;
  virtual void writeString(std::string_view value, i32& status) noexcept = 0;
  virtual void writeWString(std::u16string_view value, i32& status) noexcept = 0;
  virtual void writeI8(i8 value, i32& status) noexcept = 0;
  virtual void writeU8(u8 value, i32& status) noexcept = 0;
  virtual void writeI16(i16 value, i32& status) noexcept = 0;
  virtual void writeU16(u16 value, i32& status) noexcept = 0;
  virtual void writeI32(i32 value, i32& status) noexcept = 0;
  virtual void writeU32(u32 value, i32& status) noexcept = 0;
  virtual void writeI64(i64 value, i32& status) noexcept = 0;
  virtual void writeU64(u64 value, i32& status) noexcept = 0;
  virtual void writeF32(f32 value, i32& status) noexcept = 0;
  virtual void writeF64(f64 value, i32& status) noexcept = 0;
};

// Where values come from, as an iDataWriter wrote them. Each call gives 0 or empty when the status holds an error.
class iDataReader {
 public:
  virtual ~iDataReader() = default;
  virtual std::string readString(i32& status) noexcept = 0;
  virtual std::u16string readWString(i32& status) noexcept = 0;
  virtual i8 readI8(i32& status) noexcept = 0;
  virtual u8 readU8(i32& status) noexcept = 0;
  virtual i16 readI16(i32& status) noexcept = 0;
  virtual u16 readU16(i32& status) noexcept = 0;
  virtual i32 readI32(i32& status) noexcept = 0;
  virtual u32 readU32(i32& status) noexcept = 0;
  virtual i64 readI64(i32& status) noexcept = 0;
  virtual u64 readU64(i32& status) noexcept = 0;
  virtual f32 readF32(i32& status) noexcept = 0;
  virtual f64 readF64(i32& status) noexcept = 0;
};

// A GUID as the object library writes it: Data1, Data2, Data3, then the eight bytes of Data4.
struct QZ_EXPORT tGUID {
  _GUID value{};

  void writeExternal(iDataWriter& writer, i32& status) const noexcept;
  void readExternal(iDataReader& reader, i32& status) noexcept;
};

// Writes objects, framed by the names of their classes, through a data writer that the caller owns.
class QZ_EXPORT tObjectWriter {
 public:
  explicit tObjectWriter(iDataWriter& data) noexcept : _data(&data) {}

  iDataWriter& data() const noexcept { return *_data; }

  // The name of the object's class, then what the object writes.
  void writeObject(const iExternalizable& object, i32& status) noexcept;
  void writeGUID(const _GUID& value, i32& status) noexcept { tGUID{value}.writeExternal(*_data, status); }

 private:
  iDataWriter* _data;
};

// Reads what a tObjectWriter wrote, through a data reader that the caller owns. It never creates an object from what
// it reads, so a stream cannot choose what code runs.
class QZ_EXPORT tObjectReader {
 public:
  explicit tObjectReader(iDataReader& data) noexcept : _data(&data) {}

  iDataReader& data() const noexcept { return *_data; }

  // The class name that frames the next object, for a caller that decides itself what to read.
  std::string readClassName(i32& status) noexcept { return _data->readString(status); }
  // The safe form: reads the next object into `object` when the framing names the object's own class; another name
  // stores -50150 and reads no further.
  void readObject(iExternalizable& object, i32& status) noexcept;
  _GUID readGUID(i32& status) noexcept {
    tGUID value;
    value.readExternal(*_data, status);
    return value.value;
  }

 private:
  iDataReader* _data;
};

// Inline definitions.

template <typename Class>
tObject* createObjectInstance(i32& status) noexcept {
  if (status < 0) return nullptr;
  try {
    return new Class();
  } catch (...) {
    status = kErrorOutOfMemory;
    return nullptr;
  }
}

template <typename Target>
Target* cast(tObject* object, i32& status) noexcept {
  if (status < 0 || object == nullptr) return nullptr;
  Target* target = cast<Target>(object);
  if (target == nullptr) status = kErrorWrongInterface;
  return target;
}

}  // namespace nQZQOB100
