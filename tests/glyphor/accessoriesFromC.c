/* Compiled as C99 with every warning an error: a C program cables a TB-68 to a device and chooses its gains. */
#include <qzorvex/gx.h>

i32 connectTB68FromC(tConfigHandle session, const char* device, char* configuration);

i32 connectTB68FromC(tConfigHandle session, const char* device, char* configuration) {
  static const double gains[] = {10.0, 1.0};
  i32 status = 0;
  char tb68[kGuidTextSize];
  char accessory[kGuidTextSize];
  gxGetAccessoryCLSIDFromProductDisplayName(session, "TB-68", tb68, &status);
  gxConnectAccessoryToDevice(session, device, tb68, accessory, configuration, &status);
  gxSetAccessoryGainSettings(session, configuration, gains, 2, &status);
  gxSetAccessoryCJCSetting(session, configuration, 2, &status);
  gxSaveConfiguration(session, &status);
  return status;
}
