// What kind of platform the library runs on. Any thread.
#pragma once

#include <qzplatform/types.h>

namespace nQZTOLV100 {

class QZ_EXPORT tPlatformInfo {
 public:
  // The platforms that capability files tell simulation support for: 0 is a desktop computer, the host of this
  // platform; the others are kinds of target.
  static u32 getPlatform() noexcept;
};

}  // namespace nQZTOLV100
