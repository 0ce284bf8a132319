// The plain status record that the platform layer, the bus libraries and the network utilities pass to each other.
//
// Its layout is a binary interface and fixed to the byte. A caller may hand over a short record, one whose structSize
// is below kFullStatusSize: then only structSize and code exist. A record belongs to one thread at a time.
#pragma once

#include <qzplatform/types.h>

#include <cstddef>

namespace nQZABEXS100 {

inline constexpr u32 kFullStatusSize = 208;

struct tStatus {
  u32 structSize = kFullStatusSize;
  i32 code = 0;  // negative an error, positive a warning, 0 success
  char component[10] = {};
  char file[101] = {};
  u8 reserved1[1] = {};
  u32 line = 0;
  u8 reserved2[4] = {};
  u8 extension[80] = {};  // further data of the one who set the code; opaque here
};

static_assert(sizeof(tStatus) == kFullStatusSize);
static_assert(offsetof(tStatus, code) == 4 && offsetof(tStatus, component) == 8 && offsetof(tStatus, file) == 18);
static_assert(offsetof(tStatus, line) == 120 && offsetof(tStatus, extension) == 128);

}  // namespace nQZABEXS100
