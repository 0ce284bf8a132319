// Integer arithmetic and casts that throw OutOfRange instead of wrapping round. Any thread.
#pragma once

#include <qzplatform/types.h>

#include <concepts>
#include <limits>
#include <utility>

#include "foundation/pvx/exceptions.h"

namespace qz::pvx {

// A u32 that refuses to overflow.
class SafeInteger {
 public:
  constexpr explicit SafeInteger(u32 value) : _value(value) {}
  constexpr u32 value() const { return _value; }

  SafeInteger operator+(SafeInteger other) const {
    if (_value > std::numeric_limits<u32>::max() - other._value) throw exception::OutOfRange();
    return SafeInteger(_value + other._value);
  }

  SafeInteger operator*(SafeInteger other) const {
    const u64 product = static_cast<u64>(_value) * other._value;
    if (product > std::numeric_limits<u32>::max()) throw exception::OutOfRange();
    return SafeInteger(static_cast<u32>(product));
  }

  SafeInteger doubled() const {
    if (_value > 0x7FFFFFFF) throw exception::OutOfRange();
    return SafeInteger(_value * 2);
  }

 private:
  u32 _value;
};

// The next capacity of a growing buffer: twice the old one and one more, or one more only once doubling would leave
// the range.
inline u32 grownCapacity(u32 capacity) {
  const SafeInteger grown = capacity >= 0x80000000 ? SafeInteger(capacity) : SafeInteger(capacity).doubled();
  return (grown + SafeInteger(1)).value();
}

// The value as a To, or OutOfRange when it does not fit.
template <std::integral To, std::integral From>
To NumericCast(From value) {
  if (!std::in_range<To>(value)) throw exception::OutOfRange();
  return static_cast<To>(value);
}

}  // namespace qz::pvx
