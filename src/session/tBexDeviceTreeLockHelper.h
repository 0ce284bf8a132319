// Keeps the device tree from removing nodes while a reader walks them. A reader holds the section for its walk; a
// removal, which the tree reports on the removing thread, waits until the section is free. Any thread.
#pragma once

#include <qzplatform/deviceTree.h>

#include <mutex>

namespace nQZORVEX100 {

class tBexDeviceTreeLockHelper final : public nQZPlatform::iDeviceObserver {
 public:
  // Held by the reader, and re-entered by it without harm.
  std::recursive_mutex& section() { return _section; }

  void deviceInserted(const nQZPlatform::tDeviceRef&) override {}
  void deviceRemoved(const nQZPlatform::tDeviceRef&) override { const std::lock_guard wait(_section); }

 private:
  std::recursive_mutex _section;
};

}  // namespace nQZORVEX100
