#include <qzplatform/ksvEZPtr.h>

#include <algorithm>
#include <array>

#include "storeCalls.h"

using namespace nQZPlatform;

namespace {

HRESULT addCondition(const tRef<IksvQuery>& query, const tCondition& condition) {
  if (const auto* value = std::get_if<i32>(&condition.value))
    return query->addI32Condition(condition.attribute, *value);
  if (const auto* value = std::get_if<u32>(&condition.value))
    return query->addU32Condition(condition.attribute, *value);
  tRef<IksvStringConditionQuery> strings;
  if (const HRESULT result = query.queryInterface(strings); result < 0) return result;
  return strings->addStringCondition(condition.attribute, std::get<const char16_t*>(condition.value));
}

HRESULT buildQuery(IksvStorage& storage, const _GUID& classID, std::initializer_list<tCondition> conditions,
                   tRef<IksvQuery>& query) {
  HRESULT result = storage.createQuery(classID, 1, 0, query.out());
  for (const tCondition& condition : conditions) {
    if (result >= 0) result = addCondition(query, condition);
  }
  return result;
}

template <typename Raw, typename Owned>
HRESULT drain(const tRef<IksvEnumerator<Raw>>& enumerator, std::vector<Owned>& matches) {
  std::array<Raw, 16> batch{};
  for (;;) {
    // The room comes first, so that what is fetched always finds an owner.
    if (matches.capacity() - matches.size() < batch.size()) matches.reserve(2 * matches.size() + batch.size());
    u32 fetched = 0;
    const HRESULT result = enumerator->next(static_cast<u32>(batch.size()), batch.data(), &fetched);
    if (result < 0 || fetched == 0) return result;
    for (u32 i = 0; i < fetched; ++i) matches.push_back(adopt(batch[i]));
  }
}

}  // namespace

std::u16string IksvStorageEZPtr::url(tStatus2& status) const noexcept {
  return ask<std::u16string>(*this, status, [](IksvStorage& storage, std::u16string& answer) {
    char16_t* text = nullptr;
    const HRESULT result = storage.getURL(&text);
    answer = textOf(adopt(text));
    return result;
  });
}

IksvObjectEZPtr IksvStorageEZPtr::open(const _GUID& id, tStatus2& status) const noexcept {
  return ask<IksvObjectEZPtr>(*this, status, [&](IksvStorage& storage, IksvObjectEZPtr& object) {
    return storage.openObject(id, object.out());
  });
}

IksvObjectEZPtr IksvStorageEZPtr::tryOpen(const _GUID& id, const tStatus2& status) const noexcept {
  tStatus2 unreported = status;
  return open(id, unreported);
}

IksvObjectEZPtr IksvStorageEZPtr::openClass(const _GUID& classID, tStatus2& status) const noexcept {
  return ask<IksvObjectEZPtr>(*this, status, [&](IksvStorage& storage, IksvObjectEZPtr& object) {
    IksvClass* classObject = nullptr;
    const HRESULT result = storage.getClassObject(classID, &classObject);
    *object.out() = classObject;
    return result;
  });
}

IksvObjectEZPtr IksvStorageEZPtr::openObjectOrClass(const _GUID& id, tStatus2& status) const noexcept {
  IksvObjectEZPtr object = tryOpen(id, status);
  return object ? object : openClass(id, status);
}

IksvObjectEZPtr IksvStorageEZPtr::create(const _GUID& classID, tStatus2& status) const noexcept {
  return ask<IksvObjectEZPtr>(*this, status, [&](IksvStorage& storage, IksvObjectEZPtr& object) {
    return storage.createObject(classID, 1, object.out());
  });
}

void IksvStorageEZPtr::destroy(const _GUID& id, tStatus2& status) const noexcept {
  tell(*this, status, [&](IksvStorage& storage) { return storage.deleteObject(id, nullptr); });
}

std::vector<_GUID> IksvStorageEZPtr::runQuery(const _GUID& classID, tConditions conditions,
                                              tStatus2& status) const noexcept {
  return ask<std::vector<_GUID>>(*this, status, [&](IksvStorage& storage, std::vector<_GUID>& matches) {
    tRef<IksvQuery> query;
    tRef<IksvEnumerator<_GUID>> enumerator;
    HRESULT result = buildQuery(storage, classID, conditions, query);
    if (result >= 0) result = storage.executeQuery(query.raw(), enumerator.out());
    return result < 0 ? result : drain(enumerator, matches);
  });
}

tObjectList IksvStorageEZPtr::runObjectQuery(const _GUID& classID, tConditions conditions,
                                             tStatus2& status) const noexcept {
  return ask<tObjectList>(*this, status, [&](IksvStorage& storage, tObjectList& matches) {
    tRef<IksvQuery> query;
    tRef<IksvObjectQueryRunner> runner;
    tRef<IksvEnumerator<IksvObject*>> enumerator;
    HRESULT result = buildQuery(storage, classID, conditions, query);
    if (result >= 0) result = queryInterface(runner);
    if (result >= 0) result = runner->run(query.raw(), enumerator.out());
    return result < 0 ? result : drain(enumerator, matches);
  });
}

void IksvStorageEZPtr::commit(tStatus2& status) const noexcept {
  tell(*this, status, [](IksvStorage& storage) { return storage.commit(0, nullptr); });
}

void IksvStorageEZPtr::revert(tStatus2& status) const noexcept {
  tell(*this, status, [](IksvStorage& storage) { return storage.revert(); });
}
