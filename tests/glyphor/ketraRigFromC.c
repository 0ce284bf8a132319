/* A rig configured from C, as a caller builds it: C99 on the public header and libqzorvexu.so alone.
 *
 *   ketraRigFromC write   simulates a Ketra-16 named "Rig1", checks its channels, port and capability texts, cables a
 *                         TB-68 to it, chooses the accessory's gains and saves
 *   ketraRigFromC read    in a new process: finds the device again and checks all of it, the accessory and its gains
 *
 * Each check that fails prints what it saw on standard error, and the exit code is the number of failed checks. */
#include <qzorvex/gx.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const char kIdentifier[] = "Rig1";
static const i32 kAnalogInput = 1000010322;
/* The terminal configuration types of each analog input, and the gains chosen among the TB-68's 1, 10 and 100. */
static const i32 kTerminalConfigurations[] = {10083, 10078, 10106};
static const double kGains[] = {100.0, 10.0};

/* What the capability texts of a Ketra-16 hold: its analog input with programs and triggers, its analog output, its
 * digital lines and its counters; then its two counters with the terminals of their companions. */
static const char kCapabilities[] =
    "AI\n1,0\nKetra AI Channel\nKetra AI Task\nstart\nAPFI0,\nAPFI0,\nPFI0,PFI1,\nport0,\nstop\n\n\nPFI0,PFI1,\n\n"
    "AO\n1,0\n\n\nstart\n\n\n\n\nstop\n\n\n\n\n"
    "DIO\n1,1\n\n\nstart\n\n\n\n\nstop\n\n\n\n\n"
    "CIO\n0,0\n\n\nstart\n\n\n\n\nstop\n\n\n\n\n";
static const char kCounters[] =
    "ctr0\nCounter "
    "0\n32\nPFI0,PFI1,\nPFI2,\nPFI3,\nPFI5,\nPFI6,\nPFI7,\nPFI4,\nPFI0\nPFI2\nPFI3\nPFI5\nPFI6\nPFI7\nPFI4\n"
    "ctr1\nCounter "
    "1\n32\nPFI0,PFI1,\nPFI2,\nPFI3,\nPFI5,\nPFI6,\nPFI7,\nPFI4,\nPFI0\nPFI2\nPFI3\nPFI5\nPFI6\nPFI7\nPFI4\n";

static int failures = 0;

static void expect(int holds, const char* what, const char* seen) {
  if (holds) return;
  fprintf(stderr, "%s: saw \"%s\"\n", what, seen);
  ++failures;
}

static void expectStatus(i32 status, const char* step) {
  char code[16];
  sprintf(code, "%d", (int)status);
  expect(status == 0, step, code);
}

/* A text result in two calls: the size, then the text. The caller frees it. */
typedef void (*tTextLength)(tConfigHandle, const char*, u32*, i32*);
typedef void (*tTextGetter)(tConfigHandle, const char*, char*, i32*);

static char* textOf(tConfigHandle session, tTextLength length, tTextGetter getter, const char* device, i32* status) {
  u32 size = 0;
  char* text;
  length(session, device, &size, status);
  text = calloc(size + 1, 1);
  if (text == NULL) exit(EXIT_FAILURE);
  getter(session, device, text, status);
  expect(strlen(text) + 1 == size, "the length counts the text and its NUL", text);
  return text;
}

/* The analog inputs by usage type: "Rig1/ai0|...|Rig1/ai15", each with its three types and -1. */
static void checkChannels(tConfigHandle session) {
  i32 status = 0;
  u32 length = 0;
  u32 count = 0;
  char expected[512] = "";
  char* channels;
  i32* configurations;
  u32 i;
  gxGetDevicePhysicalChannelsFromUsageTypeLength(session, kIdentifier, &kAnalogInput, 1, &length, &count, &status);
  channels = calloc(length + 1, 1);
  configurations = calloc(count + 1, sizeof *configurations);
  if (channels == NULL || configurations == NULL) exit(EXIT_FAILURE);
  gxGetDevicePhysicalChannelsFromUsageType(session, kIdentifier, &kAnalogInput, 1, channels, configurations, &status);
  expectStatus(status, "listing the channels by usage type");
  for (i = 0; i < 16; ++i) sprintf(expected + strlen(expected), "%s%s/ai%u", i == 0 ? "" : "|", kIdentifier, i);
  expect(strcmp(channels, expected) == 0, "the analog inputs", channels);
  expect(count == 16 * 4, "four terminal configuration values for each channel", "");
  for (i = 0; i < count; ++i) {
    const i32 wanted = i % 4 == 3 ? -1 : kTerminalConfigurations[i % 4];
    expect(configurations[i] == wanted, "a terminal configuration value", "");
  }
  free(configurations);
  free(channels);
}

/* The port's eight lines. */
static void checkPort(tConfigHandle session, const char* device) {
  i32 status = 0;
  u32 length = 0;
  char expected[256] = "";
  char* lines;
  unsigned i;
  gxExpandPortPhysicalChannelStringLength(session, device, "port0", &length, &status);
  lines = calloc(length + 1, 1);
  if (lines == NULL) exit(EXIT_FAILURE);
  gxExpandPortPhysicalChannel(session, device, "port0", lines, &status);
  expectStatus(status, "expanding the port");
  for (i = 0; i < 8; ++i) sprintf(expected + strlen(expected), "%sport0/line%u", i == 0 ? "" : "|", i);
  expect(strcmp(lines, expected) == 0, "the port's lines", lines);
  free(lines);
}

static void checkCapabilityTexts(tConfigHandle session, const char* device) {
  i32 status = 0;
  char* capabilities = textOf(session, gxGetDeviceCapabilitiesLength, gxGetDeviceCapabilitiesString, device, &status);
  char* counters =
      textOf(session, gxGetDeviceCounterCapabilitiesLength, gxGetDeviceCounterCapabilitiesString, device, &status);
  expectStatus(status, "reading the capability texts");
  expect(strcmp(capabilities, kCapabilities) == 0, "the capability text", capabilities);
  expect(strcmp(counters, kCounters) == 0, "the counter text", counters);
  free(counters);
  free(capabilities);
}

static void checkDevice(tConfigHandle session, const char* device) {
  checkChannels(session);
  checkPort(session, device);
  checkCapabilityTexts(session, device);
}

static void checkGains(tConfigHandle session, const char* configuration) {
  i32 status = 0;
  u32 count = 0;
  double gains[8] = {0};
  gxGetAccessoryGainSettingsArrayLength(session, configuration, &count, &status);
  if (count > 8) count = 8;
  gxGetAccessoryGainSettings(session, configuration, gains, &status);
  expectStatus(status, "reading the gains");
  expect(count == 2 && gains[0] == kGains[0] && gains[1] == kGains[1], "the chosen gains, in their order", "");
}

static int configureRig(tConfigHandle session) {
  i32 status = 0;
  char ketra16[kGuidTextSize];
  char device[kGuidTextSize];
  char tb68[kGuidTextSize];
  char accessory[kGuidTextSize];
  char configuration[kGuidTextSize];
  u32 node = 0;
  gxGetDeviceClassGuidFromProductDisplayNameForSimulation(session, "Ketra-16", ketra16, &status);
  gxCreateSimulatedDevice(session, ketra16, 0, 0, &node, &status);
  gxGetDeviceGuidFromDeviceHandle(session, node, device, &status);
  gxSetDeviceIdentifier(session, device, kIdentifier, &status);
  expectStatus(status, "simulating and naming the Ketra-16");
  if (status != 0) return 1;
  checkDevice(session, device);

  gxGetAccessoryCLSIDFromProductDisplayName(session, "TB-68", tb68, &status);
  gxConnectAccessoryToDevice(session, device, tb68, accessory, configuration, &status);
  gxSetAccessoryGainSettings(session, configuration, kGains, 2, &status);
  expectStatus(status, "cabling the TB-68 and choosing its gains");
  checkGains(session, configuration);
  gxSaveConfiguration(session, &status);
  expectStatus(status, "saving");
  return failures;
}

static int readRigBack(tConfigHandle session) {
  i32 status = 0;
  char device[kGuidTextSize];
  char tb68[kGuidTextSize];
  char accessoryClass[kGuidTextSize];
  char* accessories;
  char* configurations;
  u32 length = 0;
  gxGetDeviceGuidByDeviceIdentifier(session, kIdentifier, device, &status);
  expectStatus(status, "finding the saved device");
  if (status != 0) return 1;
  checkDevice(session, device);

  gxGetConnectedAccessoriesForDeviceStringLength(session, device, &length, &status);
  accessories = calloc(length + 1, 1);
  configurations = calloc(length + 1, 1);
  if (accessories == NULL || configurations == NULL) exit(EXIT_FAILURE);
  gxGetConnectedAccessoriesForDevice(session, device, accessories, configurations, &status);
  expectStatus(status, "listing the accessories");
  expect(strlen(accessories) == kGuidTextSize - 1, "one accessory", accessories);
  gxGetAccessoryCLSIDFromProductDisplayName(session, "TB-68", tb68, &status);
  gxGetObjectClass(session, accessories, accessoryClass, &status);
  expect(strcmp(accessoryClass, tb68) == 0, "the accessory is a TB-68", accessoryClass);
  checkGains(session, configurations);
  free(configurations);
  free(accessories);
  return failures;
}

int main(int argc, char** argv) {
  i32 status = 0;
  tConfigHandle session;
  int failed;
  if (argc != 2 || (strcmp(argv[1], "write") != 0 && strcmp(argv[1], "read") != 0)) {
    fprintf(stderr, "usage: %s write|read\n", argv[0]);
    return EXIT_FAILURE;
  }
  session = gxInitializeSession(&status);
  expectStatus(status, "opening the session");
  if (status != 0) return EXIT_FAILURE;
  failed = strcmp(argv[1], "write") == 0 ? configureRig(session) : readRigBack(session);
  gxFinalize(session, &status);
  return failed;
}
