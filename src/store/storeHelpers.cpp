#include "store/storeHelpers.h"

#include <qzplatform/taskMemory.h>

#include <algorithm>
#include <limits>
#include <new>
#include <utility>

#include "store/attributes.h"

namespace nQZORVEX100 {
namespace {

using nQZPlatform::codeOfStoreResult;

template <typename T, typename Output>
void readInto(const IksvObjectEZPtr& object, tAttribute<T> attribute, Output& output, tStatus2& status) {
  guarded(status, [&] {
    output.clear();
    object.read(attribute, output, status);
  });
}

bool isDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

// Only ASCII letters have a case here, whatever the locale, so the order of identifiers is the same everywhere.
char16_t upper(char16_t unit) { return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - 0x20) : unit; }

// The number that the digits at `at` spell, saturating, and `at` moved past them.
i64 digitRun(std::u16string_view text, size_t& at) {
  constexpr i64 kLargest = std::numeric_limits<i32>::max();
  i64 value = 0;
  for (; at < text.size() && isDigit(text[at]); ++at) value = std::min(kLargest, value * 10 + (text[at] - u'0'));
  return value;
}

std::u16string textOrEmpty(const IksvObjectEZPtr& object, tTextAttribute attribute) {
  std::u16string text;
  tStatus2 unreported;
  getStringAttribute(object, attribute, text, unreported);
  return text;
}

}  // namespace

void getStringAttribute(const IksvObjectEZPtr& object, tTextAttribute attribute, std::u16string& text,
                        tStatus2& status) {
  guarded(status, [&] {
    if (!object) return status.setCode(kErrorObjectMissing);
    char16_t* stored = nullptr;
    const HRESULT result = object->getString(attribute.id, &stored);
    const nQZPlatform::tTaskText owner(stored);
    if (result < 0) return status.setCode(codeOfStoreResult(result));
    if (owner) text = owner.get();
  });
}

void getObjectListAttribute(const IksvObjectEZPtr& object, tListAttribute attribute, tObjectList& members,
                            tStatus2& status) {
  members.clear();
  object.read(attribute, members, status);
}

void setObjectListAttribute(const IksvObjectEZPtr& object, tListAttribute attribute, const tObjectList& members,
                            tStatus2& status) {
  object.set(attribute, members, status);
}

void getRelatedObjectsOfClass(const IksvObjectEZPtr& object, tListAttribute attribute, const _GUID& classID,
                              tObjectList& members, tStatus2& status) {
  guarded(status, [&] {
    members.clear();
    tObjectList related = object.getRelatedObjectsOfClass(attribute, classID, status);
    if (status.ok()) members = std::move(related);
  });
}

void getStringListAttribute(const IksvObjectEZPtr& object, tAttribute<tTextList> attribute, std::vector<tName>& texts,
                            tStatus2& status) {
  readInto(object, attribute, texts, status);
}

void getStringListAttribute(const IksvObjectEZPtr& object, tAttribute<tTextList> attribute,
                            std::vector<std::u16string>& texts, tStatus2& status) {
  readInto(object, attribute, texts, status);
}

void getLongListAttribute(const IksvObjectEZPtr& object, tAttribute<std::vector<i32>> attribute,
                          std::vector<i32>& values, tStatus2& status) {
  readInto(object, attribute, values, status);
}

void getU32ListAttribute(const IksvObjectEZPtr& object, tAttribute<std::vector<u32>> attribute,
                         std::vector<u32>& values, tStatus2& status) {
  readInto(object, attribute, values, status);
}

void getDoubleListAttribute(const IksvObjectEZPtr& object, tAttribute<std::vector<f64>> attribute,
                            std::vector<f64>& values, tStatus2& status) {
  readInto(object, attribute, values, status);
}

void setDoubleListAttribute(const IksvObjectEZPtr& object, tAttribute<std::vector<f64>> attribute,
                            const std::vector<f64>& values, tStatus2& status) {
  object.set(attribute, values, status);
}

void runQuery(const IksvStorageEZPtr& storage, const _GUID& classID, std::initializer_list<tCondition> conditions,
              std::vector<_GUID>& matches, tStatus2& status) {
  matches.clear();
  std::vector<_GUID> found = storage.runQuery(classID, conditions, status);
  if (status.ok()) matches = std::move(found);
}

void runObjectQuery(const IksvStorageEZPtr& storage, const _GUID& classID, std::initializer_list<tCondition> conditions,
                    tObjectList& matches, tStatus2& status) {
  matches.clear();
  tObjectList found = storage.runObjectQuery(classID, conditions, status);
  if (status.ok()) matches = std::move(found);
}

IksvObjectEZPtr openObjectOfClass(const IksvStorageEZPtr& storage, const _GUID& id, const _GUID& classID) {
  tStatus2 opening;
  IksvObjectEZPtr object = storage.open(id, opening);
  if (opening.ok() && object && object.isA(classID, opening) && opening.ok()) return object;
  return {};
}

void postToDeviceLoader(const IksvStorageEZPtr& storage, const nQZPlatform::tBytes& block, tStatus2& status) {
  guarded(status, [&] {
    if (!storage) return status.setCode(kErrorNullArgument);
    nQZPlatform::tRef<IksvStorageServices> services;
    nQZPlatform::tRef<IksvStorageExtension> extension;
    HRESULT result = storage.queryInterface(services);
    if (result >= 0) result = services.queryInterface(extension);
    if (result < 0) return status.setCode(result);
    status.setCode(codeOfStoreResult(
        extension->post(1, IksvStorageExtension::kDeviceLoader, static_cast<u32>(block.size()), block.data())));
  });
}

u32 isLocalHost(const std::u16string& host, tStatus2& status) {
  return status.ok() && (host.empty() || host == u"localhost" || host == u"127.0.0.1") ? 1 : 0;
}

i32 naturalCompare(std::u16string_view a, std::u16string_view b) noexcept {
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (isDigit(a[i]) && isDigit(b[j])) {
      const i64 first = digitRun(a, i);
      const i64 second = digitRun(b, j);
      if (first != second) return static_cast<i32>(first - second);
      continue;
    }
    const char16_t first = upper(a[i++]);
    const char16_t second = upper(b[j++]);
    if (first != second) return first - second;
  }
  return static_cast<i32>(static_cast<i64>(a.size()) - static_cast<i64>(b.size()));
}

bool compareObjectsByStringAttribute(tTextAttribute attribute, const IksvObjectEZPtr& a,
                                     const IksvObjectEZPtr& b) noexcept {
  if (!a || !b) return !a && b;
  return naturalCompare(textOrEmpty(a, attribute), textOrEmpty(b, attribute)) < 0;
}

void sortObjectsByIdentifier(tObjectList& objects) { sortObjectsByIdentifier(objects, kDeviceIdentifierAttribute); }

void sortObjectsByIdentifier(tObjectList& objects, tTextAttribute attribute) {
  // Each text is read once. Read again during the sort, a text that another commit changes would make the order
  // contradict itself, and this order is no strict one anyway: "1a" and "01" tie, as do "01" and "1b", though "1a"
  // comes before "1b". A stable sort stays within the vector whatever the comparisons say.
  struct tKeyed {
    bool present;
    std::u16string key;
    IksvObjectEZPtr object;
  };
  try {
    std::vector<tKeyed> keyed;
    keyed.reserve(objects.size());
    for (const IksvObjectEZPtr& object : objects) {
      const bool present = static_cast<bool>(object);
      keyed.push_back({present, present ? textOrEmpty(object, attribute) : std::u16string(), object});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const tKeyed& a, const tKeyed& b) {
      if (!a.present || !b.present) return !a.present && b.present;
      return naturalCompare(a.key, b.key) < 0;
    });
    for (size_t i = 0; i < keyed.size(); ++i) objects[i] = std::move(keyed[i].object);
  } catch (const std::bad_alloc&) {
    // Without room for the texts the objects stay in their order.
  }
}

}  // namespace nQZORVEX100
