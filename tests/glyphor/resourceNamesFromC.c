/* Compiled as C99 with every warning an error, as fromC.c is. */
#include <qzorvex/gx.h>

i32 nameDevicesFromC(const char* tuner, const char* analyzer);
i32 readDeviceNamesFromC(const char* tuner, const char* analyzer, char* arb, char* digitizer);

/* Gives the tuner and the analyzer their resource names, and saves. */
i32 nameDevicesFromC(const char* tuner, const char* analyzer) {
  i32 status = 0;
  tConfigHandle session = gxInitializeSession(&status);
  gxSetTunerArbResourceName(session, tuner, "Arb::Slot 3", &status);
  gxSetRADIQDigitizerResourceName(session, analyzer, "RADIQ-Dig0", &status);
  gxSaveConfiguration(session, &status);
  gxFinalize(session, &status);
  return status;
}

/* Both names, each sized by its length export; buffers of 64 bytes. */
i32 readDeviceNamesFromC(const char* tuner, const char* analyzer, char* arb, char* digitizer) {
  i32 status = 0;
  u32 arbLength = 0;
  u32 digitizerLength = 0;
  tConfigHandle session = gxInitializeSession(&status);
  gxGetTunerArbResourceNameStringLength(session, tuner, &arbLength, &status);
  if (arbLength <= 64) gxGetTunerArbResourceName(session, tuner, arb, &status);
  gxGetRADIQDigitizerResourceNameStringLength(session, analyzer, &digitizerLength, &status);
  if (digitizerLength <= 64) gxGetRADIQDigitizerResourceName(session, analyzer, digitizer, &status);
  gxFinalize(session, &status);
  return arbLength <= 64 && digitizerLength <= 64 ? status : kErrorBufferTooSmall;
}
