/* A sensor rig from C, in two processes. "configure" simulates a Ketra-16, hangs a TEDS-C8 on it with a sensor whose
 * data sheet it stores, renames the device and saves. "check", run afterwards in a new process, reads it all back.
 * Compiled as C99 with every warning an error: gx.h must be valid C. Each step that goes wrong prints what it found. */
#include <qzorvex/gx.h>
#include <stdio.h>
#include <string.h>

/* A data sheet: the basic data, then one thermocouple template (ID 36 at bit 66, 121 bits from its ID on), then the
 * end selector at bit 187. */
static const u8 kDataSheet[] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x90, 0, 0, 0,
                                0,    0,    0,    0,    0,    0,    0,    0,    0,    0, 0, 0x18};
static const u32 kValue = 4242;
static const char kRenamed[] = "rig";
static const u32 kCarrierChannel = 3;

static int failed(i32 status, const char* step) {
  if (status >= 0) return 0;
  fprintf(stderr, "%s failed with status %d\n", step, (int)status);
  return 1;
}

static int differs(const char* what, const char* found, const char* wanted) {
  if (strcmp(found, wanted) == 0) return 0;
  fprintf(stderr, "%s: found \"%s\", wanted \"%s\"\n", what, found, wanted);
  return 1;
}

static int configure(tConfigHandle session, i32* status) {
  char productClass[kGuidTextSize];
  char device[kGuidTextSize];
  char carrierModel[kGuidTextSize];
  char carrier[kGuidTextSize];
  char sensor[kGuidTextSize];
  char identifier[64];
  char channel[80];
  u32 node = 0;
  u32 length = 0;

  gxGetDeviceClassGuidFromProductDisplayNameForSimulation(session, "Ketra-16", productClass, status);
  gxCreateSimulatedDevice(session, productClass, 0, 0, &node, status);
  gxGetDeviceGuidFromDeviceHandle(session, node, device, status);
  gxGetDeviceIdentifierStringLength(session, device, &length, status);
  if (failed(*status, "Simulating the device") || length > sizeof identifier) return 1;
  gxGetDeviceIdentifier(session, device, identifier, status);

  gxGetTEDSInterfaceClassGUIDFromDisplayName(session, "TEDS-C8", carrierModel, status);
  gxCreateTEDSCarrierConfiguration(session, carrierModel, carrier, status);
  gxSetTEDSCarrierParameters(session, carrier, device, "TEDS1", 0, status);
  if (failed(*status, "Making the carrier")) return 1;

  sprintf(channel, "%s/ai0", identifier);
  gxAddTEDSSensorInfo(session, carrier, channel, kCarrierChannel, sensor, status);
  gxSetTEDSBitstream(session, channel, sizeof kDataSheet, kValue, kDataSheet, status);
  gxSetTEDSSensorDisplayName(session, channel, status);
  if (failed(*status, "Attaching the sensor")) return 1;

  gxSetDeviceIdentifier(session, device, kRenamed, status);
  gxUpdateTEDSSensorInfoObjectPhysicalChannel(session, identifier, kRenamed, status);
  gxSaveConfiguration(session, status);
  return failed(*status, "Renaming and saving");
}

static int check(tConfigHandle session, i32* status) {
  char carriers[2 * 37];
  char name[64];
  char communicator[kGuidTextSize];
  char channel[80];
  char sensors[2 * 37];
  u8 bits[sizeof kDataSheet];
  u32 ids[4];
  u32 length = 0;
  u32 number = 9;
  u32 value = 0;
  u32 count = 0;

  gxGetSavedTEDSCarriersStringLength(session, &length, status);
  if (failed(*status, "Listing the carriers") || length != 41) return 1;
  gxGetSavedTEDSCarriers(session, carriers, status);
  gxGetTEDSCarrierParameters(session, carriers, communicator, name, &number, status);
  if (failed(*status, "Reading the carrier") || differs("carrier name", name, "TEDS1") || number != 0) return 1;

  gxGetConnectedTEDSPhysicalChannelStringLength(session, carriers, kCarrierChannel, &length, status);
  if (length > sizeof channel) return 1;
  gxGetConnectedTEDSPhysicalChannel(session, carriers, kCarrierChannel, channel, status);
  if (failed(*status, "Finding the sensor") || differs("sensor channel", channel, "rig/ai0")) return 1;
  gxGetTEDSSensorInfoObjectsForDeviceStringLength(session, kRenamed, &length, status);
  if (length != 41) return 1;
  gxGetTEDSSensorInfoObjectsForDevice(session, kRenamed, sensors, status);

  gxGetTEDSBitstreamLength(session, channel, &value, &length, status);
  if (failed(*status, "Sizing the bit stream") || length != sizeof kDataSheet || value != kValue) return 1;
  gxGetTEDSBitstream(session, channel, &value, bits, status);
  if (memcmp(bits, kDataSheet, sizeof bits) != 0) return 1;
  gxGetTEDSTemplateIDsFromPhysicalChannelLength(session, channel, &count, status);
  if (failed(*status, "Reading the templates") || count != 1) return 1;
  gxGetTEDSTemplateIDsFromPhysicalChannel(session, channel, ids, status);
  if (ids[0] != 36) return 1;
  return failed(*status, "Reading the sensor");
}

int main(int argc, char** argv) {
  i32 status = 0;
  int result = 1;
  tConfigHandle session = gxInitializeSession(&status);
  if (failed(status, "Opening the configuration")) return 1;
  if (argc == 2 && strcmp(argv[1], "configure") == 0) result = configure(session, &status);
  if (argc == 2 && strcmp(argv[1], "check") == 0) result = check(session, &status);
  gxFinalize(session, &status);
  return result != 0 || status < 0 ? 1 : 0;
}
