// The flat exports of RADIQ signal analyzers: the digitizer resource name, which belongs to the RADIQ driver. Each call
// loads the driver and hands it the analyzer's store object.
#include <qzorvex/gx.h>
#include <qzorvex/iKSVResourceName.h>

#include "glyphor/driverEntry.h"

using namespace nQZORVEX100;

void gxGetRADIQDigitizerResourceNameStringLength(tConfigHandle session, const char* device, u32* length, i32* status) {
  driverExport<tRADIQLengthEntry>(kRADIQDriverLocator, kRADIQLengthEntryName, session, device, length, status);
}

void gxGetRADIQDigitizerResourceName(tConfigHandle session, const char* device, char* name, i32* status) {
  driverExport<tRADIQGetEntry>(kRADIQDriverLocator, kRADIQGetEntryName, session, device, name, status);
}

void gxSetRADIQDigitizerResourceName(tConfigHandle session, const char* device, const char* name, i32* status) {
  driverExport<tRADIQSetEntry>(kRADIQDriverLocator, kRADIQSetEntryName, session, device, name, status);
}
