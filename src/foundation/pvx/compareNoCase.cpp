#include "foundation/pvx/compareNoCase.h"

#include <qzplatform/text.h>

namespace qz::pvx {

i32 CompareNoCase(const char16_t* begin1, const char16_t* end1, const char16_t* begin2, const char16_t* end2) {
  const i32 length1 = NumericCast<i32>(end1 - begin1);
  const i32 length2 = NumericCast<i32>(end2 - begin2);
  return nQZPlatform::collateIgnoringCase({begin1, static_cast<size_t>(length1)},
                                          {begin2, static_cast<size_t>(length2)});
}

i32 CompareNoCase(const TaskMemWString& a, const TaskMemWString& b) {
  return CompareNoCase(a.c_str(), a.c_str() + a.length(), b.c_str(), b.c_str() + b.length());
}

bool lessNoCase(const TaskMemWString& a, const TaskMemWString& b) { return CompareNoCase(a, b) < 0; }

bool notEqualNoCase(const TaskMemWString& a, const TaskMemWString& b) { return CompareNoCase(a, b) != 0; }

}  // namespace qz::pvx
