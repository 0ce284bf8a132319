/* Compiled as C99 with every warning an error: a C program builds a rig on another host's configuration, through a
 * session opened by the host's address. */
#include <qzorvex/gx.h>

#include <string.h>

i32 buildRigFromC(const char* url, char* kept, char* bus, char* devices, u32 capacity, u32* resources);

static const char kKetra16[] = "af8fa9eb-77dc-50b2-b37a-70874b86ba19";

/* Makes two simulated Ketra-16s, names the first "Rig1", cables both to a new bus, saves, and deletes the second. The
 * first device, the bus and the devices listed before the deletion come back, and how many numbers the first
 * device's resource of kind 1 has. */
i32 buildRigFromC(const char* url, char* kept, char* bus, char* devices, u32 capacity, u32* resources) {
  i32 status = 0;
  u32 handle = 0;
  u32 length = 0;
  char gone[kGuidTextSize];
  const tConfigHandle session = gxInitializeSessionWithURL(url, &status);
  gxCreateSimulatedDevice(session, kKetra16, 0, 0, &handle, &status);
  gxCreateSimulatedDevice(session, kKetra16, 0, 0, &handle, &status);
  gxGetDevicesStringLength(session, 0, &length, &status);
  if (status >= 0 && length > capacity) return -1;
  gxGetDevices(session, 0, devices, &status);
  if (status < 0) {
    gxFinalize(session, &status);
    return status;
  }
  /* The list holds two GUID texts, in the order of creation. */
  memcpy(kept, devices, kGuidTextSize - 1);
  kept[kGuidTextSize - 1] = '\0';
  memcpy(gone, devices + kGuidTextSize, kGuidTextSize - 1);
  gone[kGuidTextSize - 1] = '\0';

  gxSetDeviceIdentifier(session, kept, "Rig1", &status);
  gxGetDeviceResourcesLength(session, kept, 1, resources, &status);
  gxCreateLYNTBus(session, bus, &status);
  gxAddDeviceToLYNTBus(session, bus, kept, &status);
  gxAddDeviceToLYNTBus(session, bus, gone, &status);
  gxSaveConfiguration(session, &status);
  gxDeleteSimulatedDevice(session, gone, &status);
  gxSaveConfiguration(session, &status);
  gxFinalize(session, &status);
  return status;
}
