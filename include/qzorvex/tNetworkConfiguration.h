// The networked devices of a session: finding, adding and reserving them.
//
// A session holds one for its whole life and hands it out by reference; it is never copied or made alone. It may be
// used from any thread that may use its session.
#pragma once

#include <qzorvex/common.h>

namespace nQZORVEX100 {

class QZ_EXPORT tNetworkConfiguration {
 public:
  explicit tNetworkConfiguration(tTrelConfigurationImpl& session) : _session(&session) {}
  tNetworkConfiguration(const tNetworkConfiguration&) = delete;
  tNetworkConfiguration& operator=(const tNetworkConfiguration&) = delete;

 private:
  [[maybe_unused]] tTrelConfigurationImpl* _session;
};

}  // namespace nQZORVEX100
