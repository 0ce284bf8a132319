/* A first program on the flat interface: a rig with one simulated device.
 *
 * The first run simulates a Ketra-16 board, names it "bench" and saves the configuration. Every later run, in a new
 * process, finds the saved device again and prints it. scripts/demo runs it twice. */
#include <qzorvex/gx.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const char kDeviceName[] = "bench";
static const char kProduct[] = "Ketra-16";
/* The filter of gxGetDevices that lets every device through. */
static const u32 kAllDevices = 0;

/* Every call takes the status last. A call made with an error in the status does nothing, so a program can make
 * several calls and look once; here we look after each step, to say which one failed. */
static int failed(i32 status, const char* step) {
  if (status >= 0) return 0;
  fprintf(stderr, "%s failed with status %d\n", step, (int)status);
  return 1;
}

/* Finds the device that has the name, or leaves `device` empty. A result of unknown size comes in two calls: one for
 * the size of the buffer, one for the result. */
static void findDevice(tConfigHandle session, const char* name, char device[kGuidTextSize], i32* status) {
  u32 length = 0;
  char* list;
  char* guid;
  device[0] = '\0';
  gxGetDevicesStringLength(session, kAllDevices, &length, status);
  if (*status < 0) return;
  list = malloc(length);
  if (list == NULL) return;
  gxGetDevices(session, kAllDevices, list, status);

  /* A list of GUIDs is their texts joined by '|'. */
  for (guid = strtok(list, "|"); guid != NULL; guid = strtok(NULL, "|")) {
    char identifier[256];
    gxGetDeviceIdentifierStringLength(session, guid, &length, status);
    if (length > sizeof identifier) continue;
    gxGetDeviceIdentifier(session, guid, identifier, status);
    if (strcmp(identifier, name) == 0) memcpy(device, guid, kGuidTextSize);
  }
  free(list);
}

/* Simulates the product, names the new device and saves it. */
static void createDevice(tConfigHandle session, char device[kGuidTextSize], i32* status) {
  char productClass[kGuidTextSize];
  u32 node = 0;
  gxGetDeviceClassGuidFromProductDisplayNameForSimulation(session, kProduct, productClass, status);
  if (failed(*status, "Finding the product")) return;

  /* When this returns, the device is in the configuration under a name of its own, such as "Dev1". */
  gxCreateSimulatedDevice(session, productClass, 0, 0, &node, status);
  gxGetDeviceGuidFromDeviceHandle(session, node, device, status);
  if (failed(*status, "Simulating the device")) return;

  gxSetDeviceIdentifier(session, device, kDeviceName, status);
  gxSaveConfiguration(session, status);
  if (failed(*status, "Naming and saving the device")) return;
  printf("Simulated a %s and saved it as \"%s\".\n", kProduct, kDeviceName);
}

static void printDevice(tConfigHandle session, const char device[kGuidTextSize], i32* status) {
  char product[256];
  u32 length = 0;
  gxGetDeviceProductDisplayNameStringLength(session, device, &length, status);
  if (length > sizeof product) return;
  gxGetDeviceProductDisplayName(session, device, product, status);
  if (failed(*status, "Reading the device")) return;
  printf("Found \"%s\": a %s, %s.\n", kDeviceName, product, device);
}

int main(void) {
  i32 status = 0;
  char device[kGuidTextSize];

  /* A session on this computer's configuration, which every process of the user shares. */
  tConfigHandle session = gxInitializeSession(&status);
  if (failed(status, "Opening the configuration")) return 1;

  findDevice(session, kDeviceName, device, &status);
  if (!failed(status, "Looking for the device")) {
    if (device[0] == '\0') {
      createDevice(session, device, &status);
    } else {
      printDevice(session, device, &status);
    }
  }

  /* Closing drops what was not saved. */
  gxFinalize(session, &status);
  return status < 0 ? 1 : 0;
}
