// One counter of a device: what its counter object and its companion object say of it, as the counter text lists it.
//
// A plain value like tPhysicalChannelInfo: no store reference once made, deep copies, empty by default. One thread at a
// time.
#pragma once

#include <qzorvex/common.h>
#include <qzplatform/ksvEZPtr.h>

#include <string>
#include <vector>

namespace nQZORVEX100 {

class QZ_EXPORT tCounterCapabilitiesInfo {
 public:
  tCounterCapabilitiesInfo() = default;
  // Reads the counter and, when there is one, its companion. Without a companion its fields stay empty.
  tCounterCapabilitiesInfo(const IksvObjectEZPtr& counter, const IksvObjectEZPtr& companion, tStatus2& status);
  tCounterCapabilitiesInfo(const tCounterCapabilitiesInfo&) = default;
  tCounterCapabilitiesInfo& operator=(const tCounterCapabilitiesInfo&) = default;
  tCounterCapabilitiesInfo(tCounterCapabilitiesInfo&&) noexcept = default;
  tCounterCapabilitiesInfo& operator=(tCounterCapabilitiesInfo&&) noexcept = default;
  ~tCounterCapabilitiesInfo() = default;

  // The fields in the order of the counter text.
  std::u16string name;
  std::u16string displayName;
  u32 width = 0;
  std::vector<tName> sourceTerminals;
  std::vector<tName> gateTerminals;
  std::vector<tName> outputTerminals;
  // From the companion.
  std::vector<tName> armStartTerminals;
  std::vector<tName> pauseTerminals;
  std::vector<tName> sampleClockTerminals;
  std::vector<tName> filterTerminals;
  // From the counter.
  std::u16string defaultSource;
  std::u16string defaultGate;
  std::u16string defaultOutput;
  // From the companion.
  std::u16string defaultArmStart;
  std::u16string defaultPause;
  std::u16string defaultSampleClock;
  std::u16string defaultFilter;
};

}  // namespace nQZORVEX100
