// The sources that can start or stop a task of one kind: by analog level or window, by digital edge or pattern.
//
// A plain value like tPhysicalChannelInfo: no store reference once made, deep copies, empty by default. One thread at a
// time.
#pragma once

#include <qzorvex/common.h>
#include <qzplatform/ksvEZPtr.h>

#include <vector>

namespace nQZORVEX100 {

class QZ_EXPORT tTriggeringCapabilitiesInfo {
 public:
  tTriggeringCapabilitiesInfo() = default;
  // Reads the trigger's store object. No object gives four empty lists and no error.
  tTriggeringCapabilitiesInfo(const IksvObjectEZPtr& trigger, tStatus2& status);
  tTriggeringCapabilitiesInfo(const tTriggeringCapabilitiesInfo&) = default;
  tTriggeringCapabilitiesInfo& operator=(const tTriggeringCapabilitiesInfo&) = default;
  tTriggeringCapabilitiesInfo(tTriggeringCapabilitiesInfo&&) noexcept = default;
  tTriggeringCapabilitiesInfo& operator=(tTriggeringCapabilitiesInfo&&) noexcept = default;
  ~tTriggeringCapabilitiesInfo() = default;

  // The getters copy into the caller's list.
  void setAnalogLevelTriggerSources(const std::vector<tName>& sources) { _analogLevel = sources; }
  void getAnalogLevelTriggerSources(std::vector<tName>& sources) const { copyTo(_analogLevel, sources); }
  void setAnalogWindowTriggerSources(const std::vector<tName>& sources) { _analogWindow = sources; }
  void getAnalogWindowTriggerSources(std::vector<tName>& sources) const { copyTo(_analogWindow, sources); }
  void setDigitalEdgeTriggerSources(const std::vector<tName>& sources) { _digitalEdge = sources; }
  void getDigitalEdgeTriggerSources(std::vector<tName>& sources) const { copyTo(_digitalEdge, sources); }
  void setDigitalPatternTriggerSources(const std::vector<tName>& sources) { _digitalPattern = sources; }
  void getDigitalPatternTriggerSources(std::vector<tName>& sources) const { copyTo(_digitalPattern, sources); }

 private:
  static void copyTo(const std::vector<tName>& field, std::vector<tName>& out) {
    if (&field != &out) out = field;
  }

  std::vector<tName> _analogLevel;
  std::vector<tName> _analogWindow;
  std::vector<tName> _digitalEdge;
  std::vector<tName> _digitalPattern;
};

}  // namespace nQZORVEX100
