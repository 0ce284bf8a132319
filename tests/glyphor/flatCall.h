// Any flat export called through one shape, so that a test can sweep all of them from a table: the arguments are
// laid out by position, and the export's own parameter types say how each is read.
#pragma once

#include <qzorvex/gx.h>

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

namespace nQZTest {

// What a parameter is, as its C type tells.
enum class tType { kNumber, kReal, kText, kTextOut, kPointerIn, kPointerOut };

struct tParameterType {
  tType type;
  // Of what a pointer points to; 0 for an incomplete type.
  size_t elementSize;
};

// One value per parameter; a parameter reads the member that its type uses.
struct tArguments {
  std::vector<void*> pointers;
  std::vector<u64> numbers;
  std::vector<f64> reals;
};

struct tFlatCall {
  void (*function)();
  // Calls the export with the arguments and gives its result, 0 for one that gives none.
  u64 (*invoke)(void (*function)(), const tArguments& arguments);
  std::vector<tParameterType> parameters;
  bool givesValue;
};

namespace nFlatCall {

template <typename P>
tParameterType typeOf() {
  if constexpr (std::is_floating_point_v<P>) {
    return {tType::kReal, 0};
  } else if constexpr (!std::is_pointer_v<P>) {
    return {tType::kNumber, 0};
  } else {
    using tPointee = std::remove_pointer_t<P>;
    constexpr bool isConst = std::is_const_v<tPointee>;
    if constexpr (std::is_same_v<std::remove_const_t<tPointee>, char>)
      return {isConst ? tType::kText : tType::kTextOut, 1};
    size_t size = 0;
    if constexpr (std::is_arithmetic_v<tPointee> || std::is_same_v<std::remove_const_t<tPointee>, _GUID>) {
      size = sizeof(tPointee);
    }
    return {isConst ? tType::kPointerIn : tType::kPointerOut, size};
  }
}

template <typename P>
P read(const tArguments& arguments, size_t index) {
  if constexpr (std::is_pointer_v<P>) {
    return static_cast<P>(arguments.pointers[index]);
  } else if constexpr (std::is_floating_point_v<P>) {
    return static_cast<P>(arguments.reals[index]);
  } else {
    return static_cast<P>(arguments.numbers[index]);
  }
}

template <typename R, typename... P, size_t... I>
u64 invoke(R (*function)(P...), const tArguments& arguments, std::index_sequence<I...>) {
  if constexpr (std::is_void_v<R>) {
    function(read<P>(arguments, I)...);
    return 0;
  } else {
    return static_cast<u64>(function(read<P>(arguments, I)...));
  }
}

}  // namespace nFlatCall

template <typename R, typename... P>
tFlatCall flatCall(R (*function)(P...)) {
  // A function pointer cast to another function pointer type and back is the function again.
  return {reinterpret_cast<void (*)()>(function),  // NOLINT(*-reinterpret-cast)
          [](void (*erased)(), const tArguments& arguments) {
            const auto typed = reinterpret_cast<R (*)(P...)>(erased);  // NOLINT(*-reinterpret-cast)
            return nFlatCall::invoke(typed, arguments, std::index_sequence_for<P...>{});
          },
          {nFlatCall::typeOf<P>()...},
          !std::is_void_v<R>};
}

}  // namespace nQZTest
