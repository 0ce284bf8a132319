// The flat exports of RADIQ signal analyzers: the digitizer resource name, which belongs to the RADIQ driver. Each call
// loads the driver and hands it the analyzer's store object.
#include <qzorvex/gx.h>
#include <qzorvex/iKSVResourceName.h>

#include "glyphor/driverEntry.h"

using namespace nQZORVEX100;

static constexpr tDriverText<tRADIQLengthEntry, tRADIQGetEntry, tRADIQSetEntry> kRADIQ{
    kRADIQDriverLocator, kRADIQLengthEntryName, kRADIQGetEntryName, kRADIQSetEntryName};

void gxGetRADIQDigitizerResourceNameStringLength(tConfigHandle session, const char* device, u32* length, i32* status) {
  getDriverTextLength(kRADIQ, session, device, length, status);
}

void gxGetRADIQDigitizerResourceName(tConfigHandle session, const char* device, char* name, i32* status) {
  getDriverText(kRADIQ, session, device, name, status);
}

void gxSetRADIQDigitizerResourceName(tConfigHandle session, const char* device, const char* name, i32* status) {
  setDriverText(kRADIQ, session, device, name, status);
}
