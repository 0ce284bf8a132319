// The switches of a session: their topologies, channels and analog buses.
//
// A session holds one for its whole life and hands it out by reference; it is never copied or made alone. It may be
// used from any thread that may use its session.
#pragma once

#include <qzorvex/common.h>

namespace nQZORVEX100 {

class QZ_EXPORT tSwitchConfiguration {
 public:
  explicit tSwitchConfiguration(tTrelConfigurationImpl& session) : _session(&session) {}
  tSwitchConfiguration(const tSwitchConfiguration&) = delete;
  tSwitchConfiguration& operator=(const tSwitchConfiguration&) = delete;

 private:
  [[maybe_unused]] tTrelConfigurationImpl* _session;
};

}  // namespace nQZORVEX100
