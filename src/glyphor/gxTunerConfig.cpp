// The flat exports of tuners: the Arb resource name, which belongs to the tuner driver. Each call loads the driver and
// hands it the tuner's store object.
#include <qzorvex/gx.h>
#include <qzorvex/iKSVResourceName.h>

#include "glyphor/driverEntry.h"

using namespace nQZORVEX100;

void gxGetTunerArbResourceNameStringLength(tConfigHandle session, const char* device, u32* length, i32* status) {
  driverExport<tTunerLengthEntry>(kTunerDriverLocator, kTunerLengthEntryName, session, device, length, status);
}

void gxGetTunerArbResourceName(tConfigHandle session, const char* device, char* name, i32* status) {
  driverExport<tTunerGetEntry>(kTunerDriverLocator, kTunerGetEntryName, session, device, name, status);
}

void gxSetTunerArbResourceName(tConfigHandle session, const char* device, const char* name, i32* status) {
  driverExport<tTunerSetEntry>(kTunerDriverLocator, kTunerSetEntryName, session, device, name, status);
}
