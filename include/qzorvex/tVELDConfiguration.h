// The VELD chassis of a session: chassis configurations, their modules, slots and digitizers.
//
// A session holds one for its whole life and hands it out by reference; it is never copied or made alone. It may be
// used from any thread that may use its session.
#pragma once

#include <qzorvex/common.h>

namespace nQZORVEX100 {

class QZ_EXPORT tVELDConfiguration {
 public:
  explicit tVELDConfiguration(tTrelConfigurationImpl& session) : _session(&session) {}
  tVELDConfiguration(const tVELDConfiguration&) = delete;
  tVELDConfiguration& operator=(const tVELDConfiguration&) = delete;

 private:
  [[maybe_unused]] tTrelConfigurationImpl* _session;
};

}  // namespace nQZORVEX100
