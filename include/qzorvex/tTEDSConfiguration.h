// The TEDS carriers of a session and the sensor records of its devices.
//
// A session holds one for its whole life and hands it out by reference; it is never copied or made alone. It may be
// used from any thread that may use its session.
#pragma once

#include <qzorvex/common.h>

namespace nQZORVEX100 {

class QZ_EXPORT tTEDSConfiguration {
 public:
  explicit tTEDSConfiguration(tTrelConfigurationImpl& session) : _session(&session) {}
  tTEDSConfiguration(const tTEDSConfiguration&) = delete;
  tTEDSConfiguration& operator=(const tTEDSConfiguration&) = delete;

 private:
  [[maybe_unused]] tTrelConfigurationImpl* _session;
};

}  // namespace nQZORVEX100
