#include <qzplatform/immortal.h>
#include <qzplatform/module.h>
#include <qzplatform/objects.h>
#include <qzplatform/registry.h>
#include <qzplatform/traceLine.h>

#include <atomic>
#include <map>
#include <mutex>

namespace nQZQOB100 {
namespace {

using nQZPlatform::tImmortal;
using nQZPlatform::traceLine;

class tRegistry {
 public:
  bool add(const tClass& added) {
    const std::lock_guard hold(_mutex);
    return _classes.emplace(added.getName(), &added).second;
  }

  void remove(const tClass& removed) {
    const std::lock_guard hold(_mutex);
    const auto found = _classes.find(removed.getName());
    if (found != _classes.end() && found->second == &removed) _classes.erase(found);
  }

  const tClass* find(std::string_view name) const {
    const std::lock_guard hold(_mutex);
    const auto found = _classes.find(name);
    return found == _classes.end() ? nullptr : found->second;
  }

  // Loading runs the driver's registrations, which take the registry's lock, so a load holds only its own.
  std::mutex& loading() { return _loading; }

 private:
  mutable std::mutex _mutex;
  std::map<std::string, const tClass*, std::less<>> _classes;
  std::mutex _loading;
};

tRegistry& registry() {
  static tImmortal<tRegistry> classes;
  return *classes;
}

std::atomic<tClassKey> gLastKey{0};

// The platform stays loaded, and threads that outlive main() may still cast, so its classes are never destroyed. The
// references register them when the library loads.
template <const char* name>
const tClass& interfaceClass() {
  static const tImmortal<tClass> registered(name, abstractClassCreate, abstractClassDelete);
  return *registered;
}

constexpr char kObjectName[] = "nQZQOB100::tObject";
constexpr char kCloneableName[] = "nQZQOB100::iCloneable";
constexpr char kExternalizableName[] = "nQZQOB100::iExternalizable";
constexpr char kCloneableExternalizableName[] = "nQZQOB100::iCloneableExternalizable";

[[maybe_unused]] const tClass& kObjectClass = interfaceClass<kObjectName>();
[[maybe_unused]] const tClass& kCloneableClass = interfaceClass<kCloneableName>();
[[maybe_unused]] const tClass& kExternalizableClass = interfaceClass<kExternalizableName>();
[[maybe_unused]] const tClass& kCloneableExternalizableClass = interfaceClass<kCloneableExternalizableName>();

// Loads the driver that the registry names for the class. The module stays loaded for the rest of the process, as
// its classes must.
i32 loadDriverOf(std::string_view name) {
  const auto file = nQZPlatform::registryPath(kClassDriversKey, name);
  if (!file || file->empty()) return kErrorUnsupported;
  nQZPlatform::tModule driver = nQZPlatform::tModule::load(*file);
  if (!driver) {
    traceLine("objects", "cannot load " + file->string() + " for the class " + std::string(name));
    return kErrorLibraryLoad;
  }
  return 0;
}

}  // namespace

tClass::tClass(std::string_view name, tCreateFunction create, tDeleteFunction destroy)
    : _create(create), _delete(destroy), _key(++gLastKey), _registered(false) {
  // Classes are made while a shared object loads, where an exception would end the process: a class that memory
  // does not suffice for stays unregistered, and finding it fails as for a class that no driver registers.
  try {
    _name = name;
    _registered = registry().add(*this);
    if (!_registered) traceLine("objects", "a second class is named " + _name + "; the first one stays");
  } catch (const std::bad_alloc&) {
  }
}

tClass::~tClass() {
  if (_registered) registry().remove(*this);
}

const tClass* tClass::forName(std::string_view name, i32& status) noexcept {
  if (status < 0) return nullptr;
  try {
    if (const tClass* found = registry().find(name)) return found;
    const std::lock_guard hold(registry().loading());
    if (const tClass* found = registry().find(name)) return found;
    const i32 code = loadDriverOf(name);
    if (code != 0) {
      status = code;
      return nullptr;
    }
    if (const tClass* found = registry().find(name)) return found;
    traceLine("objects", "the driver named for the class " + std::string(name) + " does not register it");
    status = kErrorUnsupported;
  } catch (const std::bad_alloc&) {
    status = kErrorOutOfMemory;
  }
  return nullptr;
}

tObject* tClass::newInstance(i32& status) const noexcept { return status < 0 ? nullptr : _create(status); }

void tClass::deleteInstance(tObject* object, i32& status) const noexcept {
  if (object != nullptr) _delete(object, status);
}

tObject* abstractClassCreate(i32& status) noexcept {
  if (status >= 0) status = kErrorAbstractClass;
  return nullptr;
}

void abstractClassDelete(tObject*, i32& status) noexcept {
  if (status >= 0) status = kErrorAbstractClass;
}

void deleteObjectInstance(tObject* object, i32& status) noexcept {
  if (status >= 0) delete object;
}

void* tObject::___CPPZOVDynamicCast(tClassKey key) noexcept { return ___CPPZOVCast(key); }

const tClass* tObject::getClass(i32& status) const noexcept { return classIf(*this, status); }

void* tObject::getMostDerivedObject() noexcept { return dynamic_cast<void*>(this); }

tObject::~tObject() = default;

const tClass& tObject::staticGetClass() { return interfaceClass<kObjectName>(); }

void* tObject::___CPPZOVCast(tClassKey key) noexcept { return castTo<tObject>(this, key); }

const tClass& iCloneable::staticGetClass() { return interfaceClass<kCloneableName>(); }

const tClass& iExternalizable::staticGetClass() { return interfaceClass<kExternalizableName>(); }

const tClass& iCloneableExternalizable::staticGetClass() { return interfaceClass<kCloneableExternalizableName>(); }

void tGUID::writeExternal(iDataWriter& writer, i32& status) const noexcept {
  writer.writeU32(value.Data1, status);
  writer.writeU16(value.Data2, status);
  writer.writeU16(value.Data3, status);
  for (const u8 byte : value.Data4) writer.writeU8(byte, status);
}

void tGUID::readExternal(iDataReader& reader, i32& status) noexcept {
  _GUID read{};
  read.Data1 = reader.readU32(status);
  read.Data2 = reader.readU16(status);
  read.Data3 = reader.readU16(status);
  for (u8& byte : read.Data4) byte = reader.readU8(status);
  if (status >= 0) value = read;
}

void tObjectWriter::writeObject(const iExternalizable& object, i32& status) noexcept {
  const tClass* objectClass = object.getClass(status);
  if (objectClass == nullptr) return;
  _data->writeString(objectClass->getName(), status);
  object.writeExternal(*this, status);
}

void tObjectReader::readObject(iExternalizable& object, i32& status) noexcept {
  const tClass* objectClass = object.getClass(status);
  if (objectClass == nullptr) return;
  const std::string name = _data->readString(status);
  if (status < 0) return;
  if (name != objectClass->getName()) {
    status = kErrorUnsupported;
    return;
  }
  object.readExternal(*this, status);
}

}  // namespace nQZQOB100
