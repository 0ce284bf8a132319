// An interface that the test program and its driver share, as a library and a driver of it would.
#pragma once

#include <qzplatform/objects.h>

namespace nQZTEST100 {

class QZ_EXPORT iShape : public virtual nQZQOB100::tObject {
 public:
  virtual i32 area() const noexcept = 0;

  static const nQZQOB100::tClass& staticGetClass();
  void* ___CPPZOVCast(nQZQOB100::tClassKey key) noexcept { return nQZQOB100::castTo<iShape, tObject>(this, key); }
  void* ___CPPZOVDynamicCast(nQZQOB100::tClassKey key) noexcept override { return ___CPPZOVCast(key); }
};

// The driver's own class, and the name under which the test finds it.
inline constexpr const char* kSquareClassName = "nQZTEST100::tSquare";

}  // namespace nQZTEST100
