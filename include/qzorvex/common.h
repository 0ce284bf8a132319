// The vocabulary of the class interface.
//
// Unless a member says otherwise, it does nothing when its status already holds an error, throws nothing, and what it
// writes is meaningful only when the status holds no error afterwards. Any member can give kErrorOutOfMemory or a
// failure of the store; a GUID that names no object gives kErrorObjectMissing.
#pragma once

#include <qzorvex/gx/codes.h>
#include <qzorvex/tCaseInsensitiveBasicString.h>
#include <qzplatform/guid.h>
#include <qzplatform/tStatus2.h>

#include <string>
#include <vector>

namespace nQZORVEX100 {

using nQZPlatform::kNullGUID;
using nQZWELM100::tStatus2;
using tName = nQZHOVA100::tCaseInsensitiveBasicString;

class tTrelConfiguration;
class tTrelConfigurationImpl;

}  // namespace nQZORVEX100
