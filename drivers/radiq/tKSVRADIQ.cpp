// The RADIQ driver. The digitizer resource name of a RADIQ signal analyzer is kept on the analyzer's own store object.
#include "tResourceNameDriver.h"

#include <array>

namespace nQZDRASK100 {

constexpr std::array<u32, 1> kAnalyzerProducts = {0x7601};

const tResourceNameKind kDriverKind{
    nQZPlatform::tTextAttribute{0xB8C00401}, kAnalyzerProducts, {"tKSVRADIQ", "qzRADIQ"}};

const nQZQOB100::tClass kDriverClass(nQZORVEX100::kRADIQDriverClassName,
                                     nQZQOB100::createObjectInstance<tResourceNameDriver>,
                                     nQZQOB100::deleteObjectInstance);

const nQZQOB100::tClass& driverClass() { return kDriverClass; }

}  // namespace nQZDRASK100

// These take the device's object itself, where the tuner's take a pointer to it.
extern "C" QZ_EXPORT void qzRADIQ_getDigitizerResourceNameLength(IksvObjectEZPtr& device, u32* length,
                                                                 nQZWELM100::tStatus2& status) {
  nQZDRASK100::lengthEntry(&device, length, status);
}

extern "C" QZ_EXPORT void qzRADIQ_getDigitizerResourceName(IksvObjectEZPtr& device, char* name,
                                                           nQZWELM100::tStatus2& status) {
  nQZDRASK100::getEntry(&device, name, status);
}

extern "C" QZ_EXPORT void qzRADIQ_setDigitizerResourceName(IksvObjectEZPtr& device, const char* name,
                                                           nQZWELM100::tStatus2& status) {
  nQZDRASK100::setEntry(&device, name, status);
}
