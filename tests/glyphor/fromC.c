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

i32 configureSwitchFromC(const char* device);
i32 readSwitchFromC(const char* device, u32* index, char* load, char* source);

/* Starts the switch in its second topology, and gives the topologies other channels; then saves. */
i32 configureSwitchFromC(const char* device) {
  i32 status = 0;
  tConfigHandle session = gxInitializeSession(&status);
  gxSetDefaultTopology(session, device, "2-Wire 16x1 Mux", &status);
  gxSetTopologyLoadChannels(session, device, 1, "|ch0||ch1|", &status);
  gxSetTopologySourceChannels(session, device, 0, "ch5|ch6", &status);
  gxSaveConfiguration(session, &status);
  gxFinalize(session, &status);
  return status;
}

/* The default topology, the load channels of the second topology and the source channels of the first, each list
 * sized by its length export; buffers of 64 bytes. */
i32 readSwitchFromC(const char* device, u32* index, char* load, char* source) {
  i32 status = 0;
  u32 length = 0;
  tConfigHandle session = gxInitializeSession(&status);
  *index = gxGetDefaultTopologyIndex(session, device, &status);
  gxGetTopologyLoadChannelsStringLength(session, device, 1, &length, &status);
  if (length <= 64) gxGetTopologyLoadChannels(session, device, 1, load, &status);
  gxGetTopologySourceChannelsStringLength(session, device, 0, &length, &status);
  if (length <= 64) gxGetTopologySourceChannels(session, device, 0, source, &status);
  gxFinalize(session, &status);
  return length <= 64 ? status : kErrorBufferTooSmall;
}
