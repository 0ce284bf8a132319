/*
 * Wraps a storage and the objects it gives out, so that a test can make chosen writes fail.
 * openFaulty puts the wrapper around the primary storage of a local session and opens a second
 * session on it. Objects from createObject and openObject pass through `wrap`, and their writes
 * ask `failing` before they reach the inner object. The wrappers share the caller's tWriteFault by
 * reference, so it can be armed or read at any moment, but it must outlive the session and the
 * objects taken from it.
 */
#include "session/faultyStore.h"

#include <new>

#include "support/counted.h"

namespace nQZTest {
namespace {

// Stands in front of one inner object, on which it holds a reference. Several wrappers may stand
// for the same stored object, as each open makes a new one; they keep no values of their own, so
// they agree.
class tFaultyObject final : public tCounted<IksvObject> {
 public:
  tFaultyObject(IksvObject* inner, tWriteFault& fault) : _inner(inner), _fault(fault) {}

  // Answers for itself on IksvObject and IUnknown, so that a caller who queries for these keeps
  // the failing writes. Other interfaces come from the inner object and bypass the fault.
  HRESULT QueryInterface(const _GUID& iid, void** result) noexcept override {
    if (iid == IksvObject::kIID || iid == IUnknown::kIID) {
      // The caller receives a reference of its own and has to release it.
      AddRef();
      *result = static_cast<IksvObject*>(this);
      return S_OK;
    }
    return _inner->QueryInterface(iid, result);
  }

  HRESULT getGUID(_GUID* id) noexcept override { return _inner->getGUID(id); }
  HRESULT getClassObject(IksvClass** classObject) noexcept override { return _inner->getClassObject(classObject); }
  HRESULT testClass(u32 derived, const _GUID& classID, u32* mismatch) noexcept override {
    return _inner->testClass(derived, classID, mismatch);
  }

  // The fault is asked first, so a refused write never reaches the inner object and the old value
  // stays. The other setters work the same way.
  HRESULT setI32(tKSVAttributeID a, i32 value) noexcept override {
    return failing(a) ? E_FAIL : _inner->setI32(a, value);
  }
  HRESULT setU32(tKSVAttributeID a, u32 value) noexcept override {
    return failing(a) ? E_FAIL : _inner->setU32(a, value);
  }
  HRESULT set16ByteValue(tKSVAttributeID a, const _GUID& value) noexcept override {
    return failing(a) ? E_FAIL : _inner->set16ByteValue(a, value);
  }
  HRESULT setString(tKSVAttributeID a, const char16_t* text) noexcept override {
    return failing(a) ? E_FAIL : _inner->setString(a, text);
  }
  // The object is handed on as it came, so the inner object may be given a wrapper here.
  HRESULT setObjectReference(tKSVAttributeID a, IksvObject* object) noexcept override {
    return failing(a) ? E_FAIL : _inner->setObjectReference(a, object);
  }
  HRESULT setI32Array(tKSVAttributeID a, u32 count, const i32* values) noexcept override {
    return failing(a) ? E_FAIL : _inner->setI32Array(a, count, values);
  }
  HRESULT setU32Array(tKSVAttributeID a, u32 count, const u32* values) noexcept override {
    return failing(a) ? E_FAIL : _inner->setU32Array(a, count, values);
  }
  HRESULT setF64Array(tKSVAttributeID a, u32 count, const f64* values) noexcept override {
    return failing(a) ? E_FAIL : _inner->setF64Array(a, count, values);
  }
  HRESULT setStringArray(tKSVAttributeID a, u32 count, const char16_t* const* texts) noexcept override {
    return failing(a) ? E_FAIL : _inner->setStringArray(a, count, texts);
  }
  HRESULT setReferenceList(tKSVAttributeID a, u32 count, IksvObject* const* objects) noexcept override {
    return failing(a) ? E_FAIL : _inner->setReferenceList(a, count, objects);
  }

  // Reads go through even while the attribute is armed, which lets a test see what a failed write
  // left behind.
  HRESULT getI32(tKSVAttributeID a, i32* value) noexcept override { return _inner->getI32(a, value); }
  HRESULT getU32(tKSVAttributeID a, u32* value) noexcept override { return _inner->getU32(a, value); }
  HRESULT get16ByteValue(tKSVAttributeID a, _GUID* value) noexcept override { return _inner->get16ByteValue(a, value); }
  HRESULT getString(tKSVAttributeID a, char16_t** text) noexcept override { return _inner->getString(a, text); }
  // Refused like a write, although it stands among the reads: the stream comes from the inner
  // object, so nothing done through it later could be made to fail here.
  HRESULT openByteStream(tKSVAttributeID a, IksvByteStream** stream) noexcept override {
    return failing(a) ? E_FAIL : _inner->openByteStream(a, stream);
  }
  HRESULT getObjectReference(tKSVAttributeID a, IksvObject** object) noexcept override {
    return _inner->getObjectReference(a, object);
  }
  HRESULT getI32Array(tKSVAttributeID a, u32 capacity, i32* values, u32* count) noexcept override {
    return _inner->getI32Array(a, capacity, values, count);
  }
  HRESULT getU32Array(tKSVAttributeID a, u32 capacity, u32* values, u32* count) noexcept override {
    return _inner->getU32Array(a, capacity, values, count);
  }
  HRESULT getF64Array(tKSVAttributeID a, u32 capacity, f64* values, u32* count) noexcept override {
    return _inner->getF64Array(a, capacity, values, count);
  }
  HRESULT getStringArray(tKSVAttributeID a, u32 capacity, char16_t** texts, u32* count) noexcept override {
    return _inner->getStringArray(a, capacity, texts, count);
  }
  HRESULT getReferenceList(tKSVAttributeID a, u32 capacity, IksvObject** objects, u32* count) noexcept override {
    return _inner->getReferenceList(a, capacity, objects, count);
  }
  // Editing a list counts as a write of its attribute, just as replacing the list does.
  HRESULT addToReferenceList(tKSVAttributeID a, IksvObject* object) noexcept override {
    return failing(a) ? E_FAIL : _inner->addToReferenceList(a, object);
  }
  HRESULT removeFromReferenceList(tKSVAttributeID a, IksvObject* object) noexcept override {
    return failing(a) ? E_FAIL : _inner->removeFromReferenceList(a, object);
  }
  // The copy comes back unwrapped, so writes to it do not fail.
  HRESULT copy(u32 flags, IksvObject** copy) noexcept override { return _inner->copy(flags, copy); }

 private:
  ~tFaultyObject() override = default;

  // Tells whether this write is to fail, and counts it if so: three writes of the armed attribute
  // raise `failures` by 3. Because of that side effect, a method must ask once per call.
  bool failing(tKSVAttributeID attribute) {
    if (attribute != _fault.attribute.load()) return false;
    ++_fault.failures;
    return true;
  }

  nQZPlatform::tRef<IksvObject> _inner;
  // Borrowed, not owned.
  tWriteFault& _fault;
};

// Hands its calls on, except that objects it creates or opens come back wrapped and its queries
// can be made to fail.
class tFaultyStorage final : public tCounted<IksvStorage> {
 public:
  tFaultyStorage(IksvStorage* inner, tWriteFault& fault) : _inner(inner), _fault(fault) {}

  // Unlike the object wrapper, this one does not answer for itself, so a queried interface belongs
  // to the inner storage and the objects it gives are not wrapped.
  HRESULT QueryInterface(const _GUID& iid, void** result) noexcept override {
    return _inner->QueryInterface(iid, result);
  }

  HRESULT getURL(char16_t** url) noexcept override { return _inner->getURL(url); }
  HRESULT createQuery(const _GUID& classID, u32 derived, u32 flags, IksvQuery** query) noexcept override {
    return _inner->createQuery(classID, derived, flags, query);
  }
  HRESULT getClassObject(const _GUID& classID, IksvClass** classObject) noexcept override {
    return _inner->getClassObject(classID, classObject);
  }
  // The observer is registered with the inner storage and hears from it directly.
  HRESULT addObserver(u32 mask, const _GUID& classID, IksvStorageObserver* observer) noexcept override {
    return _inner->addObserver(mask, classID, observer);
  }
  HRESULT commit(u32 flags, IUnknown** result) noexcept override { return _inner->commit(flags, result); }
  HRESULT revert() noexcept override { return _inner->revert(); }
  // The inner call fills `*object` before `wrap` looks at it. `wrap` therefore takes the address
  // of the pointer, not its value.
  HRESULT createObject(const _GUID& classID, u32 flags, IksvObject** object) noexcept override {
    return wrap(_inner->createObject(classID, flags, object), object);
  }
  HRESULT deleteObject(const _GUID& id, IUnknown** result) noexcept override {
    return _inner->deleteObject(id, result);
  }
  HRESULT openObject(const _GUID& id, IksvObject** object) noexcept override {
    return wrap(_inner->openObject(id, object), object);
  }
  HRESULT executeQuery(IksvQuery* query, IksvEnumerator<_GUID>** matches) noexcept override {
    // Fails before the inner storage is asked and leaves `matches` untouched. Failed queries are
    // not added to `failures`.
    if (_fault.queries) return E_FAIL;
    return _inner->executeQuery(query, matches);
  }

 private:
  ~tFaultyStorage() override = default;

  // Replaces the object that an inner call returned by a wrapper around it. A failed result or a
  // null object passes unchanged. The allocation must not throw, since the callers are noexcept
  // and an exception would end the process.
  HRESULT wrap(HRESULT result, IksvObject** object) {
    if (result >= 0 && *object != nullptr) {
      // Kept aside because the next line overwrites `*object`.
      IksvObject* inner = *object;
      *object = new (std::nothrow) tFaultyObject(inner, _fault);
      // The wrapper holds a reference of its own by now, so the one from the inner call is given
      // back. Released any earlier, the object could vanish before it was wrapped. If the
      // allocation failed, this also keeps the object from leaking.
      inner->Release();
      if (*object == nullptr) return E_OUTOFMEMORY;
    }
    return result;
  }

  nQZPlatform::tRef<IksvStorage> _inner;
  tWriteFault& _fault;
};

}  // namespace

// The caller owns the returned storage; `fault` is only referred to.
IksvStorageEZPtr faultyStorage(IksvStorage* inner, tWriteFault& fault) {
  IksvStorageEZPtr storage;
  *storage.out() = new tFaultyStorage(inner, fault);
  return storage;
}

tSession openFaulty(tWriteFault& fault) {
  // This session closes when the function returns. The inner storage lives on through the
  // reference that the wrapper holds.
  const tSession local = openLocal();
  tStatus2 status;
  const IksvStorageEZPtr faulty = faultyStorage(local->getPrimaryStorage(status), fault);
  tSession session(tTrelConfiguration::initialize2(faulty.raw(), status));
  // One status runs through both steps, so a failure to get the primary storage shows up here as
  // well.
  EXPECT_EQ(status.code(), 0) << originOf(status);
  return session;
}

}  // namespace nQZTest
