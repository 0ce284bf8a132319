// The channel and task items that a session's configuration program shows.
//
// A session holds one for its whole life and hands it out by reference; it is never copied or made alone. It may be
// used from any thread that may use its session.
#pragma once

#include <qzorvex/common.h>

namespace nQZORVEX100 {

class QZ_EXPORT tChannelTaskUIConfiguration {
 public:
  explicit tChannelTaskUIConfiguration(tTrelConfigurationImpl& session) : _session(&session) {}
  tChannelTaskUIConfiguration(const tChannelTaskUIConfiguration&) = delete;
  tChannelTaskUIConfiguration& operator=(const tChannelTaskUIConfiguration&) = delete;

 private:
  [[maybe_unused]] tTrelConfigurationImpl* _session;
};

}  // namespace nQZORVEX100
