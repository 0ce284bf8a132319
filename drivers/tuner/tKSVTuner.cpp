// The tuner driver. A tuner's Arb resource name is kept on the tuner's own store object.
#include "tResourceNameDriver.h"

#include <array>

namespace nQZDRASK100 {

// kDriverKind keeps only a span over this array, so the array needs static storage and can't be a
// temporary in the initializer.
constexpr std::array<u32, 1> kTunerProducts = {0x7602};

// The extern declaration in the header gives this const external linkage; without it the shared
// driver code could not link to it.
const tResourceNameKind kDriverKind{nQZPlatform::tTextAttribute{0xB8C00400}, kTunerProducts, {"tKSVTuner", "qztnr2u"}};

const nQZQOB100::tClass kDriverClass(nQZORVEX100::kTunerDriverClassName,
                                     nQZQOB100::createObjectInstance<tResourceNameDriver>,
                                     nQZQOB100::deleteObjectInstance);

const nQZQOB100::tClass& driverClass() { return kDriverClass; }

}  // namespace nQZDRASK100

// Call this before qzTuner_getArbResourceName to size its buffer. The length counts the NUL, so an
// ASCII name of 5 letters needs 6 bytes.
extern "C" QZ_EXPORT void qzTuner_getArbResourceNameLength(IksvObjectEZPtr* device, u32* length,
                                                           nQZWELM100::tStatus2& status) {
  nQZDRASK100::lengthEntry(device, length, status);
}

extern "C" QZ_EXPORT void qzTuner_getArbResourceName(IksvObjectEZPtr* device, char* name,
                                                     nQZWELM100::tStatus2& status) {
  nQZDRASK100::getEntry(device, name, status);
}

extern "C" QZ_EXPORT void qzTuner_setArbResourceName(IksvObjectEZPtr* device, const char* name,
                                                     nQZWELM100::tStatus2& status) {
  nQZDRASK100::setEntry(device, name, status);
}
