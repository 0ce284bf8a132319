// The KVOR compact chassis of a session and their modules.
//
// A session holds one for its whole life and hands it out by reference; it is never copied or made alone. It may be
// used from any thread that may use its session.
#pragma once

#include <qzorvex/common.h>

namespace nQZORVEX100 {

class QZ_EXPORT tKVORConfiguration {
 public:
  explicit tKVORConfiguration(tTrelConfigurationImpl& session) : _session(&session) {}
  tKVORConfiguration(const tKVORConfiguration&) = delete;
  tKVORConfiguration& operator=(const tKVORConfiguration&) = delete;

 private:
  [[maybe_unused]] tTrelConfigurationImpl* _session;
};

}  // namespace nQZORVEX100
