/* Compiled as C99 with every warning an error: gx.h must be valid C. */
#include <qzorvex/gx.h>

i32 openSaveAndCloseFromC(void);

i32 openSaveAndCloseFromC(void) {
  i32 status = 0;
  char url[64];
  tConfigHandle session = gxInitializeSession(&status);
  gxGetURLFromConfigHandle(session, url, &status);
  gxSaveConfiguration(session, &status);
  gxFinalize(session, &status);
  return url[0] == '\0' ? status : kErrorInconsistent;
}
