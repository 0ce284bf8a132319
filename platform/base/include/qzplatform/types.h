/* The scalar types of every interface. Valid C99. */
#pragma once

#include <stdint.h>

/* Marks what a shared object exports. Everything else is hidden. */
#define QZ_EXPORT __attribute__((visibility("default")))
/* Marks a member of an exported class that is not part of its interface. */
#define QZ_HIDDEN __attribute__((visibility("hidden")))

typedef uint8_t u8;
typedef uint16_t u16;
typedef uint32_t u32;
typedef uint64_t u64;
typedef int8_t i8;
typedef int16_t i16;
typedef int32_t i32;
typedef int64_t i64;
typedef float f32;
typedef double f64;

/* Names an object or a class of the configuration store. All zero, the null GUID, means none. */
typedef struct _GUID {
  u32 Data1;
  u16 Data2;
  u16 Data3;
  u8 Data4[8];
} _GUID;
