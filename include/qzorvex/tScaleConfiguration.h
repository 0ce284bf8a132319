// The custom scales of a session: scales by name, and the temporary scales of this process.
//
// A session holds one for its whole life and hands it out by reference; it is never copied or made alone. It may be
// used from any thread that may use its session.
#pragma once

#include <qzorvex/common.h>

namespace nQZORVEX100 {

class QZ_EXPORT tScaleConfiguration {
 public:
  explicit tScaleConfiguration(tTrelConfigurationImpl& session) : _session(&session) {}
  tScaleConfiguration(const tScaleConfiguration&) = delete;
  tScaleConfiguration& operator=(const tScaleConfiguration&) = delete;

 private:
  [[maybe_unused]] tTrelConfigurationImpl* _session;
};

}  // namespace nQZORVEX100
