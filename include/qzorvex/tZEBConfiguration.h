// The ZEB carriers of a session: connector blocks, their slots, modules and digitizers.
//
// A session holds one for its whole life and hands it out by reference; it is never copied or made alone. It may be
// used from any thread that may use its session.
#pragma once

#include <qzorvex/common.h>

namespace nQZORVEX100 {

class QZ_EXPORT tZEBConfiguration {
 public:
  explicit tZEBConfiguration(tTrelConfigurationImpl& session) : _session(&session) {}
  tZEBConfiguration(const tZEBConfiguration&) = delete;
  tZEBConfiguration& operator=(const tZEBConfiguration&) = delete;

 private:
  [[maybe_unused]] tTrelConfigurationImpl* _session;
};

}  // namespace nQZORVEX100
