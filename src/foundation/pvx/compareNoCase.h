// Wide text compared without regard to case by the system's collation, as the text records of devices found on the
// network are ordered. Any thread.
#pragma once

#include <qzplatform/types.h>

#include "foundation/pvx/taskMemString.h"

namespace qz::pvx {

// -1, 0 or +1. Throws OutOfRange for a range longer than i32.
i32 CompareNoCase(const char16_t* begin1, const char16_t* end1, const char16_t* begin2, const char16_t* end2);
i32 CompareNoCase(const TaskMemWString& a, const TaskMemWString& b);

bool lessNoCase(const TaskMemWString& a, const TaskMemWString& b);
bool notEqualNoCase(const TaskMemWString& a, const TaskMemWString& b);

}  // namespace qz::pvx
