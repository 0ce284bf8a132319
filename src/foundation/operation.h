// What every operation of the library is written with.
#pragma once

#include <qzorvex/common.h>
#include <qzplatform/guarded.h>
#include <qzplatform/immortal.h>

namespace nQZORVEX100 {

using nQZPlatform::guarded;
using nQZPlatform::guardedOr;
using nQZPlatform::guid;
using nQZPlatform::tErrorUnit;
using nQZPlatform::tImmortal;

}  // namespace nQZORVEX100
