// UTF-8 of one to three bytes a character, as devices send it, to wide text. Any thread.
#pragma once

#include <qzplatform/taskMemory.h>
#include <qzplatform/types.h>

namespace qz::pvx {

// A new NUL-terminated copy of the text in task memory; null gives only the NUL. Encoded surrogates are kept as
// single units. A malformed or truncated sequence, an overlong form or a four-byte sequence throws InvalidSequence;
// no byte beyond `length` is read.
nQZPlatform::tTaskText Utf8ToWide(const char* bytes, u32 length);

}  // namespace qz::pvx
