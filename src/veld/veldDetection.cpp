#include "veld/veldDetection.h"

#include <qzplatform/codes.h>
#include <qzplatform/module.h>

namespace nQZORVEX100::nVELD {

namespace {

constexpr const char* kDetectionLocator = "bexltp://localhost/qzkrettu";
constexpr const char* kDetectEntry = "nQZKRETT120_tAutoDetect_Detect";

using tDetect = void(const char* device, i32 communicationMode, u32 address, u32 slotCount, const char* host,
                     u32* moduleIDs, u32* terminalBlockIDs, i32* status);

// The driver takes the host as bytes: the low byte of each unit.
std::string lowBytes(const std::u16string& text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (const char16_t unit : text) bytes.push_back(static_cast<char>(unit & 0xFF));
  return bytes;
}

}  // namespace

void detectChassis(const std::u16string& host, const std::string& device, i32 communicationMode, u32 address,
                   u32 slotCount, u32* moduleIDs, u32* terminalBlockIDs, i32& status) {
  if (status < 0) return;
  std::string hostBytes;
  try {
    hostBytes = lowBytes(host);
  } catch (const std::bad_alloc&) {
    status = kErrorOutOfMemory;
    return;
  }
  nQZPlatform::tModule driver = nQZPlatform::libLoad(kDetectionLocator);
  if (!driver) {
    status = kErrorLibraryLoad;
    return;
  }
  tDetect* const detect = driver.find<tDetect>(kDetectEntry);
  if (detect == nullptr) {
    status = kErrorLibraryLoad;
  } else {
    detect(device.c_str(), communicationMode, address, slotCount, hostBytes.c_str(), moduleIDs, terminalBlockIDs,
           &status);
  }
  driver.unload();
}

}  // namespace nQZORVEX100::nVELD
