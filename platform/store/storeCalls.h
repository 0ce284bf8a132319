// The one way from a status to a call of the store and back.
#pragma once

#include <qzplatform/ksvEZPtr.h>
#include <qzplatform/taskMemory.h>

namespace nQZPlatform {

#ifdef QZ_STORE_FAULTS
// Counts the store calls of the calling thread, and tells whether this one is to fail; see storeFaults.h.
bool storeCallFails() noexcept;
#endif

// Makes `call(target)`, and stores its failure.
template <typename Interface, typename Call>
void tell(const tRef<Interface>& target, tStatus2& status, Call call) noexcept {
  constexpr i32 kMissing = std::is_same_v<Interface, IksvObject> ? kErrorObjectMissing : kErrorNullArgument;
  guarded(status, [&] {
#ifdef QZ_STORE_FAULTS
    if (storeCallFails()) return status.setCode(codeOfStoreResult(E_FAIL));
#endif
    status.setCode(target ? codeOfStoreResult(call(*target.raw())) : kMissing);
  });
}

// Makes `call(target, answer)`. After a failure the answer is zero or empty.
template <typename Answer, typename Interface, typename Call>
Answer ask(const tRef<Interface>& target, tStatus2& status, Call call) noexcept {
  Answer answer{};
  tell(target, status, [&](Interface& callee) { return call(callee, answer); });
  return status.ok() ? std::move(answer) : Answer{};
}

// Takes over what the store has handed out.
template <typename Value>
Value adopt(Value value) noexcept {
  return value;
}

inline tTaskText adopt(char16_t* text) noexcept { return tTaskText(text); }

inline IksvObjectEZPtr adopt(IksvObject* object) noexcept {
  IksvObjectEZPtr owner;
  *owner.out() = object;
  return owner;
}

inline std::u16string textOf(const tTaskText& text) { return text ? text.get() : u""; }

}  // namespace nQZPlatform
