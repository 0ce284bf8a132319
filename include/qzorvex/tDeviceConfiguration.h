// The devices of a session: their identity, states, simulation, buses, accessories and channels.
//
// A session holds one for its whole life and hands it out by reference; it is never copied or made alone. It may be
// used from any thread that may use its session.
#pragma once

#include <qzorvex/common.h>

namespace nQZORVEX100 {

class QZ_EXPORT tDeviceConfiguration {
 public:
  explicit tDeviceConfiguration(tTrelConfigurationImpl& session) : _session(&session) {}
  tDeviceConfiguration(const tDeviceConfiguration&) = delete;
  tDeviceConfiguration& operator=(const tDeviceConfiguration&) = delete;

 private:
  [[maybe_unused]] tTrelConfigurationImpl* _session;
};

}  // namespace nQZORVEX100
