// Setting and merging the plain status record (qzplatform/statusRecord.h). A short record, one whose structSize is
// below kFullStatusSize, has only structSize and code, and nothing here reads or writes past them.
#pragma once

#include <qzplatform/statusRecord.h>
#include <qzplatform/types.h>

#include <string_view>

namespace nQZORVEX100::nQZABEX000 {

using nQZABEXS100::tStatus;

// Stores the code under the first-error rule: over success, or an error over a warning. When it does and the record is
// full, the origin is stored too: the component cut to 9 and the file to 100 characters, and the first 8 bytes of the
// extension cleared. Gives whether the code was stored.
bool setStatusRecord(tStatus& record, i32 code, std::string_view component, std::string_view file, u32 line) noexcept;

// The same with the code and origin of another record, which may be short. When both are full, the source's extension
// comes along. Gives whether the code was stored.
bool mergeStatusRecord(tStatus& destination, const tStatus& source) noexcept;

}  // namespace nQZORVEX100::nQZABEX000
