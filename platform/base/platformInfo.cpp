/*
 * Answers with the constant 0, so nothing is probed or stored.
 */
#include <qzplatform/platformInfo.h>

namespace nQZTOLV100 {

u32 tPlatformInfo::getPlatform() noexcept { return 0; }

}  // namespace nQZTOLV100
