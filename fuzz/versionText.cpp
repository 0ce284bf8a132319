// Version texts as the registry and other hosts give them. A version that reads is written as a text that reads back
// to it, and any two compare.
#include "fuzzing.h"
#include "network/zentriversion/readVersion.h"

#include <qzorvex/version.h>

using namespace nQZORVEX100;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = nQZFuzz::textOf(data, size);
  const size_t half = text.find('|');
  tStatus2 status;
  const u32 first = readVersionString(text.substr(0, half), status);
  if (status.failed()) return 0;
  tStatus2 again;
  nQZFuzz::require(readVersionString(tKPVersion(first).toString(), again) == first && again.ok(),
                   "a version reads back from its text");
  if (half == std::string_view::npos) return 0;
  const u32 second = readVersionString(text.substr(half + 1), status);
  if (status.failed()) return 0;
  i32 compared = 0;
  compareVersion(tKPVersion(first), tKPVersion(second), compared, "fuzz");
  return 0;
}
