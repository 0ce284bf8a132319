// The flat exports of tuners: the Arb resource name, which belongs to the tuner driver. Each call loads the driver and
// hands it the tuner's store object.
#include <qzorvex/gx.h>
#include <qzorvex/iKSVResourceName.h>

#include "glyphor/driverEntry.h"

using namespace nQZORVEX100;

static constexpr tDriverText<tTunerLengthEntry, tTunerGetEntry, tTunerSetEntry> kTuner{
    kTunerDriverLocator, kTunerLengthEntryName, kTunerGetEntryName, kTunerSetEntryName};

void gxGetTunerArbResourceNameStringLength(tConfigHandle session, const char* device, u32* length, i32* status) {
  getDriverTextLength(kTuner, session, device, length, status);
}

void gxGetTunerArbResourceName(tConfigHandle session, const char* device, char* name, i32* status) {
  getDriverText(kTuner, session, device, name, status);
}

void gxSetTunerArbResourceName(tConfigHandle session, const char* device, const char* name, i32* status) {
  setDriverText(kTuner, session, device, name, status);
}
