/*
 * Defines an iShape whose area is 49, together with the class object that ties its name to
 * functions for creating and deleting it. Casts by class key go through one list of tSquare and
 * iShape, which both cast methods use.
 */
#include <qzplatform/types.h>

#include "shape.h"

namespace nQZTEST100 {
namespace {

class tSquare final : public iShape {
 public:
  i32 area() const noexcept override { return 49; }

  static const nQZQOB100::tClass& staticGetClass();
  void* ___CPPZOVCast(nQZQOB100::tClassKey key) noexcept { return nQZQOB100::castTo<tSquare, iShape>(this, key); }
  void* ___CPPZOVDynamicCast(nQZQOB100::tClassKey key) noexcept override { return ___CPPZOVCast(key); }
  const nQZQOB100::tClass* getClass(i32& status) const noexcept override { return nQZQOB100::classIf(*this, status); }
};

const nQZQOB100::tClass kSquareClass(kSquareClassName, nQZQOB100::createObjectInstance<tSquare>,
                                     nQZQOB100::deleteObjectInstance);

// Defined down here because it returns kSquareClass, whose own definition needs the complete
// tSquare.
const nQZQOB100::tClass& tSquare::staticGetClass() { return kSquareClass; }

}  // namespace
}  // namespace nQZTEST100

// For the test of module loading.
extern "C" QZ_EXPORT int qzPlatformTestAnswer() { return 42; }
