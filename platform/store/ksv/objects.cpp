/*
 * Turns calls on a store's COM-style interfaces into reads and writes of a tConfiguration, and
 * turns the values that come back into memory or objects that the caller owns. A tObject holds no
 * values, only a GUID, a reference to its configuration and the place where it was found, so a
 * getter asks the configuration anew and sees its current state. Classes are tObjects too, whose
 * GUID is that of the class. Results go out through giveArray for arrays and makeObject for
 * objects, while byte values go through a tStream. The tQuery methods at the end only collect
 * conditions, once the attribute's kind has been checked.
 */
#include "objects.h"

#include <qzplatform/taskMemory.h>

#include <algorithm>
#include <cstring>

#include "configuration.h"

namespace nQZStore {
namespace {

using nQZPlatform::tRef;

// Writes up to `capacity` elements; 0 asks only for the count.
template <typename Element, typename Out, typename Convert>
HRESULT giveArray(const std::vector<Element>& elements, u32 capacity, Out* out, u32* count, Convert convert) {
  if (count == nullptr) return E_POINTER;
  // This comes before the check of `out`, so a caller may pass null while it asks for the size. It
  // is the only case in which count can exceed the capacity.
  if (capacity == 0) {
    *count = static_cast<u32>(elements.size());
    return S_OK;
  }
  if (out == nullptr) return E_POINTER;
  const u32 given = static_cast<u32>(std::min<size_t>(capacity, elements.size()));
  for (u32 i = 0; i < given; ++i) {
    // All or nothing: if the fourth of five strings cannot be copied, the three before it are
    // freed and the count becomes 0. Element i needs no undoing, since the converters that can
    // fail do so only by yielding null.
    if (!convert(elements[i], out[i])) {
      for (u32 j = 0; j < i; ++j) {
        // The output type decides how an element is given back. Numbers own nothing and fall
        // through both tests; a new output type that owns something needs a branch of its own
        // here.
        if constexpr (std::is_same_v<Out, char16_t*>) CoTaskMemFree(out[j]);
        if constexpr (std::is_same_v<Out, IksvObject*>) out[j]->Release();
      }
      *count = 0;
      return E_OUTOFMEMORY;
    }
  }
  *count = given;
  // S_FALSE tells of a list cut short: with 5 elements and a capacity of 3, three are written,
  // count is 3 and the other two are left out. It counts as success, so a caller that tests only
  // for failure misses it.
  return given == elements.size() ? S_OK : S_FALSE;
}

const auto kCopy = [](const auto& from, auto& to) {
  to = from;
  return true;
};

// The text is copied to task memory, which the caller frees with CoTaskMemFree, as giveArray does
// when a later element fails.
const auto kCopyText = [](const std::u16string& from, char16_t*& to) {
  to = nQZPlatform::copyToTaskMemory(from);
  return to != nullptr;
};

// The bytes of one attribute. It keeps no position, so a read starts at the first byte, and a
// write hands over its bytes as the whole value rather than adding to it. The object is named by
// GUID only and looked up again at each call, so one deleted after the stream was opened shows up
// as a failure of that call.
class tStream final : public tCounted<tStream, IksvByteStream> {
 public:
  tStream(tConfiguration& configuration, const _GUID& id, tKSVAttributeID attribute)
      : _configuration(&configuration), _id(id), _attribute(attribute) {}

  HRESULT write(u32 size, const void* bytes) noexcept override {
    if (bytes == nullptr && size != 0) return E_POINTER;
    const auto* first = static_cast<const u8*>(bytes);
    // The vector is built inside the lambda because that may throw, and an exception leaving a
    // noexcept method ends the process. A null pointer with size 0 gives an empty range, which
    // stores an empty value.
    return guarded(
        [&] { return _configuration->write(_id, _attribute, tKind::kBytes, std::vector<u8>(first, first + size)); });
  }

  HRESULT read(u32 size, void* bytes, u32* count) noexcept override {
    if (count == nullptr || (bytes == nullptr && size != 0)) return E_POINTER;
    return guarded([&] {
      return _configuration->read(_id, _attribute, tKind::kBytes, [&](const tValue& value) {
        // Size 0 asks for the stored length and copies nothing. Otherwise count is what was
        // copied: of 10 stored bytes, a size of 4 gives the first 4 and a size of 16 gives all 10.
        // A short read still returns S_OK, so the length has to be asked for to notice one.
        const auto& stored = std::get<std::vector<u8>>(value);
        *count = static_cast<u32>(size == 0 ? stored.size() : std::min<size_t>(size, stored.size()));
        if (size != 0 && *count != 0) std::memcpy(bytes, stored.data(), *count);
        return S_OK;
      });
    });
  }

 private:
  tRef<tConfiguration> _configuration;
  _GUID _id;
  tKSVAttributeID _attribute;
};

// A snapshot of what getAttributeDefinition found. It refers to neither the configuration nor the
// class, so it may outlive both.
class tDefinition final : public tCounted<tDefinition, IksvAttributeDefinition> {
 public:
  tDefinition(u32 kind, bool owning) : _kind(kind), _owning(owning) {}

  HRESULT getKind(u32* kind) noexcept override {
    if (kind == nullptr) return E_POINTER;
    *kind = _kind;
    return S_OK;
  }
  HRESULT getOwnership(u32* ownership) noexcept override {
    if (ownership == nullptr) return E_POINTER;
    *ownership = _owning ? kOwning : 1;
    return S_OK;
  }

 private:
  u32 _kind;
  bool _owning;
};

class tObject final : public tCounted<tObject, IksvClass, IksvRelationQuery> {
  // Makes the objects of a list for the caller.
  struct tObjectOf {
    // Not counted: the tObject whose call is running keeps the configuration alive, and the
    // objects made here take references of their own.
    tConfiguration* configuration;
    bool operator()(const _GUID& id, IksvObject*& object) const {
      object = makeObject(*configuration, id);
      return object != nullptr;
    }
  };
  tObjectOf objectOf() const { return {_configuration.raw()}; }

 public:
  tObject(tConfiguration& configuration, const _GUID& id, const tFoundAt& at)
      : _configuration(&configuration), _id(id), _foundAt(at) {}

  HRESULT getGUID(_GUID* id) noexcept override {
    if (id == nullptr) return E_POINTER;
    *id = _id;
    return S_OK;
  }

  HRESULT getClassObject(IksvClass** classObject) noexcept override {
    if (classObject == nullptr) return E_POINTER;
    *classObject = nullptr;
    // The class is looked up now rather than kept, so an object deleted since it was found is
    // reported as missing.
    const auto classID = _configuration->classOf(_id, _foundAt);
    if (!classID) return kKSVNoSuchObject;
    if (_configuration->classes().find(*classID) == nullptr) return kKSVUnknownClass;
    *classObject = makeObject(*_configuration.raw(), *classID);
    return *classObject != nullptr ? S_OK : E_OUTOFMEMORY;
  }

  HRESULT testClass(u32 derived, const _GUID& classID, u32* mismatch) noexcept override {
    if (mismatch == nullptr) return E_POINTER;
    // The answer is inverted: mismatch is 0 when the class fits and 1 when it does not. With
    // `derived` 0 only the very same class fits; otherwise a class derived from classID does too.
    const auto own = _configuration->classOf(_id, _foundAt);
    if (!own) return kKSVNoSuchObject;
    *mismatch = (derived != 0 ? _configuration->classes().isDerived(*own, classID) : *own == classID) ? 0 : 1;
    return S_OK;
  }

  HRESULT setI32(tKSVAttributeID attribute, i32 value) noexcept override {
    return _configuration->write(_id, attribute, tKind::kI32, value);
  }
  HRESULT setU32(tKSVAttributeID attribute, u32 value) noexcept override {
    return _configuration->write(_id, attribute, tKind::kU32, value);
  }
  HRESULT set16ByteValue(tKSVAttributeID attribute, const _GUID& value) noexcept override {
    return _configuration->write(_id, attribute, tKind::kBytes16, value);
  }
  HRESULT setString(tKSVAttributeID attribute, const char16_t* text) noexcept override {
    return guarded([&] {
      return _configuration->write(_id, attribute, tKind::kText, std::u16string(text != nullptr ? text : u""));
    });
  }
  HRESULT setObjectReference(tKSVAttributeID attribute, IksvObject* objectOrNull) noexcept override {
    tReference reference;
    // A null object leaves the zero GUID in the reference, and that is how an empty reference is
    // stored; getObjectReference turns it back into null.
    if (const HRESULT result = guidOf(objectOrNull, reference.id); result < 0) return result;
    return _configuration->write(_id, attribute, tKind::kReference, reference);
  }
  HRESULT setI32Array(tKSVAttributeID attribute, u32 count, const i32* values) noexcept override {
    return setArray(attribute, tKind::kI32Array, count, values);
  }
  HRESULT setU32Array(tKSVAttributeID attribute, u32 count, const u32* values) noexcept override {
    return setArray(attribute, tKind::kU32Array, count, values);
  }
  HRESULT setF64Array(tKSVAttributeID attribute, u32 count, const f64* values) noexcept override {
    return setArray(attribute, tKind::kF64Array, count, values);
  }
  HRESULT setStringArray(tKSVAttributeID attribute, u32 count, const char16_t* const* texts) noexcept override {
    if (texts == nullptr && count != 0) return E_POINTER;
    return guarded([&] {
      std::vector<std::u16string> values;
      values.reserve(count);
      // A null text within the array is stored as an empty string, as setString does, so the
      // positions of the others do not shift.
      for (u32 i = 0; i < count; ++i) values.emplace_back(texts[i] != nullptr ? texts[i] : u"");
      return _configuration->write(_id, attribute, tKind::kTextArray, std::move(values));
    });
  }
  HRESULT setReferenceList(tKSVAttributeID attribute, u32 count, IksvObject* const* objects) noexcept override {
    if (objects == nullptr && count != 0) return E_POINTER;
    return guarded([&] {
      tList members;
      for (u32 i = 0; i < count; ++i) {
        _GUID member{};
        if (const HRESULT result = guidOf(objects[i], member); result < 0) return result;
        // guidOf accepts null and gives the zero GUID, which has no place in a list, so null is
        // refused here. Nothing is written until the loop is through, so one bad member leaves the
        // stored list as it was.
        if (objects[i] == nullptr) return E_POINTER;
        members.push_back(member);
      }
      return _configuration->write(_id, attribute, tKind::kList, std::move(members));
    });
  }

  HRESULT getI32(tKSVAttributeID attribute, i32* value) noexcept override { return getScalar(attribute, value); }
  HRESULT getU32(tKSVAttributeID attribute, u32* value) noexcept override { return getScalar(attribute, value); }
  HRESULT get16ByteValue(tKSVAttributeID attribute, _GUID* value) noexcept override {
    return getScalar(attribute, value);
  }
  HRESULT getString(tKSVAttributeID attribute, char16_t** text) noexcept override {
    if (text == nullptr) return E_POINTER;
    *text = nullptr;
    return read(attribute, tKind::kText, [&](const tValue& value) {
      *text = nQZPlatform::copyToTaskMemory(std::get<std::u16string>(value));
      return *text != nullptr ? S_OK : E_OUTOFMEMORY;
    });
  }
  HRESULT openByteStream(tKSVAttributeID attribute, IksvByteStream** stream) noexcept override {
    if (stream == nullptr) return E_POINTER;
    *stream = nullptr;
    // A wrong kind is refused before the object is looked up, so a bad attribute gives
    // E_INVALIDARG even on a deleted object.
    if (kindOf(attribute) != tKind::kBytes) return E_INVALIDARG;
    if (!_configuration->classOf(_id)) return kKSVNoSuchObject;
    return guarded([&] {
      *stream = new tStream(*_configuration.raw(), _id, attribute);
      (*stream)->AddRef();
      return S_OK;
    });
  }
  HRESULT getObjectReference(tKSVAttributeID attribute, IksvObject** objectOrNull) noexcept override {
    if (objectOrNull == nullptr) return E_POINTER;
    *objectOrNull = nullptr;
    return read(attribute, tKind::kReference, [&](const tValue& value) {
      const _GUID& target = std::get<tReference>(value).id;
      // An empty reference is a success with a null object, so a caller must test the pointer as
      // well as the result.
      if (target == _GUID{}) return S_OK;
      *objectOrNull = makeObject(*_configuration.raw(), target);
      return *objectOrNull != nullptr ? S_OK : E_OUTOFMEMORY;
    });
  }
  HRESULT getI32Array(tKSVAttributeID attribute, u32 capacity, i32* values, u32* count) noexcept override {
    return getArray<std::vector<i32>>(attribute, tKind::kI32Array, capacity, values, count, kCopy);
  }
  HRESULT getU32Array(tKSVAttributeID attribute, u32 capacity, u32* values, u32* count) noexcept override {
    return getArray<std::vector<u32>>(attribute, tKind::kU32Array, capacity, values, count, kCopy);
  }
  HRESULT getF64Array(tKSVAttributeID attribute, u32 capacity, f64* values, u32* count) noexcept override {
    return getArray<std::vector<f64>>(attribute, tKind::kF64Array, capacity, values, count, kCopy);
  }
  HRESULT getStringArray(tKSVAttributeID attribute, u32 capacity, char16_t** texts, u32* count) noexcept override {
    return getArray<std::vector<std::u16string>>(attribute, tKind::kTextArray, capacity, texts, count, kCopyText);
  }
  HRESULT getReferenceList(tKSVAttributeID attribute, u32 capacity, IksvObject** objects,
                           u32* count) noexcept override {
    return getArray<tList>(attribute, tKind::kList, capacity, objects, count, objectOf());
  }

  HRESULT addToReferenceList(tKSVAttributeID attribute, IksvObject* object) noexcept override {
    _GUID member{};
    if (const HRESULT result = guidOf(object, member); result < 0) return result;
    if (object == nullptr) return E_POINTER;
    return _configuration->addToList(_id, attribute, member);
  }
  HRESULT removeFromReferenceList(tKSVAttributeID attribute, IksvObject* object) noexcept override {
    _GUID member{};
    if (const HRESULT result = guidOf(object, member); result < 0) return result;
    if (object == nullptr) return E_POINTER;
    return _configuration->removeFromList(_id, attribute, member);
  }

  HRESULT copy(u32, IksvObject** copy) noexcept override {
    if (copy == nullptr) return E_POINTER;
    *copy = nullptr;
    _GUID made{};
    if (const HRESULT result = _configuration->copyObject(_id, made); result < 0) return result;
    *copy = makeObject(*_configuration.raw(), made);
    return *copy != nullptr ? S_OK : E_OUTOFMEMORY;
  }

  HRESULT getClassGUID(_GUID* classID) noexcept override {
    if (classID == nullptr) return E_POINTER;
    // Any tObject can be called through IksvClass, so the calls of a class first ask classInfo
    // whether this one is a class, and answer E_NOINTERFACE if not.
    if (classInfo() == nullptr) return E_NOINTERFACE;
    *classID = _id;
    return S_OK;
  }
  HRESULT getBaseClass(IksvClass** base) noexcept override {
    if (base == nullptr) return E_POINTER;
    *base = nullptr;
    const tClassInfo* info = classInfo();
    if (info == nullptr) return E_NOINTERFACE;
    // A class without a base gives S_FALSE and a null pointer. A loop that walks up the bases ends
    // on that, not on a failure.
    if (info->base == nullptr) return S_FALSE;
    *base = makeObject(*_configuration.raw(), info->base->source->id);
    return *base != nullptr ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT getAttributeDefinition(tKSVAttributeID attribute, IksvAttributeDefinition** definition) noexcept override {
    if (definition == nullptr) return E_POINTER;
    *definition = nullptr;
    if (classInfo() == nullptr) return E_NOINTERFACE;
    const tKind kind = kindOf(attribute);
    if (kind == tKind::kInvalid) return E_INVALIDARG;
    // References and lists are numbered by the interface's own constants. For the other kinds the
    // number is the top byte of the attribute itself: 0x03000005 gives 3.
    const u32 number = kind == tKind::kReference ? IksvAttributeDefinition::kReference
                       : kind == tKind::kList    ? IksvAttributeDefinition::kReferenceList
                                                 : attribute >> 24;
    return guarded([&] {
      *definition = new tDefinition(number, _configuration->classes().owns(_id, attribute));
      (*definition)->AddRef();
      return S_OK;
    });
  }
  HRESULT enumerateAttributes(IksvEnumerator<tKSVAttributeID>** attributes) noexcept override {
    if (attributes == nullptr) return E_POINTER;
    *attributes = nullptr;
    const tClassInfo* info = classInfo();
    if (info == nullptr) return E_NOINTERFACE;
    return guarded([&] {
      std::vector<tKSVAttributeID> declared;
      declared.reserve(info->source->references.size());
      // Only the references in this class's own source entry are listed; info->base is not
      // followed here.
      for (const auto& [attribute, owning] : info->source->references) declared.push_back(attribute);
      *attributes = new tEnumerator<tKSVAttributeID>(std::move(declared));
      (*attributes)->AddRef();
      return S_OK;
    });
  }

  HRESULT getRelatedObjects(tKSVAttributeID attribute, u32 capacity, const _GUID& classID, IksvObject** objects,
                            u32* count) noexcept override {
    return guarded([&] {
      tList members;
      const HRESULT result = read(attribute, tKind::kList, [&](const tValue& value) {
        // The list is copied out because the filter below asks the configuration for the class of
        // each member, which is done after read has returned and not from within its callback.
        members = std::get<tList>(value);
        return S_OK;
      });
      if (result < 0) return result;
      // Members that no longer exist go as well as those of other classes. This happens before
      // giveArray counts, so capacity 0 gives the number of matches: 2 for a list of 5 in which 2
      // fit.
      std::erase_if(members, [&](const _GUID& member) {
        const auto own = _configuration->classOf(member);
        return !own || !_configuration->classes().isDerived(*own, classID);
      });
      return giveArray(members, capacity, objects, count, objectOf());
    });
  }

 private:
  // Only a class object answers the calls of a class.
  const tClassInfo* classInfo() const {
    // The node is checked first, since the class table also has nodes that are not classes.
    const tNode* node = _configuration->classes().node(_id);
    return node != nullptr && node->isClass ? _configuration->classes().find(_id) : nullptr;
  }

  // Reads its own attribute, starting from where it was found.
  HRESULT read(tKSVAttributeID attribute, tKind kind, const std::function<HRESULT(const tValue&)>& use) {
    // _foundAt belongs to _id alone. It must not be passed along with the GUID of another object,
    // such as a member of a list.
    return _configuration->read(_id, attribute, kind, use, _foundAt);
  }

  template <typename T>
  HRESULT getScalar(tKSVAttributeID attribute, T* out) {
    if (out == nullptr) return E_POINTER;
    // A type other than i32 and u32 is taken for 16 bytes, so a new scalar type needs its own case
    // here. The kind and T must name the same alternative of tValue, or std::get throws.
    constexpr tKind kind = std::is_same_v<T, i32>   ? tKind::kI32
                           : std::is_same_v<T, u32> ? tKind::kU32
                                                    : tKind::kBytes16;
    return read(attribute, kind, [&](const tValue& value) {
      *out = std::get<T>(value);
      return S_OK;
    });
  }

  template <typename Element>
  HRESULT setArray(tKSVAttributeID attribute, tKind kind, u32 count, const Element* values) {
    if (values == nullptr && count != 0) return E_POINTER;
    return guarded(
        [&] { return _configuration->write(_id, attribute, kind, std::vector<Element>(values, values + count)); });
  }

  template <typename Stored, typename Out, typename Convert>
  HRESULT getArray(tKSVAttributeID attribute, tKind kind, u32 capacity, Out* out, u32* count, Convert convert) {
    // The count is cleared before the read, so a caller that goes by it alone sees no elements
    // when the read fails.
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return guarded([&] {
      return read(attribute, kind, [&](const tValue& value) {
        return giveArray(std::get<Stored>(value), capacity, out, count, convert);
      });
    });
  }

  // These three are set once and the last two are const, so the object has no state of its own
  // that calls could change.
  tRef<tConfiguration> _configuration;
  const _GUID _id;
  const tFoundAt _foundAt;
};

}  // namespace

// Returns the object with a reference that the caller must release, or null when memory is short.
// Whether the GUID exists is not checked here; a missing object shows up when a later call looks
// it up.
IksvClass* makeObject(tConfiguration& configuration, const _GUID& id, const tFoundAt& at) {
  auto* object = new (std::nothrow) tObject(configuration, id, at);
  if (object != nullptr) object->AddRef();
  return object;
}

// Null is not an error here but gives the zero GUID, so callers that need an object check for null
// themselves. The GUID is asked for through the interface, so the object need not be a tObject.
HRESULT guidOf(IksvObject* object, _GUID& id) {
  id = {};
  return object == nullptr ? S_OK : object->getGUID(&id);
}

// The kind is checked on adding, so a stored condition holds a value of its attribute's kind.
// Growing the list may throw, which a noexcept method must not let out; the conditions added
// before stay as they were.
HRESULT tQuery::addI32Condition(tKSVAttributeID attribute, i32 value) noexcept {
  if (kindOf(attribute) != tKind::kI32) return E_INVALIDARG;
  try {
    conditions.push_back({attribute, value});
  } catch (...) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

HRESULT tQuery::addU32Condition(tKSVAttributeID attribute, u32 value) noexcept {
  if (kindOf(attribute) != tKind::kU32) return E_INVALIDARG;
  try {
    conditions.push_back({attribute, value});
  } catch (...) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

HRESULT tQuery::addStringCondition(tKSVAttributeID attribute, const char16_t* text) noexcept {
  if (kindOf(attribute) != tKind::kText) return E_INVALIDARG;
  try {
    // The text is copied, so the caller may free its own at once. Null becomes the empty string,
    // just as setString stores it.
    conditions.push_back({attribute, std::u16string(text != nullptr ? text : u"")});
  } catch (...) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

}  // namespace nQZStore
