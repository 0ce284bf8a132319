// What the devices of a session can do: their capability objects and physical channels.
//
// A session holds one for its whole life and hands it out by reference; it is never copied or made alone. It may be
// used from any thread that may use its session.
#pragma once

#include <qzorvex/common.h>

namespace nQZORVEX100 {

class QZ_EXPORT tCapabilityAccess {
 public:
  explicit tCapabilityAccess(tTrelConfigurationImpl& session) : _session(&session) {}
  tCapabilityAccess(const tCapabilityAccess&) = delete;
  tCapabilityAccess& operator=(const tCapabilityAccess&) = delete;

 private:
  [[maybe_unused]] tTrelConfigurationImpl* _session;
};

}  // namespace nQZORVEX100
