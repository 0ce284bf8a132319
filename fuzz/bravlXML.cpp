// Replies of the devices' system-query service: UTF-16 XML of property bags, as a device or anything posing as one may
// send it.
#include "fuzzing.h"
#include "network/nLightBravl.h"

using nQZWELM100::tStatus2;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<nQZORVEX100::tPropertyBag> bags;
  tStatus2 status;
  nQZORVEX100::nLightBravl::parseResults(nQZFuzz::textOf(data, size), bags, status);
  if (status.failed()) return 0;
  for (const auto& bag : bags) {
    for (const auto& [tag, text] : bag.texts) {
      (void)nQZORVEX100::nLightBravl::readUnsigned(text, 16);
      (void)nQZORVEX100::nLightBravl::readUnsigned(text, 10);
    }
  }
  return 0;
}
